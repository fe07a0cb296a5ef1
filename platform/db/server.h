#pragma once

#include "platform/db/statement.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

struct pg_conn;

// What a connection to the PostgreSQL server needs: the session under it and
// its statements, through libpq itself. Values travel as bound parameters
// in the server's own protocol, converted to the type the server gave each
// parameter, so that what a screen sends reads as it does on the embedded
// database.
namespace db::server {

// One open session with the server, shared by the statements made on it.
class Session {
public:
    // Connects with libpq's keywords ("host", "port", "dbname", "user", ...).
    // A password is never among them: libpq takes it from the user's
    // password file (~/.pgpass, or the file PGPASSFILE names), a client
    // certificate or the server's own trust. Throws DbError.
    static std::shared_ptr<Session> connect(const QList<QPair<QByteArray, QByteArray>> &keywords);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    bool isOpen() const;
    void close();
    pg_conn *handle() const { return m_conn; }
    // Whether a transaction is open on the server, and whether a statement
    // of it failed (the server then ignores everything up to its end).
    bool inTransaction() const;
    bool transactionFailed() const;

    // A name for a new prepared statement, and the names of those to drop
    // once the session can (not inside a failed transaction).
    QByteArray newStatementName();
    void dropLater(const QByteArray &name);
    void dropPending();

private:
    Session() = default;
    pg_conn *m_conn = nullptr;
    quint64 m_names = 0;
    QList<QByteArray> m_stale;
};

// The server refused or lost a statement for one of these reasons, read
// from its SQLSTATE.
bool isBusy(const QString &sqlState);
bool isConnectionLost(const QString &sqlState);

// "?" placeholders outside quotes and comments as the server's "$1", "$2".
QString numberedPlaceholders(const QString &sql, int *count = nullptr);

} // namespace db::server

namespace db {

// A statement on the server session. kept: prepared under a name of its own
// for the next runs; otherwise prepared for one run.
std::unique_ptr<Statement> serverStatement(std::shared_ptr<server::Session> session, bool kept);

} // namespace db

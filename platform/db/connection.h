#pragma once

#include "platform/db/dialect.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/db/server.h"
#include "platform/db/statementcache.h"
#include "platform/db/sqlite.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace db {

// The databases of the hospital server that the application works in, in the
// order in which unqualified table names are looked up.
QStringList hospitalDatabases();

// The schemas of a server database, as the server names them, in the order
// in which unqualified table names are looked up: master (the catalogue the
// embedded database keeps in its main file), then the six databases.
QStringList serverSchemas();

// Where a connection goes. The embedded kind is a folder of SQLite files, one
// per database; the server kind is a PostgreSQL database with one schema per
// database, reached under one server role. No password is held here, nor
// written into the connection string or any settings file: libpq finds the
// role's in the workstation user's password file (~/.pgpass), or the server
// takes a client certificate.
struct ConnectionSettings {
    QString driver = QStringLiteral("QSQLITE");
    QString dataFolder;
    QString host;
    int port = 0;
    QString databaseName;
    QString user;
    // Further libpq keywords for the server ("sslmode=verify-full
    // sslrootcert=/etc/ssl/hospital.pem"); a password among them is refused.
    QString options;
    // How long a statement waits for a lock that another workstation
    // program holds before it gives up with DbError::Kind::Busy.
    int busyTimeoutMs = 15000;
    // The embedded database's statements through SQLite's own interface
    // rather than QtSql's, when the driver allows it.
    bool sqliteInterface = true;

    bool embedded() const { return driver == QLatin1String("QSQLITE"); }
    // Whether both reach the same hospital database (the same folder, or
    // the same server, port and database).
    bool sameDatabase(const ConnectionSettings &other) const;
    QString toConnectionString() const;
    static ConnectionSettings fromConnectionString(const QString &text);
};

// The libpq keywords of a server connection. Throws DbError for a password
// among the options.
QList<QPair<QByteArray, QByteArray>> serverKeywords(const ConnectionSettings &settings);

// One open connection with every hospital database reachable under its own
// name. Statements take bound values only; stored procedures are called by
// name with their arguments by position.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    // Throws DbError when the connection cannot be opened.
    static std::shared_ptr<Connection> open(const ConnectionSettings &settings,
                                            std::shared_ptr<const ProcedureRegistry> procedures);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // The set-up that start-up and the lock screen give the login's connection.
    QString DefaultDatabase() const { return m_defaultDatabase; }
    void setDefaultDatabase(const QString &name) { m_defaultDatabase = name; }
    int CommandTimeout() const { return m_commandTimeout; }
    void setCommandTimeout(int seconds) { m_commandTimeout = seconds; }
    int CursorLocation() const { return m_cursorLocation; }
    void setCursorLocation(int location) { m_cursorLocation = location; }
    QString ConnectionString() const;

    const ConnectionSettings &settings() const { return m_settings; }
    Dialect dialect() const { return m_dialect; }
    bool isOpen() const;
    void close();

    // A stored procedure by name, arguments by position. Throws DbError.
    Recordset call(const QString &procedure, const QVariantList &args = {});
    // A statement with "?" placeholders bound by position, or ":name"
    // placeholders bound by name. Throws DbError.
    Recordset query(const QString &sql, const QVariantList &args = {});
    Recordset query(const QString &sql, const QVariantMap &args);
    // The rows as query gives them, without the means to run the statement
    // again: for the statements inside a procedure, whose call is what runs
    // again.
    Recordset read(const QString &sql, const QVariantList &args = {});
    int execute(const QString &sql, const QVariantList &args = {});
    int execute(const QString &sql, const QVariantMap &args);

    // A statement's rows read one at a time, forward only, for results too
    // long to hold (report pages). Throws DbError.
    class Cursor openCursor(const QString &sql, const QVariantList &args = {});

    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const { return m_transactionDepth > 0; }

    // The database server's clock.
    QDateTime serverNow();

    QSqlDatabase handle() const;
    // The statements this connection keeps prepared for reuse.
    const StatementCache &statements() const { return m_statements; }
    // Drops them: for a schema changed by other means than this connection's
    // own statements.
    void dropPreparedStatements() { m_statements.clear(); }
    const ProcedureRegistry *procedures() const { return m_procedures.get(); }
    // For a second connection to the same hospital database.
    std::shared_ptr<const ProcedureRegistry> sharedProcedures() const { return m_procedures; }

private:
    Connection() = default;
    StatementCache::Lease run(const QString &sql, const QVariantList &args);

    // A statement text as written and as sent, with how it is run.
    struct Translation {
        QString text;
        dialect::Preparing withArgs;
        dialect::Preparing withoutArgs;
        bool changesSchema;
        bool columnsFollowSchema;
    };
    const Translation &translation(const QString &sql);
    const ProcedureDefinition *procedure(const QString &name);
    // Throws the failure as the user is told it: a lock held too long, a
    // damaged file, a lost server, else the database's own text. code is
    // SQLite's, state the server's SQLSTATE.
    [[noreturn]] void fail(const Statement &statement, const QString &text);
    [[noreturn]] void fail(int code, const QString &state, const QString &text, const QString &statement);

    ConnectionSettings m_settings;
    QString m_name;
    Dialect m_dialect = Dialect::SQLite;
    std::shared_ptr<const ProcedureRegistry> m_procedures;
    QString m_defaultDatabase;
    int m_commandTimeout = 30;
    int m_cursorLocation = 2;
    int m_transactionDepth = 0;
    StatementCache m_statements;
    QHash<QString, Translation> m_translations;
    QHash<QString, const ProcedureDefinition *> m_procedureNames; // as callers write them
    bool m_readOnlyCall = false;
    sqlite::LockWait m_lockWait;
    std::shared_ptr<server::Session> m_server; // the server kind
};

using ConnectionPtr = std::shared_ptr<Connection>;

// The rows of a statement as they come: nothing is held but the current row.
class Cursor {
public:
    const QStringList &columns() const { return m_columns; }
    // The next row into row; false after the last. Throws DbError.
    bool next(QVariantList &row);

private:
    friend class Connection;
    explicit Cursor(StatementCache::Lease statement);
    // Given back to the connection's cache once the last row is read.
    std::shared_ptr<StatementCache::Lease> m_statement;
    QStringList m_columns;
};

// Tests fix the server's clock with this; an empty value gives the real one.
void setServerClockOverride(std::optional<QDateTime> now);

// Tests run every procedure declared as a reader with the embedded database
// read-only, so that a writer declared as a reader (which would lose its own
// transaction) fails at once.
void setReadersReadOnly(bool on);

// Rolls back on destruction unless committed: a save that throws half-way
// leaves nothing behind.
class Transaction {
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();
    void rollback();
    bool active() const { return m_active; }

private:
    Connection &m_connection;
    bool m_active = true;
};

// A counter row read and written back under a write lock: from the read to
// the write-back no other connection can read the row for update, so two
// workstations never draw the same number. Outside a transaction the row
// gets one of its own, committed by update(); inside one it shares it.
class CounterRow {
public:
    // table like "LABORATORY..tbLabSlip"; where like "CounterID = ?";
    // columns the ones read and written ("ChargeSlip"), all when empty. A
    // row read by its columns is read by a statement prepared once.
    CounterRow(Connection &connection, const QString &table, const QString &where = {},
               const QVariantList &whereArgs = {}, const QString &columns = {});
    ~CounterRow();
    CounterRow(const CounterRow &) = delete;
    CounterRow &operator=(const CounterRow &) = delete;

    bool found() const { return m_found; }
    QVariant field(const QString &name) const;
    void setField(const QString &name, const QVariant &value);
    // Writes the changed fields back and releases the row.
    void update();

private:
    Connection &m_connection;
    QString m_table;
    QString m_where;
    QVariantList m_whereArgs;
    Recordset m_row;
    QVariantMap m_changes;
    bool m_found = false;
    bool m_ownTransaction = false;
    bool m_done = false;
};

// Reads the counter in column of the single row of table, adds one, writes it
// back and returns the new value, all under the write lock.
qint64 takeNextNumber(Connection &connection, const QString &table, const QString &column);

// Inside a save that numbers a new row as the highest number in table plus
// one: from here to the end of the save no other workstation adds a row to
// table, so two saves never take the same number. Throws DbError outside a
// transaction.
void lockForNumbering(Connection &connection, const QString &table);

} // namespace db

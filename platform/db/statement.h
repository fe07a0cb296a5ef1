#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

struct sqlite3;

namespace db {

// One statement of a connection, prepared once and run again and again.
// Values come already in the form the database keeps (see dialect::bindValue).
// Rows read as QtSql reads them: whole numbers as qint64, other numbers as
// double, text as QString, a Null as a null QVariant.
class Statement {
public:
    virtual ~Statement() = default;

    // False with errorText() set.
    virtual bool prepare(const QString &text) = 0;
    // Runs text as it stands, without values: what the server will not
    // prepare.
    virtual bool runDirect(const QString &text) = 0;
    // The values the statement takes; -1 while not known.
    virtual int parameterCount() const = 0;
    // Binds values, kept until the next run, and runs the statement up to
    // its first row.
    virtual bool run(QVariantList values) = 0;
    // The next row into row; false after the last, and on a failure, with
    // errorText() set.
    virtual bool next(QVariantList &row) = 0;
    // The names of the result's columns, read once: a statement that is
    // kept is one whose columns do not change.
    virtual const QStringList &columns() = 0;
    virtual int rowsAffected() const = 0;
    // Empty while the statement has not failed since its last run began.
    virtual QString errorText() const = 0;
    // SQLite's result code of that failure (its low byte): for the
    // embedded database only.
    virtual int errorCode() const = 0;
    // The server's SQLSTATE of that failure: for the server only.
    virtual QString sqlState() const { return {}; }
    // Done with this run: the statement holds no lock.
    virtual void reset() = 0;
    // The connection closes: the statement is let go and does nothing more.
    virtual void finalize() = 0;
};

// A statement through QtSql, for any driver.
std::unique_ptr<Statement> qtStatement(const QSqlDatabase &db);

// A statement through SQLite's own interface on handle: what QtSql costs in
// binding values is most of a short statement's time.
std::unique_ptr<Statement> sqliteStatement(sqlite3 *handle);

// The database's own text of a QtSql error.
QString providerText(const QSqlError &e);

} // namespace db

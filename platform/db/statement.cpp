/*
 * Runs SQL behind the Statement interface in two ways: through QSqlQuery, or directly through
 * SQLite's C functions. A caller prepares a text, runs it with values, reads rows with next()
 * until it returns false, and then resets it so that it holds no lock. The direct version already
 * steps to the first row inside run() and keeps it for the first next(). In both, failed() stores
 * the text and code of an error and returns false, so callers read errorText() to tell a failure
 * from the end of the rows.
 */
#include "platform/db/statement.h"

#include "platform/db/sqlite.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>


namespace db {

// Takes the first text that is not blank: the database's, then the driver's, then QtSql's
// combination of them. The result can still be empty, which is why QtStatement::failed() has a
// sentence of its own.
QString providerText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}

namespace {

class QtStatement : public Statement {
public:
    // Rows are read once and in order, so forward-only spares QtSql from caching those already
    // passed.
    explicit QtStatement(const QSqlDatabase &db) : m_query(db) { m_query.setForwardOnly(true); }

    // failed() always returns false, so the "||" records the error without changing the result.
    bool prepare(const QString &text) override { return m_query.prepare(text) || failed(); }

    bool runDirect(const QString &text) override
    {
        m_error.clear();
        return m_query.exec(text) || failed();
    }

    int parameterCount() const override { return m_params; }

    bool run(QVariantList values) override
    {
        m_error.clear();
        for (const QVariant &v : values)
            m_query.addBindValue(v);
        if (!m_query.exec())
            return failed();
        // QSqlQuery is not asked for the number of placeholders; it is taken from the first run
        // that succeeds, and parameterCount() gives -1 until then.
        m_params = int(values.size());
        return true;
    }

    bool next(QVariantList &row) override
    {
        if (!m_query.next()) {
            // QSqlQuery::next() returns false both at the end and on an error; lastError() tells
            // the two apart.
            if (m_query.lastError().type() != QSqlError::NoError)
                failed();
            return false;
        }
        const qsizetype n = columns().size();
        row.resize(n);
        for (qsizetype i = 0; i < n; ++i)
            row[i] = m_query.value(int(i));
        return true;
    }

    const QStringList &columns() override
    {
        if (!m_named) {
            // record() copies the current row with the names: once is enough.
            const QSqlRecord rec = m_query.record();
            for (int i = 0; i < rec.count(); ++i)
                m_columns << rec.fieldName(i);
            m_named = true;
        }
        return m_columns;
    }

    int rowsAffected() const override { return m_query.numRowsAffected(); }
    QString errorText() const override { return m_error; }
    int errorCode() const override { return m_code; }
    // finish() ends the run but keeps the prepared text for another; clear() below lets go of the
    // whole query.
    void reset() override { m_query.finish(); }
    void finalize() override { m_query.clear(); }

private:
    bool failed()
    {
        m_error = providerText(m_query.lastError());
        if (m_error.isEmpty())
            m_error = QStringLiteral("The statement failed.");
        m_code = sqlite::resultCode(m_query.lastError());
        return false;
    }

    QSqlQuery m_query;
    int m_params = -1;
    QString m_error;
    int m_code = 0;
    QStringList m_columns;
    bool m_named = false;
};

// Owns m_stmt but only borrows the connection, which must stay open until finalize(). Two flags
// hold the reading state: m_pending says that a row is stepped to but not yet handed out, m_done
// that next() must not step any more.
class SqliteStatement : public Statement {
public:
    explicit SqliteStatement(sqlite3 *db) : m_db(db) {}
    ~SqliteStatement() override { finalize(); }
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool prepare(const QString &text) override
    {
        finalize();
        const void *tail = nullptr;
        // SQLite wants the length in bytes, two per UTF-16 unit. SQLITE_PREPARE_PERSISTENT tells
        // it that the statement will be kept for long.
        const int rc = sqlite3_prepare16_v3(m_db, text.constData(), int(text.size() * sizeof(QChar)),
                                            SQLITE_PREPARE_PERSISTENT, &m_stmt, &tail);
        if (rc != SQLITE_OK)
            return failed();
        // SQLite compiles the first statement and points tail at what follows. "SELECT 1; " leaves
        // a blank and passes; "SELECT 1; SELECT 2" leaves " SELECT 2" and is refused, as otherwise
        // the second part would be silently dropped.
        const QChar *rest = tail ? static_cast<const QChar *>(tail) : text.constData() + text.size();
        if (!QStringView(rest, text.constData() + text.size()).trimmed().isEmpty()) {
            finalize();
            m_error = QStringLiteral("Unable to execute multiple statements at a time");
            m_code = SQLITE_MISUSE;
            return false;
        }
        // A blank text also arrives here, with m_stmt null; run() then answers "No query".
        return true;
    }

    bool runDirect(const QString &text) override { return prepare(text) && run({}); }

    int parameterCount() const override { return m_stmt ? sqlite3_bind_parameter_count(m_stmt) : 0; }

    bool run(QVariantList values) override
    {
        m_error.clear();
        m_pending = false;
        // Set before anything can fail, so that next() after a failed run finds no rows.
        m_done = true;
        if (!m_stmt) {
            m_error = QStringLiteral("No query");
            m_code = SQLITE_MISUSE;
            return false;
        }
        // SQLite refuses to bind to a statement that is still in the middle of its rows, so the
        // reset comes first. Its result is ignored because it repeats the error of the previous
        // run.
        sqlite3_reset(m_stmt);
        m_values = std::move(values);
        for (int i = 0; i < m_values.size(); ++i)
            if (bind(i + 1, m_values.at(i)) != SQLITE_OK)
                return failed();
        // This step does the work: a statement that yields no rows is finished by it, without a
        // call to next().
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) {
            m_pending = true;
            m_done = false;
            return true;
        }
        if (rc != SQLITE_DONE)
            return failed();
        // The count belongs to the connection, so it is read before another write there replaces
        // it.
        m_changes = sqlite3_changes(m_db);
        sqlite3_reset(m_stmt);
        return true;
    }

    bool next(QVariantList &row) override
    {
        // For two rows, run() steps to the first, this branch hands it out, the second call steps
        // to the second row, and the third call meets SQLITE_DONE and returns false.
        if (m_pending) {
            m_pending = false;
            fill(row);
            return true;
        }
        // Stepping a finished statement would start it over and run it again.
        if (m_done)
            return false;
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) {
            fill(row);
            return true;
        }
        if (rc == SQLITE_DONE) {
            m_done = true;
            sqlite3_reset(m_stmt);
            return false;
        }
        return failed();
    }

    const QStringList &columns() override
    {
        // Without a statement the names stay unread, so that a call after a successful prepare()
        // can still fetch them.
        if (!m_named && m_stmt) {
            const int n = sqlite3_column_count(m_stmt);
            for (int i = 0; i < n; ++i)
                m_columns << QString(static_cast<const QChar *>(sqlite3_column_name16(m_stmt, i))).remove(u'"');
            m_named = true;
        }
        return m_columns;
    }

    int rowsAffected() const override { return m_changes; }
    QString errorText() const override { return m_error; }
    int errorCode() const override { return m_code; }

    void reset() override
    {
        if (m_stmt)
            sqlite3_reset(m_stmt);
        m_pending = false;
        m_done = true;
    }

    void finalize() override
    {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        // Null here makes a second call harmless, such as the destructor's after the connection
        // has closed.
        m_stmt = nullptr;
        m_pending = false;
        m_done = true;
    }

private:
    bool failed()
    {
        // Code and text are read first because they live on the connection, where later calls
        // overwrite them.
        m_code = sqlite3_errcode(m_db) & 0xff;
        m_error = QString(static_cast<const QChar *>(sqlite3_errmsg16(m_db))).trimmed();
        if (m_stmt)
            sqlite3_reset(m_stmt);
        m_pending = false;
        m_done = true;
        return false;
    }

    // Text and bytes are bound in place: m_values keeps them until the next run.
    int bind(int i, const QVariant &v)
    {
        if (!v.isValid() || v.isNull())
            return sqlite3_bind_null(m_stmt, i);
        switch (v.typeId()) {
        case QMetaType::QString: {
            const QString &t = *static_cast<const QString *>(v.constData());
            // A null QString inside a variant is stored as empty text: SQLite would bind Null for
            // a null pointer, so it gets the address of an empty string.
            return sqlite3_bind_text16(m_stmt, i, t.isNull() ? u"" : static_cast<const void *>(t.constData()),
                                       int(t.size() * sizeof(QChar)), SQLITE_STATIC);
        }
        case QMetaType::QByteArray: {
            const QByteArray &b = *static_cast<const QByteArray *>(v.constData());
            return sqlite3_bind_blob(m_stmt, i, b.constData(), int(b.size()), SQLITE_STATIC);
        }
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
            return sqlite3_bind_int(m_stmt, i, v.toInt());
        // An unsigned value such as 3000000000 does not fit a signed 32-bit int, so these types
        // take the 64-bit call.
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
            return sqlite3_bind_int64(m_stmt, i, v.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return sqlite3_bind_double(m_stmt, i, v.toDouble());
        default: {
            const QString t = v.toString();
            // t is local to this branch, so SQLite must take its own copy, unlike the texts that
            // m_values keeps alive.
            return sqlite3_bind_text16(m_stmt, i, t.isNull() ? u"" : static_cast<const void *>(t.constData()),
                                       int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
        }
        }
    }

    // Goes by the type of the stored value, not of the column, so one column may give a qint64 in
    // one row and a QString in the next. Text and bytes are copied, because SQLite's pointers end
    // with the next step.
    void fill(QVariantList &row)
    {
        const int n = sqlite3_column_count(m_stmt);
        row.resize(n);
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(m_stmt, i)) {
            case SQLITE_INTEGER:
                row[i] = qint64(sqlite3_column_int64(m_stmt, i));
                break;
            case SQLITE_FLOAT:
                row[i] = sqlite3_column_double(m_stmt, i);
                break;
            case SQLITE_NULL:
                // A typed but null variant, so isNull() tells it from empty text.
                row[i] = QVariant(QMetaType::fromType<QString>());
                break;
            case SQLITE_BLOB:
                row[i] = QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, i)),
                                    sqlite3_column_bytes(m_stmt, i));
                break;
            default:
                row[i] = QString(static_cast<const QChar *>(sqlite3_column_text16(m_stmt, i)),
                                 sqlite3_column_bytes16(m_stmt, i) / qsizetype(sizeof(QChar)));
            }
        }
    }

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    // Must not change while the statement runs: SQLite reads bound text and bytes straight from
    // here.
    QVariantList m_values;
    QString m_error;
    QStringList m_columns;
    bool m_named = false;
    bool m_pending = false; // the first row, stepped to by run
    bool m_done = true;
    int m_changes = 0;
    int m_code = 0;
};

} // namespace

std::unique_ptr<Statement> qtStatement(const QSqlDatabase &db) { return std::make_unique<QtStatement>(db); }

std::unique_ptr<Statement> sqliteStatement(sqlite3 *handle) { return std::make_unique<SqliteStatement>(handle); }

} // namespace db

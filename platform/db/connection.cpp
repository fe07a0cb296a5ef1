/*
 * Runs SQL text and stored procedures on either a folder of SQLite files or a PostgreSQL server,
 * with nested transactions and counter rows built on top. open picks the dialect from the settings
 * and sets up the session; after that query, read, execute and openCursor lead to run, which
 * translates the text, leases a statement from the cache, binds the values and runs it. call
 * completes the arguments and hands the connection to the procedure's body. Database errors met in
 * run and read pass through fail, which words them for the user. Transaction and CounterRow hold a
 * plain reference, so the connection must outlive them.
 */
#include "platform/db/connection.h"

#include "platform/db/dberror.h"
#include "platform/db/statement.h"
#include "platform/db/value.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrlQuery>

#include <libpq-fe.h>

#include <algorithm>

namespace db {

namespace {

// Numbers the QtSql connection names, which must be unique in the process: opening a second
// connection under a name in use would replace the first. Atomic, so that two threads opening at
// once get different names.
QAtomicInt g_connectionCounter;
// Shared by the whole process: once set, serverNow of each connection returns it without asking
// the database.
std::optional<QDateTime> g_clockOverride;
bool g_readersReadOnly = false;

// The text is built on the first call and kept. It names the main file's sqlite_master and that of
// each attached database, and LIMIT 0 makes it return no row, so joining them costs next to
// nothing.
QString schemaProbe()
{
    static const QString probe = [] {
        QStringList from{QStringLiteral("main.sqlite_master")};
        for (const QString &name : hospitalDatabases())
            from << name + QStringLiteral(".sqlite_master");
        return QStringLiteral("SELECT 1 FROM %1 LIMIT 0").arg(from.join(QStringLiteral(", ")));
    }();
    return probe;
}

// ":name" placeholders become "?" with their values in order, outside quoted
// texts, so that one name may be used twice and every driver binds the same.
QString expandNamed(const QString &sql, const QVariantMap &named, QVariantList &positional)
{
    // Example: "a = :id OR b = :ID" with id = 7 becomes "a = ? OR b = ?" and positional holds 7,
    // 7. Names in the map that the text never uses are passed over; a name in the text that the
    // map lacks throws.
    QString out;
    out.reserve(sql.size());
    bool inQuote = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // A doubled quote inside a text ('O''Brien') switches the flag off and on again, so the
        // scan is still inside the text afterwards.
        if (c == QLatin1Char('\'')) {
            inQuote = !inQuote;
            out += c;
            continue;
        }
        // A PostgreSQL cast such as "x::text" must stay as it is: the first colon is followed by
        // no letter, and the second is refused because a colon stands before it. A colon before a
        // digit is no name either.
        const bool startsName = !inQuote && c == QLatin1Char(':') && i + 1 < sql.size()
            && (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))
            && (i == 0 || sql.at(i - 1) != QLatin1Char(':'));
        if (!startsName) {
            out += c;
            continue;
        }
        qsizetype j = i + 1;
        while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
            ++j;
        const QString name = sql.mid(i + 1, j - i - 1);
        bool found = false;
        // The map's own lookup is case-sensitive, so the keys are walked and compared without
        // regard to case.
        for (auto it = named.constBegin(); it != named.constEnd(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                positional << it.value();
                found = true;
                break;
            }
        }
        if (!found)
            throw DbError(QStringLiteral("Must declare the variable '@%1'.").arg(name), sql);
        out += QLatin1Char('?');
        // The loop's ++i then lands on j, the first character after the name.
        i = j - 1;
    }
    return out;
}

} // namespace

// The order counts: open attaches the files in it and serverSchemas builds the search path from
// it, so moving a name changes which table an unqualified name finds when two databases hold the
// same one.
QStringList hospitalDatabases()
{
    return {QStringLiteral("Laboratory"), QStringLiteral("Build_File"), QStringLiteral("Patient_Data"),
            QStringLiteral("Billing"),    QStringLiteral("Radiology"),  QStringLiteral("Station")};
}

// In small letters because PostgreSQL folds unquoted names that way: Build_File in a statement
// looks for build_file.
QStringList serverSchemas()
{
    QStringList names{QStringLiteral("master")};
    for (const QString &name : hospitalDatabases())
        names << name.toLower();
    return names;
}

void setServerClockOverride(std::optional<QDateTime> now) { g_clockOverride = std::move(now); }

void setReadersReadOnly(bool on) { g_readersReadOnly = on; }

// User, options and timeouts play no part, so two logins to one database count as the same. An
// embedded and a server connection never match.
bool ConnectionSettings::sameDatabase(const ConnectionSettings &o) const
{
    if (embedded() != o.embedded())
        return false;
    if (embedded())
        return QDir(dataFolder).absolutePath() == QDir(o.dataFolder).absolutePath();
    // A port of 0 or less stands for PostgreSQL's default, so settings with port 0 and with 5432
    // reach the same server.
    const auto portOf = [](int p) { return p > 0 ? p : 5432; };
    return host.compare(o.host, Qt::CaseInsensitive) == 0 && portOf(port) == portOf(o.port)
        && databaseName == o.databaseName;
}

// The options go in first and the settings' own fields replace them: options "host=a
// sslmode=require" with host "b" give sslmode=require and host=b. A field left empty, or a port of
// 0, leaves the value from the options standing.
QList<QPair<QByteArray, QByteArray>> serverKeywords(const ConnectionSettings &s)
{
    QList<QPair<QByteArray, QByteArray>> keywords;
    if (!s.options.trimmed().isEmpty()) {
        char *error = nullptr;
        // The parser returns an array of every keyword libpq knows, with a null value for those
        // not given, hence the skip in the loop. The array and the error text are allocated by
        // libpq and must be freed with its own functions.
        PQconninfoOption *parsed = PQconninfoParse(s.options.toUtf8().constData(), &error);
        if (!parsed) {
            const QString why = error ? QString::fromUtf8(error).trimmed() : QString();
            PQfreemem(error);
            throw DbError(QStringLiteral("The server options in the settings cannot be read: %1").arg(why));
        }
        // Only noted here and thrown after PQconninfoFree, since a throw from inside the loop
        // would leak the parsed array. The kept keywords are copied into QByteArray before that.
        bool password = false;
        for (PQconninfoOption *o = parsed; o->keyword; ++o) {
            if (!o->val)
                continue;
            if (qstrcmp(o->keyword, "password") == 0)
                password = true;
            else
                keywords.append({QByteArray(o->keyword), QByteArray(o->val)});
        }
        PQconninfoFree(parsed);
        if (password)
            throw DbError(QStringLiteral("The server options in the settings hold a password. Remove it: the server "
                                         "role's password belongs in the password file of the workstation's user "
                                         "(~/.pgpass), never in the settings."));
    }
    const auto set = [&keywords](const char *key, const QString &value) {
        if (value.isEmpty())
            return;
        // The earlier entry is removed, so that each of these keywords occurs once in the list.
        keywords.erase(std::remove_if(keywords.begin(), keywords.end(), [key](const auto &k) { return k.first == key; }),
                       keywords.end());
        keywords.append({QByteArray(key), value.toUtf8()});
    };
    set("host", s.host);
    set("port", s.port > 0 ? QString::number(s.port) : QString());
    set("dbname", s.databaseName);
    set("user", s.user);
    return keywords;
}

// busyTimeoutMs and sqliteInterface are not written, so settings read back from this text have
// their defaults for those two. Blank options are left out.
QString ConnectionSettings::toConnectionString() const
{
    QStringList parts;
    parts << QStringLiteral("Provider=%1").arg(driver);
    if (embedded()) {
        parts << QStringLiteral("Data Source=%1").arg(dataFolder);
    } else {
        parts << QStringLiteral("Server=%1").arg(host);
        if (port > 0)
            parts << QStringLiteral("Port=%1").arg(port);
        parts << QStringLiteral("Database=%1").arg(databaseName);
        parts << QStringLiteral("User ID=%1").arg(user);
        if (!options.trimmed().isEmpty())
            parts << QStringLiteral("Options=%1").arg(options.trimmed());
    }
    // A constant, whatever the settings hold; fromConnectionString passes over it as an unknown
    // key.
    parts << QStringLiteral("Initial Catalog=LABORATORY");
    return parts.join(QLatin1Char(';'));
}

// Keys match in any case, unknown keys and parts without "=" are skipped, and a key given twice
// keeps its last value. A port that is no number becomes 0, and a text without Provider keeps the
// embedded driver.
ConnectionSettings ConnectionSettings::fromConnectionString(const QString &text)
{
    ConnectionSettings s;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Split at the first "=" only, so that "Options=sslmode=verify-full" keeps
        // "sslmode=verify-full" as its value.
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = part.left(eq).trimmed().toLower();
        const QString value = part.mid(eq + 1).trimmed();
        if (key == QLatin1String("provider"))
            s.driver = value;
        else if (key == QLatin1String("data source"))
            s.dataFolder = value;
        else if (key == QLatin1String("server"))
            s.host = value;
        else if (key == QLatin1String("port"))
            s.port = value.toInt();
        else if (key == QLatin1String("database"))
            s.databaseName = value;
        else if (key == QLatin1String("user id"))
            s.user = value;
        else if (key == QLatin1String("options"))
            s.options = value;
    }
    return s;
}

std::shared_ptr<Connection> Connection::open(const ConnectionSettings &settings,
                                             std::shared_ptr<const ProcedureRegistry> procedures)
{
    // Owned by a shared_ptr from the start: weak_from_this in query and call needs it, and a throw
    // further down destroys the object, whose close() then takes the name out of QtSql's list
    // again.
    std::shared_ptr<Connection> c(new Connection());
    c->m_settings = settings;
    c->m_procedures = std::move(procedures);
    c->m_name = QStringLiteral("lab-connection-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1) + 1);
    // Must be set before the first execute below, because translation goes by it.
    c->m_dialect = settings.embedded() ? Dialect::SQLite : Dialect::PostgreSQL;

    if (settings.embedded()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(settings.driver, c->m_name);
        if (!db.isValid())
            throw DbError(QStringLiteral("The database driver %1 is not installed.").arg(settings.driver));
        const QDir folder(settings.dataFolder);
        const QString master = folder.filePath(QStringLiteral("master.db"));
        if (settings.dataFolder.isEmpty() || !QFileInfo::exists(master))
            throw DbError(QStringLiteral("No hospital database was found in %1.").arg(settings.dataFolder));
        // mode=rw: a file that is not there is an error, never a new empty
        // database in its place.
        db.setDatabaseName(sqlite::existingFileUri(master));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        if (!db.open())
            throw DbError(providerText(db.lastError()));
        // The timeout is filled in before prepare is given the address of m_lockWait; run and fail
        // later report the end of a wait to that same object.
        c->m_lockWait.timeoutMs = settings.busyTimeoutMs;
        sqlite::prepare(db, &c->m_lockWait);
        // Attached one by one in list order, since SQLite looks up an unqualified name in main
        // first and then in the order of attachment. The database name has to stand in the text,
        // while the file is a bound value.
        for (const QString &name : hospitalDatabases()) {
            const QString file = folder.filePath(name + QStringLiteral(".db"));
            if (!QFileInfo::exists(file))
                throw DbError(QStringLiteral("The database %1 is missing from %2.").arg(name, settings.dataFolder));
            c->execute(QStringLiteral("ATTACH DATABASE ? AS %1").arg(name), {sqlite::existingFileUri(file)});
        }
        // SQLite keeps this setting per connection and ignores a change to it inside a
        // transaction, so it is made here, before anyone can begin one.
        c->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    } else {
        // The session must be connected and given to the statement cache before the SET
        // statements, which already go through run.
        c->m_server = server::Session::connect(serverKeywords(settings));
        c->m_statements.useServer(c->m_server);
        // As every workstation expects the session: tables found in the
        // order of the embedded databases (master, then the six), a lock
        // held by another workstation waited for as long as on the
        // embedded database, dates written the one way.
        c->execute(QStringLiteral("SET search_path TO %1; SET lock_timeout = %2; SET DateStyle = ISO, YMD; "
                                  "SET IntervalStyle = postgres; SET client_min_messages = warning")
                       .arg(serverSchemas().join(QStringLiteral(", ")))
                       .arg(qMax(0, settings.busyTimeoutMs)));
    }
    if (settings.embedded() && settings.sqliteInterface)
        c->m_statements.useSqlite(sqlite::handle(c->handle()));
    return c;
}

Connection::~Connection() { close(); }

// The false argument keeps the lookup from opening the database as a side effect. After close()
// the name is no longer registered, so contains answers first.
bool Connection::isOpen() const
{
    if (m_server)
        return m_server->isOpen();
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

// May be called again, as the destructor does after an explicit close: the second call finds the
// name gone, or closes the server session once more. Open transactions are lost, never committed.
void Connection::close()
{
    // Prepared statements go first, because SQLite does not fully close a connection that still
    // has some.
    m_statements.close();
    if (m_server) {
        // Whatever a save left open goes with the session.
        m_server->close();
        m_transactionDepth = 0;
        return;
    }
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        // The inner block matters: this copy of the handle must be gone before removeDatabase, or
        // QtSql warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen()) {
            if (m_transactionDepth > 0) {
                // A plain QSqlQuery, since the statement cache is already closed. Its result is
                // ignored: closing the file drops an unfinished transaction anyway.
                QSqlQuery q(db);
                q.exec(QStringLiteral("ROLLBACK"));
            }
            db.close();
        }
    }
    m_transactionDepth = 0;
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Connection::handle() const { return QSqlDatabase::database(m_name, false); }

QString Connection::ConnectionString() const { return m_settings.toConnectionString(); }

// Keyed by the text as the caller wrote it, so a repeated statement is translated once. The
// dialect need not be part of the key because it stays the same after open.
const Connection::Translation &Connection::translation(const QString &sql)
{
    auto found = m_translations.constFind(sql);
    if (found != m_translations.constEnd())
        return *found;
    // Texts built with values in them would grow this without end.
    if (m_translations.size() >= 4 * m_statements.capacity())
        m_translations.clear();
    Translation t;
    t.text = dialect::translate(sql, m_dialect);
    // Both ways of running are worked out now, since the same text may come once with values and
    // once without; run picks one by whether args is empty.
    t.withArgs = dialect::preparing(m_dialect, t.text, true);
    t.withoutArgs = dialect::preparing(m_dialect, t.text, false);
    t.changesSchema = dialect::changesSchema(t.text);
    t.columnsFollowSchema = dialect::columnsFollowSchema(t.text);
    return *m_translations.insert(sql, std::move(t));
}

// Returns the lease with the statement already run and its rows unread. The caller reads from it
// and lets it go; when anything fails, this throws instead.
StatementCache::Lease Connection::run(const QString &sql, const QVariantList &args)
{
    // SQLite's own statements need no QtSql handle: the cache lets go of
    // SQLite's connection when this one closes.
    QSqlDatabase db;
    if (m_server) {
        if (!m_server->isOpen())
            throw DbError(QStringLiteral("The connection is closed."), sql);
    } else if (!m_statements.usesSqlite()) {
        db = handle();
        if (!db.isOpen())
            throw DbError(QStringLiteral("The connection is closed."), sql);
    }
    const Translation &t = translation(sql);
    const dialect::Preparing how = args.isEmpty() ? t.withoutArgs : t.withArgs;
    // SQLite prepares with the schema it last saw and finds out about a
    // table another workstation changed only when the statement runs; the
    // QtSql driver, holding room for the columns it was prepared with, does
    // not survive a "SELECT *" that comes back wider. A statement over every
    // database's schema lets SQLite catch up first.
    if (t.columnsFollowSchema && m_dialect == Dialect::SQLite && !m_statements.usesSqlite())
        execute(schemaProbe());
    // The last argument tells the cache whether this statement is one to keep for the next call
    // with the same text.
    StatementCache::Lease s = m_statements.acquire(db, t.text, how == dialect::Preparing::Keep);
    Statement &st = s.statement();
    bool ok = false;
    // The direct way sends the text alone; values are counted and bound only in the other branch.
    if (how == dialect::Preparing::Direct) {
        ok = st.runDirect(t.text);
    } else {
        // A lease taken from the cache is already prepared, so only a new one is prepared here. A
        // negative parameter count below means the number is not known, and the check is passed
        // over.
        if (s.isNew() && !s.prepare())
            fail(st, t.text);
        // A kept statement run with another number of values would bind the
        // last call's values in the gaps.
        if (st.parameterCount() >= 0 && st.parameterCount() != args.size()) {
            s.succeeded(); // untouched: back as it was
            throw DbError(QStringLiteral("Parameter count mismatch"), t.text);
        }
        QVariantList values;
        values.reserve(args.size());
        for (const QVariant &v : args)
            values << dialect::bindValue(m_dialect, v);
        ok = st.run(std::move(values));
    }
    if (!ok)
        fail(st, t.text);
    // Ends the lock wait for a run that worked; fail does the same for one that did not, so the
    // next statement starts its wait afresh.
    m_lockWait.finished();
    s.succeeded();
    // The server prepares again by itself what a schema change touched, and
    // gives back the names the change made in small letters.
    if (t.changesSchema && m_dialect == Dialect::SQLite)
        m_statements.clear();
    else if (t.changesSchema)
        dialect::addSpellings(t.text);
    return s;
}

// Every row of the run; a failure half-way fails the whole read.
Recordset Connection::read(const QString &sql, const QVariantList &args)
{
    // The rows are read to the end here, so the recordset needs neither the statement nor the
    // connection afterwards, and the lease ends with this method.
    StatementCache::Lease s = run(sql, args);
    Statement &st = s.statement();
    const QStringList columns = st.columns();
    QList<QVariantList> rows;
    QVariantList row;
    while (st.next(row))
        rows << std::move(row);
    // next gives false both after the last row and on an error; only the error text tells the two
    // apart. Without this test a broken read would pass for a shorter result.
    if (!st.errorText().isEmpty()) {
        // Code, state and texts are copied out first, because discard gives up the statement that
        // st refers to.
        const QString statement = s.text();
        const int code = st.errorCode();
        const QString text = st.errorText();
        const QString state = st.sqlState();
        s.discard();
        fail(code, state, text, statement);
    }
    return Recordset(columns, std::move(rows));
}

void Connection::fail(const Statement &statement, const QString &text)
{
    fail(statement.errorCode(), statement.sqlState(), statement.errorText(), text);
}

// Busy is tested first and is the one case here that gets its own Kind, so callers can tell a held
// lock from other failures. What matches no case goes out with the database's own text.
void Connection::fail(int code, const QString &state, const QString &text, const QString &statement)
{
    m_lockWait.finished();
    if (m_dialect == Dialect::PostgreSQL) {
        if (server::isBusy(state))
            throw DbError(sqlite::busyText(), statement, DbError::Kind::Busy);
        // The isOpen test also catches a lost session whose state is not among those that
        // isConnectionLost knows.
        if (server::isConnectionLost(state) || !isOpen())
            throw DbError(QStringLiteral("The connection to the database server %1 was lost (%2). Nothing was saved. "
                                         "Close the Laboratory Module and start it again.")
                              .arg(m_settings.host, text),
                          statement);
        throw DbError(text, statement);
    }
    if (m_dialect == Dialect::SQLite && sqlite::isBusy(code))
        throw DbError(sqlite::busyText(), statement, DbError::Kind::Busy);
    if (m_dialect == Dialect::SQLite && sqlite::isDamaged(code))
        throw DbError(QStringLiteral("The hospital database in %1 is damaged (%2). Nothing was saved. Close the "
                                     "Laboratory Module and restore the database folder from its latest copy.")
                          .arg(m_settings.dataFolder, text),
                      statement);
    throw DbError(text, statement);
}

Recordset Connection::query(const QString &sql, const QVariantList &args)
{
    Recordset rs = read(sql, args);
    // A weak pointer, so that a recordset still held by a form does not keep the connection alive.
    // Running again uses the same text and values and gives a recordset that can itself be run
    // again.
    std::weak_ptr<Connection> self = weak_from_this();
    rs.setRequery([self, sql, args]() {
        auto c = self.lock();
        if (!c)
            throw DbError(QStringLiteral("The connection is closed."), sql);
        return c->query(sql, args);
    });
    return rs;
}

// The names are resolved once; a later requery repeats the "?" text with the values taken now.
Recordset Connection::query(const QString &sql, const QVariantMap &args)
{
    QVariantList positional;
    const QString text = expandNamed(sql, args, positional);
    return query(text, positional);
}

Cursor Connection::openCursor(const QString &sql, const QVariantList &args) { return Cursor(run(sql, args)); }

// The lease is shared, so copies of a cursor move through the same rows together. The column names
// are copied and stay readable after the last row has given the statement back.
Cursor::Cursor(StatementCache::Lease statement)
    : m_statement(std::make_shared<StatementCache::Lease>(std::move(statement))),
      m_columns(m_statement->statement().columns())
{
}

bool Cursor::next(QVariantList &row)
{
    // Once the last row has been read the lease is released, and further calls end here with
    // false.
    if (m_statement->isEmpty())
        return false;
    if (m_statement->isClosed())
        throw DbError(QStringLiteral("The connection is closed."), m_statement->text());
    Statement &st = m_statement->statement();
    if (st.next(row))
        return true;
    if (!st.errorText().isEmpty()) {
        // The exception is built before discard, since its text comes from the statement being
        // given up.
        const DbError e(st.errorText(), m_statement->text());
        m_statement->discard();
        throw e;
    }
    m_statement->release();
    return false;
}

int Connection::execute(const QString &sql, const QVariantList &args)
{
    // The lease lives until the end of this expression, so the count is read before the statement
    // goes back to the cache.
    return run(sql, args).statement().rowsAffected();
}

int Connection::execute(const QString &sql, const QVariantMap &args)
{
    QVariantList positional;
    const QString text = expandNamed(sql, args, positional);
    return execute(text, positional);
}

// Only names that were found are remembered; an unknown one is looked up again each time. The
// pointers stay valid because m_procedures keeps the registry alive.
const ProcedureDefinition *Connection::procedure(const QString &name)
{
    const auto found = m_procedureNames.constFind(name);
    if (found != m_procedureNames.constEnd())
        return *found;
    const ProcedureDefinition *def = m_procedures ? m_procedures->find(name) : nullptr;
    if (def)
        m_procedureNames.insert(name, def);
    return def;
}

Recordset Connection::call(const QString &procedure, const QVariantList &args)
{
    const ProcedureDefinition *def = this->procedure(procedure);
    if (!def)
        throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(procedure));
    if (args.size() > def->params.size())
        throw DbError(QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(def->name));
    // Missing arguments are filled from the right: with three parameters and one value given,
    // positions 1 and 2 take their defaults, or throw when required. args itself stays as passed,
    // because the requery below needs it that way.
    QVariantList full = args;
    for (qsizetype i = args.size(); i < def->params.size(); ++i) {
        if (def->required.at(i))
            throw DbError(QStringLiteral("Procedure or function '%1' expects parameter '@%2', which was not supplied.")
                              .arg(def->name, def->params.at(i)));
        full << def->defaults.at(i);
    }

    ProcedureContext ctx(*this, *def, full);
    Recordset result;
    // A writer called inside a transaction joins it, and the caller's commit or rollback decides
    // over its rows. Outside one it gets its own, which the destructor rolls back when the body
    // throws.
    if (def->access == Access::Writes && !inTransaction()) {
        Transaction own(*this);
        result = def->body(ctx);
        own.commit();
    } else if (def->access == Access::Reads && g_readersReadOnly && !m_readOnlyCall) {
        // On the server a read-only part of the transaction (a savepoint,
        // rolled back after the call: a reader leaves nothing to keep).
        const bool server = m_dialect == Dialect::PostgreSQL;
        const bool own = server && !inTransaction();
        if (own)
            beginTrans();
        execute(server ? QStringLiteral("SAVEPOINT lab_reader; SET TRANSACTION READ ONLY")
                       : QStringLiteral("PRAGMA query_only = ON"));
        // While this is set, a reader called from within this one takes the plain branch;
        // otherwise its own restore would end the read-only state before the outer body is done.
        m_readOnlyCall = true;
        // Rolling back to the savepoint also undoes SET TRANSACTION READ ONLY and makes a
        // transaction usable again after a failed statement, so the caller's transaction can go
        // on. The release then removes the savepoint itself.
        const auto restore = [this, server, own] {
            m_readOnlyCall = false;
            execute(server ? QStringLiteral("ROLLBACK TO SAVEPOINT lab_reader; RELEASE SAVEPOINT lab_reader")
                           : QStringLiteral("PRAGMA query_only = OFF"));
            if (own)
                rollbackTrans();
        };
        try {
            result = def->body(ctx);
        } catch (const DbError &e) {
            restore();
            // Statement and kind are carried over, so a lock held too long is still reported as
            // Busy.
            throw DbError(QStringLiteral("Procedure %1 is declared as a reader: %2").arg(def->name, e.providerText()),
                          e.statement(), e.kind());
        }
        restore();
    } else {
        result = def->body(ctx);
    }
    std::weak_ptr<Connection> self = weak_from_this();
    const QString name = def->name;
    // Replaces whatever requery the body's recordset had: running again means calling the whole
    // procedure, with its defaults and its transaction, and not just its last statement.
    result.setRequery([self, name, args]() {
        auto c = self.lock();
        if (!c)
            throw DbError(QStringLiteral("The connection is closed."), name);
        return c->call(name, args);
    });
    return result;
}

// At depth 0 this begins a write transaction; at depth 1 it sets lab_level_1, at depth 2
// lab_level_2. The count rises only after the statement worked, so a failed begin leaves it right.
void Connection::beginTrans()
{
    if (m_transactionDepth == 0)
        execute(dialect::beginWrite(m_dialect));
    else
        execute(QStringLiteral("SAVEPOINT lab_level_%1").arg(m_transactionDepth));
    ++m_transactionDepth;
}

// Ends one level. At depth 3 it releases lab_level_2 and leaves depth 2; nothing is permanent
// until the COMMIT at depth 1.
void Connection::commitTrans()
{
    if (m_transactionDepth == 0)
        throw DbError(QStringLiteral("No transaction is active."));
    if (m_transactionDepth == 1) {
        try {
            execute(QStringLiteral("COMMIT"));
        } catch (const DbError &) {
            // A commit that fails leaves nothing half-written behind it.
            m_transactionDepth = 0;
            // A COMMIT refused by SQLite because of a lock leaves its transaction open, so it is
            // rolled back explicitly. When none is open any more the ROLLBACK fails, and that
            // failure is ignored.
            try {
                execute(QStringLiteral("ROLLBACK"));
            } catch (const DbError &) {
            }
            // Passes on the failure of the COMMIT, not one from the ROLLBACK above.
            throw;
        }
    } else {
        execute(QStringLiteral("RELEASE SAVEPOINT lab_level_%1").arg(m_transactionDepth - 1));
    }
    --m_transactionDepth;
}

void Connection::rollbackTrans()
{
    if (m_transactionDepth == 0)
        throw DbError(QStringLiteral("No transaction is active."));
    // Lowered first, so the count is right even when the statement below throws, and so it gives
    // the number beginTrans used: from depth 2 it becomes 1, the level of lab_level_1.
    --m_transactionDepth;
    if (m_transactionDepth == 0) {
        execute(QStringLiteral("ROLLBACK"));
    } else {
        execute(QStringLiteral("ROLLBACK TO SAVEPOINT lab_level_%1").arg(m_transactionDepth));
        // ROLLBACK TO undoes the work but leaves the savepoint standing; the release removes it,
        // so the name is free for the next level.
        execute(QStringLiteral("RELEASE SAVEPOINT lab_level_%1").arg(m_transactionDepth));
    }
}

QDateTime Connection::serverNow()
{
    if (g_clockOverride)
        return *g_clockOverride;
    Recordset rs = query(QStringLiteral("SELECT %1 AS ServerNow").arg(dialect::now(m_dialect)));
    return toDateTime(rs.value(0));
}

// When beginTrans throws here no object comes into being, so the destructor does not roll back a
// level that was never begun.
Transaction::Transaction(Connection &connection) : m_connection(connection) { m_connection.beginTrans(); }

Transaction::~Transaction()
{
    if (!m_active)
        return;
    // An exception leaving a destructor would end the program, above all while another one is
    // already on its way up.
    try {
        m_connection.rollbackTrans();
    } catch (const DbError &) {
        // The connection may be gone; nothing was committed either way.
    }
}

void Transaction::commit()
{
    if (!m_active)
        throw DbError(QStringLiteral("The transaction has already ended."));
    // Cleared before the commit: commitTrans rolls back a failed COMMIT itself, and the destructor
    // must not take away a second level, which could be the caller's.
    m_active = false;
    m_connection.commitTrans();
}

// Unlike commit, this does nothing when the transaction has already ended.
void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_connection.rollbackTrans();
}

CounterRow::CounterRow(Connection &connection, const QString &table, const QString &where,
                       const QVariantList &whereArgs, const QString &columns)
    : m_connection(connection), m_table(table), m_where(where), m_whereArgs(whereArgs)
{
    // Decides who ends the transaction: with its own, update() commits and the destructor rolls
    // back; in a shared one both leave that to the caller.
    if (!m_connection.inTransaction()) {
        m_connection.beginTrans();
        m_ownTransaction = true;
    }
    try {
        QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.isEmpty() ? QStringLiteral("*") : columns, m_table);
        if (!m_where.isEmpty())
            sql += QStringLiteral(" WHERE ") + m_where;
        // The dialect's locking clause has to come last in the SELECT, after any WHERE.
        sql += dialect::lockForUpdate(m_connection.dialect());
        m_row = m_connection.query(sql, m_whereArgs);
        // A missing row is no error yet; found() reports it, while setField and update throw.
        m_found = !m_row.isEmpty();
    } catch (...) {
        // The destructor does not run for a constructor that throws, so a transaction begun above
        // must be ended here.
        if (m_ownTransaction) {
            m_done = true;
            m_connection.rollbackTrans();
        }
        throw;
    }
}

CounterRow::~CounterRow()
{
    if (m_ownTransaction && !m_done) {
        try {
            m_connection.rollbackTrans();
        } catch (const DbError &) {
        }
    }
}

QVariant CounterRow::field(const QString &name) const
{
    // Values not yet written come first: after setField("ChargeSlip", 42), field("chargeslip")
    // gives 42 and not the number read from the table.
    for (auto it = m_changes.constBegin(); it != m_changes.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    if (!m_found)
        throw DbError(QStringLiteral("The counter row of %1 is missing.").arg(m_table));
    return m_row.value(name);
}

void CounterRow::setField(const QString &name, const QVariant &value)
{
    if (!m_found)
        throw DbError(QStringLiteral("The counter row of %1 is missing.").arg(m_table));
    m_row.value(name); // throws for a column the row does not hold
    m_changes.insert(name, value);
}

// Works once per object. Without changes nothing is written, but a transaction of its own is still
// committed, which frees the row.
void CounterRow::update()
{
    if (m_done)
        throw DbError(QStringLiteral("The counter row of %1 was already written.").arg(m_table));
    if (!m_found)
        throw DbError(QStringLiteral("The counter row of %1 is missing.").arg(m_table));
    if (!m_changes.isEmpty()) {
        QStringList sets;
        QVariantList args;
        // The changed values come first and the WHERE values after them, in the order of the
        // placeholders: "SET ChargeSlip = ? WHERE CounterID = ?" gets the new slip number, then
        // the counter's ID.
        for (auto it = m_changes.constBegin(); it != m_changes.constEnd(); ++it) {
            sets << it.key() + QStringLiteral(" = ?");
            args << it.value();
        }
        QString sql = QStringLiteral("UPDATE %1 SET %2").arg(m_table, sets.join(QStringLiteral(", ")));
        if (!m_where.isEmpty())
            sql += QStringLiteral(" WHERE ") + m_where;
        args << m_whereArgs;
        m_connection.execute(sql, args);
    }
    // Set before the commit, so that the destructor does not roll back again after a commit that
    // failed. In a shared transaction the row stays locked until the caller ends it.
    m_done = true;
    if (m_ownTransaction)
        m_connection.commitTrans(); // a failed commit rolls back by itself
}

void lockForNumbering(Connection &connection, const QString &table)
{
    if (!connection.inTransaction())
        throw DbError(QStringLiteral("A number is taken as the highest one plus one only inside a save."));
    // An empty text means that the dialect needs no further lock beyond the transaction already
    // open.
    const QString lock = dialect::lockForNumbering(connection.dialect(), table);
    if (!lock.isEmpty())
        connection.execute(lock);
}

// A column holding 41 is set to 42, and 42 is returned. Outside a transaction the number is
// committed before this returns, so a save that fails later leaves a gap; inside one, a rollback
// gives the number back.
qint64 takeNextNumber(Connection &connection, const QString &table, const QString &column)
{
    CounterRow row(connection, table, {}, {}, column);
    const qint64 next = nzInteger(row.field(column)) + 1;
    row.setField(column, next);
    row.update();
    return next;
}

} // namespace db

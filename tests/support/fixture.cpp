/*
 * Gives a test its own hospital database on one of two backends, an embedded folder or a
 * PostgreSQL server, and helps it look into schema, plans and rows or make writes fail.
 * LAB_TEST_BACKEND picks the backend through onServer(), and prepareBackend() has to run before
 * the first server connection, since it names the password file. On the server, TestDatabase
 * copies a template that templateDatabase() builds under a lock, with serverAdmin() as the one
 * shared connection for making and dropping databases. Helpers whose SQL differs between the two
 * ask the connection for its dialect.
 */
#include "tests/support/fixture.h"

#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/migrations.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/value.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QHash>

#include <cstdio>
#include <cstdlib>

namespace testsupport {

namespace {

// What scripts/test-server.sh wrote about the cluster of this test run.
struct TestServer {
    bool available = false;
    QString reason;
    QString host;
    int port = 0;
    QString admin;
    QString role;
    QString passFile;
};

// LAB_TEST_SERVER_STATE wins when it is set and not empty. Otherwise the path is built on
// LAB_BINARY_DIR: /b gives /b/tests/server/server.env.
QString stateFile()
{
    const QString given = qEnvironmentVariable("LAB_TEST_SERVER_STATE");
    if (!given.isEmpty())
        return given;
    return qEnvironmentVariable("LAB_BINARY_DIR") + QStringLiteral("/tests/server/server.env");
}

// Reads the state file on the first call and keeps the result for the life of the process. A
// missing file is no error here: available stays false and reason says why, for prepareBackend()
// to print.
const TestServer &testServer()
{
    static const TestServer server = [] {
        TestServer s;
        QFile f(stateFile());
        if (!f.open(QIODevice::ReadOnly)) {
            s.reason = QStringLiteral("The test server was not started (%1 is missing): run the server tests through "
                                      "ctest, which starts it.")
                           .arg(f.fileName());
            return s;
        }
        QHash<QString, QString> values;
        for (const QByteArray &line : f.readAll().split('\n')) {
            // Split at the first equals sign, so a value may hold more of them: A=b=c gives A and
            // b=c. A blank line, or one that starts with the sign, is passed over.
            const qsizetype eq = line.indexOf('=');
            if (eq > 0)
                values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
        }
        s.available = values.value(QStringLiteral("LAB_TEST_SERVER")) == QLatin1String("available");
        s.reason = values.value(QStringLiteral("LAB_TEST_SERVER_REASON"));
        s.host = values.value(QStringLiteral("LAB_TEST_PGHOST"));
        // A port that is missing or not a number becomes 0.
        s.port = values.value(QStringLiteral("LAB_TEST_PGPORT")).toInt();
        s.admin = values.value(QStringLiteral("LAB_TEST_PGADMIN"));
        s.role = values.value(QStringLiteral("LAB_TEST_PGROLE"));
        s.passFile = values.value(QStringLiteral("LAB_TEST_PGPASSFILE"));
        return s;
    }();
    return server;
}

db::ConnectionSettings settingsOn(const QString &database, const QString &role)
{
    const TestServer &server = testServer();
    db::ConnectionSettings s;
    s.driver = QStringLiteral("QPSQL");
    s.host = server.host;
    s.port = server.port;
    s.databaseName = database;
    s.user = role;
    return s;
}

// The quotes keep the server from folding the name to small letters. The name goes in as it is, so
// it must not hold a double quote itself.
QString quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// Everything a new hospital is made of in this build, and the day (the demo
// is dated from today): a template made by another build is not used.
QString buildDigest()
{
    static const QString digest = [] {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        QDirIterator it(QStringLiteral(":/hospitaldb"), QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        // The iterator promises no order, and the hash depends on it. Sorted, the same files give
        // the same digest in every test program, which is how they find each other's template.
        files.sort();
        for (const QString &path : files) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly)) {
                // The path is hashed too, so a renamed file changes the digest even when its
                // contents stay the same.
                hash.addData(path.toUtf8());
                hash.addData(f.readAll());
            }
        }
        hash.addData(QDate::currentDate().toString(Qt::ISODate).toUtf8());
        // Ten digits make lab_template_demo_ plus digest 28 characters, well within the 63 bytes
        // at which PostgreSQL cuts a name.
        return QString::fromLatin1(hash.result().toHex().left(10));
    }();
    return digest;
}

// The hospital that every test database of this build is a copy of: made
// once per test run by whichever test program needs it first, while the
// others wait for it.
QString templateDatabase(bool demo)
{
    const QString name = QStringLiteral("lab_template_%1_%2").arg(demo ? QStringLiteral("demo") : QStringLiteral("bare"), buildDigest());
    db::Connection &admin = serverAdmin();
    // The lock belongs to the server session that took it, so it must be released over this same
    // connection. If the program dies, the server frees it with the session.
    admin.query(QStringLiteral("SELECT pg_advisory_lock(4242)"));
    try {
        const db::Recordset found =
            admin.query(QStringLiteral("SELECT datistemplate FROM pg_database WHERE datname = ?"), {name});
        // A template is marked so only once it is complete: one that is not
        // was left by a program that died making it.
        if (!found.isEmpty() && !db::nzBool(found.value(0)))
            dropServerDatabase(name);
        // found still holds what was read before the drop, so this is true again for a half-made
        // template, which is then built anew. No row: make it; a row with false: drop and make it;
        // a row with true: use it as it is.
        if (found.isEmpty() || !db::nzBool(found.value(0))) {
            // Only template0 lets the encoding and locale differ from the template's own. CREATE
            // DATABASE cannot run inside a transaction, so admin must have none open here.
            admin.execute(QStringLiteral("CREATE DATABASE %1 OWNER %2 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' "
                                         "TEMPLATE template0")
                              .arg(quoted(name), quoted(testServer().role)));
            // A failed setup drops the half-made database at once, and the error goes on to the
            // outer handler, which frees the lock before passing it on.
            try {
                hospitaldb::SetupOptions options;
                options.demo = demo;
                options.demoPassword = TestPassword;
                hospitaldb::createServerHospital(serverSettings(name), options);
            } catch (...) {
                dropServerDatabase(name);
                throw;
            }
            // This has to stay the last step: whoever gets the lock next goes by this mark alone,
            // and from here on the server refuses to drop the database.
            admin.execute(QStringLiteral("ALTER DATABASE %1 IS_TEMPLATE true").arg(quoted(name)));
        }
    } catch (...) {
        admin.query(QStringLiteral("SELECT pg_advisory_unlock(4242)"));
        throw;
    }
    admin.query(QStringLiteral("SELECT pg_advisory_unlock(4242)"));
    return name;
}

} // namespace

// The first call fixes the answer for the whole process, so a later change of the variable does
// nothing.
bool onServer()
{
    static const bool server = qEnvironmentVariable("LAB_TEST_BACKEND") == QLatin1String("server");
    return server;
}

void prepareBackend()
{
    if (!onServer())
        return;
    const TestServer &server = testServer();
    if (!server.available) {
        std::fprintf(stdout, "SKIP   : the server run of %s: %s\n",
                     qPrintable(QCoreApplication::applicationName()), qPrintable(server.reason));
        std::fflush(stdout);
        // _Exit runs no destructors or exit handlers and need not flush streams, so the message is
        // flushed by hand before it.
        std::_Exit(77);
    }
    // libpq reads the roles' passwords from there, as on a workstation.
    qputenv("PGPASSFILE", server.passFile.toLocal8Bit());
}

db::ConnectionSettings serverSettings(const QString &databaseName)
{
    return settingsOn(databaseName, testServer().role);
}

// Opened on first use, then kept. If opening throws, the static stays unset and the next call
// tries again. It connects to the postgres database because a session cannot drop the database it
// is in.
db::Connection &serverAdmin()
{
    static const db::ConnectionPtr admin =
        db::Connection::open(settingsOn(QStringLiteral("postgres"), testServer().admin), {});
    return *admin;
}

// The process number keeps programs that run side by side apart, the counter the databases within
// one program: the second of process 812 is lab_test_812_2.
QString newServerDatabaseName()
{
    static int counter = 0;
    return QStringLiteral("lab_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

// FORCE ends sessions still in the database, such as a connection the test left open, which would
// otherwise make the drop fail.
void dropServerDatabase(const QString &name)
{
    serverAdmin().execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted(name)));
}

TestDatabase::TestDatabase(bool demo)
{
    if (!onServer()) {
        hospitaldb::SetupOptions options;
        options.demo = demo;
        options.demoPassword = TestPassword;
        hospitaldb::setupEmbedded(m_dir.path(), options);
        m_settings = hospitaldb::embeddedSettings(m_dir.path());
        return;
    }
    const QString from = templateDatabase(demo);
    const QString name = newServerDatabaseName();
    // The server refuses to copy a template while another session is connected to it, so nothing
    // may keep a connection there. The copy does not inherit the template mark, so the destructor
    // can drop it.
    serverAdmin().execute(QStringLiteral("CREATE DATABASE %1 OWNER %2 TEMPLATE %3")
                              .arg(quoted(name), quoted(testServer().role), quoted(from)));
    m_settings = serverSettings(name);
}

// The embedded folder goes with m_dir, so only a server database needs work here. A DbError ends
// as a warning, because an exception that leaves a destructor ends the program.
TestDatabase::~TestDatabase()
{
    if (!m_settings.embedded()) {
        try {
            dropServerDatabase(m_settings.databaseName);
        } catch (const db::DbError &e) {
            qWarning("The test database %s stays on the test server: %s", qPrintable(m_settings.databaseName),
                     qPrintable(e.providerText()));
        }
    }
}

db::ConnectionPtr TestDatabase::open() const { return db::Connection::open(m_settings, hospitaldb::procedures()); }

QString TestDatabase::locator() const
{
    return m_settings.embedded() ? QStringLiteral("folder:") + m_settings.dataFolder
                                 : QStringLiteral("server:") + m_settings.databaseName;
}

// The reverse of TestDatabase::locator(). Both prefixes are seven characters long, hence mid(7)
// either way; text with neither is taken whole as the path of an embedded folder.
db::ConnectionSettings locatedSettings(const QString &locator)
{
    if (locator.startsWith(QLatin1String("server:")))
        return serverSettings(locator.mid(7));
    return hospitaldb::embeddedSettings(locator.startsWith(QLatin1String("folder:")) ? locator.mid(7) : locator);
}

hospitaldb::SetupResult setUpAgain(const TestDatabase &database)
{
    const db::ConnectionSettings s = database.settings();
    return s.embedded() ? hospitaldb::setupEmbedded(s.dataFolder) : hospitaldb::updateServerHospital(s);
}

// On the server the hospital's databases are schemas with names in small letters, hence toLower()
// on what is looked up. ordinal_position is selected only to put the name in column 1, where
// SQLite's table_info has it. A table that is not there gives an empty set.
QSet<QString> columnsOf(db::Connection &c, const QString &database, const QString &table)
{
    QSet<QString> names;
    const db::Recordset rs = c.dialect() == db::Dialect::PostgreSQL
        ? c.query(QStringLiteral("SELECT ordinal_position, column_name FROM information_schema.columns "
                                 "WHERE table_schema = ? AND table_name = ?"),
                  {database.toLower(), table.toLower()})
        : c.query(QStringLiteral("PRAGMA %1.table_info(%2)").arg(database, table));
    for (int r = 0; r < rs.recordCount(); ++r)
        names << rs.textAt(r, 1).toLower();
    return names;
}

// SQLite compares the name by case, so index must be spelt as it was created; for the server it is
// put in small letters first.
bool hasIndex(db::Connection &c, const QString &database, const QString &index)
{
    const db::Recordset rs = c.dialect() == db::Dialect::PostgreSQL
        ? c.query(QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = ? AND indexname = ?"),
                  {database.toLower(), index.toLower()})
        : c.query(QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master WHERE type = 'index' AND name = ?").arg(database),
                  {index});
    return rs.number(0) > 0;
}

UncheckedReferences::UncheckedReferences(db::Connection &c, const QString &table) : m_connection(c)
{
    if (c.dialect() == db::Dialect::SQLite) {
        c.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
        return;
    }
    const QString name = db::dialect::translate(table, db::Dialect::PostgreSQL).toLower();
    // This finds the foreign keys that the table itself declares; those of other tables pointing
    // to it stay in force. The cast raises an error for an unknown table instead of finding no
    // rows.
    const db::Recordset keys = c.query(QStringLiteral("SELECT conname FROM pg_constraint WHERE contype = 'f' "
                                                      "AND conrelid = CAST(? AS regclass)"),
                                       {name});
    for (int r = 0; r < keys.recordCount(); ++r)
        c.execute(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(name, keys.textAt(r, 0)));
}

// Switching the checks back on does not look at rows already written, so an orphan row made
// meanwhile stays. Constraints dropped on the server are not put back.
UncheckedReferences::~UncheckedReferences()
{
    if (m_connection.dialect() == db::Dialect::SQLite)
        m_connection.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
}

namespace {
// A trigger definition takes no bound values, so texts are written into the SQL with their quotes
// doubled: it's becomes 'it''s'.
QString literal(QString text) { return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }
} // namespace

// The trigger and function names are fixed, so only one of these can be active in a database at a
// time.
FailingInsert::FailingInsert(db::Connection &c, const QString &table, const QString &column, const QString &value,
                             const QString &message)
    : m_connection(c)
{
    // In Billing..tbBillingCharge the dots are at 7: the first 7 characters give Billing, and
    // those from 9 on give tbBillingCharge. The two dots must be there.
    const qsizetype dots = table.indexOf(QStringLiteral(".."));
    m_database = table.left(dots);
    m_table = table.mid(dots + 2);
    // ABORT undoes the failing statement alone and leaves an open transaction open, so the
    // rollback is up to the code under test.
    if (c.dialect() == db::Dialect::SQLite) {
        // As text, so that a number column (an exam code) matches its value too.
        c.execute(QStringLiteral("CREATE TRIGGER %1.trFailingInsert BEFORE INSERT ON %2 WHEN CAST(NEW.%3 AS TEXT) = %4 "
                                 "BEGIN SELECT RAISE(ABORT, %5); END")
                      .arg(m_database, m_table, column, literal(value), literal(message)));
        return;
    }
    const QString schema = m_database.toLower();
    // The function comes first because the trigger names it. RETURN NEW lets the other rows
    // through; a null from a BEFORE trigger would silently leave them out.
    c.execute(QStringLiteral("CREATE FUNCTION %1.lab_test_failing_insert() RETURNS trigger LANGUAGE plpgsql AS $$ "
                             "BEGIN IF NEW.%2 = %3 THEN RAISE EXCEPTION %4; END IF; RETURN NEW; END $$")
                  .arg(schema, column.toLower(), literal(value), literal(message)));
    c.execute(QStringLiteral("CREATE TRIGGER trFailingInsert BEFORE INSERT ON %1.%2 FOR EACH ROW "
                             "EXECUTE FUNCTION %1.lab_test_failing_insert()")
                  .arg(schema, m_table.toLower()));
}

FailingInsert::~FailingInsert()
{
    try {
        remove();
    } catch (const db::DbError &e) {
        qWarning("The failing insert stays: %s", qPrintable(e.providerText()));
    }
}

void FailingInsert::remove()
{
    if (!m_active)
        return;
    // Cleared before the drops, so if one fails, the destructor does not try again.
    m_active = false;
    if (m_connection.dialect() == db::Dialect::SQLite) {
        m_connection.execute(QStringLiteral("DROP TRIGGER IF EXISTS %1.trFailingInsert").arg(m_database));
        return;
    }
    const QString schema = m_database.toLower();
    // The trigger goes first, since the server will not drop a function that a trigger still uses.
    m_connection.execute(
        QStringLiteral("DROP TRIGGER IF EXISTS trFailingInsert ON %1.%2").arg(schema, m_table.toLower()));
    m_connection.execute(QStringLiteral("DROP FUNCTION IF EXISTS %1.lab_test_failing_insert()").arg(schema));
}

QString queryPlan(db::Connection &c, const QString &sql, const QVariantList &args)
{
    QString plan;
    if (c.dialect() == db::Dialect::PostgreSQL) {
        // These settings make such scans look very costly but do not forbid them, so a table with
        // no fitting index still shows one. EXPLAIN plans the statement without running it.
        c.execute(QStringLiteral("SET enable_seqscan = off; SET enable_bitmapscan = off"));
        const db::Recordset rs = c.query(QStringLiteral("EXPLAIN ") + sql, args);
        c.execute(QStringLiteral("RESET enable_seqscan; RESET enable_bitmapscan"));
        for (int r = 0; r < rs.recordCount(); ++r)
            plan += rs.textAt(r, 0) + QLatin1Char('\n');
        return plan;
    }
    // SQLite returns id, parent, an unused column and the detail text, so the readable part is
    // column 3.
    const db::Recordset rs = c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, args);
    for (int r = 0; r < rs.recordCount(); ++r)
        plan += rs.textAt(r, 3) + QLatin1Char('\n');
    return plan;
}

// The server writes, for example, Index Scan using ix_a on t. The blank or line end after the name
// keeps ix_a from matching ix_ab.
bool planUses(const QString &plan, const QString &index)
{
    return plan.contains(QStringLiteral("USING INDEX ") + index, Qt::CaseInsensitive)
        || plan.contains(QStringLiteral("using ") + index.toLower() + QLatin1Char(' '))
        || plan.contains(QStringLiteral("using ") + index.toLower() + QLatin1Char('\n'));
}

// SQLite reports a temporary B-tree for GROUP BY and DISTINCT as well as ORDER BY, so those count
// too. The bracket keeps the server's Sort Key lines from being taken for a sort step.
bool planSorts(const QString &plan)
{
    return plan.contains(QLatin1String("TEMP B-TREE")) || plan.contains(QLatin1String("Sort  ("))
        || plan.contains(QLatin1String("Sort ("));
}

QMap<QString, qint64> rowCounts(db::Connection &connection)
{
    QMap<QString, qint64> out;
    const auto count = [&](const QString &table) {
        out.insert(table, qint64(connection.query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).number(0)));
    };
    if (connection.dialect() == db::Dialect::PostgreSQL) {
        // A schema that is not in this list is not counted, so a new one has to be added. The keys
        // come out in small letters, unlike SQLite's, so compare counts from the same backend
        // only.
        const db::Recordset tables = connection.query(QStringLiteral(
            "SELECT table_schema, table_name FROM information_schema.tables WHERE table_type = 'BASE TABLE' "
            "AND table_schema IN ('master', 'laboratory', 'build_file', 'patient_data', 'billing', 'radiology', "
            "'station') AND table_name <> 'tbschemamigration' ORDER BY 1, 2"));
        for (int r = 0; r < tables.recordCount(); ++r)
            count(tables.textAt(r, 0) + QLatin1Char('.') + tables.textAt(r, 1));
        return out;
    }
    QStringList databases = db::hospitalDatabases();
    databases << QStringLiteral("main");
    for (const QString &database : databases) {
        const db::Recordset tables = connection.query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = "
                                                                     "'table' AND name NOT LIKE 'sqlite%' AND name <> "
                                                                     "'tbSchemaMigration'")
                                                          .arg(database));
        for (int r = 0; r < tables.recordCount(); ++r)
            count(database + QLatin1Char('.') + tables.textAt(r, 0));
    }
    return out;
}

QStringList rowTexts(db::Connection &connection, const QString &sql, const QVariantList &binds)
{
    const db::Recordset rs = connection.query(sql, binds);
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r) {
        QStringList values;
        for (int col = 0; col < rs.fieldCount(); ++col) {
            const QVariant v = rs.valueAt(r, col);
            // QString::number keeps six significant digits: 12.50 gives 12.5, and 1234567 gives
            // 1.23457e+06.
            const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong;
            values << (v.isNull() ? QStringLiteral("-") : number ? QString::number(v.toDouble()) : v.toString());
        }
        out << values.join(QLatin1Char(' '));
    }
    return out;
}

QStringList columnTexts(const db::Recordset &rs, int col)
{
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.textAt(r, col);
    return out;
}

} // namespace testsupport

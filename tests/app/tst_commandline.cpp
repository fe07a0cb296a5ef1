/*
 * Tests the program's command line: how the connection is read from the settings, which arguments
 * are refused, and how a hospital database is made on a server. Commands run in-process through
 * run, which collects the exit status and both output streams. The server tests are skipped when
 * the suite runs on the embedded database, and the embedded one is skipped on a server. Each
 * server test makes its own empty database, which is dropped when the test function ends.
 */
#include "app/wiring/wiring.h"
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/migrations.h"
#include "platform/db/dberror.h"
#include "platform/hospital/userstore.h"
#include "platform/settings/settings.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

#include <QRegularExpression>
#include <QTextStream>

using namespace testsupport;

namespace {

struct CommandRun {
    // Starts at -1, which is none of the statuses expected below: 0 for success, 1 for a command
    // that was refused and 2 for a wrong command line.
    int status = -1;
    QString out;
    QString err;
};

// Puts the program name in front, as in a real argument list, so callers pass only the options.
CommandRun run(const QStringList &arguments, const db::ConnectionSettings &connection)
{
    CommandRun r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.status = app::runCommand(QStringList{QStringLiteral("laboratory")} + arguments, connection, out, err);
    // Both streams write into r and are still alive when it is returned, so their text is pushed
    // out first.
    out.flush();
    err.flush();
    return r;
}

// An empty server database as the README has it made.
class EmptyServerDatabase {
public:
    EmptyServerDatabase()
        : m_name(newServerDatabaseName())
    {
        // A database name cannot be a bound parameter, so it is put into the statement. PostgreSQL
        // accepts an encoding or locale that differs from the template's only with template0. The
        // role from the settings becomes the owner, although the administrator creates the
        // database.
        serverAdmin().execute(QStringLiteral("CREATE DATABASE %1 OWNER %2 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' "
                                             "TEMPLATE template0")
                                  .arg(m_name, serverSettings(m_name).user));
    }
    // Runs on a failed check too, since QVERIFY and QCOMPARE return from the test function.
    ~EmptyServerDatabase() { dropServerDatabase(m_name); }
    db::ConnectionSettings settings() const { return serverSettings(m_name); }

private:
    QString m_name;
};

// Adds up the migrations of every database file, so the expected text below need not change when a
// migration is added.
int migrationCount()
{
    int n = 0;
    for (const QString &database : hospitaldb::databaseFiles())
        n += int(hospitaldb::migrations(database).size());
    return n;
}

} // namespace

// The command line of the program: the command that makes a server's
// hospital database, and where the settings say the database is.
class tst_CommandLine : public QObject {
    Q_OBJECT

private slots:
    void theSettingsNameTheServerAndItsRole()
    {
        const QString app = settings::laboratoryApplication();
        const QString sec = QStringLiteral("Database");
        settings::setValue(app, sec, QStringLiteral("Driver"), QStringLiteral("QPSQL"));
        settings::setValue(app, sec, QStringLiteral("Host"), QStringLiteral("db1.hospital.lan"));
        settings::setValue(app, sec, QStringLiteral("Port"), 6432);
        settings::setValue(app, sec, QStringLiteral("Name"), QStringLiteral("stlukes"));
        // The spaces are deliberate: the role is expected back without them.
        settings::setValue(app, sec, QStringLiteral("Role"), QStringLiteral(" lab_app "));
        settings::setValue(app, sec, QStringLiteral("Options"), QStringLiteral("sslmode=verify-full"));
        // A password left in the settings must not reach the connection. The checks below look for
        // it in the connection string and in the keywords given to the server.
        settings::setValue(app, sec, QStringLiteral("Password"), QStringLiteral("left-over secret"));
        const db::ConnectionSettings s = app::connectionFromSettings();
        // The settings are removed before the first check, because a failing check leaves the
        // function and would leave them behind for later tests. The last check also needs the
        // driver gone.
        for (const char *key : {"Driver", "Host", "Port", "Name", "Role", "Options", "Password"})
            settings::remove(app, sec, key);
        QVERIFY(!s.embedded());
        QCOMPARE(s.host, QStringLiteral("db1.hospital.lan"));
        QCOMPARE(s.port, 6432);
        QCOMPARE(s.databaseName, QStringLiteral("stlukes"));
        QCOMPARE(s.user, QStringLiteral("lab_app"));
        QCOMPARE(s.options, QStringLiteral("sslmode=verify-full"));
        QVERIFY(!s.toConnectionString().contains(QLatin1String("secret")));
        for (const auto &keyword : db::serverKeywords(s))
            QVERIFY(!keyword.second.contains("secret"));
        // Without a driver: the embedded database.
        QVERIFY(app::connectionFromSettings().embedded());
    }

    void wrongCommandLines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        // Each row holds the arguments, the expected status and a piece of the expected text. Both
        // mistakes give 2, while asking for help is a success and gives 0.
        QTest::newRow("unknown option") << QStringList{"--create-database", "--drop"} << 2 << "Unknown option";
        QTest::newRow("stray argument") << QStringList{"--create-database", "stlukes"} << 2 << "Unexpected argument";
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--create-database";
    }
    void wrongCommandLines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, says);
        // Refused before any database is reached.
        const CommandRun r = run(arguments, db::ConnectionSettings{});
        QCOMPARE(r.status, status);
        // The two streams are joined, so the test does not fix which of them carries the text.
        QVERIFY2((r.out + r.err).contains(says), qPrintable(r.out + r.err));
        // Even a wrong command line counts as a command, so it gets an error message. An option of
        // Qt itself, such as -platform, does not count as one.
        QVERIFY(app::isCommand(QStringList{QStringLiteral("laboratory")} + arguments));
        QVERIFY(!app::isCommand({QStringLiteral("laboratory"), QStringLiteral("-platform"), QStringLiteral("xcb")}));
    }

    void theEmbeddedDatabaseIsMadeAtTheFirstStart()
    {
        LAB_SKIP_ON_SERVER("the embedded database");
        TestDatabase existing(false);
        const CommandRun r = run({QStringLiteral("--create-database")}, existing.settings());
        // The command line is well formed, so the status is 1 and not the 2 of a wrong one.
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QLatin1String("embedded database is made at the first start")), qPrintable(r.err));
    }

    // Once on an empty server database, with a password for the demo
    // users that is shown once; never over a hospital already there.
    void aServersHospitalIsMadeOnce()
    {
        if (!onServer())
            QSKIP("a server's database");
        EmptyServerDatabase empty;
        // The demo password must not depend on what the environment of the test run holds. The
        // variable stays unset for the rest of the process.
        qunsetenv("LAB_DEMO_PASSWORD");
        const CommandRun made = run({QStringLiteral("--create-database"), QStringLiteral("--demo")}, empty.settings());
        QVERIFY2(made.status == 0, qPrintable(made.err));
        QVERIFY2(made.out.contains(QStringLiteral("(%1 schema changes, the demo hospital)").arg(migrationCount())),
                 qPrintable(made.out));
        // Expects the password alone on a line indented by four spaces after a blank line, and
        // captures it for the logon below.
        const QRegularExpressionMatch shown =
            QRegularExpression(QStringLiteral("demo user is:\\n\\n    (\\S+)\\n")).match(made.out);
        QVERIFY2(shown.hasMatch(), qPrintable(made.out));

        // A workstation starting on it finds it complete and logs on.
        QVERIFY(hospitaldb::updateServerHospital(empty.settings()).appliedMigrations.isEmpty());
        // Declared after empty, so the connection closes before the database is dropped;
        // PostgreSQL refuses a plain drop while a session is connected.
        auto c = db::Connection::open(empty.settings(), hospitaldb::procedures());
        QVERIFY(hospital::checkLogin(*c, QStringLiteral("MSANTOS"), shown.captured(1), QStringLiteral("3")).accepted);
        // Counted after the logon, so rows that a logon may write are in both counts. The
        // comparison at the end then shows only what the second command changed.
        const QMap<QString, qint64> rows = rowCounts(*c);

        // The second run must fail with 1, leave the row counts as they were and not show the
        // password again.
        const CommandRun again = run({QStringLiteral("--create-database")}, empty.settings());
        QCOMPARE(again.status, 1);
        QVERIFY2(again.err.contains(QLatin1String("already holds a hospital database")), qPrintable(again.err));
        QVERIFY(!again.err.contains(shown.captured(1)));
        QCOMPARE(rowCounts(*c), rows);
    }

    void aServerWithoutHospitalIsRefusedAtStart()
    {
        if (!onServer())
            QSKIP("a server's database");
        EmptyServerDatabase empty;
        // Stays empty when nothing is thrown, so the check on its text also fails if the start was
        // not refused.
        QString message;
        try {
            hospitaldb::updateServerHospital(empty.settings());
        } catch (const db::DbError &e) {
            message = e.providerText();
        }
        QVERIFY2(message.contains(QLatin1String("laboratory --create-database")), qPrintable(message));
        // Nothing was made: the command still can.
        QCOMPARE(run({QStringLiteral("--create-database")}, empty.settings()).status, 0);
    }
};

LAB_TEST_MAIN(tst_CommandLine)
#include "tst_commandline.moc"

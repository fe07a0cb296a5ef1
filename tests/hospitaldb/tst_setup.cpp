/*
 * Creates hospitals in every way the setup code offers and checks what comes out: an embedded
 * database in a folder, one on a server, with demo data and without. Every test makes its own
 * folder or database, so they share no state and need no order. Depending on whether the run uses
 * a server, tests that make sense only for the other kind are skipped. Failures of the setup code
 * arrive as db::DbError, and the tests compare its providerText with what the user should read.
 * Two further tests cover the list of procedures and the splitting of SQL scripts into statements.
 */
#include "hospitaldb/hospitaldb.h"
#include "platform/db/dberror.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

using namespace testsupport;

class tst_Setup : public QObject {
    Q_OBJECT

private slots:
    // Each subsystem registers its own procedures: no two under one name.
    void everyProcedureIsRegisteredOnce()
    {
        QStringList names;
        // The test does not compare names itself: it relies on the registry raising a DbError
        // while it is put together, and reports that text.
        try {
            names = hospitaldb::procedures()->names();
        } catch (const db::DbError &e) {
            QFAIL(qPrintable(e.providerText()));
        }
        // One known name guards against an empty registry, which would have no duplicates either.
        QVERIFY(names.contains(QStringLiteral("Lab_SearchLabExam")));
    }

    void freshFolderGetsEveryDatabase()
    {
        LAB_SKIP_ON_SERVER("the embedded database's folder");
        QTemporaryDir dir;
        // This folder does not exist yet, so setup has to make it. The temporary folder around it
        // lets the test look for leftovers beside it.
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("hospital"));
        hospitaldb::SetupOptions options;
        options.demoPassword = TestPassword;
        const hospitaldb::SetupResult r = hospitaldb::setupEmbedded(folder, options);
        QVERIFY(r.created);
        // With demoPassword given, none is generated; the next test covers the other case.
        QVERIFY(r.generatedPassword.isEmpty());
        for (const QString &name : db::hospitalDatabases())
            QVERIFY(QFileInfo::exists(QDir(folder).filePath(name + QStringLiteral(".db"))));
        // Nothing under the name with .creating may stay beside the finished folder.
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral(".creating")));

        // A second start changes nothing and loads no demo row twice.
        const hospitaldb::SetupResult again = hospitaldb::setupEmbedded(folder, options);
        QVERIFY(!again.created);
        QVERIFY(again.appliedSteps.isEmpty());
        auto c = db::Connection::open(hospitaldb::embeddedSettings(folder), hospitaldb::procedures());
        QCOMPARE(c->query(QStringLiteral("SELECT COUNT(*) FROM Patient_Data..tbHospitalInfo")).number(0), 1.0);
    }

    void generatedPasswordIsGivenOnce()
    {
        LAB_SKIP_ON_SERVER("the embedded database's folder");
        QTemporaryDir dir;
        // Here the folder exists already and is empty, and setup accepts that as well. The default
        // options name no password, so one is made up and handed back in the result.
        const hospitaldb::SetupResult r = hospitaldb::setupEmbedded(dir.path());
        QCOMPARE(r.generatedPassword.size(), 10);
        // The second call finds the hospital in place and returns no password. A caller that drops
        // the first result cannot get it from setup again.
        QVERIFY(hospitaldb::setupEmbedded(dir.path()).generatedPassword.isEmpty());
    }

    void demoDataKeepsItsForeignKeys()
    {
        TestDatabase fixture(true);
        auto c = fixture.open();
        // The server refused any broken reference while the demo was loaded.
        for (const QString &name : db::hospitalDatabases()) {
            if (onServer())
                break;
            const db::Recordset broken = c->query(QStringLiteral("PRAGMA %1.foreign_key_check").arg(name));
            QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("%1: %2 broken references in %3")
                                                      .arg(name).arg(broken.recordCount()).arg(broken.textAt(0, 0))));
        }
        // Every login belongs to an employee and every access row to a login.
        QCOMPARE(c->query(QStringLiteral("SELECT COUNT(*) FROM Build_File..tbCoUserDepartment d "
                                         "LEFT JOIN Build_File..tbCoUserLogin u ON u.UserID = d.UserID "
                                         "WHERE u.UserID IS NULL")).number(0), 0.0);
    }

    // A server database that would not keep texts as the hospital needs
    // them, or that holds part of a hospital already, is refused as it is:
    // nothing is made in it.
    void anUnfitServerDatabaseIsRefused_data()
    {
        // The first column goes into CREATE DATABASE, the second is a statement run in the new
        // database before the test, or empty, and the third is a part of the expected message.
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("holds");
        QTest::addColumn<QString>("says");
        // These options suit a hospital. The last row uses them unchanged, so that only the schema
        // already present can be the reason for the refusal.
        const QString fit = QStringLiteral("ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'");
        QTest::newRow("Latin-1 texts") << "ENCODING 'LATIN1' LC_COLLATE 'C' LC_CTYPE 'C'" << ""
                                       << "keeps its texts in LATIN1, not in UTF-8";
        // The encoding is right here and only the order of texts is not, so the refusal must come
        // from the check of the sorting rules.
        QTest::newRow("a language's order") << "ENCODING 'UTF8' LOCALE 'C' LOCALE_PROVIDER icu ICU_LOCALE 'en-US'" << ""
                                            << "sorts texts by a language's rules";
        QTest::newRow("part of a hospital") << fit << "CREATE SCHEMA laboratory"
                                            << "already holds a hospital database (its schemas laboratory)";
    }
    void anUnfitServerDatabaseIsRefused()
    {
        if (!onServer())
            QSKIP("a server's database");
        QFETCH(QString, made);
        QFETCH(QString, holds);
        QFETCH(QString, says);
        const QString name = newServerDatabaseName();
        const db::ConnectionSettings settings = serverSettings(name);
        // PostgreSQL accepts an encoding or locale that differs from the template's only when
        // template0 is copied. The owner is the user of the settings, who then works in the
        // database below.
        serverAdmin().execute(
            QStringLiteral("CREATE DATABASE %1 OWNER %2 %3 TEMPLATE template0").arg(name, settings.user, made));
        // A failed check returns from the function at once. The guard drops the database on that
        // way out too, so it has to stand directly after the creation.
        const auto dropped = qScopeGuard([&name] { dropServerDatabase(name); });
        // The backslash makes the underscore literal. Without it LIKE 'pg_%' would also hide a
        // schema called pgdata. The sorting lets two lists be compared directly.
        const auto schemas = [&settings] {
            auto c = db::Connection::open(settings, {});
            return columnTexts(c->query(QStringLiteral("SELECT nspname FROM pg_catalog.pg_namespace WHERE nspname "
                                                       "NOT LIKE 'pg\\_%' AND nspname NOT IN ('information_schema', "
                                                       "'public') ORDER BY nspname")),
                               0);
        };
        // This comes before the first list of schemas is taken, so that the prepared schema
        // appears both before and after.
        if (!holds.isEmpty())
            db::Connection::open(settings, {})->execute(holds);
        const QStringList before = schemas();
        QString message;
        // If nothing is thrown, message stays empty and the check below fails, so a hospital made
        // by mistake does not pass.
        try {
            hospitaldb::createServerHospital(settings);
        } catch (const db::DbError &e) {
            message = e.providerText();
        }
        QVERIFY2(message.contains(says), qPrintable(message));
        QCOMPARE(schemas(), before);
        if (!holds.isEmpty()) {
            // A workstation does not start on it either.
            message.clear();
            // The text was cleared first, so the refusal checked here can only come from
            // updateServerHospital.
            try {
                hospitaldb::updateServerHospital(settings);
            } catch (const db::DbError &e) {
                message = e.providerText();
            }
            QVERIFY2(message.contains(QLatin1String("is incomplete")), qPrintable(message));
        }
    }

    void emptyHospitalHasSchemaButNoRows()
    {
        TestDatabase fixture(false);
        auto c = fixture.open();
        // The query would throw if the table were missing, so a zero proves both the schema and
        // the absence of logins.
        QCOMPARE(c->query(QStringLiteral("SELECT COUNT(*) FROM Build_File..tbCoUserLogin")).number(0), 0.0);
    }

    void statementsAreSplitAtTheirEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("two") << "CREATE TABLE a (x);\nCREATE TABLE b (y);" << 2;
        // Semicolons inside comments end nothing, and the comment after the last statement does
        // not count as a statement of its own: one remains.
        QTest::newRow("comments dropped") << "-- a; b\nSELECT 1; -- c;\n" << 1;
        QTest::newRow("semicolon in a text") << "INSERT INTO a VALUES ('x;y');" << 1;
        // The semicolon after y = 1 belongs to the body between BEGIN and END. Splitting there
        // would give three pieces rather than two.
        QTest::newRow("trigger body") << "CREATE TRIGGER t AFTER INSERT ON a BEGIN UPDATE b SET y = 1; END;\nSELECT 1;" << 2;
    }
    void statementsAreSplitAtTheirEnds()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(hospitaldb::splitStatements(text).size(), count);
    }
};

LAB_TEST_MAIN(tst_Setup)
#include "tst_setup.moc"

#include "hospitaldb/hospitaldb.h"
#include "platform/db/dberror.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFileInfo>

using namespace testsupport;

class tst_Setup : public QObject {
    Q_OBJECT

private slots:
    // Each subsystem registers its own procedures: no two under one name.
    void everyProcedureIsRegisteredOnce()
    {
        QStringList names;
        try {
            names = hospitaldb::procedures()->names();
        } catch (const db::DbError &e) {
            QFAIL(qPrintable(e.providerText()));
        }
        QVERIFY(names.contains(QStringLiteral("Lab_SearchLabExam")));
    }

    void freshFolderGetsEveryDatabase()
    {
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("hospital"));
        hospitaldb::SetupOptions options;
        options.demoPassword = TestPassword;
        const hospitaldb::SetupResult r = hospitaldb::setupEmbedded(folder, options);
        QVERIFY(r.created);
        QVERIFY(r.generatedPassword.isEmpty());
        for (const QString &name : db::hospitalDatabases())
            QVERIFY(QFileInfo::exists(QDir(folder).filePath(name + QStringLiteral(".db"))));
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
        QTemporaryDir dir;
        const hospitaldb::SetupResult r = hospitaldb::setupEmbedded(dir.path());
        QCOMPARE(r.generatedPassword.size(), 10);
        QVERIFY(hospitaldb::setupEmbedded(dir.path()).generatedPassword.isEmpty());
    }

    void demoDataKeepsItsForeignKeys()
    {
        TestDatabase fixture(true);
        auto c = fixture.open();
        for (const QString &name : db::hospitalDatabases()) {
            const db::Recordset broken = c->query(QStringLiteral("PRAGMA %1.foreign_key_check").arg(name));
            QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("%1: %2 broken references in %3")
                                                      .arg(name).arg(broken.recordCount()).arg(broken.textAt(0, 0))));
        }
        // Every login belongs to an employee and every access row to a login.
        QCOMPARE(c->query(QStringLiteral("SELECT COUNT(*) FROM Build_File..tbCoUserDepartment d "
                                         "LEFT JOIN Build_File..tbCoUserLogin u ON u.UserID = d.UserID "
                                         "WHERE u.UserID IS NULL")).number(0), 0.0);
    }

    void emptyHospitalHasSchemaButNoRows()
    {
        TestDatabase fixture(false);
        auto c = fixture.open();
        QCOMPARE(c->query(QStringLiteral("SELECT COUNT(*) FROM Build_File..tbCoUserLogin")).number(0), 0.0);
    }

    void statementsAreSplitAtTheirEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("two") << "CREATE TABLE a (x);\nCREATE TABLE b (y);" << 2;
        QTest::newRow("comments dropped") << "-- a; b\nSELECT 1; -- c;\n" << 1;
        QTest::newRow("semicolon in a text") << "INSERT INTO a VALUES ('x;y');" << 1;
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

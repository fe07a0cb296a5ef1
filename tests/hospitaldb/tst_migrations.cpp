#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/migrations.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace testsupport;

namespace {

// The files the databases were made of before migrations were recorded:
// each database's first ones, made again at every start then.
const QMap<QString, int> FirstBuild = {{"Laboratory", 7}, {"Build_File", 5}, {"Patient_Data", 3}, {"Billing", 1},
                                       {"Radiology", 1},  {"Station", 1},    {"master", 1}};

// A hospital as the build before migrations left it: its schema run on
// plain SQLite (with SQLite's own UPPER in the name indexes), no record of
// what was applied, no mark in the file, and rows of its own.
void makePreviousHospital(const QString &folder)
{
    QDir().mkpath(folder);
    for (auto it = FirstBuild.constBegin(); it != FirstBuild.constEnd(); ++it) {
        const QString name = QStringLiteral("previous-%1").arg(it.key());
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QDir(folder).filePath(it.key() + QStringLiteral(".db")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            const QList<hospitaldb::Migration> all = hospitaldb::migrations(it.key());
            QVERIFY(all.size() >= it.value());
            for (int i = 0; i < it.value(); ++i) {
                QFile f(all.at(i).path);
                QVERIFY(f.open(QIODevice::ReadOnly));
                for (const QString &statement : hospitaldb::splitStatements(QString::fromUtf8(f.readAll())))
                    QVERIFY2(q.exec(statement), qPrintable(q.lastError().text()));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    auto c = db::Connection::open(hospitaldb::embeddedSettings(folder), hospitaldb::procedures());
    c->execute(QStringLiteral("INSERT INTO tbSetupInfo (InfoKey, InfoValue) VALUES ('Demo', '0')"));
    const QStringList names = {"Zuñiga", "PEÑA", "Santos", "dela Cruz"};
    for (int i = 0; i < names.size(); ++i)
        c->execute(QStringLiteral("INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, Sex, RegisteredDate) "
                                  "VALUES (?, ?, 'ANA', 'F', '2024-05-02')"),
                   {QString::number(500 + i), names.at(i)});
    c->execute(QStringLiteral("INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('9', 'IBAÑEZ', 'LUIS')"));
    c->execute(QStringLiteral("INSERT INTO Station..tbNurseLogBook (HospNum, IdNum, ItemID, RequestDate, DepartmentCode, "
                              "RefNum) VALUES ('500', '1', '1', '2025-03-01', 'LB', 'R1')"));
}

} // namespace

class tst_Migrations : public QObject {
    Q_OBJECT

private slots:
    // Branches add migrations side by side: each names its own subsystem
    // and numbers its own files, so no two files take one name or number.
    void everyFileIsAMigrationOfItsSubsystem()
    {
        for (const QString &database : hospitaldb::databaseFiles()) {
            QSet<QString> taken;
            const QList<hospitaldb::Migration> all = hospitaldb::migrations(database);
            QVERIFY(!all.isEmpty());
            for (const hospitaldb::Migration &m : all) {
                QVERIFY2(hospitaldb::isMigrationName(m.name), qPrintable(database + QLatin1Char('/') + m.name));
                const QString key = QStringLiteral("%1-%2").arg(m.subsystem).arg(m.number);
                QVERIFY2(!taken.contains(key), qPrintable(database + QStringLiteral(": two files numbered ") + key));
                taken << key;
            }
        }
        // Demo files after the first hospital's are named the same way.
        QDirIterator it(QStringLiteral(":/hospitaldb/demo"), {QStringLiteral("*.sql")}, QDir::Files);
        while (it.hasNext()) {
            const QString name = QFileInfo(it.next()).fileName();
            QVERIFY2(name.at(0).isDigit() || hospitaldb::isMigrationName(name), qPrintable(name));
        }
    }

    void migrationNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("subsystem, number, words") << "patients-001-walkin-numbers.sql" << true;
        QTest::newRow("core") << "core-012-x.sql" << true;
        QTest::newRow("number alone") << "10-counters.sql" << false;
        QTest::newRow("two digits") << "patients-01-walkins.sql" << false;
        QTest::newRow("capitals") << "Patients-001-walkins.sql" << false;
        QTest::newRow("no words") << "patients-001.sql" << false;
        QTest::newRow("blank") << "patients-001-walk ins.sql" << false;
    }
    void migrationNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(hospitaldb::isMigrationName(name), valid);
    }

    void orderOfApplication_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("core before every subsystem") << "core-009-late.sql" << "backlog-001-first.sql";
        QTest::newRow("subsystems by name") << "charging-004-x.sql" << "patients-001-x.sql";
        QTest::newRow("numbers as numbers") << "patients-009-x.sql" << "patients-010-a.sql";
        QTest::newRow("the first hospital's demo steps first") << "70-charges" << "core-001-x.sql";
    }
    void orderOfApplication()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QVERIFY(hospitaldb::appliedBefore(first, second));
        QVERIFY(!hospitaldb::appliedBefore(second, first));
    }

    // An existing hospital gains what this build adds, once, and keeps
    // every row it had.
    void aDatabaseOfThePreviousSchemaIsUpgraded()
    {
        LAB_SKIP_ON_SERVER("the embedded files of a build before migrations were recorded");
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("hospital"));
        makePreviousHospital(folder);
        if (QTest::currentTestFailed())
            return;
        QMap<QString, qint64> before;
        {
            auto c = db::Connection::open(hospitaldb::embeddedSettings(folder), hospitaldb::procedures());
            before = rowCounts(*c);
        }

        const hospitaldb::SetupResult r = hospitaldb::setupEmbedded(folder);
        QVERIFY(!r.created);
        QVERIFY(r.appliedSteps.isEmpty());
        int total = 0;
        for (const QString &database : hospitaldb::databaseFiles())
            total += int(hospitaldb::migrations(database).size());
        QCOMPARE(int(r.appliedMigrations.size()), total);
        QVERIFY(r.appliedMigrations.contains(QStringLiteral("Patient_Data/core-004-names-in-any-case.sql")));
        QVERIFY(hospitaldb::setupEmbedded(folder).appliedMigrations.isEmpty());

        auto c = db::Connection::open(hospitaldb::embeddedSettings(folder), hospitaldb::procedures());
        // Every table it had keeps its rows; tables this build adds come new.
        const QMap<QString, qint64> after = rowCounts(*c);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(after.value(it.key(), -1), it.value());
        QCOMPARE(c->query(QStringLiteral("SELECT COUNT(*) FROM Patient_Data..tbSchemaMigration")).number(0),
                 double(hospitaldb::migrations(QStringLiteral("Patient_Data")).size()));
        // What the new migration gives: the old rows found in any case, on
        // the index made again.
        const auto [first, past] = db::dialect::prefixBounds(db::dialect::upperText(QStringLiteral("zuñ")));
        const QString sql = QStringLiteral("SELECT HospNum FROM Patient_Data..tbMaster m WHERE UPPER(m.LastName) >= ? "
                                           "AND UPPER(m.LastName) < ? ORDER BY UPPER(m.LastName), UPPER(m.FirstName)");
        QCOMPARE(c->query(sql, {first, past}).text(0), QStringLiteral("500"));
        const db::Recordset plan = c->query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, {first, past});
        QVERIFY(plan.textAt(0, 3).contains(QLatin1String("ixMasterName")));
    }

    // A migration that fails leaves its database as it was, says which
    // one, and the next start tries it again.
    void aFailedMigrationKeepsNothingOfIt()
    {
        TestDatabase fixture(false);
        {
            auto c = fixture.open();
            // Not applied yet, and one of the tables it works on moved aside.
            c->execute(QStringLiteral("DELETE FROM Laboratory..tbSchemaMigration WHERE MigrationName = "
                                      "'core-008-names-in-any-case.sql'"));
            c->execute(QStringLiteral("ALTER TABLE Laboratory..tbLabAssessment RENAME TO tbLabAssessmentAside"));
        }
        QString message;
        try {
            setUpAgain(fixture);
        } catch (const db::DbError &e) {
            message = e.providerText();
        }
        QVERIFY2(message.contains(QLatin1String("core-008-names-in-any-case.sql")), qPrintable(message));
        QVERIFY2(message.contains(QLatin1String("Nothing of it was kept.")), qPrintable(message));
        auto c = fixture.open();
        QCOMPARE(c->query(QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbSchemaMigration WHERE MigrationName = "
                                         "'core-008-names-in-any-case.sql'"))
                     .number(0),
                 0.0);
        // The index of the other table, dropped first by the same file, is
        // still there.
        QVERIFY(hasIndex(*c, QStringLiteral("Laboratory"), QStringLiteral("ixLabBuildFormFormatsName")));
        c->execute(QStringLiteral("ALTER TABLE Laboratory..tbLabAssessmentAside RENAME TO tbLabAssessment"));
        c.reset();
        QCOMPARE(setUpAgain(fixture).appliedMigrations, QStringList{"Laboratory/core-008-names-in-any-case.sql"});
    }
};

LAB_TEST_MAIN(tst_Migrations)
#include "tst_migrations.moc"

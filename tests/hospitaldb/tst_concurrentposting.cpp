#include "platform/db/connection.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>

using namespace testsupport;

// Many workstations posting charge slips at once, as on a busy ward: every
// number drawn once, none lost, and every slip whole or not there at all.
class tst_ConcurrentPosting : public QObject {
    Q_OBJECT

    // The embedded database takes its writers in turn, one machine's
    // programs; the server takes a hospital's workstations.
    int workers() const { return onServer() ? 16 : 4; }
    int slipsEach() const { return onServer() ? 500 : 40; }

    // The rows of each slip of the test's own user, in one table.
    static QHash<QString, int> linesPerSlip(db::Connection &c, const QString &table)
    {
        QHash<QString, int> out;
        const db::Recordset rs = c.query(
            QStringLiteral("SELECT RefNum, COUNT(*) AS Lines FROM %1 WHERE UserID = 'POSTER' GROUP BY RefNum").arg(table));
        for (int r = 0; r < rs.recordCount(); ++r)
            out.insert(rs.textAt(r, 0), int(rs.valueAt(r, 1).toLongLong()));
        return out;
    }

private slots:
    void everyNumberOnceAndEverySlipWhole()
    {
        TestDatabase hospital(true);
        auto c = hospital.open();
        const qint64 before = qint64(c->query(QStringLiteral("SELECT ChargeSlip FROM Laboratory..tbLabSlip")).number(0));

        const QString poster = QCoreApplication::applicationDirPath() + QStringLiteral("/helper_slipposter");
        QVERIFY2(QFileInfo::exists(poster), qPrintable(poster));
        const int failEvery = 50; // a save that breaks half-way now and then
        QElapsedTimer clock;
        clock.start();
        std::vector<std::unique_ptr<QProcess>> programs;
        for (int i = 0; i < workers(); ++i) {
            programs.push_back(std::make_unique<QProcess>());
            programs.back()->start(poster, {hospital.locator(), QString::number(slipsEach()), QString::number(failEvery),
                                            QStringLiteral("POSTER")});
        }
        QSet<qint64> numbers;
        QSet<QString> posted;
        QSet<QString> failed;
        for (auto &p : programs) {
            QVERIFY(p->waitForFinished(300000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            for (const QByteArray &line : p->readAllStandardOutput().split('\n')) {
                const QList<QByteArray> parts = line.trimmed().split(' ');
                if (parts.size() != 2)
                    continue;
                const qint64 n = parts.at(0).toLongLong();
                QVERIFY2(!numbers.contains(n), qPrintable(QStringLiteral("number %1 drawn twice").arg(n)));
                numbers.insert(n);
                (parts.at(1) == "ok" ? posted : failed).insert(QStringLiteral("C%1L").arg(n));
            }
        }
        qInfo("%d workstations posted %d slips each in %lld ms", workers(), slipsEach(), clock.elapsed());

        // No number lost: the counter moved by exactly the slips drawn, and
        // every one of them came back to a workstation.
        const int total = workers() * slipsEach();
        QCOMPARE(int(numbers.size()), total);
        QCOMPARE(qint64(c->query(QStringLiteral("SELECT ChargeSlip FROM Laboratory..tbLabSlip")).number(0)), before + total);
        for (qint64 n = before + 1; n <= before + total; ++n)
            QVERIFY2(numbers.contains(n), qPrintable(QStringLiteral("number %1 lost").arg(n)));
        QCOMPARE(int(failed.size()), workers() * (slipsEach() / failEvery));

        // Every posted slip whole in each database, no failed one partly there.
        for (const QString &table : {QStringLiteral("Laboratory..tbLabMaster"), QStringLiteral("Station..tbNurseLogBook"),
                                     QStringLiteral("Billing..tbBillingCharge")}) {
            const QHash<QString, int> lines = linesPerSlip(*c, table);
            QCOMPARE(int(lines.size()), int(posted.size()));
            for (auto it = lines.constBegin(); it != lines.constEnd(); ++it) {
                QVERIFY2(posted.contains(it.key()), qPrintable(QStringLiteral("%1 holds lines of %2").arg(table, it.key())));
                QVERIFY2(it.value() == 3, qPrintable(QStringLiteral("%1 holds %2 of the 3 lines of %3")
                                                         .arg(table).arg(it.value()).arg(it.key())));
            }
        }
    }
};

LAB_TEST_MAIN(tst_ConcurrentPosting)
#include "tst_concurrentposting.moc"

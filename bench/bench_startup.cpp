// Start-up on a hospital-sized database: 1,000,000 patients and 3,000,000
// admissions and visits. Every start checks each database file (that it is
// there, sound, writable and this application's) before the application
// uses it, and reads a large file whole at the first start of a day; this
// is what that costs. The later starts of a day are checked against the
// two seconds a workstation program may spend on its start under the
// hourglass; the first one is shown.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "platform/hospital/passwords.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr double kLimitMs = 2000.0;

void generate(db::Connection &c)
{
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    db::Transaction t(c);
    c.execute(numbers.arg(999999)
              + QStringLiteral("INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                               "BirthDate, RegisteredDate) SELECT CAST(2000000 + i AS TEXT), 'SANTOS' || (i % 997), "
                               "'JOSE' || (i % 101), 'CRUZ', CASE WHEN i % 2 = 0 THEN 'M' ELSE 'F' END, '1980-01-01', "
                               "'2010-01-01 08:00:00' FROM n"));
    c.execute(numbers.arg(999999)
              + QStringLiteral("INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, AdmDate, RoomID, RoomClass, "
                               "AttendingDoctor, AccountNum) SELECT CAST(20000000 + i AS TEXT), "
                               "CAST(2000000 + i AS TEXT), '2024-01-01 09:00:00', '101', 'A', '1010', '1000' FROM n"));
    c.execute(numbers.arg(1999999)
              + QStringLiteral("INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AdmDate, ERVisit, CurrentVisit, "
                               "AttendingDoctor, AccountNum) SELECT 'O' || (30000000 + i), "
                               "CAST(2000000 + i % 1000000 AS TEXT), '2024-01-01 10:00:00', 0, 0, '1050', '1000' FROM n"));
    t.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    hospital::setMinimalHashCost(true);
    QTemporaryDir dir;
    hospitaldb::SetupOptions options;
    options.demoPassword = QStringLiteral("bench");
    {
        QElapsedTimer clock;
        clock.start();
        hospitaldb::setupEmbedded(dir.path(), options);
        std::printf("a new user's demo hospital made in %lld ms\n", static_cast<long long>(clock.elapsed()));
    }
    {
        auto c = db::Connection::open(hospitaldb::embeddedSettings(dir.path()), hospitaldb::procedures());
        QElapsedTimer clock;
        clock.start();
        generate(*c);
        std::printf("generated 1,000,000 patients and 3,000,000 admissions and visits in %.1f s\n",
                    clock.elapsed() / 1000.0);
    }
    qint64 bytes = 0;
    for (const QFileInfo &f : QDir(dir.path()).entryInfoList(QDir::Files))
        bytes += f.size();
    std::printf("database files: %.0f MB\n", bytes / 1e6);

    QList<double> ms;
    for (int i = 0; i < 6; ++i) {
        QElapsedTimer clock;
        clock.start();
        hospitaldb::setupEmbedded(dir.path(), options);
        ms << clock.nsecsElapsed() / 1e6;
    }
    std::printf("first start of the day, the patient database read whole: %.0f ms\n", ms.takeFirst());
    std::sort(ms.begin(), ms.end());
    const double median = ms.at(ms.size() / 2);
    std::printf("later starts: median %.0f ms of %lld starts (fastest %.0f, slowest %.0f) against %.0f ms: %s\n", median,
                static_cast<long long>(ms.size()), ms.first(), ms.last(), kLimitMs, median < kLimitMs ? "ok" : "TOO SLOW");
    return median < kLimitMs ? 0 : 1;
}

// A second workstation program on a database folder, for the tests of what
// one program does while another holds the files:
//   lock <database>   holds the write lock until its input closes (a test
//                     database's locator: on the server, every table locked
//                     against writers, as the embedded write lock does)
//   read <folder>     holds a read of every file until its input closes
//   saves <folder>    saves across two databases without end, until killed
//   setup <folder>    starts up on the folder as the application does and
//                     prints what the user would be told (run as another
//                     user for the read-only test)
// It prints "ready" once it holds what it was asked to hold.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "tests/support/fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

void ready()
{
    std::printf("ready\n");
    std::fflush(stdout);
}

void waitForInputToClose()
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return;
    while (!in.atEnd())
        in.readLine();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    try {
        if (mode == QLatin1String("setup")) {
            hospitaldb::SetupOptions options;
            options.demo = false;
            hospitaldb::setupEmbedded(folder, options);
            ready();
            return 0;
        }
        auto c = db::Connection::open(testsupport::locatedSettings(folder), hospitaldb::procedures());
        if (mode == QLatin1String("lock")) {
            db::Transaction t(*c);
            if (c->dialect() == db::Dialect::PostgreSQL) {
                const db::Recordset tables = c->query(QStringLiteral(
                    "SELECT schemaname || '.' || tablename FROM pg_tables WHERE schemaname IN ('master', 'laboratory', "
                    "'build_file', 'patient_data', 'billing', 'radiology', 'station')"));
                QStringList names;
                for (int r = 0; r < tables.recordCount(); ++r)
                    names << tables.textAt(r, 0);
                c->execute(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(names.join(QStringLiteral(", "))));
            }
            ready();
            waitForInputToClose();
            return 0;
        }
        if (mode == QLatin1String("read")) {
            c->execute(QStringLiteral("BEGIN"));
            for (const QString &name : db::hospitalDatabases())
                c->query(QStringLiteral("SELECT COUNT(*) FROM %1..sqlite_master").arg(name));
            ready();
            waitForInputToClose();
            return 0;
        }
        if (mode == QLatin1String("saves")) {
            // Every save writes a charge and its log-book line, one number
            // apart from the last: a partial save shows as a lone row.
            for (qint64 n = 1;; ++n) {
                db::Transaction t(*c);
                const QString ref = QStringLiteral("K%1-%2").arg(QCoreApplication::applicationPid()).arg(n);
                c->execute(QStringLiteral("INSERT INTO Billing..tbBillingCharge (HospNum, IdNum, TransDate, RevenueID, "
                                          "ItemID, Quantity, RefNum, Amount) VALUES ('1', '1', '2026-01-01', 'LB', "
                                          "'1', 1, ?, 1)"),
                           {ref});
                c->execute(QStringLiteral("INSERT INTO Station..tbNurseLogBook (HospNum, IdNum, ItemID, RequestDate, "
                                          "DepartmentCode, RefNum) VALUES ('1', '1', '1', '2026-01-01', 'LB', ?)"),
                           {ref});
                t.commit();
                if (n == 1)
                    ready();
            }
        }
    } catch (const db::DbError &e) {
        QTextStream(stdout) << e.providerText() << '\n';
        return 1;
    }
    return 2;
}

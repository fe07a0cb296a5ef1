// Draws numbers from the charge-slip counter of a test database (its
// locator) and prints them, one per line: two of these run at once in the
// counter test.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "tests/support/fixture.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString locator = QString::fromLocal8Bit(argv[1]);
    const int count = QString::fromLocal8Bit(argv[2]).toInt();
    QTextStream out(stdout);
    try {
        auto c = db::Connection::open(testsupport::locatedSettings(locator), hospitaldb::procedures());
        for (int i = 0; i < count; ++i)
            out << db::takeNextNumber(*c, QStringLiteral("LABORATORY..tbLabSlip"), QStringLiteral("ChargeSlip"))
                << '\n';
    } catch (const db::DbError &e) {
        QTextStream(stderr) << e.providerText() << '\n';
        return 1;
    }
    return 0;
}

// Adds walk-in patients to a test database (its locator) as the walk-in
// entry saves them, as fast as it can, and prints the number each was
// given: two of these run at once in the walk-in test.
#include "hospitaldb/hospitaldb.h"
#include "patients/walkinnumbers.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "tests/support/fixture.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const QString database = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const int count = QString::fromLocal8Bit(argv[3]).toInt();
    QTextStream out(stdout);
    try {
        db::ConnectionPtr c = db::Connection::open(testsupport::locatedSettings(database), hospitaldb::procedures());
        for (int i = 1; i <= count; ++i) {
            patients::NewWalkIn w;
            w.lastName = QStringLiteral("SABAY");
            w.firstName = QStringLiteral("WORKSTATION %1 PATIENT %2").arg(name).arg(i);
            w.sex = QStringLiteral("M");
            w.civilStatus = QStringLiteral("1");
            out << patients::SaveWalkInEntry(*c, w) << Qt::endl;
        }
    } catch (const db::DbError &e) {
        QTextStream(stderr) << e.providerText() << '\n';
        return 1;
    }
    return 0;
}

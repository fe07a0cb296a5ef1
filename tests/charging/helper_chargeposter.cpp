// A workstation posting out-patient charge slips on a test database, for
// the test of two workstations posting at once:
//   helper_chargeposter <database locator> <slips>
// It prints "ready", waits for a line on its input, then posts the slips of
// three lines each as the out-patient screen posts them and prints each
// slip's number, or "failed: " and the reason.
#include "charging/chargeposting.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "tests/support/fixture.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString database = QString::fromLocal8Bit(argv[1]);
    const int slips = QString::fromLocal8Bit(argv[2]).toInt();
    auto c = db::Connection::open(testsupport::locatedSettings(database), hospitaldb::procedures());
    std::printf("ready\n");
    std::fflush(stdout);
    QFile in;
    if (in.open(stdin, QIODevice::ReadOnly))
        in.readLine();

    charging::RequestHeader h;
    h.hospNum = QStringLiteral("100901");
    h.idNum = QStringLiteral("O2900001");
    h.doctorId = QStringLiteral("1011");
    h.doctorName = QStringLiteral("DR. MARIA LOURDES SANTIAGO");
    h.employeeCode = QStringLiteral("E0102");
    QList<charging::RequestLine> lines;
    for (const char *code : {"201", "204", "205"}) {
        charging::RequestLine l;
        l.examCode = QString::fromLatin1(code);
        l.description = QStringLiteral("EXAM %1").arg(l.examCode);
        l.specimenId = QStringLiteral("2");
        l.amount = core::Money::fromCentavos(23500);
        lines << l;
    }
    int failed = 0;
    for (int i = 0; i < slips; ++i) {
        try {
            std::printf("%s\n", qPrintable(charging::postRequestLines(*c, h, lines).number));
        } catch (const std::exception &e) {
            ++failed;
            std::printf("failed: %s\n", e.what());
        }
        std::fflush(stdout);
    }
    return failed == 0 ? 0 : 1;
}

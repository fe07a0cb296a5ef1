// A cash counter posting assessments on a database folder, for the test of
// two workstations numbering assessments at once:
//   helper_assessmentposter <folder> <assessments>
// It prints "ready", waits for a line on its input, then posts the
// assessments of two lines each (one with a reader) and prints each
// assessment's number, or "failed: " and the reason.
#include "charging/assessmentposting.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int count = QString::fromLocal8Bit(argv[2]).toInt();
    auto c = db::Connection::open(hospitaldb::embeddedSettings(folder), hospitaldb::procedures());
    std::printf("ready\n");
    std::fflush(stdout);
    QFile in;
    if (in.open(stdin, QIODevice::ReadOnly))
        in.readLine();

    charging::AssessmentHeader h;
    h.patientName = QStringLiteral("AGONCILLO, BENJAMIN FLORES");
    h.hospNum = h.idNum = QStringLiteral("W1001");
    h.doctorId = QStringLiteral("1011");
    h.doctorName = QStringLiteral("DR. MARIA LOURDES SANTIAGO");
    h.employeeCode = QStringLiteral("E0102");
    charging::RequestLine fbs;
    fbs.examCode = QStringLiteral("201");
    fbs.amount = core::Money::fromCentavos(19500);
    charging::RequestLine smear;
    smear.examCode = QStringLiteral("105");
    smear.amount = core::Money::fromCentavos(52000);
    smear.readerId = QStringLiteral("1001");
    smear.readerFee = core::Money::fromCentavos(32500);
    const QList<charging::AssessmentRow> rows = charging::cashAssessmentRows(h, {fbs, smear});
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        try {
            std::printf("%s\n", qPrintable(charging::postAssessment(*c, charging::takeAssessmentNumber, rows).number));
        } catch (const std::exception &e) {
            ++failed;
            std::printf("failed: %s\n", e.what());
        }
        std::fflush(stdout);
    }
    return failed == 0 ? 0 : 1;
}

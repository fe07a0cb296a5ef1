// A cash counter posting assessments on a database folder, for the test of
// two workstations numbering assessments at once:
//   helper_assessmentposter <database locator> <name> <assessments>
// It posts the assessments of two lines each (one with a reader) and prints
// each assessment's number; a failure ends it with the reason on stderr.
#include "charging/assessmentposting.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "tests/support/fixture.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const QString database = QString::fromLocal8Bit(argv[1]);
    const int count = QString::fromLocal8Bit(argv[3]).toInt();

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
    QTextStream out(stdout);
    try {
        auto c = db::Connection::open(testsupport::locatedSettings(database), hospitaldb::procedures());
        for (int i = 0; i < count; ++i)
            out << charging::postAssessment(*c, charging::takeAssessmentNumber, rows).number << '\n';
    } catch (const std::exception &e) {
        QTextStream(stderr) << e.what() << '\n';
        return 1;
    }
    return 0;
}

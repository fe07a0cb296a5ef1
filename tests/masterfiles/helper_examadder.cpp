// Adds exams to the exam master of a test database (its locator) as the exam screen
// does, as fast as it can, and prints the code each was given: two of these
// run at once in the exam master's test.
#include "core/masterfile.h"
#include "core/session.h"
#include "hospitaldb/hospitaldb.h"
#include "masterfiles/frmBuildLabExams.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "tests/masterfiles/examfixture.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const int count = QString::fromLocal8Bit(argv[3]).toInt();
    QTextStream out(stdout);
    try {
        core::session().LabConnection =
            db::Connection::open(testsupport::locatedSettings(folder), hospitaldb::procedures());
        for (int i = 1; i <= count; ++i) {
            const QString exam = QStringLiteral("WORKSTATION %1 EXAM %2").arg(name).arg(i);
            const core::MasterSaveResult r = core::SaveMasterRecord(
                masterfiles::frmBuildLabExams::Exams, core::SaveAs::NewNumbered, QString(), QString(),
                [&](const QString &code) {
                    core::labConnection().call(QStringLiteral("Lab_BF_Save_ExamProperties"),
                                               examfixture::newExam(code, exam, QStringLiteral("E0102")));
                });
            out << r.code << Qt::endl;
        }
    } catch (const db::DbError &e) {
        QTextStream(stderr) << e.providerText() << '\n';
        return 1;
    }
    core::session().LabConnection.reset();
    return 0;
}

// Posts charge slips as the charging screens save them: the next number
// from the charge-slip counter, then every line's laboratory master row,
// log-book line and billing charge in one transaction. Every FAIL-EVERY-th
// slip fails after its second line, as a save that breaks half-way. Prints
// "<number> ok" or "<number> failed" per slip. Several of these run at once
// in the concurrent posting test.
//   helper_slipposter DATABASE COUNT FAIL-EVERY USER
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "tests/support/fixture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 5)
        return 2;
    const QString database = QString::fromLocal8Bit(argv[1]);
    const int count = QString::fromLocal8Bit(argv[2]).toInt();
    const int failEvery = QString::fromLocal8Bit(argv[3]).toInt();
    const QString user = QString::fromLocal8Bit(argv[4]);
    QTextStream out(stdout);
    try {
        auto c = db::Connection::open(testsupport::locatedSettings(database), hospitaldb::procedures());
        const db::Recordset patient = c->query(QStringLiteral(
            "SELECT HospNum, IdNum, RoomID, AttendingDoctor FROM Patient_Data..tbPatient WHERE DcrDate IS NULL "
            "ORDER BY IdNum LIMIT 1"));
        const db::Recordset exams = c->query(QStringLiteral(
            "SELECT LabExamID, LabExam, RateA FROM Build_File..tbCoLabExam WHERE Status = 'A' AND Form = '' "
            "ORDER BY LabExamID LIMIT 3"));
        if (patient.isEmpty() || exams.recordCount() < 3)
            throw db::DbError(QStringLiteral("The demo hospital has no patient or exams to charge."));
        QDateTime when = QDateTime::currentDateTime();
        when.setTime(QTime(when.time().hour(), when.time().minute(), when.time().second()));
        for (int i = 1; i <= count; ++i) {
            const qint64 number =
                db::takeNextNumber(*c, QStringLiteral("LABORATORY..tbLabSlip"), QStringLiteral("ChargeSlip"));
            const QString slip = QStringLiteral("C%1L").arg(number);
            const bool fails = failEvery > 0 && i % failEvery == 0;
            try {
                db::Transaction t(*c);
                for (int line = 0; line < exams.recordCount(); ++line) {
                    if (fails && line == 2)
                        c->call(QStringLiteral("Lab_NoSuchProcedure"));
                    const QString exam = exams.textAt(line, 0);
                    const QVariant amount = exams.valueAt(line, 2);
                    // As the screens send them: texts, empty ones for what
                    // was not given.
                    c->call(QStringLiteral("lab_appendlabmaster"),
                            {patient.text(0), patient.text(1), exam, amount, user, QStringLiteral("I"), patient.text(2),
                             patient.text(3), QStringLiteral("N"), slip, QStringLiteral("1"), when, QString(),
                             QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString()});
                    c->call(QStringLiteral("lab_appendnurselogbook"),
                            {patient.text(0), patient.text(1), exam, amount, QStringLiteral("1"), when,
                             QStringLiteral("LB"), user, slip, exams.textAt(line, 1), QStringLiteral("I"),
                             QStringLiteral("N"), QString(), QString(), QString()});
                    c->call(QStringLiteral("lab_appendbillingcharge_new"),
                            {patient.text(0), patient.text(1), when, QStringLiteral("LB"), exam, QStringLiteral("1"), slip,
                             amount, user, patient.text(2), QStringLiteral("I"), patient.text(3), QString(), QString()});
                }
                t.commit();
                out << number << " ok\n";
            } catch (const db::DbError &e) {
                if (!fails)
                    throw;
                out << number << " failed\n";
            }
        }
    } catch (const db::DbError &e) {
        out.flush();
        QTextStream(stderr) << e.providerText() << '\n';
        return 1;
    }
    return 0;
}

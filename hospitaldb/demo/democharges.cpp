/*
 * Gives the demo database its laboratory history: charge slips for up to ten stays, results for
 * part of them, assessments for walk-in patients and two discount entries. Each slip line goes to
 * the laboratory master, the nurse log book and billing with the same slip number and time, so
 * that the three agree. One running index walks through the examinations across stays and
 * walk-ins, which varies the tests. Patients, doctors and the price list must be stored first;
 * without stays or examinations nothing is written.
 */
#include "hospitaldb/demo/democharges.h"

#include "platform/db/value.h"

#include <QDateTime>

namespace hospitaldb::demo {

namespace {

// One shape for admitted patients and out-patients, so that a single loop can charge both. The
// rows are filled by position, so a change in the field order must be followed in both append
// calls.
struct Stay {
    QString idNum;
    QString hospNum;
    QString room;
    QString roomClass;
    QString doctor;
    QString patientClass; // "I" or "O"
};

} // namespace

void addCharges(db::Connection &c)
{
    QList<Stay> stays;
    db::Recordset in = c.query(QStringLiteral(
        "SELECT IdNum, HospNum, RoomID, RoomClass, COALESCE(AttendingDoctor, '') FROM Patient_Data..tbPatient "
        "WHERE OkeyLab = 1 ORDER BY IdNum LIMIT 6"));
    for (int i = 0; i < in.recordCount(); ++i)
        stays.append({in.textAt(i, 0), in.textAt(i, 1), in.textAt(i, 2), in.textAt(i, 3), in.textAt(i, 4), QStringLiteral("I")});
    db::Recordset out = c.query(QStringLiteral(
        "SELECT IdNum, HospNum, COALESCE(AttendingDoctor, '') FROM Patient_Data..tbOutPatient ORDER BY IdNum LIMIT 4"));
    // Out-patient rows bring no room, so they get OPD and class E, which makes the loop below
    // charge them RateE.
    for (int i = 0; i < out.recordCount(); ++i)
        stays.append({out.textAt(i, 0), out.textAt(i, 1), QStringLiteral("OPD"), QStringLiteral("E"), out.textAt(i, 2),
                      QStringLiteral("O")});

    db::Recordset exams = c.query(QStringLiteral(
        "SELECT LabExamID, LabExam, RateA, RateB, RateC, RateD, RateE, RateF, RateG, ProfFeeE, "
        "COALESCE(ProfID1, '') FROM Build_File..tbCoLabExam "
        "WHERE Form = '' AND Status = 'A' AND LabGrp = 'LRA' ORDER BY LabExamID LIMIT 12"));
    if (exams.isEmpty() || stays.isEmpty())
        return;

    // The pathologist reads what has no reader of its own.
    const db::Recordset pathologist = c.query(QStringLiteral(
        "SELECT DoctorID FROM Build_File..tbCoDoctor WHERE UPPER(Specialization) LIKE '%PATHOLOG%' ORDER BY DoctorID LIMIT 1"));
    // Stays empty when no pathologist is stored; a line without a reader of its own then has no
    // reader and no fee.
    const QString defaultReader = pathologist.isEmpty() ? QString() : pathologist.text(0);

    const QDateTime base = QDateTime::currentDateTime().addDays(-2);
    int e = 0;
    for (int s = 0; s < stays.size(); ++s) {
        const Stay &stay = stays.at(s);
        const qint64 counter = db::takeNextNumber(c, QStringLiteral("LABORATORY..tbLabSlip"), QStringLiteral("ChargeSlip"));
        const QString slip = QStringLiteral("C%1L").arg(counter);
        // Stays are one hour apart from a start two days ago, so even the tenth, nine hours later,
        // lies in the past.
        const QDateTime when = base.addSecs(3600 * s);
        // RateA is column 2 of the query, so class C gives 2 + 2 = 4, RateC. An empty class counts
        // as E, column 6, and a letter beyond G is held at RateG, column 8.
        const int rateColumn = 2 + qBound(0, int(stay.roomClass.isEmpty() ? 4 : stay.roomClass.at(0).unicode() - 'A'), 6);
        // Stays alternate between two and three lines. e is not reset, so each slip goes on where
        // the one before stopped and starts over after the last examination.
        for (int line = 0; line < 2 + s % 2; ++line, ++e) {
            const int row = e % exams.recordCount();
            const QString exam = exams.textAt(row, 0);
            const double amount = db::nzNumber(exams.valueAt(row, rateColumn));
            QString reader;
            // Just the first line of a slip can have a reader: the examination's own, or else the
            // pathologist.
            if (line == 0)
                reader = exams.textAt(row, 10).isEmpty() ? defaultReader : exams.textAt(row, 10);
            // With a reader the fee is at least 100, even if the price list has less or nothing.
            const double fee = reader.isEmpty() ? 0.0 : qMax(100.0, db::nzNumber(exams.valueAt(row, 9)));
            // Every fifth sum is STAT: the first line of the first stay (0 + 0), then the third
            // line of the fourth stay (3 + 2).
            const QString stat = (s + line) % 5 == 0 ? QStringLiteral("Y") : QStringLiteral("N");
            c.call(QStringLiteral("lab_appendlabmaster"),
                   {stay.hospNum, stay.idNum, exam, amount, QStringLiteral("E0103"), stay.patientClass, stay.room,
                    stay.doctor, stat, slip, 1, when, QString(), 0, 0, QString(), QString(), QString(), reader, fee,
                    QString()});
            // The log book shows 0 for an admitted patient, while the master and billing carry the
            // full amount.
            c.call(QStringLiteral("lab_appendnurselogbook"),
                   {stay.hospNum, stay.idNum, exam, stay.patientClass == QLatin1String("I") ? 0.0 : amount, 1, when,
                    QStringLiteral("LB"), QStringLiteral("E0103"), slip, exams.textAt(row, 1), stay.patientClass, stat,
                    QString(), 0, 0});
            c.call(QStringLiteral("lab_appendbillingcharge_new"),
                   {stay.hospNum, stay.idNum, when, QStringLiteral("LB"), exam, 1, slip, amount, QStringLiteral("E0103"),
                    stay.room, stay.patientClass, stay.doctor, QStringLiteral("False"), QString()});
            // The reader's fee is a billing row of its own on the same slip, under MD with the
            // doctor as the item.
            if (!reader.isEmpty())
                c.call(QStringLiteral("lab_appendbillingcharge_new"),
                       {stay.hospNum, stay.idNum, when, QStringLiteral("MD"), reader, 1, slip, fee, QStringLiteral("E0103"),
                        stay.room, stay.patientClass, stay.doctor, QStringLiteral("False"), QString()});
        }
    }

    // Results: the older half of the lines have one; some are verified.
    c.execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET Status = 'W', ResultBy = 'E0104', "
                             "ResultDate = RequestDate, AccessionNum = 'A' || RequestNum "
                             "WHERE RequestNum % 2 = 0"));
    // Runs after the results update because it copies the ResultDate set there. Multiples of four
    // are even, so each verified line has a result: request 8 gets both, 6 a result only, 7
    // neither.
    c.execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET VerifiedBy = 'E0102', VerifiedDate = ResultDate "
                             "WHERE RequestNum % 4 = 0"));

    // Assessments of walk-in patients for the cashier.
    db::Recordset walkIns = c.query(QStringLiteral(
        "SELECT HospNum, TRIM(LastName || ', ' || FirstName || ' ' || MiddleName) FROM Patient_Data..tbCashPatient "
        "ORDER BY HospNum LIMIT 3"));
    for (int w = 0; w < walkIns.recordCount(); ++w) {
        db::CounterRow counter(c, QStringLiteral("Billing..tbAssessmentNum"));
        // The counter holds the last number used. The raised value is written back before the
        // number goes into any line, so the next patient gets another one.
        const qint64 next = db::nzInteger(counter.field(QStringLiteral("AssessmentNum"))) + 1;
        counter.setField(QStringLiteral("AssessmentNum"), next);
        counter.update();
        const QString number = QStringLiteral("LB%1").arg(next);
        for (int line = 0; line < 2; ++line, ++e) {
            // Goes on from the index the stays ended with. Column 6 is RateE, the rate for all
            // walk-in patients here.
            const int row = e % exams.recordCount();
            c.call(QStringLiteral("LAB_AssessmentEntry"),
                   {walkIns.textAt(w, 1), exams.textAt(row, 0), db::nzNumber(exams.valueAt(row, 6)),
                    QStringLiteral("E0103"), base.date(), line, 1, QStringLiteral("0"), QString(), QString(),
                    QStringLiteral("0"), QStringLiteral("N"), 0, 0, walkIns.textAt(w, 0), number, walkIns.textAt(w, 0),
                    QStringLiteral("LB"), QString(), QString(), 0, 0});
        }
    }

    // A senior citizen and a social-service patient.
    if (in.recordCount() > 2) {
        // The third admitted patient is entered by hospital number with an empty IdNum, the first
        // one below with the number of the stay too. The count test makes sure that both rows
        // exist.
        c.execute(QStringLiteral("INSERT INTO Radiology..tbDiscountPatient (HospNum, IdNum, DiscType) VALUES (?, '', 'SM')"),
                  {in.textAt(2, 1)});
        c.execute(QStringLiteral("INSERT INTO Radiology..tbDiscountPatient (HospNum, IdNum, DiscType) VALUES (?, ?, 'QF')"),
                  {in.textAt(0, 1), in.textAt(0, 0)});
    }
}

} // namespace hospitaldb::demo

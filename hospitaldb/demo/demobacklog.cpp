/*
 * Adds laboratory paperwork in various stages to the demo database: charge slips, O.R. numbers, a
 * print mark and cash assessments. It builds on visits, walk-in patients and examinations that are
 * already stored, and takes its slip and assessment numbers from the stored counters. The new
 * out-patient slips come first because the step that assigns O.R. numbers covers all out-patient
 * slips, these included.
 */
#include "hospitaldb/demo/demobacklog.h"

#include "platform/db/value.h"

namespace hospitaldb::demo {

void addChargeDocuments(db::Connection &c, const QDateTime &now)
{
    // Charge slips of two registered out-patient visits (the emergency-room
    // visits have theirs already): what the charge-slip list and the ledger
    // of a charge patient show.
    const db::Recordset visits = c.query(QStringLiteral(
        "SELECT IdNum, HospNum, COALESCE(AttendingDoctor, '') FROM Patient_Data..tbOutPatient "
        "WHERE ERVisit = 0 AND CurrentVisit = 1 AND BillingDate IS NULL ORDER BY IdNum LIMIT 2"));
    const db::Recordset charged = c.query(QStringLiteral(
        "SELECT LabExamID, RateE FROM Build_File..tbCoLabExam WHERE Form = '' AND Status = 'A' AND LabGrp = 'LRA' "
        "ORDER BY LabExamID DESC LIMIT 2"));
    // Each slip needs two examinations. If the price list yields fewer, no slip is written and no
    // counter number is used up.
    for (int v = 0; v < visits.recordCount() && charged.recordCount() == 2; ++v) {
        // Taken once per visit, so both lines share the slip; a counter value of 57 gives C57L.
        const QString slip = QStringLiteral("C%1L").arg(
            db::takeNextNumber(c, QStringLiteral("LABORATORY..tbLabSlip"), QStringLiteral("ChargeSlip")));
        // Both lines carry the same time: 90 minutes before now for the first visit and 80 for the
        // second.
        for (int line = 0; line < 2; ++line)
            c.call(QStringLiteral("lab_appendlabmaster"),
                   {visits.textAt(v, 1), visits.textAt(v, 0), charged.textAt(line, 0),
                    db::nzNumber(charged.valueAt(line, 1)), QStringLiteral("E0103"), QStringLiteral("O"),
                    QStringLiteral("OPD"), visits.textAt(v, 2), QStringLiteral("N"), slip, 1, now.addSecs(-5400 + 600 * v),
                    QString(), 0, 0, QString(), QString(), QString(), QString(), 0, QString()});
    }

    // The out-patients' slips were paid at the cashier.
    const db::Recordset outSlips = c.query(QStringLiteral(
        "SELECT DISTINCT RefNum FROM Laboratory..tbLabMaster WHERE PatientClass = 'O' ORDER BY RefNum"));
    // DISTINCT gives one row per slip, and the update by RefNum then marks all its lines with one
    // number: OR-480311 for the first slip, OR-480312 for the next.
    for (int i = 0; i < outSlips.recordCount(); ++i)
        c.execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET ORNum = ? WHERE RefNum = ?"),
                  {QStringLiteral("OR-%1").arg(480311 + i), outSlips.textAt(i, 0)});
    // The first in-patient slip with lines still to work on: its form was
    // printed and a duplicate copy made.
    const db::Recordset printed = c.query(QStringLiteral(
        "SELECT MIN(RefNum) FROM Laboratory..tbLabMaster WHERE PatientClass = 'I' AND Status = ''"));
    // MIN over no rows still returns one row holding null, so the value has to be tested as well
    // as the recordset.
    if (!printed.isEmpty() && !db::nzText(printed.value(0)).isEmpty())
        c.execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET PrintStatus = 'D' WHERE RefNum = ? AND Status = ''"),
                  {printed.text(0)});

    const db::Recordset walkIns = c.query(QStringLiteral(
        "SELECT HospNum, TRIM(LastName || ', ' || FirstName || ' ' || MiddleName) FROM Patient_Data..tbCashPatient "
        "ORDER BY HospNum LIMIT 3"));
    const db::Recordset exams = c.query(QStringLiteral(
        "SELECT LabExamID, RateE FROM Build_File..tbCoLabExam WHERE Form = '' AND Status = 'A' AND LabGrp = 'LRA' "
        "ORDER BY LabExamID LIMIT 6"));
    // The remainder taken in the loop below would divide by zero without examinations.
    if (exams.isEmpty())
        return;
    // The index decides the state: 0 stays unpaid and is three hours old, 1 is a day old and paid,
    // 2 is an hour old and revoked. With fewer walk-in patients the later states are missing.
    for (int w = 0; w < walkIns.recordCount(); ++w) {
        const qint64 next = db::takeNextNumber(c, QStringLiteral("Billing..tbAssessmentNum"), QStringLiteral("AssessmentNum"));
        const QString number = QStringLiteral("LB%1").arg(next);
        // The paid one was yesterday's, so that today's cash-link list of
        // paid lines starts empty.
        const QDateTime when = w == 1 ? now.addDays(-1) : now.addSecs(-3600 * (3 - w));
        for (int line = 0; line < 2; ++line) {
            // The three patients take rows 0 and 1, 2 and 3, 4 and 5. With only four examinations
            // the third patient wraps round to 0 and 1.
            const int row = (2 * w + line) % exams.recordCount();
            c.call(QStringLiteral("LAB_AssessmentEntry"),
                   {walkIns.textAt(w, 1), exams.textAt(row, 0), db::nzNumber(exams.valueAt(row, 1)),
                    QStringLiteral("E0103"), when, line, 1, QStringLiteral("0"), QString(), QString(),
                    QStringLiteral("0"), QStringLiteral("N"), 0, 0, walkIns.textAt(w, 0), number, walkIns.textAt(w, 0),
                    QStringLiteral("LB"), QString(), QString(), 0, 0});
        }
        // Payment is dated 15 minutes after the assessment. The update goes by assessment number,
        // so both lines become paid together.
        if (w == 1)
            c.execute(QStringLiteral("UPDATE Laboratory..tbLabAssessment SET ORNum = '0091274', PaidDate = ? "
                                     "WHERE AssessmentNum = ?"),
                      {when.addSecs(900), number});
        if (w == 2)
            c.execute(QStringLiteral("UPDATE Laboratory..tbLabAssessment SET Status = 'R' WHERE AssessmentNum = ?"),
                      {number});
    }
}

} // namespace hospitaldb::demo

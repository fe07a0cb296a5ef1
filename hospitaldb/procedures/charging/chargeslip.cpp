// The lines of one charge document as its charge slip prints them: a charge
// slip's billing charges, or an assessment's rows, with the patient, the
// requesting doctor and the user who posted them.
#include "hospitaldb/procedures/common.h"
#include "hospitaldb/procedures/registry.h"

#include "platform/db/connection.h"
#include "platform/db/value.h"

namespace hospitaldb::procs::charging {

namespace {

// The placeholder takes the alias of a joined tbCoDoctor row: "d" for the requesting doctor, "r"
// for a reader whose fee is charged. In SQL a null part makes the joined name null, so where no
// doctor row is found the COALESCE around this text moves on to its next choice.
const QString kDoctorName = QStringLiteral("TRIM(%1.Title || ' ' || %1.FirstName || ' ' || %1.LastName)");

// The last two columns of both statements, the birth date and an age kept
// as text, become the one column Age of the slip, as of the document's date.
db::Recordset withAges(const db::Recordset &rs)
{
    // The columns are found by name, so both statements of Lab_Report_ChargeSlip must keep the
    // aliases BirthDate, KeptAge and DocumentDate. A missing one would give the index -1, which
    // row.at() does not accept.
    QStringList fields = rs.fieldNames();
    const int born = fields.indexOf(QStringLiteral("BirthDate"));
    const int kept = fields.indexOf(QStringLiteral("KeptAge"));
    const int when = fields.indexOf(QStringLiteral("DocumentDate"));
    QList<QVariantList> rows = rs.rows();
    for (QVariantList &row : rows) {
        // The age is taken on the day of the document, so a slip printed again years later still
        // shows the same age.
        QVariant age = ageText(db::toDate(row.at(born)), db::toDateTime(row.at(when)).date());
        // ageText answers null for a missing birth date or one after the document date; only then
        // does the age kept as text count. With neither, the age prints empty.
        if (db::nzText(age).isEmpty())
            age = db::nzText(row.at(kept));
        // The age is written before the other column is removed, while both indexes still fit the
        // row. The field names below go through the same two steps, so that names and values stay
        // aligned.
        row[born] = age;
        row.removeAt(kept);
    }
    fields[born] = QStringLiteral("Age");
    fields.removeAt(kept);
    // With no rows the loop does nothing, but the result still has its columns, Age among them.
    return db::Recordset(fields, rows);
}

} // namespace

void registerChargeSlip(db::ProcedureRegistry &r)
{
    // The document number is tried as a charge slip first and as an assessment second, and both
    // must belong to the given IdNum. On a slip the doctor is the first non-empty DoctorName among
    // its laboratory lines, then the doctor coded on the charge, then empty. A laboratory charge
    // is STAT when a master line of the same slip marked "Y" carries its item as exam or as
    // profile. Exam numbers are cast to text because ItemID also holds doctor codes, for the "MD"
    // charges.
    r.add(QStringLiteral("Lab_Report_ChargeSlip"), {QStringLiteral("IdNum"), QStringLiteral("DocumentNum")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              const QString idNum = ctx.text(0).trimmed();
              const QString document = ctx.text(1).trimmed();
              // A charge slip: its standing charges, exams and readers' fees in
              // the order they were posted.
              const db::Recordset slip = ctx.query(
                  QStringLiteral(
                      "SELECT b.RefNum AS DocumentNum, b.TransDate AS DocumentDate, b.IdNum AS IdNum, "
                      "b.HospNum AS HospNum, COALESCE(%1, '') AS PatientName, COALESCE(m.Sex, '') AS Sex, "
                      "COALESCE(b.RoomID, '') AS Room, "
                      "COALESCE((SELECT l.DoctorName FROM Laboratory..tbLabMaster l WHERE l.RefNum = b.RefNum "
                      "          AND l.IdNum = b.IdNum AND COALESCE(l.DoctorName, '') <> '' "
                      "          ORDER BY l.RequestNum LIMIT 1), %2, '') AS Doctor, "
                      "COALESCE(b.UserID, '') AS UserID, b.ItemID AS Code, "
                      "CASE WHEN b.RevenueID = 'MD' THEN 'PROFESSIONAL FEE: ' || COALESCE(%3, b.ItemID) "
                      "     ELSE COALESCE(e.LabExam, '') END AS Description, "
                      "CASE WHEN b.RevenueID = 'LB' AND EXISTS (SELECT 1 FROM Laboratory..tbLabMaster l "
                      "     WHERE l.RefNum = b.RefNum AND l.IdNum = b.IdNum AND l.Stat = 'Y' "
                      "     AND (CAST(l.ExamID AS TEXT) = b.ItemID OR CAST(l.ProfileID AS TEXT) = b.ItemID)) "
                      "     THEN 'STAT' ELSE '' END AS Type, "
                      "b.Quantity AS Quantity, b.Amount AS Amount, m.BirthDate AS BirthDate, '' AS KeptAge "
                      "FROM Billing..tbBillingCharge b "
                      "LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = b.HospNum "
                      "LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = b.DoctorID "
                      "LEFT JOIN Build_File..tbCoDoctor r ON b.RevenueID = 'MD' AND r.DoctorID = b.ItemID "
                      "LEFT JOIN Build_File..tbCoLabExam e ON b.RevenueID = 'LB' "
                      "     AND CAST(e.LabExamID AS TEXT) = b.ItemID "
                      "WHERE b.RefNum = ? AND b.IdNum = ? AND b.Status <> 'R' AND b.CreditOf IS NULL "
                      "ORDER BY b.ChargeID")
                      .arg(patientNameSql(QStringLiteral("m")), kDoctorName.arg(QStringLiteral("d")),
                           kDoctorName.arg(QStringLiteral("r"))),
                  {document, idNum});
              // A slip whose charges are all of status "R" or credits is empty here too, and so
              // goes on to the assessment look-up. When that finds nothing either, the caller gets
              // the columns without rows.
              if (!slip.isEmpty())
                  return withAges(slip);
              // An assessment of a cash patient: its rows by line.
              return withAges(ctx.query(
                  QStringLiteral(
                      "SELECT a.AssessmentNum AS DocumentNum, a.RequestDate AS DocumentDate, a.IdNum AS IdNum, "
                      "a.HospNum AS HospNum, a.PatientName AS PatientName, COALESCE(m.Sex, c.Sex, '') AS Sex, "
                      "'CASH' AS Room, COALESCE(a.DoctorName, '') AS Doctor, COALESCE(a.UserID, '') AS UserID, "
                      "a.ItemID AS Code, "
                      "CASE WHEN a.RevenueID = 'MD' THEN 'PROFESSIONAL FEE: ' || COALESCE(%1, a.ItemID) "
                      "     ELSE COALESCE(e.LabExam, '') END AS Description, "
                      "CASE WHEN a.RevenueID = 'LB' AND a.Stat = 'Y' THEN 'STAT' ELSE '' END AS Type, "
                      "a.Quantity AS Quantity, a.Amount AS Amount, COALESCE(m.BirthDate, c.BirthDate) AS BirthDate, "
                      "COALESCE(c.Age, '') AS KeptAge "
                      "FROM Laboratory..tbLabAssessment a "
                      "LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = a.HospNum "
                      "LEFT JOIN Patient_Data..tbCashPatient c ON c.HospNum = a.HospNum "
                      "LEFT JOIN Build_File..tbCoDoctor r ON a.RevenueID = 'MD' AND r.DoctorID = a.ItemID "
                      "LEFT JOIN Build_File..tbCoLabExam e ON a.RevenueID = 'LB' "
                      "     AND CAST(e.LabExamID AS TEXT) = a.ItemID "
                      "WHERE a.AssessmentNum = ? AND a.IdNum = ? AND a.Status <> 'R' "
                      "ORDER BY a.LineNumber, a.AssessmentID")
                      .arg(kDoctorName.arg(QStringLiteral("r"))),
                  {document, idNum}));
          });
}

} // namespace hospitaldb::procs::charging

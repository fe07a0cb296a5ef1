// The readers of the result screens: the header of one request, the current
// result entries of a section, a patient's exams with a result.
#include "hospitaldb/procedures/common.h"
#include "hospitaldb/procedures/registry.h"
#include "hospitaldb/procedures/results/results_p.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"

namespace hospitaldb::procs::results {

namespace {

const QString kDoctorName = QStringLiteral("TRIM(%1.Title || ' ' || %1.FirstName || ' ' || %1.LastName)");

// The patient of a line: the patient master, or the walk-in register.
const QString kPatientJoins = QStringLiteral("LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = l.HospNum "
                                             "LEFT JOIN Patient_Data..tbCashPatient c ON c.HospNum = l.HospNum ");

QString patientName() { return QStringLiteral("COALESCE(%1, %2, '')").arg(patientNameSql(QStringLiteral("m")), patientNameSql(QStringLiteral("c"))); }

// The columns of the current result entries, by position: 5 the request
// number and 19 the request's priority, which the list exchanges.
QString entriesSelect()
{
    return QStringLiteral(
               "SELECT l.HospNum AS \"Hosp. #\", l.IdNum AS \"Adm. #\", l.RefNum AS \"C.S. #\", "
               "COALESCE(l.RoomID, '') AS \"Room\", %1 AS \"Patient Name\", "
               "l.RequestNum AS \"Lab #\", e.LabExam AS \"Examination\", l.RequestDate AS \"Request Date\", "
               "COALESCE(p.Specimen, '') AS \"Specimen\", "
               "COALESCE(NULLIF(l.DoctorName, ''), %2, '') AS \"Doctor\", "
               "COALESCE(m.Sex, c.Sex, '') AS \"Sex\", CASE l.PatientClass WHEN 'I' THEN 'IN' WHEN 'O' THEN 'OUT' "
               "ELSE 'CASH' END AS \"Patient\", COALESCE(r.StationID, '') AS \"Station\", l.ExamID AS \"Code\", "
               "COALESCE(l.AccessionNum, '') AS \"Accession #\", "
               "CASE WHEN l.Transplant <> 0 THEN 'YES' ELSE '' END AS \"Transplant\", "
               "CASE WHEN l.Dialysis <> 0 THEN 'YES' ELSE '' END AS \"Dialysis\", "
               "COALESCE(l.Remarks, '') AS \"Remarks\", s.LabSection AS \"Section\", "
               "CASE WHEN l.Stat = 'Y' THEN 'STAT' ELSE 'ROUTINE' END AS \"Type\" "
               "FROM Laboratory..tbLabMaster l "
               "JOIN Build_File..tbCoLabExam e ON e.LabExamID = l.ExamID "
               "LEFT JOIN Build_File..tbCoLabSection s ON s.LabSectionID = e.SectionID "
               "LEFT JOIN Build_File..tbCoLabSpecimen p ON p.SpecimenID = l.SpecimenID "
               "LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = l.DoctorID "
               "LEFT JOIN Build_File..tbCoRoom r ON r.RoomID = l.RoomID ")
               .arg(patientName(), kDoctorName.arg(QStringLiteral("d")))
        + kPatientJoins
        // Waiting for a result: neither with one, cancelled, nor a reader's fee.
        + QStringLiteral("WHERE e.SectionID = ? AND l.ResultDate IS NULL AND l.Status NOT IN ('W', 'R', 'P') ");
}

const QString kEntriesOrder = QStringLiteral("ORDER BY l.Stat DESC, l.RequestDate, l.RequestNum");

} // namespace

void registerRequestReaders(db::ProcedureRegistry &r)
{
    // The header of one request line and what its result entry needs of the
    // exam. Columns: the eighteen of the request header, then SectionID,
    // Code, FormType, ValueType, Pathologist, SpecimenID, Specimen, Reader,
    // ReaderID, Physician, PhysicianID. Age is as of the request's day.
    r.add(QStringLiteral("Lab_Get_PatientInformation"), {QStringLiteral("RequestNum")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              const db::Recordset rs = ctx.query(
                  QStringLiteral(
                      "SELECT l.HospNum, l.IdNum, COALESCE(m.Sex, c.Sex, '') AS Sex, "
                      "COALESCE(m.BirthDate, c.BirthDate) AS BirthDate, COALESCE(c.Age, '') AS KeptAge, "
                      "COALESCE(m.CivilStatus, c.CivilStatus, '') AS CivilStatus, %1 AS PatientName, "
                      "COALESCE(l.RoomID, '') AS RoomID, COALESCE(a.RoomClass, '') AS Class, "
                      "COALESCE(rm.StationID, '') AS Ward, l.RequestDate, "
                      "COALESCE(NULLIF(l.DoctorName, ''), %2, '') AS Doctor, "
                      "CASE WHEN l.Stat = 'Y' THEN 'STAT' ELSE 'ROUTINE' END AS Rush, l.RefNum, "
                      "CASE WHEN l.Transplant <> 0 THEN 'YES' ELSE 'NO' END AS Transplant, "
                      "CASE WHEN l.Dialysis <> 0 THEN 'YES' ELSE 'NO' END AS Dialysis, l.ORNum, "
                      "e.LabExam AS ExamName, COALESCE(s.LabSection, '') AS LabSection, e.SectionID, "
                      "l.ExamID AS Code, COALESCE(e.FormType, '') AS FormType, "
                      "COALESCE(e.ValueType, '') AS ValueType, COALESCE(%3, '') AS Pathologist, "
                      "COALESCE(CAST(l.SpecimenID AS TEXT), '') AS SpecimenID, COALESCE(p.Specimen, '') AS Specimen, "
                      "COALESCE(%4, '') AS Reader, COALESCE(l.ReaderID, '') AS ReaderID, "
                      "COALESCE(NULLIF(l.DoctorName, ''), %2, '') AS Physician, COALESCE(l.DoctorID, '') AS PhysicianID "
                      "FROM Laboratory..tbLabMaster l "
                      "JOIN Build_File..tbCoLabExam e ON e.LabExamID = l.ExamID "
                      "LEFT JOIN Build_File..tbCoLabSection s ON s.LabSectionID = e.SectionID "
                      "LEFT JOIN Build_File..tbCoLabSpecimen p ON p.SpecimenID = l.SpecimenID "
                      "LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = l.DoctorID "
                      "LEFT JOIN Build_File..tbCoDoctor pa ON pa.DoctorID = e.ProfID1 "
                      "LEFT JOIN Build_File..tbCoDoctor rd ON rd.DoctorID = l.ReaderID "
                      "LEFT JOIN Build_File..tbCoRoom rm ON rm.RoomID = l.RoomID "
                      "LEFT JOIN Patient_Data..tbPatient a ON a.IdNum = l.IdNum ")
                          .arg(patientName(), kDoctorName.arg(QStringLiteral("d")), kDoctorName.arg(QStringLiteral("pa")),
                               kDoctorName.arg(QStringLiteral("rd")))
                      + kPatientJoins + QStringLiteral("WHERE l.RequestNum = ?"),
                  {numberKey(ctx.text(0).trimmed())});
              QStringList fields = rs.fieldNames();
              const int born = fields.indexOf(QStringLiteral("BirthDate"));
              const int kept = fields.indexOf(QStringLiteral("KeptAge"));
              const int when = fields.indexOf(QStringLiteral("RequestDate"));
              QList<QVariantList> rows = rs.rows();
              for (QVariantList &row : rows) {
                  QVariant age = ageText(dates::readDate(row.at(born)), dates::readDate(row.at(when)));
                  if (age.toString().isEmpty())
                      age = row.at(kept);
                  row[born] = age;
                  row[when] = dates::readDateTime(row.at(when));
                  row.removeAt(kept);
              }
              fields[born] = QStringLiteral("Age");
              fields.removeAt(kept);
              return db::Recordset(fields, rows);
          });

    // The current result entries of a section whose patient has the number
    // typed: the admission or visit number from its beginning, the hospital
    // number or the request number. The second value (the cancellation
    // flag) does not change the list.
    r.add(QStringLiteral("lab_get_byidnumresultentries"),
          {QStringLiteral("SectionID"), QStringLiteral("Cancellation='0'"), QStringLiteral("SearchText")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              const QString text = ctx.text(2).trimmed();
              const auto [low, high] = db::dialect::prefixBounds(db::dialect::upperText(text));
              return ctx.query(entriesSelect()
                                   + QStringLiteral("AND ((UPPER(l.IdNum) >= ? AND UPPER(l.IdNum) < ?) "
                                                    "OR l.HospNum = ? OR l.RequestNum = ?) ")
                                   + kEntriesOrder,
                               {ctx.text(0).trimmed(), low, high, text, numberKey(text)});
          });

    // The same, for the patients whose last name begins with the text typed
    // ("DELA CRUZ"), or whose last and first names begin with the two parts
    // of "LAST, FIRST".
    r.add(QStringLiteral("lab_get_bynameresultentries"),
          {QStringLiteral("SectionID"), QStringLiteral("Cancellation='0'"), QStringLiteral("SearchText")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              const QString text = db::dialect::upperText(ctx.text(2));
              const int comma = text.indexOf(QLatin1Char(','));
              const QString last = (comma < 0 ? text : text.left(comma)).trimmed();
              const QString first = comma < 0 ? QString() : text.mid(comma + 1).trimmed();
              const auto [lastLow, lastHigh] = db::dialect::prefixBounds(last);
              const auto [firstLow, firstHigh] = db::dialect::prefixBounds(first);
              return ctx.query(
                  entriesSelect()
                      + QStringLiteral("AND UPPER(COALESCE(m.LastName, c.LastName)) >= ? "
                                       "AND UPPER(COALESCE(m.LastName, c.LastName)) < ? "
                                       "AND UPPER(COALESCE(m.FirstName, c.FirstName)) >= ? "
                                       "AND UPPER(COALESCE(m.FirstName, c.FirstName)) < ? ")
                      + kEntriesOrder,
                  {ctx.text(0).trimmed(), lastLow, lastHigh, firstLow, firstHigh});
          });

    // A patient's exams with a result, the latest request first. "Verified
    // By" is Null while the result is not verified.
    r.add(QStringLiteral("LAB_ResultEditing_GetPatientExams"), {QStringLiteral("HospNum")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              return ctx.query(
                  QStringLiteral("SELECT l.ExamID AS \"Code\", e.LabExam AS \"Examination\", "
                                 "l.RequestDate AS \"Date Requested\", l.VerifiedDate AS \"Date Verified\", "
                                 "CASE WHEN l.VerifiedBy IS NULL THEN NULL ELSE COALESCE(v.MedTech, l.VerifiedBy) END "
                                 "AS \"Verified By\", l.RequestNum AS \"Lab. #\" "
                                 "FROM Laboratory..tbLabMaster l "
                                 "JOIN Build_File..tbCoLabExam e ON e.LabExamID = l.ExamID "
                                 "LEFT JOIN Laboratory..tbLabMedTech v ON v.EmployeeID = l.VerifiedBy "
                                 "WHERE l.HospNum = ? AND l.Status = 'W' "
                                 "ORDER BY l.RequestDate DESC, l.RequestNum DESC"),
                  {ctx.text(0).trimmed()});
          });
}

} // namespace hospitaldb::procs::results

// The main window's look-ups: workstation settings, the polls, the sections
// of a station, the nursing requests and the result entries to verify.
#include "hospitaldb/procedures/common.h"
#include "hospitaldb/procedures/registry.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"

namespace hospitaldb::procs {

// Registers the main window's look-ups under the names that callers use, each with its parameter
// list and the SQL or handler that answers it. Plain look-ups are fixed statements with named
// placeholders, which addQuery takes as they stand. The two lists with an optional filter are
// handlers: each reads its arguments by position from the context, builds its statement in steps
// and runs it with positional values. In those handlers a condition and its values must be added
// together and in the same order, because the question marks are matched by position.
void registerMainWindow(db::ProcedureRegistry &r)
{
    // Answers with the settings of the workstation whose UserName is given. A name without a row
    // in the workstation table gives an empty result, not an error.
    r.addQuery(QStringLiteral("Lab_GetUserLogin"), {QStringLiteral("UserName")},
               QStringLiteral("SELECT UserName, Reception, Charging, Description FROM Laboratory..tbLabWorkstation "
                              "WHERE UserName = :UserName"));

    // Department "LB" or "BBK"; the second argument is not used.
    r.addQuery(QStringLiteral("Lab_CheckCommRequests"), {QStringLiteral("DepartmentCode"), QStringLiteral("Filter=''")},
               QStringLiteral("SELECT COUNT(*) AS TotalRequests FROM Laboratory..tbLabNurseRequest "
                              "WHERE DepartmentCode = :DepartmentCode AND Status = 'X'"));

    // The open notices of the laboratory, for a workstation that handles them.
    r.addQuery(QStringLiteral("Lab_LoadDischargeNoticeCount"), {QStringLiteral("UserName")},
               QStringLiteral("SELECT COUNT(*) AS recCount FROM Laboratory..tbLabDischargeNotice n "
                              "WHERE n.ClearDate IS NULL AND n.DepartmentCode = 'LB' AND EXISTS ("
                              "SELECT 1 FROM Laboratory..tbLabWorkstation w WHERE w.UserName = :UserName "
                              "AND w.Charging = 'Y')"));

    // The sections a station may work in: code, then name.
    r.addQuery(QStringLiteral("Lab_GetUserRights"), {QStringLiteral("StationCode")},
               QStringLiteral("SELECT s.LabSectionID AS SectionID, s.LabSection AS Section "
                              "FROM Laboratory..tbLabStationSection ss "
                              "JOIN Build_File..tbCoLabSection s ON s.LabSectionID = ss.SectionID "
                              "WHERE ss.StationCode = :StationCode AND s.Active = 1 "
                              "ORDER BY s.LabSection"));

    // One row per patient with requests pending for the laboratory ("1") or
    // the blood bank ("2"), narrowed by the start of the last name.
    r.add(QStringLiteral("LAB_Get_NursingRequests"), {QStringLiteral("Selector"), QStringLiteral("LastName=''")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              // Any selector other than "2", a blank one included, means the laboratory, so an
              // unexpected value lists "LB" requests and not an empty screen.
              const QString department = ctx.text(0).trimmed() == QLatin1String("2") ? QStringLiteral("BBK")
                                                                                      : QStringLiteral("LB");
              // The typed name is put in upper case because the condition below compares it with
              // UPPER(m.LastName); a lower-case entry would otherwise miss its patients.
              const QString name = db::dialect::upperText(ctx.text(1).trimmed());
              // The rows are groups of pending requests, so columns outside the GROUP BY are
              // wrapped in MIN or MAX. MAX over 'Y' and '' gives 'Y' as soon as one request of the
              // group is STAT. The inner join to tbMaster drops requests without a registered
              // patient, while the left joins keep those without a doctor, station or admission
              // row. A match in tbPatient is what makes the row an in-patient.
              QString sql = QStringLiteral(
                  "SELECT %1 AS \"Patient Name\", r.IdNum AS \"IdNum\", "
                  "COALESCE(st.Station, r.StationID, '') AS \"Station\", "
                  "MAX(CASE WHEN r.Stat = 'Y' THEN 'Y' ELSE '' END) AS \"STAT\", "
                  "r.HospNum AS \"HospNum\", COALESCE(r.RoomID, '') AS \"Room\", "
                  "MIN(r.RequestDate) AS \"Request Date\", "
                  "COALESCE(MIN(d.LastName || ', ' || d.FirstName), '') AS \"Requesting Doctor\", "
                  "MIN(r.DoctorID) AS \"DoctorID\", MIN(r.StationID) AS \"StationID\", "
                  "COALESCE(MIN(p.RoomClass), '') AS \"RoomClass\", COUNT(*) AS \"Requests\", "
                  "COALESCE(MIN(p.AccountNum), MIN(o.AccountNum), '') AS \"AccountNum\", "
                  "COALESCE(MIN(r.RequestedBy), '') AS \"Requested By\", "
                  "CASE WHEN MIN(p.IdNum) IS NOT NULL THEN 'IN-PATIENT' ELSE 'OUT-PATIENT' END AS \"Patient Class\", "
                  "COALESCE(MIN(r.PatientType), '') AS \"PatientType\", MAX(r.Dialysis) AS \"Dialysis\", "
                  "MAX(r.Transplant) AS \"Transplant\" "
                  "FROM Laboratory..tbLabNurseRequest r "
                  "JOIN Patient_Data..tbMaster m ON m.HospNum = r.HospNum "
                  "LEFT JOIN Patient_Data..tbPatient p ON p.IdNum = r.IdNum "
                  "LEFT JOIN Patient_Data..tbOutPatient o ON o.IdNum = r.IdNum "
                  "LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = r.DoctorID "
                  "LEFT JOIN Build_File..tbCoStation st ON st.StationID = r.StationID "
                  "WHERE r.DepartmentCode = ? AND r.Status = 'X' ")
                                .arg(patientNameSql(QStringLiteral("m")));
              // The department belongs to the first question mark, so it must lead the list.
              QVariantList args{department};
              // The name condition is a half-open range, lower bound included and upper bound not,
              // and brings two more values. A blank name adds neither, and the list then covers
              // all last names.
              if (!name.isEmpty()) {
                  sql += QStringLiteral("AND UPPER(m.LastName) >= ? AND UPPER(m.LastName) < ? ");
                  const auto [first, past] = db::dialect::prefixBounds(name);
                  args << first << past;
              }
              // Grouping comes after the optional name condition, since SQL wants it behind the
              // whole WHERE clause. Station and room are part of the group, so one admission with
              // requests from two rooms gives two rows.
              sql += QStringLiteral("GROUP BY r.IdNum, r.HospNum, m.LastName, m.FirstName, m.MiddleName, st.Station, "
                                    "r.StationID, r.RoomID ORDER BY m.LastName, m.FirstName, r.IdNum");
              return ctx.query(sql, args);
          });

    // The result entries waiting for verification, entered in the date range
    // (the workstation's short dates), of one section or of all ("").
    r.add(QStringLiteral("Lab_ResultEntryDLL_Verification"),
          {QStringLiteral("DateFrom"), QStringLiteral("DateTo"), QStringLiteral("SectionID=''")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              // The dates as the workstation's date prompt wrote them.
              const QDate from = dates::readDate(ctx.text(0), dates::Order::Workstation);
              const QDate to = dates::readDate(ctx.text(1), dates::Order::Workstation);
              // Both dates must be readable before any SQL is run. The message quotes the texts as
              // they were received, so the user sees what was refused.
              if (!from.isValid() || !to.isValid())
                  throw db::DbError(QStringLiteral("The dates %1 and %2 are not valid dates.").arg(ctx.text(0), ctx.text(1)));
              // The name comes from the patient master first, then from the walk-in register, and
              // is blank when neither has it. Both are left joins, so an entry without a patient
              // record still appears for verification.
              QString sql = QStringLiteral(
                  "SELECT l.HospNum AS \"Hosp.#\", COALESCE(%1, %2, '') AS \"patient name\", l.IdNum AS \"Adm.#\", "
                  "l.ExamID AS \"Code\", e.LabExam AS \"LabExam\", l.RequestNum AS \"RequestNum\", "
                  "l.ResultDate AS \"Result Date\", e.FormType AS \"FormType\", "
                  "COALESCE(l.AccessionNum, '') AS \"Accession #\" "
                  "FROM Laboratory..tbLabMaster l "
                  "JOIN Build_File..tbCoLabExam e ON e.LabExamID = l.ExamID "
                  "LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = l.HospNum "
                  // A walk-in patient is named by the walk-in register.
                  "LEFT JOIN Patient_Data..tbCashPatient c ON c.HospNum = l.HospNum "
                  "WHERE l.Status = 'W' AND l.VerifiedDate IS NULL "
                  "AND l.ResultDate >= ? AND l.ResultDate <= ? ")
                                .arg(patientNameSql(QStringLiteral("m")), patientNameSql(QStringLiteral("c")));
              // The upper bound is the end of the last day, so the same date given twice covers
              // that whole day. A DateFrom later than DateTo matches nothing.
              QVariantList args{dates::dayStart(from), dates::dayEnd(to)};
              const QString section = ctx.text(2).trimmed();
              // The section is that of the exam, not of the result line. Its value goes last in
              // the list, after the two date bounds.
              if (!section.isEmpty()) {
                  sql += QStringLiteral("AND e.SectionID = ? ");
                  args << section;
              }
              sql += QStringLiteral("ORDER BY l.ResultDate, l.RequestNum");
              return ctx.query(sql, args);
          });
}

} // namespace hospitaldb::procs

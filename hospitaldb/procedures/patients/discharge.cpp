// The laboratory's discharge notices, as a workstation that handles them
// lists them, and their clearance. A workstation handles notices when its
// settings row says so (Charging "Y"); the others see none. A notice stays
// on the list on the day it is cleared, so that the clerk sees it done.
#include "hospitaldb/procedures/common.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"

namespace hospitaldb::procs::patients {

namespace {

const QString kHandlesNotices = QStringLiteral("EXISTS (SELECT 1 FROM Laboratory..tbLabWorkstation w "
                                               "WHERE w.UserName = ? AND w.Charging = 'Y')");

} // namespace

void registerDischarge(db::ProcedureRegistry &r)
{
    // The notices not cleared yet and those cleared today, oldest first.
    r.add(QStringLiteral("Lab_LoadDischargeNotice"), {QStringLiteral("UserName")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              return ctx.query(
                  QStringLiteral("SELECT %1 AS PatientName, p.RoomID AS RoomID, n.IdNum AS IdNum, "
                                 "n.DischargeNurse AS DischargeNurse, n.NoticeDate AS NoticeDate, "
                                 "n.ClearDate AS ClearDate "
                                 "FROM Laboratory..tbLabDischargeNotice n "
                                 "LEFT JOIN Patient_Data..tbPatient p ON p.IdNum = n.IdNum "
                                 "LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = p.HospNum "
                                 "WHERE n.DepartmentCode = 'LB' AND (n.ClearDate IS NULL OR n.ClearDate >= ?) AND %2 "
                                 "ORDER BY n.NoticeDate, n.NoticeID")
                      .arg(patientNameSql(QStringLiteral("m")), kHandlesNotices),
                  {dates::dayStart(ctx.now().date()), ctx.text(0).trimmed()});
          });

    // The notice of one admission with the patient and the stay: the open
    // one, else the latest cleared.
    r.add(QStringLiteral("Lab_LoadDischargeNoticePatient"), {QStringLiteral("IdNum"), QStringLiteral("UserName")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              return ctx.query(
                  QStringLiteral("SELECT m.LastName AS LastName, m.FirstName AS FirstName, m.MiddleName AS MiddleName, "
                                 "p.HospNum AS HospNum, n.IdNum AS IdNum, p.AdmDate AS AdmDate, "
                                 "TRIM(d.Title || ' ' || d.FirstName || ' ' || d.LastName) AS Doctor, "
                                 "p.RoomID AS RoomID, n.NoticeDate AS NoticeDate, n.OrderedDate AS OrderedDate, "
                                 "n.DischargeNurse AS DischargeNurse, n.Remarks AS Remarks, n.UserId AS UserId, "
                                 "n.ClearDate AS ClearDate, n.ClearRemarks AS ClearRemarks "
                                 "FROM Laboratory..tbLabDischargeNotice n "
                                 "LEFT JOIN Patient_Data..tbPatient p ON p.IdNum = n.IdNum "
                                 "LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = p.HospNum "
                                 "LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = p.AttendingDoctor "
                                 "WHERE n.IdNum = ? AND n.DepartmentCode = 'LB' AND %1 "
                                 "ORDER BY CASE WHEN n.ClearDate IS NULL THEN 0 ELSE 1 END, n.NoticeID DESC LIMIT 1")
                      .arg(kHandlesNotices),
                  {ctx.text(0).trimmed(), ctx.text(1).trimmed()});
          });

    // Clears the open notices of the admission for the employee; answers
    // the rows it changed, 0 when none was open.
    r.add(QStringLiteral("Lab_ClearPatientForDischarge"),
          {QStringLiteral("IdNum"), QStringLiteral("EmployeeCode"), QStringLiteral("ClearRemarks"),
           QStringLiteral("UserName")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              const int rows = ctx.execute(
                  QStringLiteral("UPDATE Laboratory..tbLabDischargeNotice SET ClearDate = ?, UserId = ?, "
                                 "ClearRemarks = ?, ClearedFrom = ? "
                                 "WHERE IdNum = ? AND DepartmentCode = 'LB' AND ClearDate IS NULL AND %1")
                      .arg(kHandlesNotices),
                  {dates::stored(ctx.now()), ctx.text(u"EmployeeCode").trimmed(), ctx.text(u"ClearRemarks"),
                   ctx.text(u"UserName").trimmed(), ctx.text(u"IdNum").trimmed(), ctx.text(u"UserName").trimmed()});
              return db::Recordset({QStringLiteral("RowsChanged")}, {{rows}});
          });
}

} // namespace hospitaldb::procs::patients

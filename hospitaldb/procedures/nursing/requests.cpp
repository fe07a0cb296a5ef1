// The nursing requests of one patient as the take-up screens read them, and
// their marking as charged or revoked.
#include "hospitaldb/procedures/registry.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"

namespace hospitaldb::procs::nursing {

namespace {

// Why a request can no longer be marked: what became of it meanwhile.
QString notPendingText(db::ProcedureContext &ctx, const QString &requestNum)
{
    const db::Recordset rs = ctx.query(QStringLiteral("SELECT Status, COALESCE(ChargeSlip, '') AS ChargeSlip "
                                                      "FROM Laboratory..tbLabNurseRequest WHERE RequestNum = ?"),
                                       {requestNum});
    if (rs.isEmpty())
        return QStringLiteral("The nursing request %1 no longer exists.").arg(requestNum);
    const QString status = rs.text(0).trimmed();
    if (status == QLatin1String("R"))
        return QStringLiteral("The nursing request %1 has been revoked in the meantime.").arg(requestNum);
    return QStringLiteral("The nursing request %1 has already been taken up at another workstation (charge slip %2).")
        .arg(requestNum, rs.text(1).trimmed());
}

} // namespace

void registerRequests(db::ProcedureRegistry &r)
{
    // The pending requests of one admission or visit for a department ("LB"
    // or "BBK"), oldest first, with the room of the request on every row.
    r.add(QStringLiteral("lab_GetNurseRequest"),
          {QStringLiteral("IdNum"), QStringLiteral("DepartmentCode"), QStringLiteral("Filter=''")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              return ctx.query(
                  QStringLiteral(
                      "SELECT r.RequestNum AS RequestNum, r.ItemID AS ItemID, COALESCE(e.LabExam, '') AS LabExam, "
                      "r.Stat AS Stat, COALESCE(r.SpecimenID, '') AS SpecimenID, COALESCE(s.Specimen, '') AS Specimen, "
                      "r.Quantity AS Quantity, COALESCE(e.SectionID, '') AS labsectionid, r.Amount AS Amount, "
                      "COALESCE(r.Remarks, '') AS Remarks, COALESCE(r.RoomID, '') AS RoomID, "
                      "COALESCE(rm.RoomDescription, r.RoomID, '') AS RoomDescription, "
                      "COALESCE(r.IssuedQty, 0) AS IssuedQty "
                      "FROM Laboratory..tbLabNurseRequest r "
                      "LEFT JOIN Build_File..tbCoLabExam e ON CAST(e.LabExamID AS TEXT) = r.ItemID "
                      "LEFT JOIN Build_File..tbCoLabSpecimen s ON CAST(s.SpecimenID AS TEXT) = r.SpecimenID "
                      "LEFT JOIN Build_File..tbCoRoom rm ON rm.RoomID = r.RoomID "
                      "WHERE r.IdNum = ? AND r.DepartmentCode = ? AND r.Status = 'X' "
                      "ORDER BY r.RequestDate, r.RequestNum"),
                  {ctx.text(0).trimmed(), ctx.text(1).trimmed()});
          });

    // Marks a pending request charged under a charge slip. A request that is
    // no longer pending (taken up or revoked at another workstation since it
    // was listed) is refused, so that the posting around it rolls back and
    // nothing is charged twice.
    r.add(QStringLiteral("lab_updatenurse"),
          {QStringLiteral("IdNum"), QStringLiteral("ChargeSlip"), QStringLiteral("ItemID"),
           QStringLiteral("ProcessedDate"), QStringLiteral("UserID"), QStringLiteral("RequestNum")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              const QString requestNum = ctx.text(u"RequestNum").trimmed();
              const int changed = ctx.execute(
                  QStringLiteral("UPDATE Laboratory..tbLabNurseRequest SET Status = 'D', ChargeSlip = ?, "
                                 "ProcessedBy = ?, ProcessedDate = ? "
                                 "WHERE RequestNum = ? AND IdNum = ? AND ItemID = ? AND Status = 'X'"),
                  {ctx.text(u"ChargeSlip").trimmed(), ctx.text(u"UserID"), ctx.arg(u"ProcessedDate"), requestNum,
                   ctx.text(u"IdNum").trimmed(), ctx.text(u"ItemID").trimmed()});
              if (changed == 0)
                  throw db::DbError(notPendingText(ctx, requestNum));
              return db::Recordset();
          });

    // Revokes a pending request (code "R"); one that is no longer pending
    // stays as it is.
    r.add(QStringLiteral("lab_updatenurse_Revoke"),
          {QStringLiteral("IdNum"), QStringLiteral("ChargeSlip"), QStringLiteral("ItemID"),
           QStringLiteral("ProcessedDate"), QStringLiteral("UserID"), QStringLiteral("RequestNum"),
           QStringLiteral("Status")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              const QString status = ctx.text(u"Status").trimmed();
              ctx.execute(QStringLiteral("UPDATE Laboratory..tbLabNurseRequest SET Status = ?, ProcessedBy = ?, "
                                         "ProcessedDate = ? "
                                         "WHERE RequestNum = ? AND IdNum = ? AND ItemID = ? AND Status = 'X'"),
                          {status.isEmpty() ? QStringLiteral("R") : status, ctx.text(u"UserID"),
                           ctx.arg(u"ProcessedDate"), ctx.text(u"RequestNum").trimmed(), ctx.text(u"IdNum").trimmed(),
                           ctx.text(u"ItemID").trimmed()});
              return db::Recordset();
          });
}

} // namespace hospitaldb::procs::nursing

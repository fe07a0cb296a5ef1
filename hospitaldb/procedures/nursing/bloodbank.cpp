// The blood bank's serving of its nursing requests: what was issued of each,
// and the number under which the served part is kept.
#include "hospitaldb/procedures/registry.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"

namespace hospitaldb::procs::nursing {

void registerBloodBank(db::ProcedureRegistry &r)
{
    // Serves a pending blood-bank request under a charge slip. A whole issue
    // marks the request itself served. A partial issue keeps the request
    // pending for the rest of its quantity and files the part issued as a
    // served request of its own, numbered after it ("<request>-1", "-2", ...),
    // so the ward still sees what it is owed.
    //
    // A request that is no longer pending, or whose quantity is no longer the
    // one the blood bank listed (partly issued at another workstation since),
    // is refused, so the posting around it rolls back and nothing is issued
    // twice. So is an issue above the request.
    r.add(QStringLiteral("Lab_UpdateNurse_BloodBank"),
          {QStringLiteral("UserID"), QStringLiteral("RequestNum"), QStringLiteral("Requested"),
           QStringLiteral("Issued"), QStringLiteral("ChargeSlip")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              const QString requestNum = ctx.text(u"RequestNum").trimmed();
              const QString slip = ctx.text(u"ChargeSlip").trimmed();
              const QString user = ctx.text(u"UserID");
              const double requested = ctx.number(u"Requested");
              const double issued = ctx.number(u"Issued");
              const db::Recordset rs = ctx.query(
                  QStringLiteral("SELECT Status, Quantity, COALESCE(ChargeSlip, '') FROM Laboratory..tbLabNurseRequest "
                                 "WHERE RequestNum = ? AND DepartmentCode = 'BBK'"),
                  {requestNum});
              if (rs.isEmpty())
                  throw db::DbError(QStringLiteral("The blood-bank request %1 no longer exists.").arg(requestNum));
              const QString status = rs.text(0).trimmed();
              if (status == QLatin1String("R"))
                  throw db::DbError(
                      QStringLiteral("The blood-bank request %1 has been revoked in the meantime.").arg(requestNum));
              if (status != QLatin1String("X"))
                  throw db::DbError(QStringLiteral("The blood-bank request %1 has already been issued at another "
                                                   "workstation (charge slip %2).")
                                        .arg(requestNum, rs.text(2).trimmed()));
              const double pending = db::nzNumber(rs.value(1));
              if (pending != requested)
                  throw db::DbError(QStringLiteral("The blood-bank request %1 has been partly issued at another "
                                                   "workstation in the meantime; %2 remain to be issued.")
                                        .arg(requestNum, QString::number(pending)));
              if (issued <= 0 || issued > requested)
                  throw db::DbError(QStringLiteral("The quantity issued for the blood-bank request %1 (%2) must be "
                                                   "above 0 and at most the %3 requested.")
                                        .arg(requestNum, QString::number(issued), QString::number(requested)));
              const QDateTime now = ctx.now();
              if (issued == requested) {
                  ctx.execute(QStringLiteral("UPDATE Laboratory..tbLabNurseRequest SET Status = 'D', IssuedQty = ?, "
                                             "ChargeSlip = ?, ProcessedBy = ?, ProcessedDate = ? "
                                             "WHERE RequestNum = ? AND Status = 'X'"),
                              {issued, slip, user, now, requestNum});
                  return db::Recordset();
              }
              const int parts = int(ctx.query(QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbLabNurseRequest "
                                                             "WHERE RequestNum LIKE ?"),
                                              {requestNum + QStringLiteral("-%")})
                                        .number(0));
              const QString served = QStringLiteral("%1-%2").arg(requestNum).arg(parts + 1);
              ctx.execute(QStringLiteral("INSERT INTO Laboratory..tbLabNurseRequest (RequestNum, IdNum, HospNum, "
                                         "PatientType, StationID, RoomID, DoctorID, DepartmentCode, ItemID, Stat, "
                                         "SpecimenID, Quantity, IssuedQty, Amount, Remarks, RequestedBy, RequestDate, "
                                         "Dialysis, Transplant, Status, ChargeSlip, ProcessedBy, ProcessedDate) "
                                         "SELECT ?, IdNum, HospNum, PatientType, StationID, RoomID, DoctorID, "
                                         "DepartmentCode, ItemID, Stat, SpecimenID, ?, ?, Amount, Remarks, RequestedBy, "
                                         "RequestDate, Dialysis, Transplant, 'D', ?, ?, ? "
                                         "FROM Laboratory..tbLabNurseRequest WHERE RequestNum = ?"),
                          {served, issued, issued, slip, user, now, requestNum});
              ctx.execute(QStringLiteral("UPDATE Laboratory..tbLabNurseRequest SET Quantity = ? "
                                         "WHERE RequestNum = ? AND Status = 'X'"),
                          {requested - issued, requestNum});
              return db::Recordset();
          });

    // The number of the request served under a charge slip for an exam, the
    // last one served when the slip has several.
    r.add(QStringLiteral("Lab_GetNewNurseRequestNum"), {QStringLiteral("ChargeSlip"), QStringLiteral("ItemID")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              return ctx.query(QStringLiteral("SELECT RequestNum AS NurseRequestNum FROM Laboratory..tbLabNurseRequest "
                                              "WHERE ChargeSlip = ? AND ItemID = ? AND DepartmentCode = 'BBK' "
                                              "AND Status = 'D' ORDER BY ProcessedDate DESC, RequestNum DESC LIMIT 1"),
                               {ctx.text(0).trimmed(), ctx.text(1).trimmed()});
          });
}

} // namespace hospitaldb::procs::nursing

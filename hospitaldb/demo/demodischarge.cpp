/*
 * Picks up to two in-patients who are neither discharged nor billed and have no pending laboratory
 * work or earlier notice, and writes a discharge notice for each. The choice is made from the rows
 * present at the time of the call, so the pending requests and the notices of addMainWindowData
 * have to be in place first. Otherwise a patient chosen here could still receive a request
 * afterwards.
 */
#include "hospitaldb/demo/demodischarge.h"

#include "platform/dates/dates.h"

#include <algorithm>

namespace hospitaldb::demo {

void addDischargeNotices(db::Connection &c, const QDateTime &now)
{
    const db::Recordset free = c.query(QStringLiteral(
        "SELECT p.IdNum FROM Patient_Data..tbPatient p "
        "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL "
        "AND NOT EXISTS (SELECT 1 FROM Laboratory..tbLabMaster l WHERE l.IdNum = p.IdNum AND l.Status = 'X') "
        "AND NOT EXISTS (SELECT 1 FROM Laboratory..tbLabNurseRequest r WHERE r.IdNum = p.IdNum AND r.Status = 'X') "
        "AND NOT EXISTS (SELECT 1 FROM Laboratory..tbLabDischargeNotice n WHERE n.IdNum = p.IdNum) "
        "ORDER BY p.IdNum DESC LIMIT 2"));
    // Ordered two hours ago, or just after midnight: always today.
    const QDateTime midnight(now.date(), QTime(0, 5));
    const QDateTime ordered = std::max(midnight, now.addSecs(-7200));
    // Half an hour after the order, but not later than now. At 01:00 the order is moved up to
    // 00:05 and the clearance falls at 00:35.
    const QDateTime clearedAt = std::min(now, ordered.addSecs(1800));
    for (int i = 0; i < free.recordCount(); ++i) {
        // Only the second patient found is cleared; a single match yields just the open notice,
        // and no match yields none.
        const bool cleared = i == 1;
        c.execute(QStringLiteral("INSERT INTO Laboratory..tbLabDischargeNotice (IdNum, DepartmentCode, NoticeDate, "
                                 "OrderedDate, DischargeNurse, Remarks, ClearDate, UserId, ClearRemarks) "
                                 "VALUES (?, 'LB', ?, ?, ?, ?, ?, ?, ?)"),
                  {free.textAt(i, 0), dates::stored(ordered.addSecs(600)), dates::stored(ordered),
                   cleared ? QStringLiteral("JOANNA DE LEON, RN") : QStringLiteral("CECILIA RAMOS, RN"),
                   cleared ? QStringLiteral("For discharge after lunch.") : QStringLiteral("Fetched by the family at 4 PM."),
                   cleared ? QVariant(dates::stored(clearedAt)) : QVariant(),
                   cleared ? QVariant(QStringLiteral("E0103")) : QVariant(),
                   cleared ? QVariant(QStringLiteral("No pending work.")) : QVariant()});
    }
}

} // namespace hospitaldb::demo

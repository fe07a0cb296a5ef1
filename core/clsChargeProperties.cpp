/*
 * Reads one charged item into the members behind the getters, which hold meaningful values only
 * after a call returned true.
 */
#include "core/clsChargeProperties.h"

#include "core/session.h"
#include "platform/db/connection.h"

namespace core {

bool clsChargeProperties::GetDetailsProp(const QString &CSNum, const QString &ItemID)
{
    db::Recordset rs = session().LabConnection->call(QStringLiteral("Lab_Cancel_GetCharges_PerItem"), {CSNum, ItemID});
    if (rs.isEmpty())
        return false;
    rs.moveFirst();
    // The cast drops a fraction, so 2.5 becomes 2, and the value must fit 16 bits.
    m_quantity = static_cast<qint16>(rs.number(QStringLiteral("Quantity")));
    m_examName = rs.text(QStringLiteral("Examination"));
    m_amount = rs.number(QStringLiteral("Amount"));
    m_revenueId = rs.text(QStringLiteral("RevenueID"));
    rs.close();
    return true;
}

} // namespace core

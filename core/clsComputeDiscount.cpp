/*
 * Works out a patient's discount on an item with the database's help, and formats elapsed times.
 * Each price question first refreshes the patient's discount type and social service class, then
 * passes both with the revenue code and the item to the discount procedure and picks one column of
 * its answer. The patient's numbers and the revenue code must be set beforehand. The timer part is
 * independent and touches no database.
 */
#include "core/clsComputeDiscount.h"

#include "core/session.h"

#include <QDateTime>

namespace core {

namespace {
db::Connection &connection() { return *session().LabConnection; }
} // namespace

// An unlisted code gives an empty name.
QString clsComputeDiscount::discountName(const QString &type)
{
    if (type == QLatin1String("SM"))
        return QStringLiteral("Senior Citizen");
    if (type == QLatin1String("QF"))
        return QStringLiteral("Med.Social Service Discount");
    if (type == QLatin1String("GE"))
        return QStringLiteral("Gov`t Employees Discount");
    if (type == QLatin1String("GD"))
        return QStringLiteral("Gov`t Employees Dependent Discount");
    if (type == QLatin1String("KE"))
        return QStringLiteral("VARO Employees Discount");
    if (type == QLatin1String("KD"))
        return QStringLiteral("VARO Employees Dependent Discount");
    return {};
}

void clsComputeDiscount::getDiscountType()
{
    db::Recordset rs = connection().call(QStringLiteral("Radiology..spRadio_GetDiscountType"), {m_hospNum, m_idNum});
    if (!rs.isEmpty())
        m_discountType = rs.text(QStringLiteral("DiscType"));
    rs.close();
}

// Reads the class from the patient master by the trimmed hospital number.
void clsComputeDiscount::getMSSClassification()
{
    db::Recordset rs = connection().query(
        QStringLiteral("SELECT MSSClassification FROM Patient_Data..tbMaster WHERE HospNum = ?"), {m_hospNum.trimmed()});
    if (!rs.isEmpty())
        m_mss = rs.text(QStringLiteral("MSSClassification"));
    rs.close();
}

// Both lookups must come before the call, since they fill the members it passes. One price
// question therefore costs three database calls, and asking for net, discount and price costs
// nine.
db::Recordset clsComputeDiscount::discount(const QString &item)
{
    getDiscountType();
    getMSSClassification();
    return connection().call(QStringLiteral("Radiology..spRadio_GetDiscount"), {m_revenueId, item, m_discountType, m_mss});
}

// Without a row the answer is the member's present value, as for DiscountAmount; ItemPrice gives 0
// instead.
double clsComputeDiscount::NetAmount(const QString &strItemId)
{
    db::Recordset rs = discount(strItemId);
    if (!rs.isEmpty())
        m_netAmount = rs.number(QStringLiteral("NetAmount"));
    return m_netAmount;
}

double clsComputeDiscount::DiscountAmount(const QString &strItemId)
{
    db::Recordset rs = discount(strItemId);
    if (!rs.isEmpty())
        m_discountAmount = rs.number(QStringLiteral("Discount"));
    return m_discountAmount;
}

double clsComputeDiscount::ItemPrice(const QString &strItemId)
{
    db::Recordset rs = discount(strItemId);
    return rs.isEmpty() ? 0.0 : rs.number(QStringLiteral("Price"));
}

QString clsComputeDiscount::DiscountName()
{
    getDiscountType();
    return discountName(m_discountType);
}

// Measures against this workstation's clock; the other overload takes the end time from the
// caller.
QString ElapseTimer::Elapsed(const QDateTime &tmrStartTime, int timeDisPlay)
{
    return Elapsed(tmrStartTime, timeDisPlay, QDateTime::currentDateTime());
}

QString ElapseTimer::Elapsed(const QDateTime &tmrStartTime, int timeDisPlay, const QDateTime &now)
{
    const qint64 seconds = tmrStartTime.secsTo(now);
    // Whole units, rounded down: 3725 seconds are 62 minutes and 1 hour. Display 1 then gives
    // "05", 2 gives "62", 3 gives "1" and 4 gives "1 hr 2 min 05".
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    switch (timeDisPlay) {
    case 1:
        return two(seconds - 60 * minutes);
    case 2:
        // Exactly an hour shows "00", as the minutes within the hour would.
        return minutes == 60 ? QStringLiteral("00") : QString::number(minutes);
    case 3:
        return QString::number(hours);
    case 4:
        // Leading units appear only once reached: 45 seconds show "45", and 125 seconds show "2
        // min 05".
        if (seconds < 60)
            return two(seconds);
        if (minutes < 60)
            return QString::number(minutes) + QStringLiteral(" min ") + two(seconds - 60 * minutes);
        return QString::number(hours) + QStringLiteral(" hr ") + QString::number(minutes - 60 * hours)
            + QStringLiteral(" min ") + two(seconds - 60 * minutes);
    default:
        return {};
    }
}

} // namespace core

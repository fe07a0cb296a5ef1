#include "hospitaldb/procedures/common.h"

#include "platform/dates/dates.h"

namespace hospitaldb::procs {

QString patientNameSql(const QString &m)
{
    return QStringLiteral("TRIM(%1.LastName || ', ' || %1.FirstName || ' ' || %1.MiddleName)").arg(m);
}

QVariant ageText(const QDate &born, const QDate &today)
{
    if (!born.isValid() || !today.isValid() || born > today)
        return QVariant(QMetaType(QMetaType::QString));
    const int years = dates::completedYears(born, today);
    if (years >= 1)
        return QString::number(years);
    const int months = (today.year() - born.year()) * 12 + today.month() - born.month()
        - (today.day() < born.day() ? 1 : 0);
    if (months >= 1)
        return QStringLiteral("%1M").arg(months);
    return QStringLiteral("%1D").arg(born.daysTo(today));
}

} // namespace hospitaldb::procs

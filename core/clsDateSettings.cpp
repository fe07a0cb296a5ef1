/*
 * Asks the server for a date part, an exam's STAT nature and its surcharge, one stored procedure
 * call each, and holds two rules that need no database. The verdict of nightRuleApplies is an
 * input of statLineRule, which decides whether a line stays STAT and takes the markup.
 */
#include "core/clsDateSettings.h"

#include "core/session.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"

namespace core {

QString clsDateSettings::GetDatePart(int dtPart) const
{
    db::Recordset rs = labConnection().call(QStringLiteral("Lab_GetDatePart"), {QString::number(dtPart)});
    const QString part = rs.isEmpty() ? QString() : db::nzText(rs.value(QStringLiteral("DatePart")));
    rs.close();
    return part;
}

QString clsDateSettings::IsStat(const QString &examCode) const
{
    db::Recordset rs = labConnection().call(QStringLiteral("Lab_GetExamType"), {examCode});
    const QString stat = rs.isEmpty() ? QString() : db::nzText(rs.value(QStringLiteral("Stat")));
    rs.close();
    return stat;
}

bool clsDateSettings::WithSurcharge(const QString &examCode, const QString &PatientType) const
{
    db::Recordset rs =
        labConnection().call(QStringLiteral("Lab_WithSurcharge"), {examCode.trimmed(), PatientType.trimmed()});
    // No row, or any text but an upper-case "Y", counts as no surcharge.
    const bool with = !rs.isEmpty() && db::nzText(rs.value(QStringLiteral("WithSurcharge"))) == QLatin1String("Y");
    rs.close();
    return with;
}

clsDateSettings &DateSettings()
{
    static clsDateSettings instance;
    return instance;
}

bool nightRuleApplies(const QString &holidayGreeting, int serverHour, int limitHour)
{
    if (!holidayGreeting.isEmpty())
        return true;
    // With a limit of 16, hours 6 to 16 are day; 5 and 17 are night.
    return serverHour < 6 || serverHour > limitHour;
}

StatLine statLineRule(const QString &statNature, bool nightRule)
{
    if (statNature == QLatin1String("Y"))
        return {true, false};
    if (statNature == QLatin1String("N"))
        return {false, false};
    return {true, !nightRule};
}

} // namespace core

/*
 * Helpers shared by the stored-procedure replacements: they build SQL text, turn typed codes into
 * values to bind, and work out ages. The pieces meet in the callers' statements, where a null from
 * one of them has a meaning: no match for a key, or a cue for COALESCE to take the next choice.
 * They keep no state between calls apart from one compiled pattern.
 */
#include "hospitaldb/procedures/common.h"

#include "platform/dates/dates.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"

#include <QDate>
#include <QRegularExpression>

namespace hospitaldb::procs {

// A null name part, or no joined row at all, makes the whole text null. The charge-slip search
// relies on this to fall back on the name of the cash patient.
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
    // The month under way is taken off until its day is reached: born 20 November, on 5 February
    // this gives 12 + 2 - 11 - 1 = 2, "2M".
    const int months = (today.year() - born.year()) * 12 + today.month() - born.month()
        - (today.day() < born.day() ? 1 : 0);
    if (months >= 1)
        return QStringLiteral("%1M").arg(months);
    // Born today gives "0D"; born 31 January, 28 February is still "28D".
    return QStringLiteral("%1D").arg(born.daysTo(today));
}

void replaceRecord(db::ProcedureContext &ctx, const QString &table, const QStringList &columns,
                   const QVariantList &values)
{
    // The code is left out of the SET list because it selects the row. At least one other column
    // is needed, or the UPDATE would have nothing to set.
    QStringList sets;
    for (qsizetype i = 0; i + 1 < columns.size(); ++i)
        sets << columns.at(i) + QStringLiteral(" = ?");
    // With the code last, the one list of values fits both statements: the placeholder of the
    // WHERE is the last one here, as the code is the last column of the INSERT.
    const int changed = ctx.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                        .arg(table, sets.join(QStringLiteral(", ")), columns.last()),
                                    values);
    if (changed == 0)
        ctx.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, columns.join(QStringLiteral(", ")),
                             QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                    values);
}

QString oneCharacterCode(db::ProcedureContext &ctx, QStringView param, const QString &what, bool allowEmpty)
{
    const QString code = ctx.text(param).trimmed();
    const bool one = code.size() == 1 && (code.at(0).isDigit() || (code.at(0) >= QLatin1Char('A') && code.at(0) <= QLatin1Char('Z')));
    if (!one && !(allowEmpty && code.isEmpty()))
        throw db::DbError(QStringLiteral("The %1 \"%2\" is not a digit or a capital letter.").arg(what, code));
    return code;
}

QVariant numberKey(const QString &code)
{
    // Eighteen digits at most always fit a 64-bit number, so the conversion below cannot overflow.
    // "007" becomes 7; "12a", "-3" and the empty text become Null.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    if (!digits.match(code).hasMatch())
        return QVariant(QMetaType(QMetaType::LongLong));
    return code.toLongLong();
}

} // namespace hospitaldb::procs

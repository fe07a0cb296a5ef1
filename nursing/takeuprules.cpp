/*
 * Works out what a take-up line costs and how it is posted. The type and price come first from the
 * request's Stat and the exam's nature, and a price is then multiplied by the quantity typed on
 * the line. The posting rules are fixed values, the same at every call.
 */
#include "nursing/takeuprules.h"

#include "charging/examlinerules.h"

#include <cmath>

namespace nursing::takeup {

using core::Money;

LoadedPrice loadedLinePrice(const QString &stat, Money listed, const std::function<QString()> &statNature,
                            const std::function<Money(Money)> &markUp)
{
    // Asked once and ahead of the branches, since both read it; markUp runs in one case alone, so
    // the other lines cost no second lookup.
    const QString nature = statNature();
    if (stat == QLatin1String("Y")) {
        if (nature == QLatin1String("Y"))
            return {QStringLiteral("STAT"), listed};
        if (nature == QLatin1String("N"))
            return {QStringLiteral("ROUTINE"), listed};
        return {QStringLiteral("STAT"), markUp(listed)};
    }
    if (nature == QLatin1String("Y"))
        return {QStringLiteral("STAT"), listed};
    return {stat == QLatin1String("N") ? QStringLiteral("ROUTINE") : QStringLiteral("STAT"), listed};
}

Money lineAmount(Money price, const QString &quantity)
{
    const std::optional<double> q = charging::lines::cellNumber(quantity);
    // "2.5" gives 2 and "3.5" gives 4 under the default rounding mode. The 1e12 bound keeps the
    // conversion to qint64 in range; a larger number, or NaN, which fails the comparison, counts
    // as 1.
    const qint64 whole = q && std::fabs(*q) < 1e12 ? qint64(std::nearbyint(*q)) : 1;
    return price * whole;
}

charging::RequestPostingRules postingRules()
{
    charging::RequestPostingRules rules;
    rules.labMasterArgs = 21;
    rules.memberAmount = charging::RequestPostingRules::MemberAmount::ProfFeeE;
    rules.memberQuantityOne = true;
    rules.logBook = false;
    rules.readerChargeNeedsFee = true;
    return rules;
}

} // namespace nursing::takeup

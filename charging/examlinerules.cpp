/*
 * Turns the texts of an exam line's cells into types, prices, fees and amounts, and back into
 * texts for the grid, keeping no state between calls. Cell texts come in through cellNumber and
 * cellMoney, the sums run on Money, and hashes or twoDecimals write the amounts. A text that is no
 * number does not stop a step: it falls back to a price of 0 or a quantity of 1. The functions
 * handed in may cost a database query, so a step calls one at most once, and only on the branch
 * that needs its answer.
 */
#include "charging/examlinerules.h"

#include "platform/hospital/components.h"
#include "platform/ui/grids/cellstore.h"

#include <QLocale>

#include <cmath>
#include <stdexcept>

namespace charging::lines {

using core::Money;

namespace {

const QString Routine = QStringLiteral("ROUTINE");
const QString Stat = QStringLiteral("STAT");

// A price times a quantity that may have decimals, to the centavo.
Money times(Money price, double quantity)
{
    // A whole quantity multiplies in integers, so no binary fraction enters the amount; the 1e12
    // limit keeps the cast to qint64 in range.
    if (quantity == std::floor(quantity) && std::fabs(quantity) < 1e12)
        return price * qint64(quantity);
    // A fractional quantity goes through double and is rounded once, at the end: 10.25 times 1.5
    // is 15.375 and becomes 15.38.
    return Money::fromDouble(price.toDouble() * quantity);
}

Money moneyOr0(const QString &text) { return cellMoney(text).value_or(Money()); }

// One letter of a screen's classes, "A" to "G".
int classIndex(const QString &rateClass, const QString &classes)
{
    const QString c = rateClass.trimmed();
    // The length test has to come first: contains() would also accept an empty text, or "AB"
    // within "ABCDEFG". The match is case-sensitive, so "a" is refused.
    if (c.size() != 1 || !classes.contains(c))
        return -1;
    const int i = c.at(0).unicode() - 'A';
    return i >= 0 && i < 7 ? i : -1;
}

} // namespace

QString hashes(Money amount)
{
    QString t = amount.toString();
    // Only the zero before the point goes, and a sign stays: "-0.50" becomes "-.50", while "10.50"
    // is left as it is.
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
        t.remove(1, 1);
    return t;
}

QString twoDecimals(Money amount) { return amount.toString(); }

std::optional<double> cellNumber(const QString &text)
{
    double value = 0;
    if (!ui::cellNumber(text, &value, ui::NumberForm::PlainDecimal))
        return std::nullopt;
    return value;
}

std::optional<Money> cellMoney(const QString &text)
{
    const std::optional<double> v = cellNumber(text);
    if (!v)
        return std::nullopt;
    try {
        return Money::fromDouble(*v);
    } catch (const std::overflow_error &) {
        // An amount too large for Money is treated like text that is no number, so moneyOr0 makes
        // it 0.
        return std::nullopt;
    }
}

bool nightHolidayFlag(const QString &greeting, const QString &serverHour, int nightFrom)
{
    if (!greeting.isEmpty())
        return true;
    bool ok = false;
    const int hour = serverHour.trimmed().toInt(&ok);
    if (!ok)
        return false;
    // With nightFrom 22, the hours 22, 23 and 0 to 5 are night, while 6 and 21 are day.
    return hour < 6 || hour >= nightFrom;
}

Money rateOfClass(const hospital::CodeRecord &exam, const QString &rateClass, const QString &classes)
{
    const int i = classIndex(rateClass, classes);
    if (i < 0)
        return {};
    return Money::fromDouble(exam.number(QStringLiteral("Rate") + QChar(char16_t('A' + i))));
}

std::optional<QString> readerFee(bool withReaderFee, const QStringList &feesAToE, const QString &feeClass,
                                 const QString &classes)
{
    const int i = classIndex(feeClass, classes);
    // The list length is the second limit: with five fees, class "F" has index 5 and gets nothing
    // even if the screen allows that letter.
    if (!withReaderFee || i < 0 || i >= feesAToE.size())
        return std::nullopt;
    return feesAToE.at(i);
}

EntryPrice entryPrice(Money rate, bool nightHoliday, const std::function<QString()> &statNature)
{
    EntryPrice out{QString(), rate};
    if (!nightHoliday)
        return out;
    const QString nature = statNature();
    if (nature == QLatin1String("Y"))
        out.type = Stat;
    else if (nature == QLatin1String("N"))
        out.type = Routine;
    return out;
}

RepriceResult repriceLine(const RepriceInput &line, const std::function<QString()> &statNature,
                          const std::function<Money(Money)> &markUp)
{
    RepriceResult out;
    out.type = line.type == Routine || line.type == Stat ? line.type : Routine;
    const Money base = moneyOr0(line.nightHoliday ? line.price : line.itemPrice);
    const std::optional<double> q = cellNumber(line.quantity);
    // Under the default rounding mode 2.5 counts as 2 and 3.5 as 4. A size of 1e12 or more falls
    // back to 1, which keeps the cast in range.
    const qint64 quantity = q && std::fabs(*q) < 1e12 ? qint64(std::nearbyint(*q)) : 1;
    if (out.type == Routine) {
        out.unitPrice = base;
        out.price = base.toPlainText();
    } else {
        const QString nature = statNature();
        // Only the type changes here: the price was already routed to this branch, so it is still
        // written with two decimals ("150.00"), not as the plain text of a ROUTINE line ("150").
        if (nature == QLatin1String("N"))
            out.type = Routine;
        const bool marked = nature != QLatin1String("Y") && nature != QLatin1String("N") && !line.nightHoliday;
        out.unitPrice = marked ? markUp(base) : base;
        out.price = twoDecimals(out.unitPrice);
    }
    out.amount = twoDecimals(out.unitPrice * quantity);
    return out;
}

QuantityResult quantityStep(const QString &quantity, const QString &price, int maxQuantity)
{
    QuantityResult out;
    if (const std::optional<double> q = cellNumber(quantity)) {
        out.quantity = *q;
    } else {
        out.rewritten = true;
    }
    // With a maximum of 5, a typed "6" at price "100" sets both flags and counts as 1, so the
    // amount below is "100.00".
    if (out.quantity > maxQuantity) {
        out.exceeded = true;
        out.rewritten = true;
        out.quantity = 1;
    }
    out.amount = hashes(times(moneyOr0(price), out.quantity));
    return out;
}

OpenPriceResult openPriceStep(const QString &type, const QString &itemPrice, const QString &quantity,
                              const std::function<Money(Money)> &markUp)
{
    OpenPriceResult out;
    Money price;
    if (type == Stat) {
        price = markUp(moneyOr0(itemPrice));
        out.price = price.toPlainText();
    } else {
        price = moneyOr0(itemPrice);
        // The typed text is kept unchanged, even when it is no number: "abc" stays in the price
        // while the amount becomes ".00".
        out.price = itemPrice;
    }
    out.amount = hashes(times(price, cellNumber(quantity).value_or(1)));
    return out;
}

QString regionalNumber(Money amount)
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return amount.toGroupedString();
    QLocale grouped = locale;
    // Only the copy is changed: the user's other number options stay, and just the one that drops
    // the group separators is cleared.
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(amount.toDouble(), 'f', 2);
}

QString editTotal(double amounts, double fees, TotalForm form)
{
    const Money total = Money::fromDouble(amounts) + Money::fromDouble(fees);
    return QStringLiteral("P ") + (form == TotalForm::Regional ? regionalNumber(total) : total.toPlainText());
}

QString stepTotal(double amounts) { return QStringLiteral("P ") + twoDecimals(Money::fromDouble(amounts)); }

} // namespace charging::lines

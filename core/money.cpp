/*
 * Turns doubles and typed text into a whole count of centavos and writes such a count back as
 * text. Both ways in work on decimal digits, not on binary fractions: a double is first written
 * out with 15 significant digits, a text is split by a pattern. The sign is set aside while digits
 * are handled and put back at the end. An amount that does not fit is an exception for a double
 * and an empty result for a text.
 */
#include "core/money.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace core {

namespace {

// n may be at most 18, as 10^19 does not fit in 64 bits; fromDouble checks its shift before it
// calls.
qint64 powerOfTen(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

[[noreturn]] void tooLarge(const QString &what)
{
    throw std::overflow_error(QStringLiteral("The amount %1 is too large.").arg(what).toStdString());
}

} // namespace

// For 1.005 the text is 1.00500000000000e+00, so digits is 100500000000000 and shift is -12;
// dividing by 10^12 gives 100, the rest is exactly half of the divisor, and the result is 101
// centavos.
Money Money::fromDouble(double amount)
{
    if (!std::isfinite(amount))
        tooLarge(QString::number(amount));
    if (amount == 0.0)
        return {};
    // "d.dddddddddddddde+XX": the 15 significant digits that the two-decimal
    // text form starts from, and where the decimal point stands. Written
    // without a string of the toolkit: amounts are converted by the
    // thousand as rows are read.
    char text[32];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, std::fabs(amount), std::chars_format::scientific, 14);
    qint64 digits = 0;
    const char *p = text;
    for (; p < written.ptr && *p != 'e'; ++p)
        if (*p != '.')
            digits = digits * 10 + (*p - '0');
    int exponent = 0;
    // from_chars accepts a minus but no plus, so a plus after the "e" is stepped over.
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), written.ptr, exponent);

    // centavos = digits * 10^(exponent - 14 + 2)
    const int shift = exponent - 12;
    qint64 centavos = 0;
    if (shift >= 0) {
        // The shift is tested first, so that powerOfTen is not asked for more than 18; the
        // division then finds an overflow before the multiplication could cause it.
        if (shift > 18 || digits > std::numeric_limits<qint64>::max() / powerOfTen(shift))
            tooLarge(QString::number(amount, 'g', 15));
        centavos = digits * powerOfTen(shift);
    } else if (-shift <= 18) {
        // Amounts with an exponent below -6 do not come here and stay at 0 centavos.
        const qint64 divisor = powerOfTen(-shift);
        centavos = digits / divisor;
        if ((digits % divisor) * 2 >= divisor)
            ++centavos;
    }
    return Money(amount < 0 ? -centavos : centavos);
}

std::optional<Money> Money::fromText(const QString &text)
{
    // Grouping has to be complete: "1,234" matches and "1,23" does not. Both "5." and ".5" match;
    // a text without any digit, such as "-" or ".", is turned away by the next test.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*([-+]?)((?:\d{1,3}(?:,\d{3})+)|\d+)?(?:\.(\d{0,2}))?\s*$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    QString whole = m.captured(2);
    whole.remove(QLatin1Char(','));
    // Sixteen digits of pesos times 100 stay below 10^18 and so fit in 64 bits.
    if (whole.size() > 16)
        return std::nullopt;
    QString fraction = m.captured(3);
    // One decimal means tenths: "5" becomes "50", so "1,234.5" gives 123450 centavos.
    while (fraction.size() < 2)
        fraction += QLatin1Char('0');
    const qint64 centavos = whole.toLongLong() * 100 + fraction.toLongLong();
    return Money(m.captured(1) == QLatin1String("-") ? -centavos : centavos);
}

double Money::toDouble() const
{
    // The decimal text read back gives the double nearest to the amount.
    return toString().toDouble();
}

QString Money::toString() const
{
    // The sign is written separately because -75 centavos has 0 whole pesos, and a 0 would lose
    // the minus.
    const qint64 magnitude = m_centavos < 0 ? -m_centavos : m_centavos;
    return QStringLiteral("%1%2.%3")
        .arg(m_centavos < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString Money::toGroupedString() const
{
    const qint64 magnitude = m_centavos < 0 ? -m_centavos : m_centavos;
    QString whole = QString::number(magnitude / 100);
    // Commas go in from the right, so that the positions still to come do not move: 1234567
    // becomes 1234,567 and then 1,234,567.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return QStringLiteral("%1%2.%3")
        .arg(m_centavos < 0 ? QStringLiteral("-") : QString(), whole)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString Money::toPlainText() const
{
    QString t = toString();
    // The point stops the loop, so zeros of the whole part stay: "100.00" becomes "100." and then
    // "100".
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

qint64 Money::wholePesosHalfEven() const
{
    qint64 pesos = m_centavos / 100;
    const qint64 rest = m_centavos % 100; // same sign as the amount
    const qint64 half = rest < 0 ? -rest : rest;
    // Division drops the fraction towards zero, so rounding up means a step away from zero:
    // -151.50 starts at -151, which is odd, and becomes -152.
    const qint64 away = m_centavos < 0 ? -1 : 1;
    if (half > 50 || (half == 50 && pesos % 2 != 0))
        pesos += away;
    return pesos;
}

} // namespace core

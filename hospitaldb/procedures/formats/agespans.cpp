/*
 * Turns written ages into lengths in days, so that a patient's age can be held against the span a
 * normal value applies to. Both readers cut the text into tokens, take numbers with their units
 * from the front, and give nothing as soon as a piece does not fit or is left over. One yields a
 * single length, the other a span whose covers tests such a length. The result entry also sorts
 * its rows by the start of the spans.
 */
#include "hospitaldb/procedures/formats/agespans.h"

#include <QList>

#include <cmath>

namespace hospitaldb::procs::formats {

namespace {

// A twelfth of this is 30.4375, so "12 MOS" and "1 YEAR" both come to 365.25 days.
constexpr double Year = 365.25;
constexpr double Epsilon = 1e-6; // days: sums of whole units stay exact enough

// A piece of an age text.
struct Token {
    // Before and After come from words, which may stand on either side of the number ("BELOW 5",
    // "5 AND BELOW"); the signs Less to MoreOrEqual are accepted only in front of it.
    enum Kind { Number, Unit, Dash, Before, After, Plus, Less, LessOrEqual, More, MoreOrEqual, UpTo } kind;
    double value = 0; // a number, or a unit's length in days
};

// The length in days of a unit's name; 0 when the word is no unit.
double unitDays(const QString &w)
{
    static const QList<std::pair<QStringList, double>> units = {
        {{"D", "DAY", "DAYS", "DY", "DYS"}, 1},
        {{"W", "WK", "WKS", "WEEK", "WEEKS"}, 7},
        {{"M", "MO", "MOS", "MON", "MONS", "MONTH", "MONTHS"}, Year / 12},
        {{"Y", "YR", "YRS", "YEAR", "YEARS", "YO"}, Year},
    };
    for (const auto &[names, days] : units)
        if (names.contains(w))
            return days;
    return 0;
}

// The pieces of the text; nothing when it holds a word or sign that no age
// span uses.
std::optional<QList<Token>> tokens(const QString &text)
{
    QString t = text.toUpper();
    // Joined before the scan, because a slash on its own rejects the whole text. The blanks keep
    // it apart from its neighbours: "35Y/O" becomes "35 YO ".
    t.replace(QLatin1String("Y/O"), QLatin1String(" YO "));
    t.replace(QChar(0x2264), QLatin1String("<=")).replace(QChar(0x2265), QLatin1String(">="));
    t.replace(QChar(0x2013), QLatin1Char('-'));
    QList<Token> out;
    qsizetype i = 0;
    while (i < t.size()) {
        const QChar c = t.at(i);
        // A dot is mere punctuation, as in "5 YRS.", unless a digit follows it.
        if (c.isSpace() || c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (c == QLatin1Char('.') && i + 1 < t.size() && t.at(i + 1).isDigit()) {
                // ".5": a number after all
            } else {
                ++i;
                continue;
            }
        }
        if (c.isDigit() || c == QLatin1Char('.')) {
            qsizetype j = i;
            while (j < t.size() && (t.at(j).isDigit() || t.at(j) == QLatin1Char('.')))
                ++j;
            bool ok = false;
            const double v = t.mid(i, j - i).toDouble(&ok);
            // The run takes every digit and dot, so "1.2.3" arrives here as one piece and fails.
            if (!ok)
                return std::nullopt;
            out.append(Token{Token::Number, v});
            i = j;
            continue;
        }
        if (c.isLetter()) {
            qsizetype j = i;
            while (j < t.size() && t.at(j).isLetter())
                ++j;
            const QString w = t.mid(i, j - i);
            i = j;
            if (const double days = unitDays(w); days > 0)
                out.append(Token{Token::Unit, days});
            else if (w == QLatin1String("TO"))
                out.append(Token{Token::Dash});
            else if (w == QLatin1String("BELOW") || w == QLatin1String("UNDER") || w == QLatin1String("LESS")
                     || w == QLatin1String("YOUNGER"))
                out.append(Token{Token::Before});
            else if (w == QLatin1String("ABOVE") || w == QLatin1String("OVER") || w == QLatin1String("MORE")
                     || w == QLatin1String("GREATER") || w == QLatin1String("OLDER"))
                out.append(Token{Token::After});
            else if (w == QLatin1String("UP")) {
                // "UP TO 5": to the end of the fifth; "18 AND UP": from 18 on.
                qsizetype k = i;
                while (k < t.size() && t.at(k).isSpace())
                    ++k;
                // TO has to be taken together with UP here; left to the next round it would become
                // a Dash. It must be a whole word, hence the look at the character after it.
                if (t.mid(k, 2) == QLatin1String("TO") && (k + 2 == t.size() || !t.at(k + 2).isLetter())) {
                    out.append(Token{Token::UpTo});
                    i = k + 2;
                } else {
                    out.append(Token{Token::Plus});
                }
            } else if (w != QLatin1String("AND") && w != QLatin1String("THAN") && w != QLatin1String("OLD")
                       && w != QLatin1String("AGE") && w != QLatin1String("AGED")) {
                // The filler words above leave no token, so "18 YEARS AND OLDER" is just number,
                // unit, After. Any other word gives up the whole text rather than reading the part
                // that is understood.
                return std::nullopt;
            }
            continue;
        }
        const QChar next = i + 1 < t.size() ? t.at(i + 1) : QChar();
        if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
            const bool orEqual = next == QLatin1Char('=');
            if (c == QLatin1Char('<'))
                out.append(Token{orEqual ? Token::LessOrEqual : Token::Less});
            else
                out.append(Token{orEqual ? Token::MoreOrEqual : Token::More});
            i += orEqual ? 2 : 1;
        } else if (c == QLatin1Char('-')) {
            out.append(Token{Token::Dash});
            ++i;
        } else if (c == QLatin1Char('+')) {
            out.append(Token{Token::Plus});
            ++i;
        } else if (c == QLatin1Char('&')) {
            ++i; // "18 & ABOVE"
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// A number with its unit, the unit missing (0) when none follows.
struct Quantity {
    double number = 0;
    double unit = 0;
};

// Reads a quantity at pos; false when there is none.
bool quantity(const QList<Token> &t, qsizetype &pos, Quantity &q)
{
    // On failure pos stays where it was; on success it stands behind the number and its unit,
    // which lets callers check for leftovers.
    if (pos >= t.size() || t.at(pos).kind != Token::Number)
        return false;
    q.number = t.at(pos++).value;
    if (pos < t.size() && t.at(pos).kind == Token::Unit)
        q.unit = t.at(pos++).value;
    return true;
}

bool isWhole(double v) { return std::abs(v - std::round(v)) < 1e-9; }

// To the end of q's last whole unit: "5 YEARS" ends where the sixth begins.
void untilEndOf(AgeSpan &s, const Quantity &q)
{
    // A whole number runs up to the start of the next unit, that moment excluded: "5 YEARS" ends
    // before 6 * 365.25 = 2191.5 days. A fraction has no such unit to fill, so "1.5 YEARS" ends at
    // 547.875 days, included.
    s.untilExcluded = isWhole(q.number);
    s.until = (s.untilExcluded ? q.number + 1 : q.number) * q.unit;
}

} // namespace

std::optional<double> ageInDays(const QString &age)
{
    const auto t = tokens(age);
    if (!t)
        return std::nullopt;
    qsizetype pos = 0;
    Quantity q;
    // Exactly one quantity is accepted: an empty text and "2 YRS 3 MOS" both give nothing.
    if (!quantity(*t, pos, q) || pos != t->size())
        return std::nullopt;
    return q.number * (q.unit > 0 ? q.unit : Year);
}

bool AgeSpan::covers(double age) const
{
    // Epsilon widens an included bound and tightens an excluded one, so that an age equal to a
    // bound but for rounding falls on the intended side: "60" is 21915 days and stays outside ">
    // 60". An infinite until passes every finite age.
    const bool afterStart = fromExcluded ? age > from + Epsilon : age >= from - Epsilon;
    const bool beforeEnd = untilExcluded ? age < until - Epsilon : age <= until + Epsilon;
    return afterStart && beforeEnd;
}

std::optional<AgeSpan> readAgeSpan(const QString &text)
{
    const auto parsed = tokens(text);
    // The empty list must be turned away here, as t.first() below needs a token.
    if (!parsed || parsed->isEmpty())
        return std::nullopt;
    const QList<Token> &t = *parsed;
    qsizetype pos = 0;
    Quantity first;
    AgeSpan s;

    // A sign or word before the age.
    const Token::Kind lead = t.first().kind;
    if (lead != Token::Number) {
        ++pos;
        if (!quantity(t, pos, first) || pos != t.size())
            return std::nullopt;
        if (first.unit == 0)
            first.unit = Year;
        const double at = first.number * first.unit;
        // In front of the number, a word excludes the age itself: "BELOW 5" ends before 1826.25
        // days, the start of the fifth year of age counted as 5. A leading unit, dash or plus
        // falls to the default.
        switch (lead) {
        case Token::Less:
        case Token::Before: s.until = at; break;
        case Token::LessOrEqual:
        case Token::UpTo: untilEndOf(s, first); break;
        case Token::More:
        case Token::After:
            s.from = at;
            s.fromExcluded = true;
            break;
        case Token::MoreOrEqual: s.from = at; break;
        default: return std::nullopt;
        }
        return s;
    }

    // Cannot fail, since the first token is known to be a number.
    quantity(t, pos, first);
    if (pos == t.size()) { // one age: that whole unit
        if (first.unit == 0)
            first.unit = Year;
        s.from = first.number * first.unit;
        untilEndOf(s, first);
        return s;
    }
    const Token::Kind sign = t.at(pos++).kind;
    if (sign == Token::Dash) {
        Quantity last;
        if (!quantity(t, pos, last) || pos != t.size())
            return std::nullopt;
        // A missing unit is borrowed from the other side: "1-5 YEARS" starts at one year, and "6 -
        // 12 MOS" at six months. The first side is settled before the last, so that with no unit
        // at all both become years.
        if (first.unit == 0)
            first.unit = last.unit > 0 ? last.unit : Year;
        if (last.unit == 0)
            last.unit = first.unit;
        s.from = first.number * first.unit;
        untilEndOf(s, last);
        return s;
    }
    if (pos != t.size())
        return std::nullopt;
    if (first.unit == 0)
        first.unit = Year;
    // Behind the number the same words include the age: "5 AND BELOW" runs to 2191.5 days, a year
    // further than "BELOW 5", and "60 AND ABOVE" takes in 60 itself.
    switch (sign) {
    case Token::Plus:
    case Token::After: s.from = first.number * first.unit; break;
    case Token::Before: untilEndOf(s, first); break;
    default: return std::nullopt;
    }
    return s;
}

} // namespace hospitaldb::procs::formats

/*
 * Turns a value into text by a picture. formatValue settles nulls and the plain cases first, then
 * namedFormat replaces a name such as "Short Date" by its picture, and isDatePicture chooses the
 * path. Dates go through dateParts, dateTokens and formatDate, numbers through readNumber,
 * sections and formatNumber. A value that the chosen path cannot read is shown as its plain text.
 * No state is kept between calls.
 */
#include "platform/reports/format.h"

#include "platform/dates/dates.h"
#include "platform/db/value.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace reports {

namespace {

// Bool and text are left out on purpose: readNumber converts each by a rule of its own.
bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// A number out of a value, texts included ("1,234.50" too).
bool readNumber(const QVariant &v, double &out)
{
    if (isNumeric(v)) {
        out = v.toDouble();
        return true;
    }
    if (v.typeId() == QMetaType::Bool) {
        // True is -1, as in Basic, so the picture "0" prints it as "-1".
        out = v.toBool() ? -1 : 0;
        return true;
    }
    QString t = v.toString().trimmed();
    if (t.isEmpty())
        return false;
    t.remove(QLatin1Char(','));
    bool ok = false;
    out = t.toDouble(&ok);
    return ok;
}

// Splits a picture at ";" outside quotes.
QStringList sections(const QString &format)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        // The backslash stays in the section because formatNumber reads the escape again. Here it
        // only keeps an escaped ";" from splitting and an escaped quote from opening a quotation.
        if (c == QLatin1Char('\\') && i + 1 < format.size()) {
            cur += c;
            cur += format.at(++i);
            continue;
        }
        if (c == QLatin1Char(';') && !quoted) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    // Added even when empty, so the list has at least one section and formatNumber may call
    // first().
    out << cur;
    return out;
}

// Expects bare digits without a sign. A comma follows a digit when the digits left are a multiple
// of three: in "1234567" that is after 1 (six left) and after 4 (three left), giving "1,234,567".
QString groupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        out += digits.at(i);
        const qsizetype left = n - i - 1;
        if (left > 0 && left % 3 == 0)
            out += QLatin1Char(',');
    }
    return out;
}

QString formatNumber(double value, const QString &format)
{
    const QStringList parts = sections(format);
    QString pic = parts.first();
    bool sign = value < 0;
    // A negative section brings its own sign, so the minus is dropped. When it is missing or
    // empty, the first section is used and the minus stays.
    if (value < 0 && parts.size() > 1 && !parts.at(1).isEmpty()) {
        pic = parts.at(1);
        sign = false;
    } else if (value == 0 && parts.size() > 2 && !parts.at(2).isEmpty()) {
        pic = parts.at(2);
    }
    double v = std::fabs(value);

    // The picture: literal text before and after the digit placeholders.
    QString prefix, suffix;
    // intZeros is the least number of integer digits, decimals the places rounded to, and decZeros
    // the places kept even when zero. "0.0##" gives 1, 3 and 1, so 2.5 is first written "2.500"
    // and then trimmed to "2.5".
    int intZeros = 0, decimals = 0, decZeros = 0;
    bool grouping = false, point = false, percent = false, inNumber = false, afterNumber = false;
    for (qsizetype i = 0; i < pic.size(); ++i) {
        const QChar c = pic.at(i);
        QString literal;
        if (c == QLatin1Char('"')) {
            const qsizetype end = pic.indexOf(QLatin1Char('"'), i + 1);
            literal = pic.mid(i + 1, (end < 0 ? pic.size() : end) - i - 1);
            // A quote that is not closed takes the rest of the picture as literal text.
            i = end < 0 ? pic.size() : end;
        } else if (c == QLatin1Char('\\') && i + 1 < pic.size()) {
            literal = pic.at(++i);
        } else if (!afterNumber && (c == QLatin1Char('0') || c == QLatin1Char('#'))) {
            inNumber = true;
            if (point) {
                ++decimals;
                if (c == QLatin1Char('0'))
                    decZeros = decimals;
            } else if (c == QLatin1Char('0')) {
                ++intZeros;
            }
            continue;
        } else if (!afterNumber && c == QLatin1Char('.')) {
            inNumber = true;
            point = true;
            continue;
        } else if (inNumber && !afterNumber && !point && c == QLatin1Char(',')) {
            // Where the comma stands between the placeholders does not matter; it only turns on
            // grouping by three. A comma before the first placeholder or after the point is
            // literal text.
            grouping = true;
            continue;
        } else if (c == QLatin1Char('%')) {
            // The sign is printed where it stands and the value is multiplied by 100: 0.125 with
            // "0.0%" gives "12.5%".
            percent = true;
            literal = c;
        } else {
            literal = c;
        }
        // The first literal after the placeholders ends the number, and a later "0" or "#" is
        // plain text: 5 with "000-00" prints "005-00".
        if (inNumber)
            afterNumber = true;
        (afterNumber ? suffix : prefix) += literal;
    }
    if (percent)
        v *= 100.0;
    // A section of text alone prints just that text, as for zero in 0.00;;"nil".
    if (!inNumber)
        return (sign ? QStringLiteral("-") : QString()) + prefix + suffix;

    // Half away from zero, as the printed slips always did.
    const double scale = std::pow(10.0, decimals);
    // v has no sign here, so floor after adding a half rounds the magnitude up. The 1e-9 makes up
    // for binary fractions just under a half: 1.005 * 100 is 100.49999999999999, which would
    // otherwise round to 1.00 instead of 1.01.
    const double rounded = std::floor(v * scale + 0.5 + 1e-9) / scale;
    QString digits = QString::number(rounded, 'f', decimals);
    QString intPart = digits.section(QLatin1Char('.'), 0, 0);
    QString decPart = decimals > 0 ? digits.section(QLatin1Char('.'), 1, 1) : QString();
    // Without a "0" before the point the lone zero is left out: 0.5 with "#.##" prints ".5".
    if (intPart == QLatin1String("0") && intZeros == 0)
        intPart.clear();
    // Padding comes before grouping so that the added zeros are grouped too: 12 with "0,000"
    // prints "0,012".
    while (intPart.size() < intZeros)
        intPart.prepend(QLatin1Char('0'));
    if (grouping)
        intPart = groupThousands(intPart);
    while (decPart.size() > decZeros && decPart.endsWith(QLatin1Char('0')))
        decPart.chop(1);
    // A negative value that rounds to zero loses its sign: -0.001 prints "0.00", not "-0.00".
    if (rounded == 0)
        sign = false;
    QString out = intPart;
    if (point)
        out += QLatin1Char('.') + decPart;
    return (sign ? QStringLiteral("-") : QString()) + prefix + out + suffix;
}

// width is the length of the run of letters and selects the form printed, as "d", "dd" or "ddd"
// do.
struct DateToken {
    enum Kind { Literal, Day, Month, Year, Hour, Minute, Second, AmPm } kind = Literal;
    int width = 0;
    QString text; // literal text, or the am/pm spelling
};

// Cuts the picture from left to right. An "m" is taken as a month at first, because telling it
// from a minute needs the token after it; the second loop settles that.
QList<DateToken> dateTokens(const QString &pic)
{
    QList<DateToken> out;
    const auto literal = [&out](const QString &t) {
        if (!out.isEmpty() && out.last().kind == DateToken::Literal)
            out.last().text += t;
        else
            out.append({DateToken::Literal, 0, t});
    };
    for (qsizetype i = 0; i < pic.size();) {
        const QChar c = pic.at(i);
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"')) {
            const qsizetype end = pic.indexOf(QLatin1Char('"'), i + 1);
            literal(pic.mid(i + 1, (end < 0 ? pic.size() : end) - i - 1));
            i = end < 0 ? pic.size() : end + 1;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < pic.size()) {
            literal(pic.at(i + 1));
            i += 2;
            continue;
        }
        const QString rest = pic.mid(i);
        // The am/pm spellings are tried before single letters, or the "m" in them would become a
        // month. The slice keeps the case as written.
        if (rest.startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive)) {
            out.append({DateToken::AmPm, 5, rest.left(5)});
            i += 5;
            continue;
        }
        if (rest.startsWith(QLatin1String("ampm"), Qt::CaseInsensitive)) {
            out.append({DateToken::AmPm, 4, QStringLiteral("AM/PM")});
            i += 4;
            continue;
        }
        if (rest.startsWith(QLatin1String("a/p"), Qt::CaseInsensitive)) {
            out.append({DateToken::AmPm, 3, rest.left(3)});
            i += 3;
            continue;
        }
        if (lc == QLatin1Char('d') || lc == QLatin1Char('m') || lc == QLatin1Char('y') || lc == QLatin1Char('h')
            || lc == QLatin1Char('n') || lc == QLatin1Char('s')) {
            qsizetype j = i;
            while (j < pic.size() && pic.at(j).toLower() == lc)
                ++j;
            DateToken t;
            t.width = int(j - i);
            switch (lc.unicode()) {
            case 'd': t.kind = DateToken::Day; break;
            case 'm': t.kind = DateToken::Month; break;
            case 'y': t.kind = DateToken::Year; break;
            case 'h': t.kind = DateToken::Hour; break;
            case 'n': t.kind = DateToken::Minute; break;
            default: t.kind = DateToken::Second; break;
            }
            out.append(t);
            i = j;
            continue;
        }
        literal(QString(c));
        ++i;
    }
    // "m" right after an hour or right before seconds is the minute.
    for (int k = 0; k < out.size(); ++k) {
        // Literals are skipped when looking at the neighbours. In "mm/dd/yyyy hh:mm:ss" the first
        // "mm" has a day after it and stays the month; the second follows the hour and becomes the
        // minute. Runs of three or more letters remain month names.
        if (out[k].kind != DateToken::Month || out[k].width > 2)
            continue;
        int prev = k - 1;
        while (prev >= 0 && out[prev].kind == DateToken::Literal)
            --prev;
        int next = k + 1;
        while (next < out.size() && out[next].kind == DateToken::Literal)
            ++next;
        if ((prev >= 0 && out[prev].kind == DateToken::Hour) || (next < out.size() && out[next].kind == DateToken::Second))
            out[k].kind = DateToken::Minute;
    }
    return out;
}

QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

bool dateParts(const QVariant &value, QDate &date, QTime &time)
{
    // A text that readParts does not accept still gets a try through readDateTime below.
    if (value.typeId() == QMetaType::QString && dates::readParts(value.toString(), date, time))
        return true;
    if (value.typeId() == QMetaType::QDate) {
        date = value.toDate();
        time = QTime(0, 0);
        return date.isValid();
    }
    const QDateTime dt = readDateTime(value);
    if (!dt.isValid())
        return false;
    date = dt.date();
    time = dt.time();
    return true;
}

QString formatDate(const QDate &d, const QTime &tm, const QString &pic)
{
    const QList<DateToken> tokens = dateTokens(pic);
    // An am/pm token may stand after the hour, so the whole picture is searched before anything is
    // written.
    bool twelve = false;
    for (const DateToken &t : tokens)
        if (t.kind == DateToken::AmPm)
            twelve = true;
    // A fixed locale keeps day and month names in English on any machine.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QString out;
    for (const DateToken &t : tokens) {
        switch (t.kind) {
        case DateToken::Literal: out += t.text; break;
        // For the 5th, a Monday: "d" gives 5, "dd" 05, "ddd" Mon, and longer runs Monday. Months
        // follow the same steps.
        case DateToken::Day:
            if (t.width == 1)
                out += QString::number(d.day());
            else if (t.width == 2)
                out += two(d.day());
            else if (t.width == 3)
                out += english.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else
                out += english.dayName(d.dayOfWeek(), QLocale::LongFormat);
            break;
        case DateToken::Month:
            if (t.width == 1)
                out += QString::number(d.month());
            else if (t.width == 2)
                out += two(d.month());
            else if (t.width == 3)
                out += english.monthName(d.month(), QLocale::ShortFormat);
            else
                out += english.monthName(d.month(), QLocale::LongFormat);
            break;
        case DateToken::Year:
            // One or two letters give the last two digits, 2005 as "05"; longer runs give the full
            // year.
            if (t.width <= 2)
                out += two(d.year() % 100);
            else
                out += QString::number(d.year());
            break;
        case DateToken::Hour: {
            int h = tm.hour();
            if (twelve) {
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += t.width >= 2 ? two(h) : QString::number(h);
            break;
        }
        case DateToken::Minute: out += t.width >= 2 ? two(tm.minute()) : QString::number(tm.minute()); break;
        case DateToken::Second: out += t.width >= 2 ? two(tm.second()) : QString::number(tm.second()); break;
        case DateToken::AmPm: {
            const bool pm = tm.hour() >= 12;
            if (t.width == 3) {
                // "A/P" or "a/p": the letter in the case written.
                const QChar letter = pm ? t.text.at(2) : t.text.at(0);
                out += letter;
            } else {
                // dateTokens stores "ampm" as "AM/PM", so the halves are at the same places for
                // both spellings.
                const QString word = pm ? t.text.mid(3, 2) : t.text.left(2);
                out += word;
            }
            break;
        }
        }
    }
    return out;
}

// Names are matched without case or outer blanks; other pictures come back untouched. "hh:mm" has
// no am/pm token and so prints on the 24-hour clock.
QString namedFormat(const QString &format)
{
    const QString f = format.trimmed().toLower();
    if (f == QLatin1String("short date"))
        return QStringLiteral("mm/dd/yyyy");
    if (f == QLatin1String("long date"))
        return QStringLiteral("mmmm d, yyyy");
    if (f == QLatin1String("short time"))
        return QStringLiteral("hh:mm");
    if (f == QLatin1String("long time"))
        return QStringLiteral("hh:mm:ss AM/PM");
    if (f == QLatin1String("general date"))
        return QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM");
    if (f == QLatin1String("fixed"))
        return QStringLiteral("0.00");
    if (f == QLatin1String("standard") || f == QLatin1String("currency"))
        return QStringLiteral("#,##0.00");
    if (f == QLatin1String("percent"))
        return QStringLiteral("0.00%");
    return format;
}

} // namespace


// An unquoted d, y, h, n, s or a makes a date picture even beside digits, so words in a number
// picture need quotes, as in 0 "days". An "m" alone decides only when there is no "0" or "#".
bool isDatePicture(const QString &format)
{
    bool digits = false, dateLetters = false, month = false;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        const QChar lc = c.toLower();
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            digits = true;
        else if (lc == QLatin1Char('d') || lc == QLatin1Char('y') || lc == QLatin1Char('h') || lc == QLatin1Char('n')
                 || lc == QLatin1Char('s') || lc == QLatin1Char('a'))
            dateLetters = true;
        else if (lc == QLatin1Char('m'))
            month = true;
    }
    return dateLetters || (month && !digits);
}

QDateTime readDateTime(const QVariant &value) { return dates::readDateTime(value); }

QString plainText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate: return dates::mdy(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return formatDate(dt.date(), dt.time(), QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM"));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Whole values go through qint64, so 1200.0 prints "1200"; the bound keeps the cast in
        // range. Other values get 15 digits, which hides binary noise: 0.1 + 0.2 prints "0.3".
        if (std::fabs(d) < 1e15 && d == std::floor(d))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return value.toString();
    }
}

QString formatValue(const QVariant &value, const QString &rawFormat)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (rawFormat.isEmpty())
        return plainText(value);
    // ">" and "<" are compared before any picture is read, because formatNumber would print them
    // as literal text.
    if (rawFormat == QLatin1String(">"))
        return plainText(value).toUpper();
    if (rawFormat == QLatin1String("<"))
        return plainText(value).toLower();
    const QString format = namedFormat(rawFormat);
    if (isDatePicture(format)) {
        QDate d;
        QTime t;
        if (!dateParts(value, d, t))
            return plainText(value);
        return formatDate(d, t, format);
    }
    double number = 0;
    if (value.typeId() == QMetaType::QString) {
        // A text that is no number shows as it is.
        if (!readNumber(value, number))
            return value.toString();
    } else if (!readNumber(value, number)) {
        return plainText(value);
    }
    return formatNumber(number, format);
}

} // namespace reports

/*
 * Turns text and variant values into dates and writes dates in the forms the application uses.
 * readDateTime returns typed values directly and tries text in a fixed order: readParts, the
 * workstation's format with a time, that format alone, the locale's own short form, then ISO.
 * Inside readParts one index travels through the text; each helper moves it past what it has read,
 * and the text counts only when the index reaches the end. The workstation's format comes from the
 * default QLocale at each call and is shared by the readers and the writers.
 */
#include "platform/dates/dates.h"

#include <QLocale>
#include <QRegularExpression>

namespace dates {

namespace {

// Limited to ASCII because digits() subtracts '0' from the character code, which would give wrong
// values for the digits of other scripts.
bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Up to max ASCII digits from i on; count says how many there were.
int digits(QStringView s, qsizetype &i, int max, int &count)
{
    int v = 0;
    count = 0;
    while (i < s.size() && count < max && isDigit(s.at(i))) {
        v = v * 10 + (s.at(i).unicode() - '0');
        ++i;
        ++count;
    }
    return v;
}

// 00 to 29 are 2000 to 2029, 30 to 99 are 1930 to 1999.
int fullYear(int twoDigits) { return twoDigits < 30 ? 2000 + twoDigits : 1900 + twoDigits; }

bool isSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.'); }

bool readDatePart(QStringView s, qsizetype &i, bool dayFirst, QDate &out)
{
    int n1 = 0, n2 = 0, n3 = 0;
    const int a = digits(s, i, 4, n1);
    // One or two digits begin a day or month and four begin a year, so three are refused. A fifth
    // digit stays unread and fails the separator test.
    if (n1 == 0 || n1 == 3 || i >= s.size() || !isSeparator(s.at(i)))
        return false;
    const QChar sep = s.at(i++);
    const int b = digits(s, i, 2, n2);
    // Both separators must be the same character: "12/21-2026" is refused.
    if (n2 == 0 || i >= s.size() || s.at(i) != sep)
        return false;
    ++i;
    const int c = digits(s, i, 4, n3);
    int y = 0, m = 0, d = 0;
    if (n1 == 4) {
        if (n3 == 0 || n3 > 2)
            return false;
        y = a;
        m = b;
        d = c;
    } else {
        // A year in last place has two or four digits, so "1/2/6" is no date.
        if (n3 != 2 && n3 != 4)
            return false;
        y = n3 == 2 ? fullYear(c) : c;
        m = dayFirst ? b : a;
        d = dayFirst ? a : b;
    }
    out = QDate(y, m, d);
    // QDate refuses impossible days such as 02/30. Day and month are not swapped to rescue a text:
    // "21/12/2026" read month first has month 21 and fails.
    return out.isValid();
}

bool readAmPm(QStringView s, qsizetype &i, bool &pm)
{
    // Without a marker the index does not move, and the caller keeps the hour on the 24-hour
    // clock. The M may be missing: "2:05P" is afternoon.
    if (i >= s.size())
        return false;
    const QChar c = s.at(i).toUpper();
    if (c != QLatin1Char('A') && c != QLatin1Char('P'))
        return false;
    pm = c == QLatin1Char('P');
    ++i;
    if (i < s.size() && s.at(i).toUpper() == QLatin1Char('M'))
        ++i;
    return true;
}

bool readTimePart(QStringView s, qsizetype &i, QTime &out)
{
    int nh = 0, nm = 0, ns = 0, nz = 0;
    int h = digits(s, i, 2, nh);
    if (nh == 0 || i >= s.size() || s.at(i) != QLatin1Char(':'))
        return false;
    ++i;
    const int m = digits(s, i, 2, nm);
    // The hour may have one digit but the minutes need two, so "9:05" is read and "9:5" is
    // refused.
    if (nm != 2)
        return false;
    int sec = 0, ms = 0;
    if (i < s.size() && s.at(i) == QLatin1Char(':')) {
        ++i;
        sec = digits(s, i, 2, ns);
        if (ns != 2)
            return false;
        if (i < s.size() && s.at(i) == QLatin1Char('.')) {
            ++i;
            ms = digits(s, i, 3, nz);
            if (nz == 0)
                return false;
            // The digits are a decimal fraction, so short ones are scaled up: ".5" becomes 500 and
            // ".25" becomes 250 milliseconds.
            for (; nz < 3; ++nz)
                ms *= 10;
            // Digits past the third are skipped without rounding: ".1239" gives 123.
            while (i < s.size() && isDigit(s.at(i)))
                ++i;
        }
    }
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    bool pm = false;
    if (readAmPm(s, i, pm)) {
        if (h < 1 || h > 12)
            return false;
        // The remainder turns 12 into 0 first, so 12 AM is hour 0, 12 PM is hour 12 and 2 PM is
        // hour 14.
        h = h % 12 + (pm ? 12 : 0);
    }
    out = QTime(h, m, sec, ms);
    return out.isValid();
}

// Whether the workstation writes its short dates in numbers, day first.
bool workstationDayFirst()
{
    const QString f = workstationFormat();
    const qsizetype d = f.indexOf(QLatin1Char('d'));
    const qsizetype m = f.indexOf(QLatin1Char('M'));
    // "dd/MM/yyyy" has its day at 0 and its month at 3 and counts as day first; "yyyy-MM-dd" does
    // not. A format with month names is excluded, since readDatePart reads digits only.
    return d >= 0 && m >= 0 && d < m && !f.contains(QLatin1String("MMM"));
}


QString two(int v) { return v < 10 ? QLatin1Char('0') + QString::number(v) : QString::number(v); }

} // namespace

// The application's own forms, in one pass over the text.
bool readParts(QStringView text, QDate &date, QTime &time, Order order)
{
    const QStringView t = text.trimmed();
    const bool dayFirst = order == Order::Workstation && workstationDayFirst();
    qsizetype i = 0;
    // On failure date and time may already have been changed, so a caller must not use them after
    // false.
    if (!readDatePart(t, i, dayFirst, date))
        return false;
    // A date without a time reads as midnight.
    time = QTime(0, 0);
    if (i == t.size())
        return true;
    if (t.at(i) != QLatin1Char(' ') && t.at(i) != QLatin1Char('T'))
        return false;
    while (i < t.size() && (t.at(i) == QLatin1Char(' ') || t.at(i) == QLatin1Char('T')))
        ++i;
    if (!readTimePart(t, i, time))
        return false;
    while (i < t.size() && t.at(i) == QLatin1Char(' '))
        ++i;
    // Anything left over makes the text invalid: "12/21/2026 14:05x" is refused, not read up to
    // the x.
    return i == t.size();
}

QDateTime readDateTime(const QVariant &value, Order order)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    // startOfDay gives the first moment that exists, which matters in time zones where a clock
    // change skips midnight.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const QString t = value.toString().trimmed();
    if (t.isEmpty())
        return {};
    QDate date;
    QTime time;
    if (readParts(t, date, time, order))
        return QDateTime(date, time);
    // Whatever else the workstation's own short form is (month names, another
    // order), alone or as the prompts write it with a time.
    const QDateTime withTime = QDateTime::fromString(t, workstationFormat() + QStringLiteral(" hh:mm:ss AP"));
    if (withTime.isValid())
        return withTime;
    QDate local = QDate::fromString(t, workstationFormat());
    if (!local.isValid()) {
        local = QLocale().toDate(t, QLocale::ShortFormat);
        // Qt places two-digit years in the 1900s. Moving those before 1930 up a century keeps to
        // the range of fullYear: 26 becomes 1926 and then 2026, while 35 stays 1935.
        if (local.isValid() && local.year() < 1930)
            local = local.addYears(100);
    }
    if (local.isValid())
        return local.startOfDay();
    // The last attempt; its result is invalid when the text is not ISO either.
    return QDateTime::fromString(t, Qt::ISODateWithMs);
}

QDate readDate(const QVariant &value, Order order) { return readDateTime(value, order).date(); }

QString mdy(const QDate &date) { return date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString(); }
QString mdyShort(const QDate &date) { return date.isValid() ? date.toString(QStringLiteral("MM/dd/yy")) : QString(); }
QString mdyTime(const QDateTime &dt)
{
    return dt.isValid() ? mdy(dt.date()) + QLatin1Char(' ') + time12(dt.time()) : QString();
}
QString mdyHourMinute(const QDateTime &dt)
{
    return dt.isValid() ? dt.toString(QStringLiteral("MM/dd/yyyy hh:mm AP")) : QString();
}
// With AP in the pattern Qt writes hh on the 12-hour clock, so half past midnight is "12:30:00
// AM".
QString time12(const QTime &time) { return time.isValid() ? time.toString(QStringLiteral("hh:mm:ss AP")) : QString(); }
QString hourMinute12(const QTime &time) { return time.isValid() ? time.toString(QStringLiteral("hh:mmAP")) : QString(); }
QString monthDay(const QDate &date) { return date.isValid() ? date.toString(QStringLiteral("MM/dd")) : QString(); }

QString ymd(const QDate &date)
{
    if (!date.isValid())
        return {};
    const QString sep = workstationSeparator();
    return QString::number(date.year()) + sep + two(date.month()) + sep + two(date.day());
}

QString workstationFormat() { return shortFormatOf(QLocale()); }

QString shortFormatOf(const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return QStringLiteral("MM/dd/yyyy");
    QString f = locale.dateFormat(QLocale::ShortFormat);
    // The lookarounds match exactly two y's: "M/d/yy" becomes "M/d/yyyy", while a format that
    // already has four is not doubled to eight.
    static const QRegularExpression shortYear(QStringLiteral("(?<!y)yy(?!y)"));
    f.replace(shortYear, QStringLiteral("yyyy"));
    return f;
}

QString workstationSeparator()
{
    for (const QChar c : workstationFormat())
        if (isSeparator(c))
            return QString(c);
    return QStringLiteral("/");
}

QString workstation(const QDate &date) { return date.isValid() ? date.toString(workstationFormat()) : QString(); }

QString workstationDateTime(const QDateTime &dt)
{
    return dt.isValid() ? workstation(dt.date()) + QLatin1Char(' ') + time12(dt.time()) : QString();
}

QString general(const QDateTime &dt)
{
    if (!dt.isValid())
        return {};
    return dt.time() == QTime(0, 0) ? workstation(dt.date()) : workstationDateTime(dt);
}

int completedYears(const QDate &born, const QDate &on)
{
    if (!born.isValid() || !on.isValid() || born > on)
        return -1;
    // Someone born on 02/29/2000 is 25 on 02/28/2026 and 26 on 03/01/2026, as only month and day
    // are compared.
    const bool beforeBirthday = on.month() < born.month() || (on.month() == born.month() && on.day() < born.day());
    return on.year() - born.year() - (beforeBirthday ? 1 : 0);
}

namespace {

// The stored forms written digit by digit: every posted line binds a date,
// and formatting through the locale costs more than the insert.
void putDigits(QChar *&at, int value, int width)
{
    // Filled from the right, so missing high digits become zeros: 7 in width 2 gives "07". The
    // pointer is a reference and ends just past the digits, ready for the next separator.
    for (int i = width - 1; i >= 0; --i, value /= 10)
        at[i] = QChar(u'0' + value % 10);
    at += width;
}

void putDate(QChar *&at, const QDate &date)
{
    putDigits(at, date.year(), 4);
    *at++ = u'-';
    putDigits(at, date.month(), 2);
    *at++ = u'-';
    putDigits(at, date.day(), 2);
}

// putDigits has no room for a sign or a fifth digit, so other years go through Qt's formatting.
bool fourDigitYear(const QDate &date) { return date.year() >= 0 && date.year() <= 9999; }

} // namespace

QString stored(const QDate &date)
{
    if (!date.isValid())
        return {};
    if (!fourDigitYear(date))
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    // The characters start out undefined, so the length must be exactly what putDate fills: 4 + 1
    // + 2 + 1 + 2 = 10.
    QString out(10, Qt::Uninitialized);
    QChar *at = out.data();
    putDate(at, date);
    return out;
}

QString stored(const QDateTime &dt)
{
    if (!dt.isValid())
        return {};
    const QDate date = dt.date();
    if (!fourDigitYear(date))
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QTime time = dt.time();
    // Ten characters for the date, one blank and eight for the time; milliseconds are dropped.
    QString out(19, Qt::Uninitialized);
    QChar *at = out.data();
    putDate(at, date);
    *at++ = u' ';
    putDigits(at, time.hour(), 2);
    *at++ = u':';
    putDigits(at, time.minute(), 2);
    *at++ = u':';
    putDigits(at, time.second(), 2);
    return out;
}

// Needs a valid day: for an invalid one stored() is empty and only the time part would remain.
QString dayStart(const QDate &day) { return stored(day) + QStringLiteral(" 00:00:00"); }
QString dayEnd(const QDate &day) { return stored(day) + QStringLiteral(" 23:59:59"); }

} // namespace dates

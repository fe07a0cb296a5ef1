#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>
#include <QVariant>

// Dates as the application reads and writes them: one reader for every text
// a workstation, a prompt, a report file or the database writes, and the
// forms the screens, reports and procedures show. Procedures, prompts,
// reports and rules all go through here, so that one input reads the same
// everywhere.
namespace dates {

// Which comes first in a date written with two-digit groups: the month
// ("12/21/2026", what the screens send) or the workstation's own order
// (what the prompts show, "21/12/2026" on a day-first workstation). A
// four-digit first group is always the year ("2026/12/21", "2026-12-21").
enum class Order { MonthFirst, Workstation };

// Reads a date and time out of a value: dates and date-times as they are;
// texts in the database's form ("2026-12-21", "2026-12-21 14:05:00", with
// "T" or milliseconds too), month first or year first with "/", "-" or "."
// ("12/21/2026", "1/2/26", "2026/12/21"), with or without a time in 24 hours
// or with AM/PM ("14:05", "02:05:09 PM", "02:05PM"), and last the
// workstation's own short form. Two-digit years fall in 1930 to 2029, as on
// the workstations. Invalid when the value is empty or no date.
QDateTime readDateTime(const QVariant &value, Order order = Order::MonthFirst);
// The same for a text, its date and time apart and without the time-zone
// work of a QDateTime (a long report reads one on every line); false when
// the text is none of the application's own forms.
bool readParts(QStringView text, QDate &date, QTime &time, Order order = Order::MonthFirst);
QDate readDate(const QVariant &value, Order order = Order::MonthFirst);

// "12/21/2026" ("mm/dd/yyyy"); empty for an invalid date.
QString mdy(const QDate &date);
// "12/21/26" ("mm/dd/yy").
QString mdyShort(const QDate &date);
// "12/21/2026 02:05:09 PM" ("mm/dd/yyyy hh:mm:ss AM/PM").
QString mdyTime(const QDateTime &dateTime);
// "12/21/2026 02:05 PM", the search lists' form.
QString mdyHourMinute(const QDateTime &dateTime);
// "02:05:09 PM" ("hh:mm:ss AM/PM").
QString time12(const QTime &time);
// "02:05PM" ("hh:mmAM/PM": no blank before AM or PM).
QString hourMinute12(const QTime &time);
// "12/21" ("MM/dd"), the key of a day in every year.
QString monthDay(const QDate &date);
// "2026/12/21" ("yyyy/mm/dd") joined by the workstation's separator.
QString ymd(const QDate &date);

// The workstation's short form, always with a four-digit year (a two-digit
// year read back later would land in the wrong century), and its separator
// ("/" when it has none of "/", "-" and ".").
QString workstationFormat();
// The same for a given locale. A workstation without a language of its own
// (the C locale) writes the month first, "MM/dd/yyyy", as the hospital's
// workstations do.
QString shortFormatOf(const QLocale &locale);
QString workstationSeparator();
// A date in that form, and a date-time with "hh:mm:ss AM/PM" after it: what
// the prompts write.
QString workstation(const QDate &date);
QString workstationDateTime(const QDateTime &dateTime);

// The database's own forms: "2026-12-21" and "2026-12-21 14:05:09".
QString stored(const QDate &date);
QString stored(const QDateTime &dateTime);

// The bounds of a day in the stored form, "2026-12-21 00:00:00" and
// "2026-12-21 23:59:59": a date-time column between them lies in that day.
QString dayStart(const QDate &day);
QString dayEnd(const QDate &day);

// The workstation's general form: its short date and the time, or the date
// alone when the time is midnight; empty for an invalid value.
QString general(const QDateTime &dateTime);

// The whole years someone born on born has lived on the day on, counting
// whether that year's birthday has come; -1 for an invalid date or a birth
// after that day.
int completedYears(const QDate &born, const QDate &on);

} // namespace dates

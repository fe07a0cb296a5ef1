#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace reports {

// The value as a report field shows it: format is a picture in the usual
// Basic style ("#,##0.00", "0.00", "mm/dd/yyyy", "hh:mm:ss AM/PM", ">" for
// capitals) or empty for the plain text of the value. Null shows as nothing.
// A date picture given a text reads the text as a date first; a number
// picture given a text that is not a number shows the text as it is.
QString formatValue(const QVariant &value, const QString &format);

// The plain text of a value: numbers without needless decimals, dates as
// "mm/dd/yyyy", date-times as "mm/dd/yyyy hh:mm:ss AM/PM".
QString plainText(const QVariant &value);

// Reads a date out of a value as every reader of the application does
// (dates::readDateTime). Invalid when the text is no date.
QDateTime readDateTime(const QVariant &value);

// Whether the picture formats dates and times rather than numbers.
bool isDatePicture(const QString &format);

} // namespace reports


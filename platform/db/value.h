#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

// The one place where a database Null becomes a plain value: empty text as
// text, 0 as a number. Every screen reads fields through these.
QString nzText(const QVariant &value);
double nzNumber(const QVariant &value);
qint64 nzInteger(const QVariant &value);
bool nzBool(const QVariant &value);

// Dates come back as text from SQLite and as date-times from PostgreSQL;
// both are read here (dates::readDateTime). An empty or unreadable value
// gives an invalid date.
QDateTime toDateTime(const QVariant &value);
QDate toDate(const QVariant &value);

} // namespace db

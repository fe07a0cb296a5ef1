/*
 * Turns a QVariant read from the database into plain text, number or date, with Null and invalid
 * values caught before any conversion. The number readers try Qt's direct conversion first and
 * fall back to looser readings, so unreadable text ends as 0 and not as an error.
 */
#include "platform/db/value.h"

#include "platform/dates/dates.h"

namespace db {

QString nzText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return dates::stored(value.toDateTime());
    case QMetaType::QDate:
        return dates::stored(value.toDate());
    case QMetaType::Double: {
        const double d = value.toDouble();
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0.3", not
        // "0.30000000000000004".
        return QString::number(d, 'g', 15);
    }
    default:
        return value.toString();
    }
}

double nzNumber(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return 0.0;
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (ok)
        return d;
    const double t = value.toString().trimmed().toDouble(&ok);
    return ok ? t : 0.0;
}

qint64 nzInteger(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    bool ok = false;
    const qint64 i = value.toLongLong(&ok);
    if (ok)
        return i;
    // Text with a fraction is no whole number to Qt, so it goes through nzNumber and is cut toward
    // zero: "12.7" gives 12.
    return static_cast<qint64>(nzNumber(value));
}

bool nzBool(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return false;
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed().toUpper();
        // Text counts as true for these words alone, so the text "2" is false while the number 2
        // is true.
        return t == QLatin1String("1") || t == QLatin1String("TRUE") || t == QLatin1String("Y")
            || t == QLatin1String("-1");
    }
    return value.toLongLong() != 0;
}

QDateTime toDateTime(const QVariant &value) { return dates::readDateTime(value); }

QDate toDate(const QVariant &value) { return dates::readDate(value); }

} // namespace db

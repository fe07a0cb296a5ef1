/*
 * Looks up a record's fields by name in any letter case; a missing field reads as empty text or 0,
 * like a Null.
 */
#include "platform/db/value.h"
#include "platform/hospital/components.h"

namespace hospital {

QVariant CodeRecord::value(const QString &field) const
{
    // A scan, because QMap's own lookup is case-sensitive.
    for (auto it = m_fields.constBegin(); it != m_fields.constEnd(); ++it)
        if (it.key().compare(field, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

QString CodeRecord::text(const QString &field) const { return db::nzText(value(field)); }
double CodeRecord::number(const QString &field) const { return db::nzNumber(value(field)); }

} // namespace hospital

#include "hospitaldb/procedures/common.h"

#include <QRegularExpression>

namespace hospitaldb::procs {

QString patientNameSql(const QString &m)
{
    return QStringLiteral("TRIM(%1.LastName || ', ' || %1.FirstName || ' ' || %1.MiddleName)").arg(m);
}

QVariant numberKey(const QString &code)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    if (!digits.match(code).hasMatch())
        return QVariant(QMetaType(QMetaType::LongLong));
    return code.toLongLong();
}

} // namespace hospitaldb::procs

#include "hospitaldb/procedures/common.h"

namespace hospitaldb::procs {

QString patientNameSql(const QString &m)
{
    return QStringLiteral("TRIM(%1.LastName || ', ' || %1.FirstName || ' ' || %1.MiddleName)").arg(m);
}

} // namespace hospitaldb::procs

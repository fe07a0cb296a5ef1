#pragma once

#include <QString>

namespace hospitaldb::procs {

// The SQL text of a patient's printed name from a tbMaster row aliased m:
// "LAST, FIRST MIDDLE".
QString patientNameSql(const QString &alias);

} // namespace hospitaldb::procs

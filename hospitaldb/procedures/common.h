#pragma once

#include <QString>
#include <QVariant>

namespace hospitaldb::procs {

// The SQL text of a patient's printed name from a tbMaster row aliased m:
// "LAST, FIRST MIDDLE".
QString patientNameSql(const QString &alias);

// Exam and specimen codes are the numbers of their tables, sent as text
// exactly as typed: only a text of digits names a row. Anything else binds
// Null, which matches no row and still gives the result its columns.
QVariant numberKey(const QString &code);

} // namespace hospitaldb::procs

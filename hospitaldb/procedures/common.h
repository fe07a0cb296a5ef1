#pragma once

#include <QString>
#include <QVariant>

class QDate;

namespace hospitaldb::procs {

// The SQL text of a patient's printed name from a tbMaster row aliased m:
// "LAST, FIRST MIDDLE".
QString patientNameSql(const QString &alias);

// The age as the hospital writes it: whole years ("35"); under a year the
// months ("11M"); under a month the days ("2D"). Null for a birth date after
// the given day.
QVariant ageText(const QDate &born, const QDate &today);

} // namespace hospitaldb::procs

#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace hospitaldb::procs {

// The SQL text of a patient's printed name from a tbMaster row aliased m:
// "LAST, FIRST MIDDLE".
QString patientNameSql(const QString &alias);

// The age as the hospital writes it: whole years ("35"); under a year the
// months ("11M"); under a month the days ("2D"). Null for an unknown birth
// date or one after the given day.
QVariant ageText(const QDate &born, const QDate &today);

// Exam codes are the numbers of tbCoLabExam, sent as text exactly as typed:
// only a text of digits names an exam. Anything else binds Null, which
// matches no exam and still gives the result its columns.
QVariant examKey(const QString &code);

} // namespace hospitaldb::procs

#pragma once

#include <QDate>
#include <QString>

namespace hospitaldb::procs {

// A date as the workstations send it: their short date ("12/21/2026",
// "12/21/26"), or the database's own "2026-12-21". Invalid when unreadable.
QDate clientDate(const QString &text);

// "2026-12-21 00:00:00" and "2026-12-21 23:59:59": the bounds of a day in
// the stored date-time text.
QString dayStart(const QDate &day);
QString dayEnd(const QDate &day);

// The SQL text of a patient's printed name from a tbMaster row aliased m:
// "LAST, FIRST MIDDLE".
QString patientNameSql(const QString &alias);

} // namespace hospitaldb::procs

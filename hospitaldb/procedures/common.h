#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class ProcedureContext;
}

namespace hospitaldb::procs {

// The SQL text of a patient's printed name from a tbMaster row aliased m:
// "LAST, FIRST MIDDLE".
QString patientNameSql(const QString &alias);

// The age as the hospital writes it: whole years ("35"); under a year the
// months ("11M"); under a month the days ("2D"). Null for an unknown birth
// date or one after the given day.
QVariant ageText(const QDate &born, const QDate &today);

// A master-file record stored under its code: the row of that code is
// replaced, or added when there is none. columns name the table's columns
// and values their values in the same order, the code last.
void replaceRecord(db::ProcedureContext &ctx, const QString &table, const QStringList &columns,
                   const QVariantList &values);

// A writer's argument that must be one of the one-character codes: a digit
// or a capital letter, or empty where allowEmpty says so. Throws
// db::DbError naming what the code is.
QString oneCharacterCode(db::ProcedureContext &ctx, QStringView param, const QString &what, bool allowEmpty);

// Exam and specimen codes are the numbers of their tables, sent as text
// exactly as typed: only a text of digits names a row. Anything else binds
// Null, which matches no row and still gives the result its columns.
QVariant numberKey(const QString &code);

} // namespace hospitaldb::procs

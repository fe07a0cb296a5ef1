#pragma once

#include "platform/db/recordset.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

namespace patients::detail {

// How one look-up class finds its row: the first read with the typed text,
// the pick list (none when the caller wants no list), the second read with
// the number chosen there, and the column that holds the number.
struct LookupSteps {
    std::function<db::Recordset(const QString &typed)> first;
    std::function<QString(const QString &typed)> pick; // the number chosen; empty for none
    std::function<db::Recordset(const QString &chosen)> reread;
    QString numberColumn;
    // What the user is told when the number chosen is gone by the second
    // read (another workstation removed it); %1 is the number.
    QString goneText;
};

// The row that the typed text names: one row whose number is the text
// itself, or the row of the number chosen in the pick list, positioned on it.
// Nothing when no row was chosen or the chosen one is gone (told to the
// user). Throws db::DbError.
std::optional<db::Recordset> findOne(const LookupSteps &steps, const QString &typed);

// Text fields of the current row into their members, by column name; Null
// gives empty text. Throws db::DbError for a column the result lacks.
void readTexts(const db::Recordset &rs, std::initializer_list<std::pair<QString *, const char *>> fields);

// A date-time field in a form of dates:: ("mm/dd/yyyy", "hh:mmAM/PM"): empty
// for a Null or unreadable value.
QString dateField(const db::Recordset &rs, const QString &column);
QString hourMinuteField(const db::Recordset &rs, const QString &column);

} // namespace patients::detail

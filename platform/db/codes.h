#pragma once

#include <QString>

namespace db {

class Connection;

// The codes of the master files that are numbered by the highest code plus
// one (exams, specimens, antibiotics, formats, reference values). Codes are
// compared as whole numbers, also where the column holds text, so that "9"
// and "10" are followed by 11; a code that is no whole number ("A", "7B")
// takes no part in the numbering.

// The highest code of the table plus one; 1 when it holds no numeric code.
// Nothing is reserved: what Add shows before the user saves.
qint64 nextCode(Connection &connection, const QString &table, const QString &column);

// The same, inside the caller's transaction, after locking the table against
// every other numbering and write until that transaction ends: the code is
// the caller's to insert. Throws DbError outside a transaction.
qint64 takeNextCode(Connection &connection, const QString &table, const QString &column);

// Inside the caller's transaction, the table locked as above: true when a
// row has the code (blanks around it ignored). Throws DbError outside a
// transaction.
bool codeTaken(Connection &connection, const QString &table, const QString &column, const QString &code);

} // namespace db

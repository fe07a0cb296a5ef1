#pragma once

#include <QString>
#include <QVariant>

#include <utility>

namespace db {

// The few places where SQLite and PostgreSQL want different text. Everything
// else the application sends is written so that both accept it.
enum class Dialect { SQLite, PostgreSQL };

namespace dialect {

// "Laboratory..tbLabSlip" and "Laboratory.dbo.tbLabSlip" name table
// tbLabSlip of database Laboratory: an attached database in SQLite, a schema
// in PostgreSQL. Both take "Laboratory.tbLabSlip". For SQLite, UPPER() and
// LOWER() become the connection's own lab_upper() and lab_lower(), which
// change every letter as the server's do, not only ASCII ones.
QString translate(const QString &sql);
QString translate(const QString &sql, Dialect d);

// How a connection runs a statement: prepared once and kept for the next
// call of the same text, prepared for this call alone, or sent as it stands
// without bound values (what the server will not prepare).
enum class Preparing { Keep, Once, Direct };
Preparing preparing(Dialect d, const QString &sql, bool hasArgs);

// Whether the statement's columns are whatever its tables hold ("SELECT *",
// "t.*"): a statement kept prepared would go on reading the columns it was
// prepared with after another workstation changed the table.
bool columnsFollowSchema(const QString &sql);

// Whether the statement creates, changes or drops a table, an index or an
// attached database, after which kept statements are dropped.
bool changesSchema(const QString &sql);

// A write transaction that takes the write lock at once, so that a counter
// read inside it cannot be read by another workstation before it is written.
QString beginWrite(Dialect d);

// Appended to the SELECT of a counter row.
QString lockForUpdate(Dialect d);

// Values bound to statements: SQLite keeps dates as text, written the way its
// own date functions write them, so that comparisons in SQL work. Any text
// binds as text, the empty text included; an invalid QVariant binds Null.
QVariant bindValue(Dialect d, const QVariant &value);

// The bounds of a search for the texts that begin with prefix, compared in
// code point order: column >= first AND column < second. Name searches
// compare UPPER(column) with a prefix upper-cased by upperText(), so that an index on
// UPPER(column) serves them in both databases. An empty prefix takes all.
std::pair<QString, QString> prefixBounds(const QString &prefix);

// Typed text as UPPER() in a statement gives it: composed and upper-cased
// beyond ASCII ("peña" and "PEN\u0303A" both give "PEÑA").
QString upperText(const QString &text);

// The server's own clock, as a SELECT expression.
QString now(Dialect d);

// The auto-numbered key column of a schema file written for SQLite.
QString schemaText(Dialect d, const QString &sqliteDdl);

} // namespace dialect
} // namespace db

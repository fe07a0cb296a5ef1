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
// in PostgreSQL. Both take "Laboratory.tbLabSlip". UPPER() and LOWER()
// become the application's own lab_upper() and lab_lower(), which change
// every letter, not only ASCII ones, the same on both: on SQLite the
// connection's functions, on the server those of the schema master. On the
// server LIKE compares without letter case, as SQLite's does, and IFNULL is
// COALESCE.
QString translate(const QString &sql);
QString translate(const QString &sql, Dialect d);

// The statement's first word, upper-cased ("SELECT", "BEGIN").
QString firstWord(const QString &sql);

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

// Date arithmetic on stored dates and times ("2026-12-21 14:05:09" or
// "2026-12-21", as SQL expressions). Empty text or Null gives Null.
// The stored date and time days later (days: an SQL expression, may be
// negative), "2026-12-24 00:00:00" for "2026-12-21" and 3.
QString addDays(Dialect d, const QString &stored, const QString &days);
// Whole days from the day of one to the day of the other.
QString daysBetween(Dialect d, const QString &from, const QString &to);
// Whole minutes from one to the other, toward zero.
QString minutesBetween(Dialect d, const QString &from, const QString &to);

// Inside a write transaction, before a new number is read as the highest
// one in a table plus one: no other connection adds a row to it until this
// transaction ends. SQLite's write transaction already holds the whole
// database; the server locks the table for writers (readers go on).
QString lockForNumbering(Dialect d, const QString &table);

// The server folds the names of result columns to small letters
// ("refnum"); the application reads them as the statement or the schema
// spells them ("RefNum"): a column's alias as written after AS, else the
// name as the statement or the schema first spells it.
QString columnSpelling(const QString &folded, const QString &sql);
// Names as the schema spells them: every word of a schema file.
void addSpellings(const QString &schemaText);

// A schema file written for SQLite as the server takes it: an
// auto-numbered key (AUTOINCREMENT) a SERIAL, REAL a DOUBLE PRECISION (the
// server's REAL keeps 6 digits), BLOB a BYTEA, DATETIME a TIMESTAMP.
QString schemaText(Dialect d, const QString &sqliteDdl);

} // namespace dialect
} // namespace db

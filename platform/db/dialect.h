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

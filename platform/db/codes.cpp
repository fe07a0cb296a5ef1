#include "platform/db/codes.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"

#include <QRegularExpression>

namespace db {

namespace {

// Table and column names are the caller's own constants; they still must be
// plain names, never text that could change the statement.
void checkNames(const QString &table, const QString &column)
{
    static const QRegularExpression tableName(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_]*(\.(dbo)?\.[A-Za-z_][A-Za-z0-9_]*)?$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression columnName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!tableName.match(table).hasMatch() || !columnName.match(column).hasMatch())
        throw DbError(QStringLiteral("\"%1\" of \"%2\" is no table column.").arg(column, table));
}

// The column as text, and the test that the text is a whole number.
QString asText(const QString &column) { return QStringLiteral("TRIM(CAST(%1 AS TEXT))").arg(column); }

QString isWholeNumber(Dialect d, const QString &column)
{
    const QString text = asText(column);
    if (d == Dialect::PostgreSQL)
        return text + QStringLiteral(" ~ '^[0-9]{1,18}$'");
    return QStringLiteral("%1 <> '' AND %1 NOT GLOB '*[^0-9]*' AND length(%1) <= 18").arg(text);
}

// Every other writer and numberer of the table waits until the save ends.
void lockTable(Connection &connection, const QString &table)
{
    if (!connection.inTransaction())
        throw DbError(QStringLiteral("A master-file code is taken only inside the save's transaction."));
    lockForNumbering(connection, table);
}

} // namespace

qint64 nextCode(Connection &connection, const QString &table, const QString &column)
{
    checkNames(table, column);
    Recordset rs = connection.query(QStringLiteral("SELECT MAX(CAST(%1 AS BIGINT)) AS Highest FROM %2 WHERE %3")
                                        .arg(asText(column), table, isWholeNumber(connection.dialect(), column)));
    const qint64 highest = rs.isEmpty() ? 0 : nzInteger(rs.value(0));
    return highest + 1;
}

qint64 takeNextCode(Connection &connection, const QString &table, const QString &column)
{
    checkNames(table, column);
    lockTable(connection, table);
    return nextCode(connection, table, column);
}

bool codeTaken(Connection &connection, const QString &table, const QString &column, const QString &code)
{
    checkNames(table, column);
    lockTable(connection, table);
    Recordset rs = connection.query(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, asText(column)), {code.trimmed()});
    return !rs.isEmpty();
}

} // namespace db

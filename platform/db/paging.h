#pragma once

#include "platform/db/recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace db {

class Connection;

// One expression of the order a long list is read in.
struct PageOrder {
    QString expr;
    bool descending = false;
};

// A piece of a WHERE clause with its bound values.
struct Condition {
    QString sql;
    QVariantList args;
};

// expr begins with prefix. The range lets an index on expr find the rows;
// the comparison of the leading characters keeps the match exact under any
// collation of the server.
Condition startsWith(const QString &expr, const QString &prefix);

// The rows whose order values come after the given ones, in the order's own
// directions: (o1, o2, ...) > after, written without row values so that both
// servers read it, and with a plain bound on the first expression so that an
// index range starts there. Empty after: no condition (an empty sql).
QList<Condition> afterKeys(const QList<PageOrder> &order, const QVariantList &after);

// A SELECT whose rows are read a page at a time, in an order whose last
// expression is unique, each page starting exactly after the row that ended
// the one before (never with OFFSET, so page ten costs what page one does).
struct PagedSelect {
    struct Column {
        QString name;
        QString expr;
    };
    QList<Column> columns;
    QString from;                  // tables and joins
    QList<Condition> where;        // ANDed
    QList<PageOrder> order;
    int pageSize = 50;
    // Run on every row as it is read, with the row's values in the order of
    // the columns: for values worked out in the program (an age).
    std::function<void(QVariantList &row)> finish;
};

// The first page of the select, as a result whose Recordset::moreRows()
// reads the next pages on the same connection when they are wanted (a list
// bound to a grid reads on as it is scrolled). Throws DbError.
Recordset pagedQuery(Connection &connection, PagedSelect select);

} // namespace db

/*
 * Reads long SELECTs a page at a time, starting each page from the order values of the row that
 * ended the last. pagedQuery() reads the first page and, if more rows follow, attaches a
 * SelectPages to the result. Its next() runs the same select again through readPage(), with
 * afterKeys() adding the condition for the new start.
 */
#include "platform/db/paging.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"

namespace db {

Condition startsWith(const QString &expr, const QString &prefix)
{
    // The prefix "SMI" binds "SMI", "SMJ", 3 and "SMI", in the order of the question marks.
    return {QStringLiteral("%1 >= ? AND %1 < ? AND SUBSTR(%1, 1, ?) = ?").arg(expr),
            {prefix, dialect::prefixBounds(prefix).second, int(prefix.size()), prefix}};
}

QList<Condition> afterKeys(const QList<PageOrder> &order, const QVariantList &after)
{
    if (after.isEmpty() || order.isEmpty())
        return {};
    const auto gt = [](const PageOrder &o) { return o.descending ? QStringLiteral("<") : QStringLiteral(">"); };
    const auto ge = [](const PageOrder &o) { return o.descending ? QStringLiteral("<=") : QStringLiteral(">="); };
    QString tail;
    QVariantList tailArgs;
    // Built from the last expression outward; after needs a value for each one. For Name, Id after
    // (B, 7) the tail is "Id > ?", then "Name > ? OR (Name = ? AND (Id > ?))" with B, B, 7.
    for (qsizetype i = order.size() - 1; i >= 0; --i) {
        const PageOrder &o = order.at(i);
        if (tail.isEmpty()) {
            tail = QStringLiteral("%1 %2 ?").arg(o.expr, gt(o));
            tailArgs = {after.at(i)};
        } else {
            tail = QStringLiteral("%1 %2 ? OR (%1 = ? AND (%3))").arg(o.expr, gt(o), tail);
            QVariantList a{after.at(i), after.at(i)};
            a << tailArgs;
            tailArgs = a;
        }
    }
    return {{QStringLiteral("%1 %2 ?").arg(order.first().expr, ge(order.first())), {after.first()}},
            {QStringLiteral("(%1)").arg(tail), tailArgs}};
}

namespace {

struct Page {
    QList<QVariantList> rows;
    QVariantList lastKey;
    bool more = false;
};

Page readPage(Connection &connection, const PagedSelect &s, const QVariantList &after)
{
    QStringList select;
    for (const PagedSelect::Column &c : s.columns)
        select << QStringLiteral("%1 AS \"%2\"").arg(c.expr, c.name);
    // The order values travel behind the visible columns and are split off again below.
    for (qsizetype i = 0; i < s.order.size(); ++i)
        select << QStringLiteral("%1 AS PageKey%2").arg(s.order.at(i).expr).arg(i);
    QStringList where;
    QVariantList args;
    QList<Condition> conditions = s.where;
    conditions << afterKeys(s.order, after);
    for (const Condition &c : conditions) {
        where << QStringLiteral("(%1)").arg(c.sql);
        // Only conditions supply values, so the column, FROM and order texts must hold no question
        // marks.
        args << c.args;
    }
    QStringList orderBy;
    for (const PageOrder &o : s.order)
        orderBy << (o.descending ? o.expr + QStringLiteral(" DESC") : o.expr);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(select.join(QStringLiteral(", ")), s.from);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy.join(QStringLiteral(", "));
    // One row more than a page tells whether another page follows.
    sql += QStringLiteral(" LIMIT %1").arg(s.pageSize + 1);

    const Recordset rs = connection.query(sql, args);
    Page page;
    const int fields = int(s.columns.size());
    const QList<QVariantList> &rows = rs.rows();
    for (int r = 0; r < rows.size() && r < s.pageSize; ++r) {
        QVariantList row = rows.at(r).mid(0, fields);
        if (s.finish)
            s.finish(row);
        page.rows << row;
        // Taken from the row as read, so changes made by finish() cannot move the next page's
        // start.
        page.lastKey = rows.at(r).mid(fields);
    }
    // Without an order there is no key to go on from, so no further page is offered.
    page.more = rows.size() > s.pageSize && !s.order.isEmpty();
    return page;
}

class SelectPages : public MoreRows {
public:
    SelectPages(std::weak_ptr<Connection> connection, PagedSelect select, QVariantList lastKey)
        : m_connection(std::move(connection)), m_select(std::move(select)), m_lastKey(std::move(lastKey))
    {
    }

    QList<QVariantList> next() override
    {
        if (m_atEnd)
            return {};
        const std::shared_ptr<Connection> c = m_connection.lock();
        if (!c || !c->isOpen())
            throw DbError(QStringLiteral("The connection that this list was read on is closed."));
        // If the read throws, the key is unchanged and next() can be called again for the same
        // page.
        const Page page = readPage(*c, m_select, m_lastKey);
        m_lastKey = page.lastKey;
        // An empty page also ends the list; its empty key would otherwise start again at the first
        // row.
        m_atEnd = !page.more;
        return page.rows;
    }
    bool atEnd() const override { return m_atEnd; }

private:
    std::weak_ptr<Connection> m_connection;
    PagedSelect m_select;
    QVariantList m_lastKey;
    bool m_atEnd = false;
};

} // namespace

Recordset pagedQuery(Connection &connection, PagedSelect select)
{
    // A size of zero would return no rows and no key, yet report more.
    select.pageSize = qMax(1, select.pageSize);
    const Page first = readPage(connection, select, {});
    QStringList names;
    for (const PagedSelect::Column &c : select.columns)
        names << c.name;
    Recordset rs(names, first.rows);
    // The connection must be owned by a shared_ptr, or next() finds none and throws.
    if (first.more)
        rs.setMoreRows(std::make_shared<SelectPages>(connection.weak_from_this(), std::move(select), first.lastKey));
    return rs;
}

} // namespace db

/*
 * Builds and runs the SELECT statements behind a search list described by a ListSpec. page
 * normalises the criteria, picks code, name or full-list mode, and returns one page plus the sort
 * keys from which the next page continues. exact looks up a whole code instead, and record turns a
 * row into named fields. Conditions and their values are gathered together in Where, so the
 * placeholders and arguments stay in the same order.
 */
#include "platform/hospital/searchlist.h"

#include "platform/db/dialect.h"

namespace hospital {

namespace {

// Accepts ASCII digits only, since QChar::isDigit is also true for the digits of other scripts.
// Empty text is not a number.
bool allDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return true;
}

struct Where {
    QStringList parts;
    QVariantList args;
    // values must match the question marks in sql in number and order, because args is bound by
    // position across the joined parts.
    void add(const QString &sql, const QVariantList &values = {})
    {
        parts << sql;
        args << values;
    }
};

void addPrefix(Where &w, const QString &expr, const QString &prefix)
{
    const db::Condition c = db::startsWith(expr, prefix);
    w.add(c.sql, c.args);
}

void addAfter(Where &w, const QList<ListOrder> &order, const QVariantList &after)
{
    for (const db::Condition &c : db::afterKeys(order, after))
        w.add(c.sql, c.args);
}

QString orderBy(const QList<ListOrder> &order)
{
    QStringList parts;
    for (const ListOrder &o : order)
        parts << (o.descending ? o.expr + QStringLiteral(" DESC") : o.expr);
    return parts.join(QStringLiteral(", "));
}

} // namespace

ListSearch::ListSearch(ListSpec def) : m_def(std::move(def)) {}

QString ListSearch::normalise(const QString &criteria) { return db::dialect::upperText(criteria.simplified()); }

// The first character decides: "12A" searches by code, "A12" by name.
ListSearch::Mode ListSearch::modeOf(const QString &normalisedCriteria)
{
    if (normalisedCriteria.isEmpty())
        return Mode::All;
    return normalisedCriteria.at(0).isDigit() ? Mode::Code : Mode::Name;
}

ListPage ListSearch::page(db::Connection &connection, const QString &criteria, const QVariantList &after,
                          int limit) const
{
    const QString text = normalise(criteria);
    const Mode mode = modeOf(text);
    // One order serves the sorting, the page keys and the continuation condition. If these
    // differed, paging could skip or repeat rows.
    const QList<ListOrder> &order = mode == Mode::Code ? m_def.codeOrder : m_def.nameOrder;

    Where w;
    // The brackets keep an OR inside the filter from spreading over the conditions joined to it
    // with AND.
    if (!m_def.filter.isEmpty())
        w.add(QStringLiteral("(%1)").arg(m_def.filter), m_def.filterArgs);
    if (mode == Mode::Code) {
        // Compares the leading digits as text: "12" takes the first two characters, so 12, 120 and
        // 1234 match.
        if (m_def.numericCode)
            w.add(QStringLiteral("SUBSTR(CAST(%1 AS TEXT), 1, ?) = ?").arg(m_def.codeExpr), {int(text.size()), text});
        else
            addPrefix(w, m_def.codeExpr, text);
    } else if (mode == Mode::All) {
        // Always true, but it tells the planner that the name index orders
        // the rows, so that the first page of a long list is not sorted in
        // full.
        w.add(QStringLiteral("%1 >= ?").arg(order.at(0).expr), {QStringLiteral("")});
    } else if (mode == Mode::Name) {
        // With several name parts, "CRUZ, JU" wants the first part equal to CRUZ and the second
        // starting with JU; "CRUZ," leaves the second open. This needs a second entry in the name
        // order. Without a comma the text is a prefix of the first part.
        const qsizetype comma = m_def.nameParts > 1 ? text.indexOf(QLatin1Char(',')) : -1;
        if (comma < 0) {
            addPrefix(w, order.at(0).expr, text);
        } else {
            const QString first = text.left(comma).trimmed();
            const QString second = text.mid(comma + 1).trimmed();
            w.add(QStringLiteral("%1 = ?").arg(order.at(0).expr), {first});
            if (!second.isEmpty())
                addPrefix(w, order.at(1).expr, second);
        }
    }
    addAfter(w, order, after);

    QStringList select;
    for (const ListField &f : m_def.fields)
        select << QStringLiteral("%1 AS %2").arg(f.expr, f.name);
    // The sort keys follow the fields in the row: with 3 fields and 2 keys, columns 0 to 2 are the
    // record and 3 to 4 the key.
    for (qsizetype i = 0; i < order.size(); ++i)
        select << QStringLiteral("%1 AS PageKey%2").arg(order.at(i).expr).arg(i);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(select.join(QStringLiteral(", ")), m_def.from);
    if (!w.parts.isEmpty())
        sql += QStringLiteral(" WHERE ") + w.parts.join(QStringLiteral(" AND "));
    // One row beyond the limit is requested to learn whether more exist. With a limit of 50, a
    // 51st row sets more but is not put in the page.
    sql += QStringLiteral(" ORDER BY %1 LIMIT %2").arg(orderBy(order)).arg(limit + 1);

    const db::Recordset rs = connection.query(sql, w.args);
    ListPage page;
    const int fieldCount = int(m_def.fields.size());
    const int keyCount = int(order.size());
    const QList<QVariantList> &rows = rs.rows();
    for (int r = 0; r < rows.size() && r < limit; ++r) {
        const QVariantList &row = rows.at(r);
        page.rows << row.mid(0, fieldCount);
        page.keys << row.mid(fieldCount, keyCount);
    }
    page.more = rows.size() > limit;
    return page;
}

QList<QVariantMap> ListSearch::exact(db::Connection &connection, const QString &criteria) const
{
    const QString text = normalise(criteria);
    QList<QVariantMap> out;
    if (text.isEmpty() || m_def.codeExpr.isEmpty())
        return out;
    QVariant code = text;
    if (m_def.numericCode) {
        // A number code never equals a text that is not a number; asking
        // the server would be an error on some servers.
        if (!allDigits(text) || text.size() > 18)
            return out;
        code = text.toLongLong();
    }
    Where w;
    if (!m_def.filter.isEmpty())
        w.add(QStringLiteral("(%1)").arg(m_def.filter), m_def.filterArgs);
    w.add(QStringLiteral("%1 = ?").arg(m_def.codeExpr), {code});
    QStringList select;
    for (const ListField &f : m_def.fields)
        select << QStringLiteral("%1 AS %2").arg(f.expr, f.name);
    // Two rows are enough to show that a code is not unique, so the result holds none, one or two
    // records.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 2")
                            .arg(select.join(QStringLiteral(", ")), m_def.from, w.parts.join(QStringLiteral(" AND ")));
    const db::Recordset rs = connection.query(sql, w.args);
    for (const QVariantList &row : rs.rows())
        out << record(row);
    return out;
}

QVariantMap ListSearch::record(const QVariantList &row) const
{
    QVariantMap m;
    // Pairs names and values by position and stops at the shorter list, so an empty row gives an
    // empty map.
    for (qsizetype i = 0; i < m_def.fields.size() && i < row.size(); ++i)
        m.insert(m_def.fields.at(i).name, row.at(i));
    return m;
}

} // namespace hospital

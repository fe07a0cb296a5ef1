#pragma once

#include "platform/db/connection.h"
#include "platform/db/paging.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace hospital {

// One value of a list row: kept under name in the record of the row chosen,
// computed by expr, shown under heading when it has one.
struct ListField {
    QString name;
    QString expr;
    QString heading; // empty: in the record, not on the screen
    int width = 0;   // pixels; 0: sized to its contents
};

using ListOrder = db::PageOrder;

// What a search list holds and how it is searched. All of it is SQL text of
// the program's own; what the user types reaches a statement only as a bound
// value.
//
// Criteria that start with a digit search the code: text codes by their
// leading characters, number codes by their leading digits. Other criteria
// search the name from its start, without letter case. Empty criteria list
// everything in name order. The last expression of each order is unique, so
// that a page can start exactly after the row that ended the one before.
struct ListSpec {
    QString title;
    QString noun; // what one row is, for the dialog's messages ("doctor")
    QList<ListField> fields;
    QString from;
    QString filter; // a fixed condition; empty for none
    QVariantList filterArgs;

    QString codeExpr;
    bool numericCode = false;
    QList<ListOrder> codeOrder;

    // Upper-case name expressions come first, in the order of their index.
    // With nameParts 2, "LAST, FIRST" matches LAST exactly and FIRST from
    // its start; otherwise a comma is part of the name.
    QList<ListOrder> nameOrder;
    int nameParts = 1;
};

// One page of a list: the fields of each row, in the order of its fields, and
// the order values after which the next page starts.
struct ListPage {
    QList<QVariantList> rows;
    QList<QVariantList> keys;
    bool more = false;
};

class ListSearch {
public:
    static constexpr int PageSize = 50;

    explicit ListSearch(ListSpec def);
    const ListSpec &definition() const { return m_def; }

    // Typed criteria as the search reads them: blanks trimmed and collapsed,
    // letters in upper case.
    static QString normalise(const QString &criteria);
    enum class Mode { All, Code, Name };
    static Mode modeOf(const QString &normalisedCriteria);

    // The page after the row whose order values are after (empty: the
    // first page). Throws db::DbError.
    ListPage page(db::Connection &connection, const QString &criteria, const QVariantList &after = {},
                  int limit = PageSize) const;

    // The rows whose code is exactly the criteria (at most two).
    QList<QVariantMap> exact(db::Connection &connection, const QString &criteria) const;

    QVariantMap record(const QVariantList &row) const;

private:
    ListSpec m_def;
};

} // namespace hospital

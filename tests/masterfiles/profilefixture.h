#pragma once

#include "platform/db/connection.h"
#include "platform/ui/grids/cellgrid.h"

#include <QStringList>
#include <QTest>

// The profile rows as the tests read, keep and put back.
namespace profilefixture {

// A profile's members in their order: "1:207/2", "*" after a fixed specimen,
// "/-" for none.
inline QStringList members(db::Connection &c, const QString &profile)
{
    const db::Recordset rs = c.query(QStringLiteral("SELECT Counter, ExamID, SpecimenID, FixedSpecimen FROM "
                                                    "Build_File..tbCoLabProfileDetail WHERE ProfileID = ? ORDER BY Counter"),
                                     {profile.toLongLong()});
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString specimen = rs.valueAt(r, 2).isNull() ? QStringLiteral("-") : rs.textAt(r, 2);
        out << QStringLiteral("%1:%2/%3%4")
                   .arg(rs.textAt(r, 0), rs.textAt(r, 1), specimen,
                        rs.textAt(r, 3) == QLatin1String("1") ? QStringLiteral("*") : QString());
    }
    return out;
}

// The header: "C active, specimen 2".
inline QString header(db::Connection &c, const QString &profile)
{
    const db::Recordset rs = c.query(QStringLiteral("SELECT Classification, Active, SpecimenID FROM "
                                                    "Build_File..tbCoLabProfile WHERE ExamID = ?"),
                                     {profile.toLongLong()});
    if (rs.isEmpty())
        return QStringLiteral("none");
    return QStringLiteral("%1 %2, specimen %3")
        .arg(rs.text(0), rs.number(1) != 0 ? QStringLiteral("active") : QStringLiteral("inactive"),
             rs.value(2).isNull() ? QStringLiteral("none") : rs.text(2));
}

// Every header and member, to put back after a test changed them.
struct Snapshot {
    db::Recordset headers;
    db::Recordset details;
};

inline Snapshot take(db::Connection &c)
{
    return {c.query(QStringLiteral("SELECT ExamID, SpecimenID, Classification, Active FROM Build_File..tbCoLabProfile")),
            c.query(QStringLiteral("SELECT ProfileID, Counter, ExamID, SpecimenID, FixedSpecimen, EmployeeID FROM "
                                   "Build_File..tbCoLabProfileDetail"))};
}

// A value read back, to be bound again: a Null stays a Null.
inline QVariant bound(const QVariant &v) { return v.isNull() ? QVariant() : v; }

inline void restore(db::Connection &c, const Snapshot &s)
{
    db::Transaction t(c);
    c.execute(QStringLiteral("DELETE FROM Build_File..tbCoLabProfileDetail"));
    // Headers are updated in place: other tables refer to them.
    QList<qint64> kept;
    for (const QVariantList &row : s.headers.rows()) {
        kept << row.at(0).toLongLong();
        c.execute(QStringLiteral("UPDATE Build_File..tbCoLabProfile SET SpecimenID = ?, Classification = ?, Active = ? "
                                 "WHERE ExamID = ?"),
                  {bound(row.at(1)), row.at(2), row.at(3), row.at(0)});
    }
    const db::Recordset now = c.query(QStringLiteral("SELECT ExamID FROM Build_File..tbCoLabProfile"));
    for (int r = 0; r < now.recordCount(); ++r)
        if (!kept.contains(now.valueAt(r, 0).toLongLong()))
            c.execute(QStringLiteral("DELETE FROM Build_File..tbCoLabProfile WHERE ExamID = ?"), {now.valueAt(r, 0)});
    for (const QVariantList &row : s.details.rows())
        c.execute(QStringLiteral("INSERT INTO Build_File..tbCoLabProfileDetail (ProfileID, Counter, ExamID, SpecimenID, "
                                 "FixedSpecimen, EmployeeID) VALUES (?, ?, ?, ?, ?, ?)"),
                  {row.at(0), row.at(1), row.at(2), bound(row.at(3)), row.at(4), bound(row.at(5))});
    t.commit();
}

// Clicks a data cell of a grid whose row 0 is its headings.
inline void clickCell(ui::CellGrid *g, int row, int col)
{
    const QModelIndex at = g->model()->index(row - 1, col);
    g->scrollTo(at);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(at).center());
}

} // namespace profilefixture

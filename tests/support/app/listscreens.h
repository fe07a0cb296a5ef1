#pragma once

#include "platform/ui/grids/flexgrid.h"
#include "tests/support/modal.h"

#include <QTest>

// Working the master-file screens of a list and an entry, as a user does.
namespace testsupport {

// What an entry frame and its buttons show on their page, whether or not
// the page is the one shown: "entry on, add hidden, edit off, save on".
inline QString entryState(QWidget *frame, QWidget *add, QWidget *edit, QWidget *save)
{
    QWidget *page = frame->parentWidget();
    const auto on = [page](QWidget *w) { return w->isEnabledTo(page) ? QStringLiteral("on") : QStringLiteral("off"); };
    return QStringLiteral("entry %1, add %2, edit %3, save %4")
        .arg(on(frame), add->isVisibleTo(page) ? QStringLiteral("shown") : QStringLiteral("hidden"), on(edit),
             save->isVisibleTo(page) ? on(save) : QStringLiteral("hidden"));
}

// The two states of such a screen: browsing the list, and in the entry.
inline const QString Browsing = QStringLiteral("entry off, add shown, edit on, save hidden");
inline const QString Entering = QStringLiteral("entry on, add hidden, edit off, save on");

// The texts of column col of the list's data rows, top to bottom.
inline QStringList listColumn(const ui::FlexGrid *g, int col)
{
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r)
        out << g->TextMatrix(r, col);
    return out;
}

// The data row of the list whose column col holds text; -1 when none does.
inline int listRow(const ui::FlexGrid *g, const QString &text, int col = 0)
{
    int row = -1;
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, col) == text)
            row = r;
    return row;
}

// Clicks column col of a data row of the list (the first is 1); false when
// there is no such row or the click did not select it.
inline bool clickRow(ui::FlexGrid *g, int row, int col = 1)
{
    if (row < 1 || row >= g->Rows())
        return false;
    g->setTopRow(row);
    // The list's first row is its headings, above the rows of the view.
    const QPoint at = g->visualRect(g->model()->index(row - 1, col)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    return g->Row() == row;
}

// Clicks the row of the list whose first column holds code.
inline bool clickListRow(ui::FlexGrid *g, const QString &code) { return clickRow(g, listRow(g, code)); }

} // namespace testsupport

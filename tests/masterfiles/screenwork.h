#pragma once

#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/screenhost.h"
#include "tests/support/modal.h"

#include <QApplication>
#include <QTest>

#include <functional>

// Working a master-file screen as its user does.
namespace screenwork {

// Opens the screen by name as the main window does, works it once it has
// the keyboard, and closes it (if the steps left it open).
template <class Screen>
void work(const QString &name, const std::function<void(Screen *)> &steps, const ui::ScreenProperties &properties = {})
{
    bool ran = false;
    testsupport::whenModal([&](QWidget *w) {
        auto *s = qobject_cast<Screen *>(w);
        QApplication::setActiveWindow(w);
        ran = s && QTest::qWaitForWindowActive(w);
        if (ran)
            steps(s);
        if (w->isVisible())
            w->close();
    });
    ui::screens().showModal(name, properties);
    QVERIFY(ran);
}

// Clicks a cell of a data row of a list (its first data row is 1).
inline void clickRow(ui::FlexGrid *grid, int row, int col = 1)
{
    QVERIFY(row > 0 && row < grid->Rows());
    grid->setTopRow(row);
    // The headings are the view's header, above the rows of the model.
    const QPoint at = grid->visualRect(grid->model()->index(row - 1, col)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(grid->Row(), row);
}

// The data row whose column holds the text; -1 when none does.
inline int rowOf(const ui::FlexGrid *grid, const QString &text, int col)
{
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, col) == text)
            return r;
    return -1;
}

} // namespace screenwork

#include "core/frmLabMenu.h"

#include "core/frmLABMain.h"
#include "core/screenhelpers.h"
#include "core/session.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"

#include "platform/ui/grids/flexgrid.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

namespace core {

frmLabMenu::frmLabMenu(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Borderless)
{
    setWindowTitle(QStringLiteral("Laboratory Sections"));
    setFixedSize(ui::twipsSize(6450, 4260));
    setFocusPolicy(Qt::ClickFocus);

    grdLabSections = new ui::FlexGrid(this);
    grdLabSections->setObjectName(QStringLiteral("grdLabSections"));
    grdLabSections->setFixedCols(0);
    const QSize grid = ui::twipsSize(4095, 2955);
    grdLabSections->setGeometry((width() - grid.width()) / 2, (height() - grid.height()) / 2 + 16, grid.width(),
                                grid.height());
    ui::typing(grdLabSections)
        .onKeyDown([](int &KeyCode, int) {
            if (KeyCode == ui::keys::Escape)
                KeyCode = 0; // Esc in the grid does nothing
        })
        .onEnter([this] { grdLabSections_Choose(); });
    connect(grdLabSections, &ui::FlexGrid::DblClick, this, &frmLabMenu::grdLabSections_Choose);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmLabMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x0b, 0x4f, 0x8a));
    g.setColorAt(1, QColor(0x1c, 0x86, 0xc8));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Arial"), 12, QFont::Bold);
    p.setFont(f);
    p.drawText(QRect(0, 6, width(), 28), Qt::AlignCenter, QStringLiteral("LABORATORY SECTIONS"));
}

void frmLabMenu::Form_Load()
{
    db::Recordset rs;
    try {
        rs = session().LabConnection->call(QStringLiteral("Lab_GetUserRights"), {session().UserStationCode});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the sections of this station: "), QStringLiteral("Laboratory Sections"));
    }
    if (rs.isOpen() && !rs.isEmpty()) {
        grdLabSections->setDataSource(rs);
        grdLabSections->setRow(1);
        grdLabSections->setCol(0);
        grdLabSections->setColSel(grdLabSections->Cols() - 1);
    }
    rs.close();
    grdLabSections->setColWidth(0, 1000);
    grdLabSections->setColWidth(1, 3000);
    // The longest section names take more than the 3000 twips of the
    // workstations' font: the grid grows to show them whole.
    const int names = ui::twipsToPixels(FitColumn(*grdLabSections, 1, 3000));
    const int needed = ui::twipsToPixels(grdLabSections->ColWidth(0)) + names + 2 * grdLabSections->frameWidth()
        + grdLabSections->verticalScrollBar()->sizeHint().width();
    const int w = qBound(ui::twipsToPixels(4095), needed, width() - 16);
    grdLabSections->setGeometry((width() - w) / 2, grdLabSections->y(), w, grdLabSections->height());
    grdLabSections->setFocus();
}

void frmLabMenu::grdLabSections_Choose()
{
    // A picker without sections gives an empty section, as the grid's
    // selected row then holds nothing.
    const int row = grdLabSections->Row();
    session().MenuSectionCode = row >= 1 ? grdLabSections->TextMatrix(row, 0).trimmed() : QString();
    // After a lock the main window is there already; its activation follows
    // when this picker, opened from it, has closed.
    if (frmLABMain *main = frmLABMain::current())
        main->show();
    else
        ui::screens().showModeless(QStringLiteral("frmLABMain"));
    close();
}

void frmLabMenu::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close(); // without a choice
        // At start-up the picker is the only window: leaving it ends the
        // program, which must also give up the single-copy lock.
        if (!frmLABMain::current())
            EndApplication();
        return;
    }
    ui::Screen::keyPressEvent(event);
}

} // namespace core

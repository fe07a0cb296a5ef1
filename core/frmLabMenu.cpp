#include "core/frmLabMenu.h"

#include "core/frmLABMain.h"
#include "core/session.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"

#include "platform/ui/grids/flexgrid.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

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
    grdLabSections->installEventFilter(this);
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
    grdLabSections->setFocus();
}

void frmLabMenu::grdLabSections_Choose()
{
    // A picker without sections gives an empty section, as the grid's
    // selected row then holds nothing.
    const int row = grdLabSections->Row();
    session().MenuSectionCode = row >= 1 ? grdLabSections->TextMatrix(row, 0).trimmed() : QString();
    if (frmLABMain *main = frmLABMain::current()) {
        main->show();
        main->activateWindow();
        main->Form_Activate();
    } else {
        ui::screens().showModeless(QStringLiteral("frmLABMain"));
    }
    close();
}

bool frmLabMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grdLabSections && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            grdLabSections_Choose();
            return true;
        }
        if (key->key() == Qt::Key_Escape)
            return true; // Esc in the grid does nothing
    }
    return ui::Screen::eventFilter(watched, event);
}

void frmLabMenu::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close(); // without a choice
        return;
    }
    ui::Screen::keyPressEvent(event);
}

} // namespace core

/*
 * Builds the window around an empty viewer and stretches that viewer over the whole area at each
 * resize; it loads and prints nothing itself.
 */
#include "core/frmViewReport.h"

#include "platform/reports/reportviewer.h"

#include <QGuiApplication>
#include <QScreen>

namespace core {

frmViewReport::frmViewReport(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Sizable)
{
    setWindowTitle(QStringLiteral("View Report"));
    setExitQuestion();
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    resize(800, 600);
    // Maximised; the screen's size too, where no window manager maximises.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    CRViewer1 = new reports::ReportViewer(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
}

void frmViewReport::resizeEvent(QResizeEvent *event)
{
    ui::Screen::resizeEvent(event);
    Form_Resize();
}

// CRViewer1 exists by the first call, since Qt delivers a hidden window's resize events only when
// it is shown.
void frmViewReport::Form_Resize() { CRViewer1->setGeometry(0, 0, width(), height()); }

} // namespace core

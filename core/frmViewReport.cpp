#include "core/frmViewReport.h"

#include "platform/reports/reportviewer.h"
#include "platform/ui/messages.h"

#include <QGuiApplication>
#include <QScreen>

namespace core {

frmViewReport::frmViewReport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmViewReport"));
    setWindowTitle(QStringLiteral("View Report"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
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

void frmViewReport::Form_Load() {}

void frmViewReport::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmViewReport::Form_Resize() { CRViewer1->setGeometry(0, 0, width(), height()); }

bool frmViewReport::Form_QueryUnload() { return ui::askYesNo(QStringLiteral("Are you sure you want to exit?")); }

void frmViewReport::reject()
{
    // The close box and Escape both come here.
    if (Form_QueryUnload())
        QDialog::reject();
}

} // namespace core

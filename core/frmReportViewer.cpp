/*
 * Puts the current report into a viewer and, at load, either previews it or prints it directly.
 * Both printing at load and the viewer's print button go through printReport, which reports the
 * outcome to the user. The report belongs to the shared CurrentReport, so it has to exist before
 * loading and is given up at unload.
 */
#include "core/frmReportViewer.h"

#include "core/reportengine.h"
#include "platform/reports/reporterror.h"
#include "platform/reports/reportviewer.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace core {

frmReportViewer::frmReportViewer(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Sizable)
{
    setWindowTitle(QStringLiteral("View Report"));
    setSizeGripEnabled(false);
    resize(800, 600);
    // Maximised; the screen's size too, where no window manager maximises.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    crViewer1 = new reports::ReportViewer(this);
    crViewer1->setObjectName(QStringLiteral("crViewer1"));
    connect(crViewer1, &reports::ReportViewer::PrintButtonClicked, this, &frmReportViewer::crViewer1_PrintButtonClicked);
}

void frmReportViewer::Form_Load()
{
    // The print job takes the window's title, so Caption must be set before loading.
    crViewer1->setJobName(windowTitle());
    try {
        crViewer1->setReportSource(CurrentReport());
    } catch (const reports::ReportError &e) {
        // With no current report there is no name to show, and the title stands in for it.
        const QString name = CurrentReport() ? CurrentReport()->name() : windowTitle();
        ui::critical(QStringLiteral("The report \"%1\" cannot be printed: %2.").arg(name, e.cause()),
                     QStringLiteral("Report"));
        Unload();
        return;
    }
    crViewer1->Zoom(1);
    crViewer1->setEnableGroupTree(m_showGroupTree);
    crViewer1->setDisplayGroupTree(m_showGroupTree);
    if (m_directPrint)
        printReport();
    else
        crViewer1->ViewReport();
}

void frmReportViewer::showEvent(QShowEvent *event)
{
    ui::Screen::showEvent(event);
    // Only the first showing sets the zoom again; a later one keeps what the user has chosen.
    if (!m_shown) {
        // The page's width is known only now that the window has its size.
        m_shown = true;
        crViewer1->Zoom(1);
    }
}

void frmReportViewer::resizeEvent(QResizeEvent *event)
{
    ui::Screen::resizeEvent(event);
    Form_Resize();
}

// Needs no check of crViewer1: Qt holds back the resize events of a hidden window until it is
// shown, and the constructor has created the viewer by then.
void frmReportViewer::Form_Resize() { crViewer1->setGeometry(0, 0, width(), height()); }

void frmReportViewer::keyPressEvent(QKeyEvent *event)
{
    // Escape with a modifier key is left to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    ui::Screen::keyPressEvent(event);
}

// True also when the output became a PDF file, whose path the user is told; false after an error
// that has already been shown.
bool frmReportViewer::printReport()
{
    try {
        const reports::PrintOutcome out = crViewer1->PrintReport();
        if (out.savedAsPdf())
            ui::inform(reports::savedAsPdfMessage(out.pdfPath), QStringLiteral("Message"));
        return true;
    } catch (const reports::ReportError &e) {
        ui::critical(QStringLiteral("The report \"%1\" was not printed: %2.").arg(windowTitle(), e.cause()),
                     QStringLiteral("Report"));
        return false;
    }
}

// Handing back false in useDefault keeps the viewer from printing as well, so the report is
// printed here alone.
void frmReportViewer::crViewer1_PrintButtonClicked(bool *useDefault)
{
    *useDefault = false;
    printReport();
    close();
}

void frmReportViewer::Form_Unload(bool &) { ReleaseCurrentReport(); }

} // namespace core

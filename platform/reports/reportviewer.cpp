/*
 * Shows a laid-out report one page at a time, drawn as a picture in a scroll area, with buttons,
 * keys and a group tree to move about. A new document passes through setDocument, which goes back
 * to the first page, fills the tree, draws and sets the buttons. Page moves by button, key or tree
 * all end in ShowNthPage. m_page counts from 0 while the page numbers in the public methods count
 * from 1, so the conversions in between matter. PrintReport and ExportReport throw ReportError;
 * the button handlers around them turn it into a message.
 */
#include "platform/reports/reportviewer.h"

#include "platform/reports/report.h"
#include "platform/reports/reporterror.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace reports {

namespace {
// Without focus of its own, a clicked button leaves the keyboard with the viewer, whose
// keyPressEvent turns the pages. The object name lets findChild reach the button.
QToolButton *toolButton(QWidget *parent, const QString &name, const QString &text, QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(text);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Runs parallel to the entries of m_zoomBox: entry i sets level i, so entry 3, "75%", gives 75.
// Change both lists together. 1 and 2 are the two fitting modes, the rest percentages.
const int kZoomLevels[] = {1, 2, 50, 75, 100, 150, 200};
} // namespace

ReportViewer::ReportViewer(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(this);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    m_first = toolButton(bar, QStringLiteral("firstPage"), QStringLiteral("First"), QStyle::SP_MediaSkipBackward);
    m_previous = toolButton(bar, QStringLiteral("previousPage"), QStringLiteral("Previous"), QStyle::SP_MediaSeekBackward);
    m_next = toolButton(bar, QStringLiteral("nextPage"), QStringLiteral("Next"), QStyle::SP_MediaSeekForward);
    m_last = toolButton(bar, QStringLiteral("lastPage"), QStringLiteral("Last"), QStyle::SP_MediaSkipForward);
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setMinimumWidth(110);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(QStringLiteral("zoom"));
    m_zoomBox->addItems({QStringLiteral("Page Width"), QStringLiteral("Whole Page"), QStringLiteral("50%"),
                         QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%")});
    m_zoomBox->setFocusPolicy(Qt::NoFocus);
    m_treeButton = toolButton(bar, QStringLiteral("groupTreeButton"), QStringLiteral("Group Tree"), QStyle::SP_FileDialogListView);
    m_treeButton->setCheckable(true);
    m_print = toolButton(bar, QStringLiteral("print"), QStringLiteral("Print"), QStyle::SP_DialogSaveButton);
    m_export = toolButton(bar, QStringLiteral("export"), QStringLiteral("Export to PDF"), QStyle::SP_DriveFDIcon);
    barLayout->addWidget(m_first);
    barLayout->addWidget(m_previous);
    barLayout->addWidget(m_pageLabel);
    barLayout->addWidget(m_next);
    barLayout->addWidget(m_last);
    barLayout->addSpacing(12);
    barLayout->addWidget(m_zoomBox);
    barLayout->addWidget(m_treeButton);
    barLayout->addStretch(1);
    barLayout->addWidget(m_print);
    barLayout->addWidget(m_export);
    layout->addWidget(bar);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_tree = new QTreeWidget(m_splitter);
    m_tree->setObjectName(QStringLiteral("groupTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setFocusPolicy(Qt::NoFocus);
    m_scroll = new QScrollArea(m_splitter);
    m_scroll->setObjectName(QStringLiteral("pageArea"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // A page that fits the width must not make room for a scroll bar that
    // then takes the width away again.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Made without a parent because setWidget hands it to the scroll area, which then owns it.
    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("page"));
    m_scroll->setWidget(m_view);
    // render() gives the label the size of the page picture; a resizable widget would be stretched
    // to the area instead.
    m_scroll->setWidgetResizable(false);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_scroll);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({200, 800});
    layout->addWidget(m_splitter, 1);
    // Matches the unchecked state in which m_treeButton starts.
    m_tree->hide();

    connect(m_first, &QToolButton::clicked, this, &ReportViewer::ShowFirstPage);
    connect(m_previous, &QToolButton::clicked, this, &ReportViewer::ShowPreviousPage);
    connect(m_next, &QToolButton::clicked, this, &ReportViewer::ShowNextPage);
    connect(m_last, &QToolButton::clicked, this, &ReportViewer::ShowLastPage);
    // activated comes only from a choice by the user, so the setCurrentIndex in Zoom does not lead
    // back here.
    connect(m_zoomBox, &QComboBox::activated, this, &ReportViewer::zoomChosen);
    connect(m_treeButton, &QToolButton::toggled, this, &ReportViewer::setDisplayGroupTree);
    connect(m_print, &QToolButton::clicked, this, &ReportViewer::printClicked);
    connect(m_export, &QToolButton::clicked, this, &ReportViewer::exportClicked);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int) { treeClicked(item); });
    setFocusPolicy(Qt::StrongFocus);
    updateControls();
}

ReportViewer::~ReportViewer() = default;

// document() may throw; it runs before anything in the viewer changes, so the former pages then
// stay. A job name that is already set is kept; otherwise the title serves, or the name when there
// is no title.
void ReportViewer::setReportSource(const Report *report)
{
    if (!report) {
        setDocument(nullptr);
        return;
    }
    setDocument(report->document());
    if (m_jobName.isEmpty())
        m_jobName = report->title().isEmpty() ? report->name() : report->title();
}

void ReportViewer::setDocument(std::shared_ptr<const Document> document)
{
    m_doc = std::move(document);
    // Must come before render(), which reads the page at m_page: an index left from a longer
    // document would be out of range. pageChanged is not emitted here.
    m_page = 0;
    fillTree();
    render();
    updateControls();
}

// Builds the tree from the flat list of groups. parents holds the chain of open items, one for
// each level, and is cut back to the level of the next entry. For levels 0, 1, 1, 0 the second and
// third entries both go under the first, and the fourth stands at the top again.
void ReportViewer::fillTree()
{
    m_tree->clear();
    if (!m_doc)
        return;
    QList<QTreeWidgetItem *> parents;
    for (const GroupEntry &g : m_doc->groups) {
        while (parents.size() > g.level)
            parents.removeLast();
        QTreeWidgetItem *item = parents.isEmpty() ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(parents.last());
        item->setText(0, g.text);
        // Kept counting from 0, as the entry has it; treeClicked adds the 1 that ShowNthPage
        // expects.
        item->setData(0, Qt::UserRole, g.page);
        while (parents.size() < g.level)
            parents << item; // a missing level stands under the nearest one
        parents << item;
    }
    m_tree->expandAll();
}

int ReportViewer::pageCount() const { return m_doc ? m_doc->pageCount() : 0; }

void ReportViewer::ViewReport()
{
    m_page = 0;
    render();
    updateControls();
}

// Levels other than 1 and 2 are held between 25 and 400, so 10 becomes 25 and 500 becomes 400. The
// box is moved only for a level that it lists.
void ReportViewer::Zoom(int level)
{
    m_zoom = level == 1 || level == 2 ? level : std::clamp(level, 25, 400);
    for (int i = 0; i < int(std::size(kZoomLevels)); ++i)
        if (kZoomLevels[i] == m_zoom)
            m_zoomBox->setCurrentIndex(i);
    render();
}

void ReportViewer::zoomChosen(int index)
{
    if (index >= 0 && index < int(std::size(kZoomLevels)))
        Zoom(kZoomLevels[index]);
}

void ReportViewer::ShowFirstPage() { ShowNthPage(1); }
// m_page counts from 0, so passed on as a number from 1 it already means the page before. On page
// 4 m_page is 3: this asks for 3, and ShowNextPage asks for 5. At either end ShowNthPage clamps
// the number and nothing changes.
void ReportViewer::ShowPreviousPage() { ShowNthPage(m_page); }
void ReportViewer::ShowNextPage() { ShowNthPage(m_page + 2); }
void ReportViewer::ShowLastPage() { ShowNthPage(pageCount()); }

void ReportViewer::ShowNthPage(int page)
{
    // Needed before the clamp, whose upper bound must not be below its lower bound of 1.
    if (pageCount() == 0)
        return;
    const int p = std::clamp(page, 1, pageCount()) - 1;
    // Staying on the same page keeps the scroll position and emits no pageChanged.
    if (p == m_page)
        return;
    m_page = p;
    render();
    updateControls();
    m_scroll->verticalScrollBar()->setValue(0);
    emit pageChanged(currentPage());
}

// Disabling also hides a tree that is open. Enabling brings back only the button; the tree stays
// hidden until it is asked for.
void ReportViewer::setEnableGroupTree(bool enabled)
{
    m_treeEnabled = enabled;
    m_treeButton->setVisible(enabled);
    if (!enabled)
        setDisplayGroupTree(false);
}

void ReportViewer::setDisplayGroupTree(bool shown)
{
    const bool show = shown && m_treeEnabled;
    m_tree->setVisible(show);
    if (m_treeButton->isChecked() != show) {
        // The button's toggled signal is connected to this very method, so without the blocker
        // setChecked would call it again.
        const QSignalBlocker block(m_treeButton);
        m_treeButton->setChecked(show);
    }
    // The fitting zooms depend on the room that the tree leaves beside it.
    render();
}

// isVisible would be false as long as the viewer itself is not on screen; isHidden tells only
// whether the tree was hidden.
bool ReportViewer::groupTreeShown() const { return !m_tree->isHidden(); }

// Draws the current page afresh at a scale of pixels per point. At 100% on a screen of 96 dpi the
// scale is 96 / 72 = 1.333, so a page of 595 by 842 points becomes 793 by 1123 pixels. Call it
// after any change to the document, page or zoom.
void ReportViewer::render()
{
    if (!m_doc || m_doc->pages.empty()) {
        m_view->clear();
        m_view->resize(0, 0);
        return;
    }
    const QSizeF page = m_doc->size;
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const QSize area = m_scroll->viewport()->size();
    const double margin = 16;
    switch (m_zoom) {
    // The margin leaves a little room around the page. The lower bound of 0.1 keeps the scale
    // positive when the area is narrower than the margin.
    case 1: m_scale = std::max(0.1, (area.width() - margin) / page.width()); break;
    case 2:
        m_scale = std::max(0.1, std::min((area.width() - margin) / page.width(), (area.height() - margin) / page.height()));
        break;
    default: m_scale = m_zoom / 100.0 * dpi / 72.0; break;
    }
    const QSize pixels(std::max(1, int(std::lround(page.width() * m_scale))),
                       std::max(1, int(std::lround(page.height() * m_scale))));
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Gives the image the resolution that belongs to the scale, in dots per metre: 1.333 * 72 is
    // 96 dots an inch, and 96 / 0.0254 rounds to 3780.
    const int dpm = int(std::lround(m_scale * 72.0 / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    {
        // The inner block ends the painter before the finished image is turned into a pixmap.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        PagePainter painter(p, m_doc->fonts, m_scale);
        painter.paint(m_doc->pages.at(size_t(m_page)), m_doc->pageCount());
    }
    m_view->setPixmap(QPixmap::fromImage(image));
    m_view->resize(pixels);
}

// Without pages the label is empty and all six buttons are off. Otherwise the backward pair is off
// on the first page and the forward pair on the last.
void ReportViewer::updateControls()
{
    const int n = pageCount();
    m_pageLabel->setText(n ? QStringLiteral("Page %1 of %2").arg(m_page + 1).arg(n) : QString());
    m_first->setEnabled(n > 0 && m_page > 0);
    m_previous->setEnabled(n > 0 && m_page > 0);
    m_next->setEnabled(n > 0 && m_page < n - 1);
    m_last->setEnabled(n > 0 && m_page < n - 1);
    m_print->setEnabled(n > 0);
    m_export->setEnabled(n > 0);
}

void ReportViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A percentage does not depend on the window's size, so only the two fitting modes need a new
    // picture.
    if (m_zoom == 1 || m_zoom == 2)
        render();
}

void ReportViewer::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: ShowNextPage(); return;
    case Qt::Key_PageUp: ShowPreviousPage(); return;
    case Qt::Key_Home:
        // Plain Home and End go on to the base class; only with Ctrl do they turn to the first or
        // last page.
        if (event->modifiers() & Qt::ControlModifier) {
            ShowFirstPage();
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            ShowLastPage();
            return;
        }
        break;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

PrintOutcome ReportViewer::PrintReport()
{
    if (!m_doc)
        throw ReportError(QStringLiteral("the viewer shows no report"));
    // A local object, so it lasts until the method is left, also by an exception.
    ui::Hourglass wait;
    return printToDefaultPrinter(*m_doc, m_jobName);
}

QString ReportViewer::ExportReport()
{
    if (!m_doc)
        throw ReportError(QStringLiteral("the viewer shows no report"));
    ui::Hourglass wait;
    // The job name can still be empty when the pages came through setDocument alone; the
    // document's own name then names the file.
    const QString path = outputPdfPath(m_jobName.isEmpty() ? m_doc->name : m_jobName);
    writePdf(*m_doc, path);
    return path;
}

void ReportViewer::printClicked()
{
    bool useDefault = true;
    // The handler writes through a pointer to a local variable and the answer is read right after
    // the emit, so it must be connected directly, not queued.
    emit PrintButtonClicked(&useDefault);
    if (!useDefault)
        return;
    try {
        const PrintOutcome out = PrintReport();
        // A message appears only when the pages went to a PDF instead of a printer.
        if (out.savedAsPdf())
            ui::inform(savedAsPdfMessage(out.pdfPath), QStringLiteral("Message"));
    } catch (const ReportError &e) {
        ui::critical(QStringLiteral("The report was not printed: %1.").arg(e.cause()), QStringLiteral("Report"));
    }
}

void ReportViewer::exportClicked()
{
    // ReportError is caught here because ExportReport runs straight from a button's signal, with
    // no caller to take it.
    try {
        const QString path = ExportReport();
        ui::inform(QStringLiteral("The report was saved as\n%1").arg(QDir::toNativeSeparators(path)),
                   QStringLiteral("Message"));
    } catch (const ReportError &e) {
        ui::critical(QStringLiteral("The report was not saved: %1.").arg(e.cause()), QStringLiteral("Report"));
    }
}

void ReportViewer::treeClicked(QTreeWidgetItem *item)
{
    if (item)
        ShowNthPage(item->data(0, Qt::UserRole).toInt() + 1);
}

} // namespace reports

#pragma once

#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;
class QTextDocument;

namespace reports {

class Report;

// What one page shows, in points from the paper's top-left corner.
struct PageItem {
    enum Kind : quint8 { Text, Line, Box };
    Kind kind = Text;
    bool wrap = false;
    bool pageCount = false; // the text holds the page-count mark
    bool filled = false;
    Qt::Alignment align = Qt::AlignLeft;
    int font = 0;
    float pen = 0;
    QRgb fill = 0;
    QRectF rect; // a line runs from topLeft to bottomRight
    QString text;
};

struct Page {
    std::vector<PageItem> items;
};

// One group of the main report, where it begins: the group tree's entry.
struct GroupEntry {
    int level = 0;
    QString text;
    int page = 0; // from 0
};

// A whole report laid out, for a preview.
struct Document {
    QString name;
    QString title;
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF size; // points, orientation applied
    QList<QFont> fonts;
    std::vector<Page> pages;
    QList<GroupEntry> groups;
    int pageCount() const { return int(pages.size()); }
};

// Takes each page as soon as it is laid out; what it does not keep is gone.
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void page(Page &page, int index) = 0;
};

// The mark that stands for the page count until the count is known.
QChar pageCountMark();

// Lays the report out, reading its rows as it goes, one page at a time.
// totalPages is the page count when it is known (0: not known yet, the
// page-count field holds the mark). Returns the number of pages. Throws
// ReportError.
int layoutReport(const Report &report, PageSink &sink, int totalPages = 0, QList<GroupEntry> *groups = nullptr);

// The number of pages the report will have: its rows read and its bands
// measured, nothing drawn. Throws ReportError.
int countPages(const Report &report);

// Every page, held for a preview.
std::shared_ptr<Document> layoutDocument(const Report &report);

// A composed text (a rich-text box's document) on pages of the size, its
// lines wrapped at the width inside the margins (points), each line one text
// item in its own font: what the box prints.
Document textDocument(const QString &name, const QTextDocument &text, const QPageSize &size = QPageSize(QPageSize::Letter),
                      const QMarginsF &margins = QMarginsF(54, 54, 54, 54));

// Paints one page; scale is device units per point.
class PagePainter {
public:
    PagePainter(QPainter &painter, const QList<QFont> &fonts, double scale);
    ~PagePainter();
    void paint(const Page &page, int pageCount);

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// A PDF of the report, rendered page by page as its rows are read, so that
// the pages never stay in memory. progress runs after each page. Returns the
// number of pages. Throws ReportError; a failed run leaves no file.
int writePdf(const Report &report, const QString &path, const std::function<void(int page)> &progress = {});
void writePdf(const Document &document, const QString &path);

// Prints on printer (set up here: paper, orientation, full page).
int print(const Report &report, QPrinter &printer, const QString &jobName);
void print(const Document &document, QPrinter &printer, const QString &jobName);

// Where a print went: the printer's name, or the PDF file written because
// the workstation has no printer.
struct PrintOutcome {
    QString printerName;
    QString pdfPath;
    int pages = 0;
    bool savedAsPdf() const { return !pdfPath.isEmpty(); }
};

// To the default printer without a dialog; a PDF in the user's output
// folder when there is no printer. Throws ReportError.
PrintOutcome printToDefaultPrinter(const Report &report, const QString &jobName);
PrintOutcome printToDefaultPrinter(const Document &document, const QString &jobName);

// A new file name in the output folder for the job.
QString outputPdfPath(const QString &jobName);

// What the user is told when a print became a PDF file.
QString savedAsPdfMessage(const QString &pdfPath);

} // namespace reports

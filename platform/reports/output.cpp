/*
 * Paints laid-out report pages onto a PDF file or a printer. Every route opens the device in
 * withPdf or withPrinter, which hand an active painter and a points-to-device scale to a callback
 * and undo the job if it throws. A Report is laid out while it is painted, page by page through
 * PaintSink, whereas a Document brings finished pages that paintDocument walks. Both end in
 * PagePainter, which keeps its font tables for the whole run. The painter must have begun before a
 * PagePainter is built, because the font sizes depend on its device.
 */
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "platform/reports/reporterror.h"
#include "platform/settings/settings.h"

#include <QDateTime>
#include <QDir>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <optional>

namespace reports {

// Font tables and scratch buffers that last across pages. The painter is held by reference and
// must outlive this object.
struct PagePainter::Data {
    // A font as painted on this device: the glyphs of the Latin letters are
    // looked up once, so that a line of a report is placed and drawn without
    // shaping it (twice) for every field. Any other text takes the long way.
    struct Face {
        QFont font;
        QRawFont raw;
        // True only when glyphs has an entry for each character below QuickRange, so that a
        // character code can index it directly.
        bool quick = false;
        // Filled by use() the first time this font takes the long way; fonts that are always drawn
        // quickly never pay for it.
        std::optional<QFontMetricsF> metrics;
        std::vector<quint32> glyphs;
        std::vector<double> advances;
        quint32 ellipsis = 0;
        double ellipsisAdvance = 0;
    };
    // Unicode's combining marks begin here. They have to be placed against their base letter,
    // which a plain sum of advances cannot do.
    static constexpr char16_t QuickRange = 0x0300;

    QPainter &painter;
    std::vector<Face> faces;
    double scale;
    // The font index last set on the painter, or -1 before the first. Setting a painter font
    // without updating this would make use() skip a change it needs.
    int current = -1;
    QVector<quint32> glyphBuffer;
    QVector<QPointF> positionBuffer;

    Data(QPainter &p, const QList<QFont> &fonts, double s) : painter(p), scale(s)
    {
        // Raw fonts are sized in pixels, so the point size is converted with the device's
        // resolution: 10 points at 600 dpi become about 83.3 pixels.
        const double dpi = p.device() ? p.device()->logicalDpiY() : 72.0;
        for (const QFont &f : fonts) {
            Face face;
            face.font = f;
            face.raw = QRawFont::fromFont(f);
            if (face.raw.isValid()) {
                face.raw.setPixelSize(f.pointSizeF() * dpi / 72.0);
                face.quick = true;
                QString latin;
                // Starts at 0, control characters included, so that position in the string, in
                // glyphs and in advances equals the character code.
                for (char16_t c = 0; c < QuickRange; ++c)
                    latin += QChar(c);
                face.glyphs.resize(QuickRange);
                int n = QuickRange;
                // The call writes the number of glyphs back into n. Any other count than
                // QuickRange would shift the table against the codes, so the font then takes the
                // long way.
                if (!face.raw.glyphIndexesForChars(latin.constData(), n, face.glyphs.data(), &n) || n != QuickRange) {
                    face.quick = false;
                } else {
                    const QList<QPointF> adv = face.raw.advancesForGlyphIndexes(
                        QList<quint32>(face.glyphs.begin(), face.glyphs.end()), QRawFont::SeparateAdvances);
                    for (const QPointF &a : adv)
                        face.advances.push_back(a.x());
                    const QChar dots(0x2026);
                    int one = 1;
                    face.raw.glyphIndexesForChars(&dots, 1, &face.ellipsis, &one);
                    // Glyph 0 means the font has no ellipsis. The advance then stays 0, and
                    // drawQuick cuts long text without a mark.
                    if (face.ellipsis)
                        face.ellipsisAdvance = face.raw.advancesForGlyphIndexes(QList<quint32>{face.ellipsis}).value(0).x();
                }
            }
            faces.push_back(std::move(face));
        }
        // face() falls back to entry 0, so the list may never be empty. This default entry is not
        // quick and is drawn through QFont alone.
        if (faces.empty())
            faces.push_back(Face{QFont(), QRawFont(), false, {}, {}, {}, 0, 0});
    }

    // A negative index or one past the end resolves to the first font.
    Face &face(int font) { return faces[size_t(font >= 0 && size_t(font) < faces.size() ? font : 0)]; }

    // Sets the painter's font if it changed and returns its metrics, measured for the painter's
    // device so that widths match what is drawn.
    const QFontMetricsF &use(int font)
    {
        Face &f = face(font);
        if (font != current) {
            painter.setFont(f.font);
            current = font;
        }
        if (!f.metrics)
            f.metrics.emplace(f.font, painter.device());
        return *f.metrics;
    }

    // Whether every character has its own glyph in the quick table.
    static bool quickText(const Face &f, const QString &text)
    {
        if (!f.quick)
            return false;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            // Tabs, line breaks and characters the font lacks (glyph 0) need the long way, where
            // Qt can lay them out or substitute another font. Empty text passes.
            if (u >= QuickRange || u < 0x20 || f.glyphs[u] == 0)
                return false;
        }
        return true;
    }

    // Places glyphs from the table without touching the painter's font, so current stays valid.
    // The caller must have checked quickText, since the codes index the tables unchecked.
    void drawQuick(Face &f, const QString &text, const QRectF &r, Qt::Alignment align)
    {
        double width = 0;
        for (const QChar c : text)
            width += f.advances[c.unicode()];
        qsizetype count = text.size();
        bool elided = false;
        // Half a device unit of tolerance keeps rounding from eliding text that just fits.
        if (width > r.width() + 0.5) {
            // As much as fits, then the ellipsis.
            const double room = r.width() - f.ellipsisAdvance;
            double w = 0;
            qsizetype n = 0;
            // With a field 100 wide, an ellipsis of 10 and ten letters of 12, the text needs 120
            // and room is 90. Seven letters (84) fit, an eighth would reach 96, and the drawn
            // width becomes 94. In a field narrower than the ellipsis no letter is taken.
            while (n < text.size() && w + f.advances[text.at(n).unicode()] <= room)
                w += f.advances[text.at(n++).unicode()];
            count = n;
            width = w + f.ellipsisAdvance;
            elided = f.ellipsis != 0;
        }
        // Both buffers are handed over whole, so they are cut to the exact length; glyphs of a
        // longer earlier text would otherwise be drawn too.
        glyphBuffer.resize(count + (elided ? 1 : 0));
        positionBuffer.resize(glyphBuffer.size());
        double x = 0;
        for (qsizetype i = 0; i < count; ++i) {
            const char16_t u = text.at(i).unicode();
            glyphBuffer[i] = f.glyphs[u];
            positionBuffer[i] = QPointF(x, 0);
            x += f.advances[u];
        }
        if (elided) {
            glyphBuffer[count] = f.ellipsis;
            positionBuffer[count] = QPointF(x, 0);
        }
        // Uses the width after eliding. In the example above a right-aligned text starts 6 units
        // inside the field.
        double left = r.left();
        if (align & Qt::AlignRight)
            left = r.right() - width;
        else if (align & Qt::AlignHCenter)
            left = r.left() + (r.width() - width) / 2;
        QGlyphRun run;
        run.setRawFont(f.raw);
        run.setGlyphIndexes(glyphBuffer);
        run.setPositions(positionBuffer);
        run.setUnderline(f.font.underline());
        // Glyph positions lie on the baseline, so the ascent moves the top of the text to the top
        // of the field.
        painter.drawGlyphRun(QPointF(left, r.top() + f.raw.ascent()), run);
    }
};

PagePainter::PagePainter(QPainter &painter, const QList<QFont> &fonts, double scale)
    : d(std::make_unique<Data>(painter, fonts, scale))
{
}

PagePainter::~PagePainter() = default;

// Paints the items in list order, so later ones cover earlier ones. Rectangles are multiplied by
// the scale: at 600 dpi it is 600 / 72, and 72 points become 600 units.
void PagePainter::paint(const Page &page, int pageCount)
{
    QPainter &p = d->painter;
    const double k = d->scale;
    const QPen textPen(Qt::black);
    p.setPen(textPen);
    p.setBrush(Qt::NoBrush);
    // Lines and boxes change pen and brush and clear this flag; the next text restores them. Runs
    // of text thus set the pen just once.
    bool textPenSet = true;
    for (const PageItem &item : page.items) {
        const QRectF r(item.rect.left() * k, item.rect.top() * k, item.rect.width() * k, item.rect.height() * k);
        switch (item.kind) {
        case PageItem::Text: {
            if (!textPenSet) {
                p.setPen(textPen);
                p.setBrush(Qt::NoBrush);
                textPenSet = true;
            }
            // Works on a copy, since the page is const. The mark is replaced before measuring, so
            // that eliding and alignment see the final digits.
            QString text = item.text;
            if (item.pageCount)
                text.replace(pageCountMark(), QString::number(pageCount));
            Data::Face &face = d->face(item.font);
            if (!item.wrap && Data::quickText(face, text)) {
                d->drawQuick(face, text, r, item.align);
                break;
            }
            // Needed for wrapped text as well, although that ignores the metrics: the call also
            // sets the font drawText uses.
            const QFontMetricsF &m = d->use(item.font);
            if (item.wrap) {
                p.drawText(r, int(Qt::TextWordWrap | item.align), text);
                break;
            }
            double w = m.horizontalAdvance(text);
            if (w > r.width() + 0.5) {
                text = m.elidedText(text, Qt::ElideRight, r.width());
                w = m.horizontalAdvance(text);
            }
            double x = r.left();
            if (item.align & Qt::AlignRight)
                x = r.right() - w;
            else if (item.align & Qt::AlignHCenter)
                x = r.left() + (r.width() - w) / 2;
            p.drawText(QPointF(x, r.top() + m.ascent()), text);
            break;
        }
        case PageItem::Line: {
            // Negative widths are raised to 0, which Qt draws as a line one device pixel wide.
            p.setPen(QPen(Qt::black, std::max(0.0, double(item.pen) * k)));
            textPenSet = false;
            // Runs from corner to corner, so a rectangle without height gives a horizontal line
            // and one without width a vertical one.
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case PageItem::Box: {
            // Unlike a line, a box with pen width 0 gets no outline at all, which allows a plain
            // filled area.
            if (item.pen > 0)
                p.setPen(QPen(Qt::black, double(item.pen) * k));
            else
                p.setPen(Qt::NoPen);
            p.setBrush(item.filled ? QBrush(QColor::fromRgba(item.fill)) : QBrush(Qt::NoBrush));
            textPenSet = false;
            p.drawRect(r);
            break;
        }
        }
    }
}

namespace {

// Paints pages on a paged device as they come.
class PaintSink : public PageSink {
public:
    PaintSink(QPagedPaintDevice &device, QPainter &painter, const QList<QFont> &fonts, double scale, int total,
              const std::function<void(int)> &progress)
        : m_device(device), m_pp(painter, fonts, scale), m_total(total), m_progress(progress)
    {
    }
    void page(Page &page, int index) override
    {
        // The device has its first page open once the painter has begun, so only pages after index
        // 0 ask for a new one.
        if (index > 0 && !m_device.newPage())
            throw ReportError(QStringLiteral("the printer took no further page"));
        m_pp.paint(page, m_total);
        if (m_progress)
            m_progress(index + 1);
    }

private:
    QPagedPaintDevice &m_device;
    PagePainter m_pp;
    int m_total;
    std::function<void(int)> m_progress;
};

// Zero margins put the origin at the corner of the sheet.
QPageLayout fullPage(const QPageSize &size, QPageLayout::Orientation orientation)
{
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// Turns a job name into part of a file name: each run of forbidden characters becomes a space and
// repeated spaces collapse, so "Lab: 4/5" gives "Lab 4 5". A name with nothing left becomes
// "Report".
QString safeName(const QString &jobName)
{
    QString base = jobName.trimmed();
    static const QRegularExpression bad(QStringLiteral(R"([\\/:*?"<>|\x00-\x1f]+)"));
    base.replace(bad, QStringLiteral(" "));
    base = base.simplified();
    if (base.isEmpty())
        base = QStringLiteral("Report");
    return base.left(80);
}

} // namespace

QString outputPdfPath(const QString &jobName)
{
    const QString folder = settings::outputFolder();
    if (!QDir().mkpath(folder))
        throw ReportError(QStringLiteral("the folder %1 for the PDF file could not be made").arg(QDir::toNativeSeparators(folder)));
    const QString stem = safeName(jobName) + QLatin1Char(' ')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss"));
    QString path = QDir(folder).filePath(stem + QStringLiteral(".pdf"));
    // If the name with its time stamp is taken, " (2)", " (3)" and so on are tried until one is
    // free. The file itself is not created here.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1 (%2).pdf").arg(stem).arg(n));
    return path;
}

QString savedAsPdfMessage(const QString &pdfPath)
{
    return QStringLiteral("This workstation has no printer. The report was saved as\n%1").arg(QDir::toNativeSeparators(pdfPath));
}

namespace {

// QSaveFile writes to a temporary file and puts it in place on commit, so a failed run leaves any
// earlier file at this path untouched.
template <typename Render>
void withPdf(const QString &path, const QPageSize &size, QPageLayout::Orientation orientation, const QString &title,
             Render render)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("the PDF file %1 could not be written: %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Laboratory"));
        writer.setPageLayout(fullPage(size, orientation));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(QStringLiteral("the PDF file %1 could not be written").arg(QDir::toNativeSeparators(path)));
        try {
            render(writer, painter, writer.resolution() / 72.0);
        } catch (...) {
            // Ends the painter while writer and file still exist, then discards the output; the
            // caller gets the original exception.
            painter.end();
            file.cancelWriting();
            throw;
        }
        painter.end();
    }
    // Runs after the block above has closed the writer, so the whole PDF has reached the file.
    if (!file.commit())
        throw ReportError(QStringLiteral("the PDF file %1 could not be written: %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
}

// Must run before withPrinter, as the page layout has to be set before painting begins.
void preparePrinter(QPrinter &printer, const QPageSize &size, QPageLayout::Orientation orientation, const QString &jobName)
{
    printer.setDocName(jobName.isEmpty() ? QStringLiteral("Report") : jobName);
    printer.setCreator(QStringLiteral("Laboratory"));
    printer.setFullPage(true);
    printer.setPageLayout(fullPage(size, orientation));
}

template <typename Render>
void withPrinter(QPrinter &printer, Render render)
{
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("the printer %1 did not take the report").arg(printer.printerName()));
    try {
        render(printer, painter, printer.resolution() / 72.0);
    } catch (...) {
        // Aborts before ending the painter, since ending it would otherwise complete the job with
        // the pages painted so far.
        printer.abort();
        painter.end();
        throw;
    }
    // Some failures show up only when the job is closed, so the result of end() counts as well.
    if (!painter.end())
        throw ReportError(QStringLiteral("the printer %1 did not take the report").arg(printer.printerName()));
}

void paintDocument(const Document &doc, QPagedPaintDevice &device, QPainter &painter, double scale)
{
    PagePainter pp(painter, doc.fonts, scale);
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0 && !device.newPage())
            throw ReportError(QStringLiteral("the printer took no further page"));
        pp.paint(doc.pages.at(size_t(i)), doc.pageCount());
    }
}

} // namespace

// When pages show their count the report is laid out twice, first just to count. That happens
// before the file is opened, and progress is reported only for the painting pass. Returns the page
// count from the layout.
int writePdf(const Report &report, const QString &path, const std::function<void(int)> &progress)
{
    const ReportDef &def = report.definition();
    const int total = def.usesPageCount ? countPages(report) : 0;
    int pages = 0;
    withPdf(path, def.pageSize, def.orientation, def.title.isEmpty() ? report.name() : def.title,
            [&](QPagedPaintDevice &device, QPainter &painter, double scale) {
                PaintSink sink(device, painter, def.fonts, scale, total, progress);
                pages = layoutReport(report, sink, total, nullptr);
            });
    return pages;
}

void writePdf(const Document &document, const QString &path)
{
    withPdf(path, document.pageSize, document.orientation, document.title.isEmpty() ? document.name : document.title,
            [&](QPagedPaintDevice &device, QPainter &painter, double scale) {
                paintDocument(document, device, painter, scale);
            });
}

int print(const Report &report, QPrinter &printer, const QString &jobName)
{
    const ReportDef &def = report.definition();
    // The rows are read and laid out first when the pages show their
    // count, so a failing statement prints nothing either way.
    const int total = def.usesPageCount ? countPages(report) : 0;
    preparePrinter(printer, def.pageSize, def.orientation, jobName);
    int pages = 0;
    withPrinter(printer, [&](QPagedPaintDevice &device, QPainter &painter, double scale) {
        PaintSink sink(device, painter, def.fonts, scale, total, {});
        pages = layoutReport(report, sink, total, nullptr);
    });
    return pages;
}

void print(const Document &document, QPrinter &printer, const QString &jobName)
{
    preparePrinter(printer, document.pageSize, document.orientation, jobName);
    withPrinter(printer, [&](QPagedPaintDevice &device, QPainter &painter, double scale) {
        paintDocument(document, device, painter, scale);
    });
}

// Falls back to a PDF file if there is no default printer. The outcome carries either pdfPath or
// printerName, which tells the caller where the report went.
PrintOutcome printToDefaultPrinter(const Report &report, const QString &jobName)
{
    PrintOutcome out;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        out.pdfPath = outputPdfPath(jobName.isEmpty() ? report.name() : jobName);
        out.pages = writePdf(report, out.pdfPath);
        return out;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    out.printerName = info.printerName();
    out.pages = print(report, printer, jobName.isEmpty() ? report.name() : jobName);
    return out;
}

PrintOutcome printToDefaultPrinter(const Document &document, const QString &jobName)
{
    PrintOutcome out;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // The pages are already laid out, so their number is known before any output.
    out.pages = document.pageCount();
    if (info.isNull()) {
        out.pdfPath = outputPdfPath(jobName.isEmpty() ? document.name : jobName);
        writePdf(document, out.pdfPath);
        return out;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    out.printerName = info.printerName();
    print(document, printer, jobName.isEmpty() ? document.name : jobName);
    return out;
}

} // namespace reports

/*
 * Lays out a report as pages of items placed in points and hands each finished page to a PageSink.
 * openRows chooses where the rows come from; Layout then reads them one ahead, opens and closes
 * groups as their keys change, and breaks the page when a band does not fit. A subreport runs
 * through the same row loop with a Context of its own on the stack, but shares the page and the
 * current height with the main report. countPages runs the same layout without building items, and
 * layoutDocument collects the pages in memory.
 */
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/value.h"
#include "platform/reports/format.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "platform/reports/reporterror.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace reports {

// A private-use character that stands in a text for the page total while the total is unknown.
// Items holding it are flagged with pageCount.
QChar pageCountMark() { return QChar(0xE000); }

namespace {

// Rows of a report's data, read one at a time.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual QStringList columns() const = 0;
    // The layout takes false as the end of the rows.
    virtual bool next(QVariantList &row) = 0;
};

// A statement, read forward only as the pages need its rows.
class QueryRows : public RowSource {
public:
    QueryRows(db::Connection &connection, const QString &sql, const QVariantList &binds)
        : m_cursor(openCursor(connection, sql, binds))
    {
    }
    QStringList columns() const override { return m_cursor.columns(); }
    bool next(QVariantList &row) override
    {
        // Rows are read while pages are being laid out, when the try block in openRows has long
        // been left, so the error has to be translated here too.
        try {
            return m_cursor.next(row);
        } catch (const db::DbError &e) {
            throw ReportError(QStringLiteral("its statement failed: %1").arg(e.providerText()));
        }
    }

private:
    // A static function, so that the cursor can be made in the initialiser list and a failure to
    // open it still becomes a ReportError.
    static db::Cursor openCursor(db::Connection &connection, const QString &sql, const QVariantList &binds)
    {
        try {
            return connection.openCursor(sql, binds);
        } catch (const db::DbError &e) {
            throw ReportError(QStringLiteral("its statement failed: %1").arg(e.providerText()));
        }
    }
    db::Cursor m_cursor;
};

// A stored procedure's result.
class RecordsetRows : public RowSource {
public:
    explicit RecordsetRows(db::Recordset rs) : m_rs(std::move(rs)) {}
    QStringList columns() const override { return m_rs.fieldNames(); }
    bool next(QVariantList &row) override
    {
        if (m_row >= m_rs.recordCount())
            return false;
        // Read by index from a recordset held by value, so its own row position plays no part.
        row = m_rs.rows().at(m_row++);
        return true;
    }

private:
    db::Recordset m_rs;
    int m_row = 0;
};

// A report without data prints its detail once.
class OneRow : public RowSource {
public:
    QStringList columns() const override { return {}; }
    bool next(QVariantList &row) override
    {
        if (m_done)
            return false;
        m_done = true;
        // The row is empty and columns() names nothing, so a definition that uses a column is
        // refused in Layout::open.
        row.clear();
        return true;
    }

private:
    bool m_done = false;
};

// Chooses the source by the kind of data and turns database errors into ReportError. A form
// without data needs no connection, so that case is settled before the connection is asked for.
std::unique_ptr<RowSource> openRows(const Report &report)
{
    const ReportDef &def = report.definition();
    if (def.data.kind == DataDef::None)
        return std::make_unique<OneRow>();
    db::ConnectionPtr c = report.connection();
    if (!c)
        throw ReportError(QStringLiteral("no database connection is open"));
    try {
        if (def.data.kind == DataDef::Procedure) {
            QVariantList args;
            for (const DataDef::Argument &a : def.data.arguments)
                args << (a.parameter >= 0 ? report.parameterValue(a.parameter) : a.literal);
            // A result the report has kept for the same arguments takes the place of a new call.
            if (const db::Recordset *kept = report.keptCall(args))
                return std::make_unique<RecordsetRows>(*kept);
            db::Recordset rows = c->call(report.procedureLocation(), args);
            // Has to come before the return, which moves the rows away.
            report.keepCall(args, rows);
            return std::make_unique<RecordsetRows>(std::move(rows));
        }
        // Table i goes between text i and text i + 1: "SELECT a FROM " and " WHERE b = ?" with
        // table X give "SELECT a FROM X WHERE b = ?". A table name cannot be a bound value, so it
        // is written into the text.
        QString sql = def.data.sqlText.value(0);
        for (int i = 0; i < def.data.sqlTables.size(); ++i)
            sql += report.tableLocation(def.data.sqlTables.at(i)) + def.data.sqlText.value(i + 1);
        // One value for each "?", in order; a parameter used twice is bound twice.
        QVariantList binds;
        for (int p : def.data.sqlBinds)
            binds << report.parameterValue(p);
        return std::make_unique<QueryRows>(*c, sql, binds);
    } catch (const db::DbError &e) {
        throw ReportError(QStringLiteral("its data could not be read: %1").arg(e.providerText()));
    }
}

// The running state of one aggregate. It serves all five functions at once, and value() picks the
// one the definition asks for.
struct Accumulator {
    double sum = 0;
    qint64 rows = 0;
    qint64 values = 0;
    double min = 0;
    double max = 0;
    void reset() { *this = Accumulator(); }
    void add(const QVariant *v)
    {
        ++rows;
        // Nulls, missing columns and empty texts count as rows but not as values. For 10, null and
        // 20, count() is 3, the count of the column 2, the sum 30 and the average 15.
        if (!v || v->isNull() || !v->isValid() || (v->typeId() == QMetaType::QString && v->toString().isEmpty()))
            return;
        const double d = db::nzNumber(*v);
        // The first value sets both limits; starting from zero would make the minimum of 5 and 8
        // zero.
        if (values == 0) {
            min = max = d;
        } else {
            min = std::min(min, d);
            max = std::max(max, d);
        }
        sum += d;
        ++values;
    }
    QVariant value(const AggregateDef &a) const
    {
        switch (a.function) {
        case AggregateDef::Sum: return sum;
        case AggregateDef::Count: return a.column < 0 ? rows : values;
        // Without values the average is 0, while minimum and maximum are null and print as
        // nothing.
        case AggregateDef::Average: return values ? QVariant(sum / double(values)) : QVariant(0.0);
        case AggregateDef::Minimum: return values ? QVariant(min) : QVariant();
        case AggregateDef::Maximum: return values ? QVariant(max) : QVariant();
        }
        return {};
    }
};

// One report or subreport while its rows are laid out.
struct Context {
    const Report *report = nullptr;
    const ReportDef *def = nullptr;
    std::unique_ptr<RowSource> rows;
    QList<int> positions; // column slot to position in the row
    // The row being printed. next is read one ahead, so that bands can tell whether more rows
    // follow.
    QVariantList current;
    bool hasCurrent = false;
    QVariantList next;
    bool hasNext = false;
    // One for each aggregate of the definition, at the same index.
    std::vector<Accumulator> totals;
    // By group index. openPage reads it to repeat the headers of the groups still open.
    QList<bool> groupOpen;
    qint64 recordNumber = 0;
    // Keyed by the element's address, so the definition must stay in place while the report is
    // laid out.
    QHash<const ElementDef *, std::pair<int, QString>> lastText; // page, text
    // The bars of each chart so far: the value as shown and as a number.
    struct Bar {
        QString label;
        QString shown;
        double value = 0;
    };
    QList<const ElementDef *> charts;
    QHash<const ElementDef *, QList<Bar>> bars;

    // Before the first row is current, the headers show the values of the row read ahead. Null
    // means there are no rows, and columns then print as nothing.
    const QVariantList *row() const
    {
        if (hasCurrent)
            return &current;
        if (hasNext)
            return &next;
        return nullptr;
    }
    // Null for slot -1, which is how count() of rows reaches Accumulator::add without a value.
    const QVariant *column(const QVariantList *r, int slot) const
    {
        if (!r || slot < 0 || slot >= positions.size())
            return nullptr;
        const int i = positions.at(slot);
        return i >= 0 && i < r->size() ? &r->at(i) : nullptr;
    }
};

// Group keys are compared as plain text, so a null and an empty text are the same key.
QString keyText(const QVariant *v) { return v ? plainText(*v) : QString(); }

class Layout {
public:
    Layout(const Report &root, PageSink &sink, int totalPages, QList<GroupEntry> *groups, bool counting)
        : m_root(root), m_def(root.definition()), m_sink(sink), m_total(totalPages), m_groups(groups),
          m_counting(counting)
    {
        m_size = m_def.pageSizePoints();
        m_margins = m_def.margins;
        const double footer = m_def.pageFooter ? m_def.pageFooter->height : 0;
        // The lowest point a band may reach. The footer's height is kept free on each page: 792
        // points of a Letter page less a margin of 36 and a footer of 24 leave 732.
        m_bottom = m_size.height() - m_margins.bottom() - footer;
        // Taken once, so that all pages carry the same print time.
        m_now = QDateTime::currentDateTime();
        m_reference = QImage(1, 1, QImage::Format_Mono);
        // 720 dots to the inch is ten units to the point, whatever screen or printer is present.
        // The image is one pixel in size because it serves only as this resolution.
        m_reference.setDotsPerMeterX(int(std::lround(720 / 0.0254)));
        m_reference.setDotsPerMeterY(int(std::lround(720 / 0.0254)));
    }

    // The main context goes on the stack before the first page is opened, because openPage and
    // closePage take the front of the stack as the main report. A report without rows still gives
    // one page.
    int run()
    {
        Context main;
        open(main, m_root);
        m_stack.push_back(&main);
        openPage(true);
        runRows(main);
        closePage();
        m_stack.pop_back();
        return m_pageNumber;
    }

private:
    const Report &m_root;
    const ReportDef &m_def;
    PageSink &m_sink;
    int m_total = 0;
    QList<GroupEntry> *m_groups = nullptr;
    bool m_counting = false;
    QSizeF m_size;
    QMarginsF m_margins;
    double m_bottom = 0;
    // Distance from the top of the page at which the next band starts.
    double m_y = 0;
    Page m_page;
    int m_pageNumber = 0;
    // True while the page holds nothing but page headers and repeated group headers. No break is
    // made then, so a band taller than a page prints on a fresh page instead of leaving a blank
    // one before it.
    bool m_bodyEmpty = true;
    // A break asked for by a band is only noted here and made when the next band needs room. If no
    // band follows, no blank page is added.
    bool m_breakPending = false;
    // The main report first, then the subreports now running, outermost first. The contexts are
    // locals of run and runSubreports, which must pop them before they go out of scope.
    std::vector<Context *> m_stack;
    QDateTime m_now;
    QImage m_reference;
    // By font index. Subreports share it, since the main report holds the fonts of all.
    QHash<int, QFontMetricsF> m_metrics;

    void open(Context &c, const Report &r)
    {
        c.report = &r;
        c.def = &r.definition();
        c.rows = openRows(r);
        const QStringList columns = c.rows->columns();
        // Fills positions in slot order. Names are matched without case, the first match wins, and
        // a missing column stops the report before any of its bands is printed.
        for (const QString &name : c.def->columns) {
            int found = -1;
            for (int i = 0; i < columns.size(); ++i)
                if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0) {
                    found = i;
                    break;
                }
            if (found < 0)
                throw ReportError(QStringLiteral("its data has no column \"%1\"%2")
                                      .arg(name, c.def->subreport ? QStringLiteral(" (subreport \"%1\")").arg(c.def->name)
                                                                  : QString()));
            c.positions << found;
        }
        // Charts are gathered from footers, where the groups they count have already closed.
        const auto chartsOf = [&c](const std::optional<SectionDef> &sec) {
            if (sec)
                for (const ElementDef &el : sec->elements)
                    if (el.kind == ElementDef::Chart)
                        c.charts << &el;
        };
        chartsOf(c.def->reportFooter);
        for (const GroupDef &g : c.def->groups)
            chartsOf(g.footer);
        c.totals.resize(size_t(c.def->aggregates.size()));
        for (int g = 0; g < c.def->groups.size(); ++g)
            c.groupOpen << false;
        // Reading the first row now lets the headers printed before the row loop show its values.
        c.hasNext = c.rows->next(c.next);
    }

    // The reference is good only until another font is added to the hash, so use it at once.
    const QFontMetricsF &metrics(int font)
    {
        auto it = m_metrics.find(font);
        if (it == m_metrics.end())
            it = m_metrics.insert(font, QFontMetricsF(m_def.fonts.value(font), &m_reference));
        return it.value();
    }

    // Joins the pieces using the row and totals as they stand at this moment: a detail sees a
    // running total, a group footer that of its whole group. pageCount may be null when the caller
    // does not care about the mark.
    QString evaluate(Context &c, const QList<Piece> &pieces, bool *pageCount)
    {
        QString out;
        const QVariantList *r = c.row();
        for (const Piece &p : pieces) {
            switch (p.kind) {
            case Piece::Literal: out += p.text; break;
            case Piece::Column: {
                const QVariant *v = c.column(r, p.index);
                if (v)
                    out += formatValue(*v, p.format);
                break;
            }
            case Piece::Parameter: out += formatValue(c.report->parameterValue(p.index), p.format); break;
            case Piece::Aggregate: {
                const AggregateDef &a = c.def->aggregates.at(p.index);
                out += formatValue(c.totals.at(size_t(p.index)).value(a), p.format);
                break;
            }
            case Piece::SpecialField:
                switch (Special(p.index)) {
                case Special::Company: out += c.report->companyName(); break;
                case Special::PageNumber: out += formatValue(m_pageNumber, p.format); break;
                case Special::PageCount:
                    // Zero means the total is not known yet.
                    if (m_total > 0) {
                        out += formatValue(m_total, p.format);
                    } else {
                        out += pageCountMark();
                        if (pageCount)
                            *pageCount = true;
                    }
                    break;
                case Special::PrintDate:
                    out += formatValue(m_now.date(), p.format.isEmpty() ? QStringLiteral("mm/dd/yyyy") : p.format);
                    break;
                case Special::PrintTime:
                    out += formatValue(m_now, p.format.isEmpty() ? QStringLiteral("hh:mm:ss AM/PM") : p.format);
                    break;
                case Special::RecordNumber: out += QString::number(c.recordNumber); break;
                case Special::Title:
                    // A subreport without a title shows the main report's.
                    out += c.def->title.isEmpty() ? m_def.title : c.def->title;
                    break;
                }
                break;
            }
        }
        return out;
    }

    double textHeight(const ElementDef &el, const QString &text)
    {
        const QFontMetricsF &m = metrics(el.font);
        const double k = 10.0; // the reference device has ten units to the point
        // Measured in tenths of a point: a width of 120 becomes 1200 units, and a height of 360
        // units comes back as 36 points. The box is so tall that only the width limits the text.
        // The result is not less than the element's own height.
        const QRectF r = m.boundingRect(QRectF(0, 0, el.w * k, 1e7), Qt::TextWordWrap | el.align, text);
        return std::max(el.h, r.height() / k);
    }

    // Only wrapped texts make a band grow. In a band of 20 points, a text at y 4 that needs 36
    // raises the height to 40; the other elements keep their places.
    double bandHeight(Context &c, const SectionDef &s)
    {
        double h = s.height;
        for (const ElementDef &el : s.elements)
            if (el.kind == ElementDef::Text && el.wrap)
                h = std::max(h, el.y + textHeight(el, evaluate(c, el.pieces, nullptr)));
        return h;
    }

    // The band's items at the current height, then its subreports below it
    // (or, with deferred, their placements for the caller to run).
    void emitBand(Context &c, const SectionDef &s, double height, bool body = true,
                  QList<const ElementDef *> *deferred = nullptr)
    {
        const double left = m_margins.left();
        QList<const ElementDef *> subreports;
        for (const ElementDef &el : s.elements) {
            if (m_counting) {
                // Counting pages needs the heights alone.
                if (el.kind == ElementDef::Subreport)
                    subreports << &el;
                continue;
            }
            PageItem item;
            switch (el.kind) {
            case ElementDef::Text: {
                bool pc = false;
                QString text = evaluate(c, el.pieces, &pc);
                if (el.noDuplicates) {
                    auto &last = c.lastText[&el];
                    // The page is compared as well, so a repeated value is shown again at the top
                    // of a new page. Page numbers start at 1, so the entry made by this lookup,
                    // with page 0, does not match.
                    const bool repeated = last.first == m_pageNumber && last.second == text;
                    last = {m_pageNumber, text};
                    if (repeated)
                        continue;
                }
                if (text.isEmpty())
                    continue;
                item.kind = PageItem::Text;
                item.font = el.font;
                item.align = el.align;
                item.wrap = el.wrap;
                item.pageCount = pc;
                const double h = el.wrap ? textHeight(el, text) : el.h;
                item.rect = QRectF(left + el.x, m_y + el.y, el.w, h);
                item.text = std::move(text);
                break;
            }
            case ElementDef::Line:
                item.kind = PageItem::Line;
                item.pen = float(el.pen);
                // For a line, w and h are its end point and not a size.
                item.rect = QRectF(QPointF(left + el.x, m_y + el.y), QPointF(left + el.w, m_y + el.h));
                break;
            case ElementDef::Box:
                item.kind = PageItem::Box;
                item.pen = float(el.pen);
                item.rect = QRectF(left + el.x, m_y + el.y, el.w, el.h);
                if (el.fill) {
                    item.filled = true;
                    item.fill = el.fill->rgba();
                }
                break;
            // Neither a subreport nor a chart is a single item, so both skip the push below.
            case ElementDef::Subreport: subreports << &el; continue;
            case ElementDef::Chart: drawChart(c, el); continue;
            }
            m_page.items.push_back(std::move(item));
        }
        // Moved down before the subreports run, so that they start below this band.
        m_y += height;
        if (body)
            m_bodyEmpty = false;
        if (deferred)
            *deferred = subreports;
        else
            runSubreports(c, subreports);
    }

    void runSubreports(Context &c, const QList<const ElementDef *> &subreports)
    {
        for (const ElementDef *el : subreports) {
            const Report *sub = c.report->subreport(el->subreport);
            if (!sub)
                continue;
            // A new context for each run: totals, groups and record numbers start afresh.
            Context child;
            open(child, *sub);
            // On the stack, so that a page break inside the subreport resets its page totals and
            // repeats its group headers.
            m_stack.push_back(&child);
            if (child.def->reportHeader)
                placeBand(child, *child.def->reportHeader);
            runRows(child);
            m_stack.pop_back();
        }
    }

    // A bar chart: one bar for each group it counts, its value above it and
    // its label below, scaled to the largest value.
    void drawChart(Context &c, const ElementDef &el)
    {
        const QList<Context::Bar> bars = c.bars.value(&el);
        const QRectF area(m_margins.left() + el.x, m_y + el.y, el.w, el.h);
        // Room for one line of text is kept above the bars and a little more below. With a 10
        // point font a line is 14 points, so an area 100 high has its base at 81.8 and bars of at
        // most 67.8.
        const double textHeight = m_def.fonts.value(el.font).pointSizeF() * 1.4;
        const double top = area.top() + textHeight;
        const double base = area.bottom() - textHeight * 1.3;
        PageItem axis;
        axis.kind = PageItem::Line;
        axis.pen = float(el.pen);
        axis.rect = QRectF(QPointF(area.left(), base), QPointF(area.right(), base));
        m_page.items.push_back(axis);
        // Without bars, or when the texts leave no height for them, only the axis is drawn.
        if (bars.isEmpty() || base <= top)
            return;
        double max = 0;
        for (const Context::Bar &b : bars)
            max = std::max(max, b.value);
        // With no value above zero, the bars get no height instead of being divided by zero.
        if (max <= 0)
            max = 1;
        const double slot = area.width() / double(bars.size());
        const double width = slot * 0.6;
        for (int i = 0; i < bars.size(); ++i) {
            const Context::Bar &b = bars.at(i);
            // Scaled to the largest value: beside 200, a value of 50 gets a quarter of the height.
            // Negative values get a bar of no height but still show their text.
            const double h = std::max(0.0, b.value) / max * (base - top);
            const double x = area.left() + i * slot;
            PageItem bar;
            bar.kind = PageItem::Box;
            bar.pen = 0.3f;
            bar.filled = true;
            bar.fill = (el.fill ? *el.fill : QColor(0x4a, 0x7a, 0xb5)).rgba();
            bar.rect = QRectF(x + (slot - width) / 2, base - h, width, h);
            m_page.items.push_back(bar);
            for (const auto &[text, rect] : {std::pair{b.shown, QRectF(x, base - h - textHeight, slot, textHeight)},
                                             std::pair{b.label, QRectF(x, base + textHeight * 0.3, slot, textHeight)}}) {
                if (text.isEmpty())
                    continue;
                PageItem t;
                t.kind = PageItem::Text;
                t.font = el.font;
                t.align = Qt::AlignHCenter;
                t.rect = rect;
                t.text = text;
                m_page.items.push_back(t);
            }
        }
    }

    // Adds one bar to each chart of group g. closeGroup calls it while the group's last row is
    // still current and its totals are complete.
    void countBars(Context &c, int g)
    {
        if (m_counting)
            return;
        for (const ElementDef *el : c.charts) {
            if (el->chartGroup != g)
                continue;
            Context::Bar b;
            b.shown = evaluate(c, el->pieces, nullptr);
            // The height comes from the text as shown, so it follows the rounding of its format:
            // "1,250.50" reads as 1250.5. A text without digits counts as 0.
            QString number = b.shown;
            number.remove(QLatin1Char(','));
            static const QRegularExpression notNumber(QStringLiteral("[^0-9.\\-]"));
            number.remove(notNumber);
            b.value = number.toDouble();
            const GroupDef &group = c.def->groups.at(g);
            // The chart's own label comes first, then the group's, then the group's first column.
            if (!el->chartLabel.isEmpty())
                b.label = evaluate(c, el->chartLabel, nullptr);
            else if (!group.label.isEmpty())
                b.label = evaluate(c, group.label, nullptr);
            else
                b.label = keyText(c.column(c.row(), group.columns.first()));
            c.bars[el] << b;
        }
    }

    // The small allowance keeps rounding errors in the added heights from pushing out a band that
    // exactly fills the page.
    bool fits(double h) const { return m_y + h <= m_bottom + 0.01; }

    // To be called before emitBand, which does not break pages itself. With m_y at 700 and the
    // bottom at 732, a band of 40 goes to a new page. The pending break is cleared even when no
    // page was closed, since an empty page already satisfies it.
    void ensureRoom(double h)
    {
        if ((m_breakPending || !fits(h)) && !m_bodyEmpty) {
            closePage();
            openPage(false);
        }
        m_breakPending = false;
    }

    // Measures the band, makes room and then prints it.
    void placeBand(Context &c, const SectionDef &s)
    {
        if (s.newPageBefore && !m_bodyEmpty)
            m_breakPending = true;
        const double h = bandHeight(c, s);
        ensureRoom(h);
        emitBand(c, s, h);
        afterBand(c, s);
    }

    void afterBand(Context &c, const SectionDef &s)
    {
        // A break after a band is asked for only when something follows: after a report header, or
        // while the report has more rows.
        if (s.newPageAfter && s.kind != SectionDef::ReportFooter
            && (s.kind == SectionDef::ReportHeader || c.hasNext))
            m_breakPending = true;
    }

    void openPage(bool first)
    {
        m_page = Page();
        ++m_pageNumber;
        m_y = m_margins.top();
        m_bodyEmpty = true;
        // Page totals of every running report start again before any header of the new page is
        // printed.
        for (Context *c : m_stack)
            for (size_t a = 0; a < c->totals.size(); ++a)
                if (c->def->aggregates.at(int(a)).scope == ScopePage)
                    c->totals[a].reset();
        Context &main = *m_stack.front();
        if (first) {
            // The report header stands above the first page header; what it
            // holds of subreports prints below both.
            QList<const ElementDef *> subreports;
            // Printed through emitBand directly, since the page has only just been opened and
            // needs no check for room.
            if (m_def.reportHeader)
                emitBand(main, *m_def.reportHeader, bandHeight(main, *m_def.reportHeader), true, &subreports);
            if (m_def.pageHeader)
                emitBand(main, *m_def.pageHeader, bandHeight(main, *m_def.pageHeader), false);
            if (m_def.reportHeader) {
                runSubreports(main, subreports);
                afterBand(main, *m_def.reportHeader);
            }
            return;
        }
        if (m_def.pageHeader)
            emitBand(main, *m_def.pageHeader, bandHeight(main, *m_def.pageHeader), false);
        // The open groups whose headers repeat, outer reports first.
        for (Context *c : m_stack)
            for (int g = 0; g < c->def->groups.size(); ++g)
                if (c->groupOpen.at(g) && c->def->groups.at(g).header && c->def->groups.at(g).header->repeat) {
                    const SectionDef &h = *c->def->groups.at(g).header;
                    // Printed with body false, so a page with nothing but repeated headers still
                    // counts as empty.
                    emitBand(*c, h, bandHeight(*c, h), false);
                }
    }

    void closePage()
    {
        if (m_def.pageFooter) {
            Context &main = *m_stack.front();
            const SectionDef &pf = *m_def.pageFooter;
            // The footer goes into the strip the constructor kept free, wherever the body ended.
            // Page totals are still complete here, since openPage resets them.
            m_y = m_size.height() - m_margins.bottom() - pf.height;
            emitBand(main, pf, pf.height, false);
        }
        // Pages are numbered from 1 but handed over with an index from 0. The sink may move the
        // page away, as CollectSink does, so a new one is made below.
        m_sink.page(m_page, m_pageNumber - 1);
        m_page = Page();
    }

    // Looks only at the group's own columns; runRows deals with changes in outer groups.
    bool sameGroup(const Context &c, int g, const QVariantList &a, const QVariantList &b) const
    {
        for (int slot : c.def->groups.at(g).columns)
            if (keyText(c.column(&a, slot)) != keyText(c.column(&b, slot)))
                return false;
        return true;
    }

    // A total's scope is the index of its group. Totals of the whole report have scope -1, which
    // is not passed here, so they run to the end.
    void resetTotals(Context &c, int group)
    {
        for (size_t a = 0; a < c.totals.size(); ++a)
            if (c.def->aggregates.at(int(a)).scope == group)
                c.totals[a].reset();
    }

    void openGroup(Context &c, int g)
    {
        const GroupDef &group = c.def->groups.at(g);
        // Reset on opening and not on closing, so the totals remain readable through the group's
        // footer.
        resetTotals(c, g);
        // A chart of inner groups starts again within each new group.
        for (const ElementDef *el : c.charts)
            if (el->chartGroup > g)
                c.bars.remove(el);
        // The detail's defined height, without the growth of wrapped texts: a header of 30 and a
        // detail of 12 ask for 42 points.
        const double detail = c.def->detail ? c.def->detail->height : 0;
        if (group.header) {
            const SectionDef &s = *group.header;
            if (s.newPageBefore && !m_bodyEmpty)
                m_breakPending = true;
            const double h = bandHeight(c, s);
            // A header is not left alone at the foot of a page. The group
            // opens after the page break, or the new page would repeat it.
            ensureRoom(h + detail);
            c.groupOpen[g] = true;
            recordGroup(c, g);
            emitBand(c, s, h);
            afterBand(c, s);
        } else {
            // Room is made even without a header, so that a break that is due comes before the
            // page is recorded.
            ensureRoom(detail);
            c.groupOpen[g] = true;
            recordGroup(c, g);
        }
    }

    void recordGroup(Context &c, int g)
    {
        // Only groups of the main report are listed; while a subreport runs, the stack holds more
        // than one context.
        if (!m_groups || m_stack.size() != 1)
            return;
        const GroupDef &group = c.def->groups.at(g);
        GroupEntry e;
        e.level = g;
        e.page = m_pageNumber - 1;
        if (!group.label.isEmpty())
            e.text = evaluate(c, group.label, nullptr);
        else
            e.text = keyText(c.column(c.row(), group.columns.first()));
        m_groups->append(e);
    }

    void closeGroup(Context &c, int g)
    {
        // Counted before the footer prints, so that a chart in it includes this group.
        countBars(c, g);
        const GroupDef &group = c.def->groups.at(g);
        if (group.footer)
            placeBand(c, *group.footer);
        // Closed only after the footer: if the footer moves to a new page, the group's repeating
        // header is printed above it.
        c.groupOpen[g] = false;
    }

    void runRows(Context &c)
    {
        const int groups = int(c.def->groups.size());
        while (c.hasNext) {
            // Taken out of next but not yet made current, so the footers below still show the old
            // row.
            QVariantList row = std::move(c.next);
            c.next = QVariantList();
            c.hasNext = c.rows->next(c.next);
            // The outermost group whose key changed, or the number of groups when none did. With
            // departments holding doctors, a new doctor gives 1 and reopens only the inner group;
            // a new department gives 0 and reopens both, even if the doctor is the same.
            int changed = groups;
            if (!c.hasCurrent) {
                changed = 0;
            } else {
                for (int g = 0; g < groups; ++g)
                    if (!sameGroup(c, g, c.current, row)) {
                        changed = g;
                        break;
                    }
            }
            if (c.hasCurrent) {
                // The footers see the last row of their group and know
                // that more rows follow.
                const bool more = c.hasNext;
                c.hasNext = true;
                // Closed from the innermost outwards; the loop below opens from the outermost
                // inwards.
                for (int g = groups - 1; g >= changed; --g)
                    closeGroup(c, g);
                c.hasNext = more;
            }
            c.current = std::move(row);
            c.hasCurrent = true;
            for (int g = changed; g < groups; ++g)
                openGroup(c, g);
            double h = 0;
            if (c.def->detail) {
                h = bandHeight(c, *c.def->detail);
                if (c.def->detail->newPageBefore && !m_bodyEmpty)
                    m_breakPending = true;
                ensureRoom(h);
            }
            const QVariantList *r = &c.current;
            // Added after room was made: a page break resets the page totals, and a row added
            // before it would be missing from the page it prints on. Added before the band prints,
            // so running totals include this row.
            for (size_t a = 0; a < c.totals.size(); ++a)
                c.totals[a].add(c.column(r, c.def->aggregates.at(int(a)).column));
            ++c.recordNumber;
            if (c.def->detail) {
                emitBand(c, *c.def->detail, h);
                afterBand(c, *c.def->detail);
            }
        }
        // hasNext is false by now, so these footers ask for no break after themselves. Without
        // rows no group was opened, and only the report footer prints.
        if (c.hasCurrent)
            for (int g = groups - 1; g >= 0; --g)
                closeGroup(c, g);
        if (c.def->reportFooter)
            placeBand(c, *c.def->reportFooter);
    }
};

// Pages arrive in order, so the index is not needed.
class CollectSink : public PageSink {
public:
    explicit CollectSink(Document &d) : m_doc(d) {}
    void page(Page &page, int) override { m_doc.pages.push_back(std::move(page)); }

private:
    Document &m_doc;
};

} // namespace

// With totalPages 0, page totals are left as pageCountMark. groups may be null when no group tree
// is wanted. Returns the number of pages laid out.
int layoutReport(const Report &report, PageSink &sink, int totalPages, QList<GroupEntry> *groups)
{
    Layout layout(report, sink, totalPages, groups, false);
    return layout.run();
}

// Reads all the rows and measures every band, but builds no items. The result can serve as
// totalPages for layoutReport.
int countPages(const Report &report)
{
    class Discard : public PageSink {
    public:
        void page(Page &, int) override {}
    } sink;
    Layout layout(report, sink, 0, nullptr, true);
    return layout.run();
}

// The total is unknown until the last page is done, so it stays as a mark in the flagged items.
// The items refer to fonts by index, which is why the document takes the font list along.
std::shared_ptr<Document> layoutDocument(const Report &report)
{
    auto doc = std::make_shared<Document>();
    const ReportDef &def = report.definition();
    doc->name = report.name();
    doc->title = def.title;
    doc->pageSize = def.pageSize;
    doc->orientation = def.orientation;
    doc->size = def.pageSizePoints();
    doc->fonts = def.fonts;
    CollectSink sink(*doc);
    layoutReport(report, sink, 0, &doc->groups);
    return doc;
}

} // namespace reports

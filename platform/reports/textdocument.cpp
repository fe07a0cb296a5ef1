/*
 * Turns a rich text document into report pages that can be drawn like any other report. A copy of
 * the text is laid out in points at the width between the margins, then walked line by line. Each
 * line that is not blank becomes one text item, and a new page starts when a line would pass the
 * bottom margin.
 */
#include "platform/reports/render.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

namespace reports {

namespace {

// Equal fonts share one entry, so items refer to a font by its index; entries must not be moved or
// removed afterwards.
int fontIndex(QList<QFont> &fonts, const QFont &font)
{
    for (qsizetype i = 0; i < fonts.size(); ++i)
        if (fonts.at(i) == font)
            return int(i);
    fonts.append(font);
    return int(fonts.size() - 1);
}

// The font of the character at position in the block.
QFont fontAt(const QTextBlock &block, int position)
{
    // Fragment positions count from the start of the whole document, so the block's position is
    // taken off. A position in no fragment, as in an empty block, gets the block's font.
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.isValid() && position >= f.position() - block.position()
            && position < f.position() - block.position() + f.length())
            return f.charFormat().font();
    }
    return block.charFormat().font();
}

} // namespace

Document textDocument(const QString &name, const QTextDocument &text, const QPageSize &size, const QMarginsF &margins)
{
    Document d;
    d.name = name;
    d.title = name;
    d.pageSize = size;
    d.orientation = QPageLayout::Portrait;
    d.size = size.size(QPageSize::Point);

    // Laid out in points: on a device of 72 dots an inch.
    std::unique_ptr<QTextDocument> doc(text.clone());
    QImage points(1, 1, QImage::Format_Mono);
    // 72 dots an inch in dots per metre: 72 / 0.0254 is about 2835.
    points.setDotsPerMeterX(2835);
    points.setDotsPerMeterY(2835);
    doc->documentLayout()->setPaintDevice(&points);
    // The margins are added to each item's rectangle below instead.
    doc->setDocumentMargin(0);
    const double width = d.size.width() - margins.left() - margins.right();
    const double height = d.size.height() - margins.top() - margins.bottom();
    doc->setTextWidth(width);
    doc->documentLayout()->documentSize(); // lays it out

    Page page;
    double pageTop = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const QPointF origin = layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QRectF r = line.rect().translated(origin);
            // With a height of 700, a line from 690 to 704 moves to a new page whose top is 690.
            // The second condition keeps a line taller than the page from leaving an empty page
            // before it.
            if (r.bottom() - pageTop > height && r.top() > pageTop) {
                d.pages.push_back(std::move(page));
                page = Page();
                pageTop = r.top();
            }
            const QString s = block.text().mid(line.textStart(), line.textLength());
            // Tested after the page break, so blank lines still take up their height.
            if (s.trimmed().isEmpty())
                continue;
            PageItem item;
            item.kind = PageItem::Text;
            // The whole line takes the font of its first character.
            item.font = fontIndex(d.fonts, fontAt(block, line.textStart()));
            item.text = s;
            item.rect = QRectF(margins.left() + r.left(), margins.top() + r.top() - pageTop, width - r.left(), r.height());
            page.items.push_back(item);
        }
    }
    // Pushed even when it has no items, so an empty text gives one blank page.
    d.pages.push_back(std::move(page));
    return d;
}

} // namespace reports

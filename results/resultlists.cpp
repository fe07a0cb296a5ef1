/*
 * Helpers for the result screens' lists: they turn a table of column descriptions into headings
 * and widths, and a recordset row into matching cell texts. The same ListColumn list should go to
 * setListColumns and to listRow, since cells are matched to headings by position alone.
 */
#include "results/resultlists.h"

#include "results/requestheader.h"

#include "platform/dates/dates.h"
#include "platform/ui/twips.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

namespace results {

namespace {

// Watches a list for Enter. Returning true keeps the key from the list itself, which could
// otherwise act on it as well.
class EnterFilter : public QObject {
public:
    EnterFilter(QObject *parent, std::function<void()> choose) : QObject(parent), m_choose(std::move(choose)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Key_Return is the main key, Key_Enter the one on the keypad.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_choose();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_choose;
};

} // namespace

void setListColumns(QTreeWidget *list, const QList<ListColumn> &columns)
{
    list->clear();
    QStringList headings;
    for (const ListColumn &c : columns)
        headings << c.heading;
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(headings);
    for (int i = 0; i < columns.size(); ++i)
        list->setColumnWidth(i, ui::twipsToPixels(columns.at(i).widthTwips));
}

QStringList listRow(const db::Recordset &rs, int row, const QList<ListColumn> &columns)
{
    QStringList texts;
    for (const ListColumn &c : columns) {
        const int at = rs.fieldNames().indexOf(c.field);
        // The empty text holds the column's place; leaving it out would shift the later cells one
        // column to the left.
        if (at < 0) {
            texts << QString();
            continue;
        }
        const QVariant value = rs.valueAt(row, at);
        // A null date skips the conversion and is written like any other field.
        texts << (c.date && !value.isNull() ? generalDate(dates::readDateTime(value)) : rs.textAt(row, at));
    }
    return texts;
}

QIcon listIcon(ListIcon which)
{
    QPixmap p(16, 16);
    // A new QPixmap holds undefined pixels, so it is cleared before the circle is drawn.
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(which == VerifiedIcon ? QColor(200, 0, 0) : QColor(0, 60, 200));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(2, 2, 12, 12);
    return QIcon(p);
}

void onListEnter(QTreeWidget *list, std::function<void()> choose)
{
    // The list owns the filter and deletes it. Call this once per list: a filter added later runs
    // first and would keep Enter from the earlier one.
    list->installEventFilter(new EnterFilter(list, std::move(choose)));
}

} // namespace results

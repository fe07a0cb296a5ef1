/*
 * Finds the specimen for a grid line and writes its code and name into two grid columns. A pick
 * ends at once when the answer is clear; otherwise it opens a list and returns, and the choice
 * arrives later through the key handler. The screen therefore has to act on the returned outcome
 * as well as on the closed callback.
 */
#include "charging/specimenpick.h"

#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/ui/grids/ctlgrid.h"
#include "platform/ui/grids/keycodes.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace charging {

// Qt parentage owns both widgets: the frame belongs to the screen and the list to the frame. The
// list pointer goes back through the last parameter, for the constructor.
QGroupBox *SpecimenPick::makeListFrame(QWidget *screen, const QRect &place, QTreeWidget **list)
{
    auto *frame = new QGroupBox(QStringLiteral("List of Specimen"), screen);
    frame->setObjectName(QStringLiteral("fraSpecimen"));
    frame->setGeometry(place);
    auto *tree = new QTreeWidget(frame);
    tree->setObjectName(QStringLiteral("lvwSpecimen"));
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    tree->setAllColumnsShowFocus(true);
    tree->setUniformRowHeights(true);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->addWidget(tree);
    frame->hide();
    *list = tree;
    return frame;
}

SpecimenPick::SpecimenPick(QMGrid::ctlGrid *grid, QWidget *table, QWidget *listFrame, QTreeWidget *list,
                           int codeCol, int nameCol, QObject *parent)
    : QObject(parent), m_grid(grid), m_table(table), m_frame(listFrame), m_list(list), m_codeCol(codeCol),
      m_nameCol(nameCol)
{
    ui::typing(list).onKeyPress([this](int &k) { listKey(k); });
}

// Also false while the screen itself is hidden, since isVisible takes the ancestors into account.
bool SpecimenPick::listShown() const { return m_frame && m_frame->isVisible(); }

void SpecimenPick::write(int row, const QString &code, const QString &name)
{
    m_grid->Set_CellText(row, m_nameCol, name);
    m_grid->Set_CellText(row, m_codeCol, code);
}

// With two matches for the typed text the list shows those two; with none, the second call asks
// again with empty text. Nothing is written until a call has returned, so a database error leaves
// the line untouched.
SpecimenPick::Outcome SpecimenPick::pick(const QString &examCode, const QString &text)
{
    db::Connection &c = core::labConnection();
    db::Recordset rs = c.call(QStringLiteral("Lab_Get_Specimen"), {examCode, text});
    if (rs.recordCount() == 1) {
        write(m_grid->Row(), rs.text(QStringLiteral("Code")), rs.text(QStringLiteral("Specimen")));
        return Outcome::Written;
    }
    if (rs.isEmpty()) {
        rs = c.call(QStringLiteral("Lab_Get_Specimen"), {examCode, QString()});
        if (rs.isEmpty()) {
            write(m_grid->Row(), QStringLiteral("0"), QStringLiteral("None"));
            return Outcome::NoSpecimen;
        }
    }
    // Both ways here bring at least one row, which showList needs to highlight the first.
    showList(rs);
    return Outcome::ListShown;
}

void SpecimenPick::showList(const db::Recordset &rows)
{
    if (m_table)
        m_table->setEnabled(false);
    m_list->clear();
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description")});
    m_list->header()->resizeSection(0, ui::twipsToPixels(1000));
    m_list->header()->resizeSection(1, ui::twipsToPixels(4000));
    const int code = rows.fieldIndex(QStringLiteral("Code"));
    const int name = rows.fieldIndex(QStringLiteral("Specimen"));
    for (int i = 0; i < rows.recordCount(); ++i)
        new QTreeWidgetItem(m_list, {rows.textAt(i, code), rows.textAt(i, name)});
    // Highlighting the first row lets Enter take it without an arrow key.
    m_list->setCurrentItem(m_list->topLevelItem(0));
    m_frame->show();
    // The frame may share its place with the table, so it is raised above it.
    m_frame->raise();
    m_list->setEnabled(true);
    m_list->setFocus(Qt::OtherFocusReason);
}

void SpecimenPick::listKey(int &keyAscii)
{
    // Enter without a highlighted row counts as no choice, and closed then receives false.
    const bool chosen = keyAscii == ui::keys::Enter && m_list->currentItem();
    if (chosen) {
        const int row = targetRow ? targetRow() : m_grid->Row();
        write(row, m_list->currentItem()->text(0), m_list->currentItem()->text(1));
    }
    // The key closes the list and types nothing anywhere else.
    keyAscii = 0;
    m_frame->hide();
    if (m_table)
        m_table->setEnabled(true);
    if (m_grid->isVisible())
        m_grid->setFocus(Qt::OtherFocusReason);
    // Runs last, when the list is hidden and the grid usable again, so the screen's own step may
    // move the focus or start another pick.
    if (closed)
        closed(chosen);
}

} // namespace charging

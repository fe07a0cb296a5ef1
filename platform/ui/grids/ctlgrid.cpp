/*
 * Builds an entry grid on the base cell grid: keys, edits and focus changes reach the screen as
 * numbered events, and an empty line is kept at the bottom for the next entry. A key pressed
 * during typing comes in through handleEditorKey, which either ends the edit with userCommit and
 * hands the key to handleGridKey, or raises event 14 itself. The kinds in m_editorKinds decide
 * which cells look up and which lines count as entered. On Enter, ensureEntryLine runs before the
 * cursor moves on.
 */
#include "platform/ui/grids/ctlgrid.h"

#include "platform/ui/grids/keycodes.h"
#include "platform/ui/validation.h"

#include <QKeyEvent>

namespace QMGrid {

namespace {

QString plainNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return QString::number(value.toLongLong());
    case QMetaType::Double:
    // Fifteen significant digits hide the binary rounding tail: 0.1 + 0.2 is written as 0.3, and
    // 2.50 as 2.5.
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', 15).toUpper();
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return value.toString();
    }
}

} // namespace

ctlGrid::ctlGrid(QWidget *parent) : ui::CellGrid(parent)
{
    setFixedRows(1);
    setFixedCols(1);
    setCols(2);
    setRows(2);
    setRow(1);
    setCol(1);
    // Held through a QPointer and deleted in the destructor, so the members that use it test it
    // first.
    m_validation = &ui::validation(this);
    connect(m_validation, &ui::Validation::Validate, this, [this](bool &Cancel) {
        // The handler reads the cells as the user left them.
        if (isEditing())
            userCommit();
        // Cancel is passed on by reference, so the screen's answer gets back to the validation
        // object.
        emit Validate(Cancel);
    });
}

ctlGrid::~ctlGrid()
{
    // The focus leaves the grid as it goes: nothing of it may answer then.
    delete m_validation;
}

int ctlGrid::Rows() const { return cells().rows(); }
void ctlGrid::setRows(int rows) { setGridRows(rows); }
int ctlGrid::Cols() const { return cells().cols(); }
// Keeps m_editorKinds as long as the column count: dropped columns lose their kind, new ones start
// at 0 (PlainEditor). qMax keeps a negative count away from resize.
void ctlGrid::setCols(int cols)
{
    setGridCols(cols);
    m_editorKinds.resize(qMax(0, cols));
}
int ctlGrid::Row() const { return currentRow(); }
void ctlGrid::setRow(int row) { setCurrentCell(row, currentCol(), MoveBy::Program); }
int ctlGrid::Col() const { return currentCol(); }
void ctlGrid::setCol(int col) { setCurrentCell(currentRow(), col, MoveBy::Program); }
int ctlGrid::FixedRows() const { return fixedRowCount(); }
void ctlGrid::setFixedRows(int rows) { setFixedRowCount(rows); }
int ctlGrid::FixedCols() const { return fixedColCount(); }
void ctlGrid::setFixedCols(int cols) { setFixedColCount(cols); }

QString ctlGrid::CellText() const { return cellText(currentRow(), currentCol()); }

QString ctlGrid::Get_CellText(int row, int col) const { return cells().text(row, col); }

void ctlGrid::Set_CellText(int row, int col, const QVariant &value) { setCellText(row, col, plainNumber(value)); }

double ctlGrid::ColumnSum(int col, int fromRow, int toRow) const { return cells().columnSum(col, fromRow, toRow); }

void ctlGrid::SetColumnEditor(int row, int col, int kind, const QString &items)
{
    Q_UNUSED(row)
    if (col < 0)
        return;
    // A kind may be set for a column before Cols reaches it; the gap is filled with plain columns.
    if (col >= m_editorKinds.size())
        m_editorKinds.resize(col + 1);
    m_editorKinds[col] = kind;
    QStringList list;
    if (kind == ListEditor) {
        // "A\r\nB\r\n" splits into "A", "B" and an empty tail; skipping empty parts leaves two
        // items.
        for (const QString &item : items.split(QStringLiteral("\r\n")))
            if (!item.isEmpty())
                list.append(item);
    }
    // Runs for every kind, so a list column turned into another kind loses its old items.
    // handleEditorKey relies on that to tell whether Up and Down belong to a list.
    setColumnItems(col, list);
}

void ctlGrid::LockColumn(int col) { setColumnLocked(col, true); }
void ctlGrid::UnlockColumn(int col) { setColumnLocked(col, false); }

void ctlGrid::SetColumnWidths(std::initializer_list<int> widths) { SetColumnWidths(QList<int>(widths)); }

void ctlGrid::SetColumnWidths(const QList<int> &widths)
{
    for (int c = 0; c < widths.size(); ++c)
        setColumnWidthTwips(c, widths.at(c));
}

void ctlGrid::SetColumnFormat(int col, int code)
{
    if (col < 0)
        return;
    // Both settings are written for any code, so a code other than 4 or 100 takes an earlier
    // alignment and bold back.
    setColumnRightAligned(col, code == 4 || code == 100);
    setColumnBold(col, code == 100);
}

void ctlGrid::RefreshGrid()
{
    const bool empty = Rows() <= FixedRows();
    if (empty)
        clearCells();
    relayout();
    // Read after the relayout. A cursor in the fixed part is moved to the first free row or
    // column; one already below and right of it keeps its place.
    int row = Row();
    int col = Col();
    if (empty || row < FixedRows())
        row = FixedRows();
    if (empty || col < FixedCols())
        col = FixedCols();
    setCurrentCell(row, col, MoveBy::Program);
}

void ctlGrid::SetColumnOption(int option, int value)
{
    // Accepted as the screens call it; the grid needs no per-column option.
    Q_UNUSED(option)
    Q_UNUSED(value)
}

bool ctlGrid::isLookupCell(int row, int col) const
{
    if (row < FixedRows() || col < FixedCols())
        return false;
    bool anyLookup = false;
    for (int k : m_editorKinds)
        anyLookup = anyLookup || k == LookupEditor;
    if (anyLookup)
        return col < m_editorKinds.size() && m_editorKinds.at(col) == LookupEditor;
    // Without a look-up column the whole last line acts as look-up cells: with Rows at 5, any
    // unfixed cell of row 4.
    return row == Rows() - 1;
}

bool ctlGrid::lineHasCode(int row) const
{
    bool anyLookup = false;
    for (int c = 0; c < m_editorKinds.size(); ++c) {
        if (m_editorKinds.at(c) != LookupEditor)
            continue;
        anyLookup = true;
        // Blanks alone do not make a code, and one filled look-up column is enough.
        if (!Get_CellText(row, c).trimmed().isEmpty())
            return true;
    }
    return !anyLookup && !cells().rowIsEmpty(row, FixedCols());
}

void ctlGrid::ensureEntryLine()
{
    const int rows = Rows();
    if (rows <= FixedRows())
        return;
    if (!lineHasCode(rows - 1))
        return;
    // The heading row counts here: with MaxRows 10 and one heading, the ninth line is the last one
    // added.
    if (m_maxRows > 0 && rows >= m_maxRows)
        return;
    appendGridRow();
}

void ctlGrid::deleteCurrentLine()
{
    const int row = Row();
    if (row < FixedRows() || row >= Rows())
        return;
    // The typing is dropped before rows move, so it cannot be written onto the line that takes
    // this one's place.
    if (isEditing())
        cancelEdit();
    // The last line is emptied rather than removed, so the row count stays.
    if (row == Rows() - 1) {
        store().clearRow(row);
        updateAll();
    } else {
        const int col = Col();
        removeGridRow(row);
        // Matters when the grid was full: with MaxRows 5 and a code on row 4, removing row 2
        // leaves 4 rows ending in a coded line, and there is room again for an entry line.
        ensureEntryLine();
        setCurrentCell(qMin(row, Rows() - 1), col, MoveBy::Program);
    }
}

void ctlGrid::leave()
{
    // Raised before m_nextControl is read, so a handler can still choose where the focus goes.
    emit Event15_GridLeft();
    leaveGrid(m_nextControl);
}

void ctlGrid::moveOnOrLeave()
{
    if (!moveOn())
        leave();
}

void ctlGrid::handleGridKey(QKeyEvent *event)
{
    int key = ui::keyCode(event);
    // Taken before any event: a grid that did not hold the focus to begin with is not treated as
    // having lost it. The lambda below captures by reference and so sees the code and focus as the
    // handler left them.
    const bool hadFocus = holdsWindowFocus();
    // After a handler that stopped the key or took the focus away the grid
    // leaves the cursor where the handler left it.
    auto handlerKeepsCursor = [&] { return key == 0 || (hadFocus && !holdsWindowFocus()); };
    if (key != 0) {
        emit Event14_Key(key);
        if (handlerKeepsCursor()) {
            ensureEntryLine();
            return;
        }
    }
    // Compares the code as event 14 left it, so a handler that changes the code also changes what
    // happens here.
    if (key == m_lookupKey && isLookupCell(Row(), Col())) {
        emit Event12_LookupKey();
        ensureEntryLine();
        // With Enter as the look-up key, one press looks up and then moves on; with F1 the cursor
        // stays on the cell.
        if (key == ui::keys::Enter && !handlerKeepsCursor())
            moveOnOrLeave();
        return;
    }
    switch (key) {
    case ui::keys::Enter:
        // The new line has to exist before the move, or Enter in the last cell of a line just
        // given a code would find no line below and leave the grid.
        ensureEntryLine();
        moveOnOrLeave();
        return;
    case ui::keys::F3:
        deleteCurrentLine();
        return;
    case ui::keys::Tab:
        // Shift+Tab goes on to the base class and does not raise event 15 here.
        if (event->modifiers().testFlag(Qt::ShiftModifier))
            break;
        leave();
        return;
    case ui::keys::Delete:
        // Deleting in an empty or locked cell raises no event 13. Clearing text cannot create a
        // code, so no entry line is checked for.
        if (cellEditable(Row(), Col()) && !Get_CellText(Row(), Col()).isEmpty()) {
            setCellText(Row(), Col(), QString());
            emit Event13_CellEdited();
        }
        return;
    default: break;
    }
    ui::CellGrid::handleGridKey(event);
}

bool ctlGrid::handleEditorKey(QKeyEvent *event)
{
    int key = ui::keyCode(event);
    const bool list = !columnItems(editCol()).isEmpty();
    // These keys end the edit. Event 14 is left to handleGridKey, so it is raised once and after
    // the text is written. Up and Down stay with a column that has list items. The test for 0
    // keeps keys without a code from matching a look-up key set to 0.
    const bool endsEdit = key == ui::keys::Enter || key == ui::keys::Tab || key == ui::keys::PageUp
                          || key == ui::keys::PageDown
                          || ((key == ui::keys::Up || key == ui::keys::Down) && !list)
                          || (key == m_lookupKey && key != 0);
    if (endsEdit) {
        userCommit();
        handleGridKey(event);
        return true;
    }
    const bool escape = key != 0 && key == m_escapeKey;
    if (key != 0) {
        const bool hadFocus = holdsWindowFocus();
        m_escaping = escape;
        emit Event14_Key(key);
        m_escaping = false;
        // The handler has dealt with the key, ended the edit or moved the focus, so nothing more
        // is done with the typing.
        if (key == 0 || !isEditing() || (hadFocus && !holdsWindowFocus()))
            return true;
    }
    if (escape) {
        cancelEdit();
        return true;
    }
    // Calls deleteCurrentLine directly, because going through handleGridKey would raise event 14 a
    // second time.
    if (key == ui::keys::F3) {
        cancelEdit();
        deleteCurrentLine();
        return true;
    }
    return false;
}

void ctlGrid::editorLostFocus()
{
    if (m_escaping)
        cancelEdit();
    else
        ui::CellGrid::editorLostFocus();
}

bool ctlGrid::userCommit()
{
    const bool changed = commitEdit();
    if (changed) {
        // Done before event 13, so its handler already counts the new line: a first code typed
        // into a grid of 2 rows finds Rows at 3.
        ensureEntryLine();
        emit Event13_CellEdited();
    }
    return changed;
}

void ctlGrid::enteredCell(MoveBy by)
{
    if (by == MoveBy::User)
        emit Event9_CellEntered();
}

void ctlGrid::cellDoubleClicked(int row, int col, QMouseEvent *event)
{
    if (row >= FixedRows() && col < FixedCols()) {
        // The cursor moves first, so the handler of event 11 finds Row on the marked line. The
        // column is kept, but is at least the first unfixed one.
        setCurrentCell(row, qMax(Col(), FixedCols()), MoveBy::User);
        emit Event11_LineMarked();
        return;
    }
    ui::CellGrid::cellDoubleClicked(row, col, event);
}

void ctlGrid::SkipValidationFor(QWidget *control)
{
    if (m_validation)
        m_validation->skip(control);
}

bool ctlGrid::holdsWindowFocus() const { return m_validation && m_validation->holdsWindowFocus(); }

void ctlGrid::focusInEvent(QFocusEvent *event)
{
    ui::CellGrid::focusInEvent(event);
    // Catches a code that a screen wrote into the last line while the focus was elsewhere.
    if (!isEditing())
        ensureEntryLine();
}

} // namespace QMGrid

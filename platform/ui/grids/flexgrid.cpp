/*
 * Presents the base cell grid as a read-only list: many accessors pass straight to the base class,
 * and keys, clicks and focus changes become signals for the screen. Text, sorting and the cell
 * look work from the current cell, so a screen sets Row and Col before using them. Handlers answer
 * through reference arguments: a key code set to 0 ends the handling of that key, and Cancel set
 * to true calls the focus back.
 */
#include "platform/ui/grids/flexgrid.h"

#include "platform/ui/grids/keycodes.h"
#include "platform/ui/twips.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

namespace ui {

FlexGrid::FlexGrid(QWidget *parent) : CellGrid(parent)
{
    setHighlightsSelection(true);
    setScrollsOnProgramMoves(false);
    // One heading row and one fixed column in a grid of 2 by 2 leave a single data cell, 1,1,
    // where the cursor starts. The cells are created before the cursor is put there.
    setFixedRowCount(1);
    setFixedColCount(1);
    setGridCols(2);
    setGridRows(2);
    setCurrentCell(1, 1, MoveBy::Program);
}

int FlexGrid::Rows() const { return cells().rows(); }
void FlexGrid::setRows(int rows) { setGridRows(rows); }
int FlexGrid::Cols() const { return cells().cols(); }
void FlexGrid::setCols(int cols) { setGridCols(cols); }
int FlexGrid::FixedRows() const { return fixedRowCount(); }
void FlexGrid::setFixedRows(int rows) { setFixedRowCount(rows); }
int FlexGrid::FixedCols() const { return fixedColCount(); }
void FlexGrid::setFixedCols(int cols) { setFixedColCount(cols); }

void FlexGrid::setFormatString(const QString &format)
{
    m_formatString = format;
    applyFormatString(format);
}

int FlexGrid::ColWidth(int col) const { return columnWidthTwips(col); }
void FlexGrid::setColWidth(int col, int twips) { setColumnWidthTwips(col, twips); }
int FlexGrid::RowHeight(int row) const { return rowHeightTwips(row); }
void FlexGrid::setRowHeight(int row, int twips) { setRowHeightTwips(row, twips); }
int FlexGrid::ColAlignment(int col) const { return columnAlignment(col); }
void FlexGrid::setColAlignment(int col, int alignment) { setColumnAlignment(col, alignment); }
QString FlexGrid::TextMatrix(int row, int col) const { return cellText(row, col); }
void FlexGrid::setTextMatrix(int row, int col, const QString &text) { setCellText(row, col, text); }
QString FlexGrid::Text() const { return cellText(currentRow(), currentCol()); }
void FlexGrid::setText(const QString &text) { setCellText(currentRow(), currentCol(), text); }
int FlexGrid::Row() const { return currentRow(); }
void FlexGrid::setRow(int row) { setCurrentCell(row, currentCol(), MoveBy::Program); }
int FlexGrid::Col() const { return currentCol(); }
void FlexGrid::setCol(int col) { setCurrentCell(currentRow(), col, MoveBy::Program); }
int FlexGrid::ColSel() const { return selectionCol(); }
// The end is placed on the current row, so the selection set here covers part of one row.
void FlexGrid::setColSel(int col) { setSelectionEnd(currentRow(), col); }

const CellStyle *FlexGrid::currentStyle() const { return cells().style(currentRow(), currentCol()); }

// Hands out the stored style for writing. The setters assign through the reference at once and
// then call updateCell themselves, since the update made here comes before their change.
CellStyle &FlexGrid::editCurrentStyle()
{
    updateCell(currentRow(), currentCol());
    return store().editStyle(currentRow(), currentCol());
}

QColor FlexGrid::CellBackColor() const
{
    const CellStyle *s = currentStyle();
    // A cell may have no style, or a style made for its font or picture with no colour set; both
    // show the palette's base colour.
    return s && s->back.isValid() ? s->back : palette().color(QPalette::Base);
}

void FlexGrid::setCellBackColor(const QColor &color)
{
    editCurrentStyle().back = color;
    updateCell(currentRow(), currentCol());
}

bool FlexGrid::CellFontBold() const
{
    const CellStyle *s = currentStyle();
    return s && s->bold;
}

void FlexGrid::setCellFontBold(bool bold)
{
    editCurrentStyle().bold = bold;
    updateCell(currentRow(), currentCol());
}

QPixmap FlexGrid::CellPicture() const
{
    const CellStyle *s = currentStyle();
    return s ? s->picture : QPixmap();
}

void FlexGrid::setCellPicture(const QPixmap &picture)
{
    editCurrentStyle().picture = picture;
    updateCell(currentRow(), currentCol());
}

int FlexGrid::CellPictureAlignment() const
{
    const CellStyle *s = currentStyle();
    return s ? s->pictureAlignment : 4;
}

void FlexGrid::setCellPictureAlignment(int alignment)
{
    // Out-of-range codes are pulled to the nearest end: 12 is stored as 8, and -1 as 0.
    editCurrentStyle().pictureAlignment = qBound(0, alignment, 8);
    updateCell(currentRow(), currentCol());
}

int FlexGrid::TopRow() const
{
    // The view numbers its rows without the heading rows, so they are added back: with one heading
    // row, view row 4 at the top is grid row 5. rowAt gives -1 when no row is there, and the first
    // row after the fixed ones is returned.
    const int r = rowAt(0);
    return r < 0 ? fixedRowCount() : r + headingRows();
}

void FlexGrid::setTopRow(int row)
{
    const int h = headingRows();
    // The reverse of TopRow: row 5 under one heading row scrolls to 4. The scroll bar holds the
    // value within its range, so a row near the end may stay below the top.
    verticalScrollBar()->setValue(qMax(0, row - h));
}

bool FlexGrid::RowIsVisible(int row) const
{
    const int h = headingRows();
    if (row < 0 || row >= Rows())
        return false;
    // Heading rows count as visible wherever the list is scrolled.
    if (row < h)
        return true;
    const int y = rowViewportPosition(row - h);
    // The row must fit whole: at y 90 with a height of 20 it ends at 110 and is not visible in a
    // viewport 100 high.
    return !isRowHidden(row - h) && y >= 0 && y + rowHeight(row - h) <= viewport()->height();
}

bool FlexGrid::ColIsVisible(int col) const
{
    // Hidden columns are refused here because their width of 0 could pass the test on the edges
    // below.
    if (col < 0 || col >= Cols() || isColumnHidden(col))
        return false;
    const int x = columnViewportPosition(col);
    return x >= 0 && x + columnWidth(col) <= viewport()->width();
}

// The rectangle needs a column even when none is current; qMax gives column 0 then, and the top
// edge is the part used.
int FlexGrid::RowPos(int row) const { return pixelsToTwips(cellRect(row, qMax(0, currentCol())).top()); }
int FlexGrid::CellLeft() const { return pixelsToTwips(cellRect(currentRow(), currentCol()).left()); }
int FlexGrid::CellTop() const { return pixelsToTwips(cellRect(currentRow(), currentCol()).top()); }
int FlexGrid::CellWidth() const { return pixelsToTwips(cellRect(currentRow(), currentCol()).width()); }
int FlexGrid::CellHeight() const { return pixelsToTwips(cellRect(currentRow(), currentCol()).height()); }

void FlexGrid::setDataSource(const db::Recordset &result)
{
    if (!result.isOpen()) {
        Clear();
        return;
    }
    bindResult(result);
    updateAll();
}

void FlexGrid::Clear()
{
    clearCells();
    updateAll();
}

void FlexGrid::setSort(int order)
{
    // A code of 0 or less leaves the order of the rows as it is.
    if (order <= 0)
        return;
    // Sorts from the first unfixed row to the last: rows 1 to 9 with one fixed row and Rows at 10.
    // Order 1 gives a remainder of 1 and sorts ascending, order 2 descending.
    store().sortRows(fixedRowCount(), Rows() - 1, Col(), order % 2 == 1);
    relayout();
}

// Offers the key to the screen as KeyDown, then as KeyPress if it has a character, and then to the
// grid's own navigation. Keys without a code or character skip that signal. Navigation reads the
// event itself, so a handler can stop a key with 0, but changing it to another code does not
// redirect it.
void FlexGrid::handleGridKey(QKeyEvent *event)
{
    int key = keyCode(event);
    if (key != 0) {
        emit KeyDown(key, shiftState(event));
        if (key == 0)
            return;
    }
    int ascii = keyAscii(event);
    if (ascii != 0) {
        emit KeyPress(ascii);
        if (ascii == 0)
            return;
    }
    if (navigate(event))
        return;
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        QAbstractScrollArea::focusNextPrevChild(event->key() == Qt::Key_Tab
                                                && !event->modifiers().testFlag(Qt::ShiftModifier));
    else
        event->ignore();
}

void FlexGrid::leavingCell() { emit LeaveCell(); }

void FlexGrid::enteredCell(MoveBy by)
{
    Q_UNUSED(by)
    emit EnterCell();
    emit RowColChange();
}

void FlexGrid::cellClicked(int row, int col, QMouseEvent *event)
{
    Q_UNUSED(event)
    if (row >= fixedRowCount() && col >= fixedColCount())
        setCurrentCell(row, col, MoveBy::User);
    emit Click();
}

void FlexGrid::cellDoubleClicked(int row, int col, QMouseEvent *event)
{
    Q_UNUSED(row) Q_UNUSED(col) Q_UNUSED(event)
    emit DblClick();
}

void FlexGrid::headingClicked(int col)
{
    // The column changes and the row stays. A Click handler can then call setSort, which takes its
    // column from Col, to sort by the heading just clicked.
    if (col >= fixedColCount())
        setCurrentCell(currentRow(), col, MoveBy::User);
    emit Click();
}

void FlexGrid::headingDoubleClicked(int col)
{
    Q_UNUSED(col)
    emit DblClick();
}

void FlexGrid::scrolled() { emit Scroll(); }

void FlexGrid::focusInEvent(QFocusEvent *event)
{
    CellGrid::focusInEvent(event);
    emit GotFocus();
}

void FlexGrid::focusOutEvent(QFocusEvent *event)
{
    CellGrid::focusOutEvent(event);
    // Opening a popup or switching to another window does not count as leaving the grid, so
    // Validate is not raised.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    bool cancel = false;
    emit Validate(cancel);
    // Taking the focus back runs focusInEvent, so a refused exit raises GotFocus again.
    if (cancel)
        setFocus(Qt::OtherFocusReason);
}

} // namespace ui

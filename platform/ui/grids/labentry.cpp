/*
 * Builds a grid with a fixed heading row and a fixed first column on ui::CellGrid, where a column
 * must be opened for typing. Keys arrive in handleGridKey, or in handleEditorKey while a cell is
 * being edited, and both offer them to the screen through KeyDown before acting. A key that ends
 * an edit is committed first and then passed from the editor handler to the grid handler, so it
 * raises KeyDown once.
 */
#include "platform/ui/grids/labentry.h"

#include "platform/ui/grids/keycodes.h"

#include <QKeyEvent>

namespace LabgrdEntry {

LabEntry::LabEntry(QWidget *parent) : ui::CellGrid(parent)
{
    setFixedRowCount(1);
    setFixedColCount(1);
    setGridCols(2);
    setGridRows(2);
    // The first cell outside the fixed row and column; it exists only once the grid is two by two.
    setCurrentCell(1, 1, MoveBy::Program);
}

int LabEntry::Cols() const { return cells().cols(); }
void LabEntry::setCols(int cols) { setGridCols(cols); }
int LabEntry::Rows() const { return cells().rows(); }
void LabEntry::setRows(int rows) { setGridRows(rows); }
int LabEntry::ColWidth(int col) const { return columnWidthTwips(col); }
void LabEntry::setColWidth(int col, int twips) { setColumnWidthTwips(col, twips); }
// A column never set counts as closed.
bool LabEntry::ColEditable(int col) const { return m_editable.value(col, false); }

void LabEntry::setColEditable(int col, bool editable)
{
    m_editable.insert(col, editable);
    // Only an edit in this very column is dropped; one in another column goes on.
    if (!editable && isEditing() && editCol() == col)
        cancelEdit();
}

QString LabEntry::TextMatrix(int row, int col) const { return cellText(row, col); }
void LabEntry::setTextMatrix(int row, int col, const QString &text) { ui::CellGrid::setCellText(row, col, text); }
int LabEntry::Row() const { return currentRow(); }
bool LabEntry::setRow(int row)
{
    if (row < 0 || row >= Rows())
        return false;
    setCurrentCell(row, currentCol(), MoveBy::Program);
    return true;
}
int LabEntry::Col() const { return currentCol(); }
QString LabEntry::CellText() const { return cellText(currentRow(), currentCol()); }
void LabEntry::setCellText(const QString &text) { ui::CellGrid::setCellText(currentRow(), currentCol(), text); }

void LabEntry::ClearGrid()
{
    if (isEditing())
        cancelEdit();
    // Starts below the fixed rows, which keeps the headings.
    for (int r = fixedRowCount(); r < Rows(); ++r)
        store().clearRow(r);
    updateAll();
}

void LabEntry::RemoveRow(int row)
{
    // Heading rows and rows outside the grid are ignored without a message.
    if (row < fixedRowCount() || row >= Rows())
        return;
    removeGridRow(row);
    // Makes up for the row just removed. With 10 rows, removing row 4 moves rows 5 to 9 up to 4 to
    // 8, and the new row is row 9.
    appendGridRow();
}

bool LabEntry::cellEditable(int row, int col) const
{
    return ColEditable(col) && ui::CellGrid::cellEditable(row, col);
}

void LabEntry::enteredCell(MoveBy by)
{
    Q_UNUSED(by)
    emit RowColChange();
}

void LabEntry::handleGridKey(QKeyEvent *event)
{
    // A local copy that the slot changes by reference, so the slot must be connected directly.
    // Only 0 has an effect here: the base handler gets the original event, not a changed code.
    int key = ui::keyCode(event);
    // A key without a code raises no KeyDown but still reaches the base grid.
    if (key != 0) {
        emit KeyDown(key, ui::shiftState(event));
        if (key == 0)
            return;
    }
    ui::CellGrid::handleGridKey(event);
}

bool LabEntry::handleEditorKey(QKeyEvent *event)
{
    int key = ui::keyCode(event);
    const bool endsEdit = key == ui::keys::Enter || key == ui::keys::Tab || key == ui::keys::Up
                          || key == ui::keys::Down || key == ui::keys::PageUp || key == ui::keys::PageDown;
    if (endsEdit) {
        // Written before handleGridKey raises KeyDown, so the slot reads the new text from the
        // cell. If the slot sets the code to 0, only the move is stopped; the text stays written.
        userCommit();
        handleGridKey(event);
        return true;
    }
    if (key != 0) {
        emit KeyDown(key, ui::shiftState(event));
        // The slot may have closed the editor itself; the key must then not be applied to an edit
        // that is gone.
        if (key == 0 || !isEditing())
            return true;
    }
    // Tested after KeyDown, so the screen can keep the edit open by setting the code to 0.
    if (key == ui::keys::Escape) {
        cancelEdit();
        return true;
    }
    return false;
}

} // namespace LabgrdEntry

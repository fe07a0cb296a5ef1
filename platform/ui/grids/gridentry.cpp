/*
 * Gives ui::CellGrid row, column and cell calls by passing them on to the base grid. The format
 * string, the background colour and the typing switch are kept here as well, and cellEditable puts
 * that switch in front of the base's own test. A move reported through enteredCell goes out as
 * RowColChange.
 */
#include "platform/ui/grids/gridentry.h"

namespace prjGridEntry {

GridEntry::GridEntry(QWidget *parent) : ui::CellGrid(parent)
{
    setFixedRowCount(1);
    setGridCols(2);
    setGridRows(2);
    // Comes after the sizes: the first cell below the heading needs a second row to exist.
    setCurrentCell(1, 0, MoveBy::Program);
}

int GridEntry::Cols() const { return cells().cols(); }
void GridEntry::setCols(int cols) { setGridCols(cols); }
int GridEntry::Rows() const { return cells().rows(); }
void GridEntry::setRows(int rows) { setGridRows(rows); }
QString GridEntry::CellText(int row, int col) const { return cellText(row, col); }
void GridEntry::setCellText(int row, int col, const QString &text) { ui::CellGrid::setCellText(row, col, text); }
int GridEntry::ColWidth(int col) const { return columnWidthTwips(col); }
void GridEntry::setColWidth(int col, int twips) { setColumnWidthTwips(col, twips); }
void GridEntry::LockColumn(int col, bool locked) { setColumnLocked(col, locked); }

void GridEntry::ClearGrid()
{
    clearCells();
    updateAll();
}

void GridEntry::setFormatString(const QString &format)
{
    // Kept as given, so FormatString() returns this text even after later calls change the
    // columns.
    m_formatString = format;
    applyFormatString(format);
}

int GridEntry::Row() const { return currentRow(); }
// Keeps the column. Going from (1, 0) to (3, 2) with setRow and then setCol therefore passes
// through (3, 0).
void GridEntry::setRow(int row) { setCurrentCell(row, currentCol(), MoveBy::Program); }
int GridEntry::Col() const { return currentCol(); }
void GridEntry::setCol(int col) { setCurrentCell(currentRow(), col, MoveBy::Program); }
void GridEntry::RemoveRow(int row) { removeGridRow(row); }

void GridEntry::setBackColor(const QColor &color)
{
    m_backColor = color;
    QPalette p = palette();
    // An invalid colour brings back the default palette's Base, while BackColor() still returns
    // the invalid value.
    p.setColor(QPalette::Base, color.isValid() ? color : QPalette().color(QPalette::Base));
    setPalette(p);
    updateAll();
}

void GridEntry::setEditable(bool on)
{
    m_editable = on;
    // Without this an edit already open would go on after typing was switched off.
    if (!on && isEditing())
        cancelEdit();
}

bool GridEntry::cellEditable(int row, int col) const { return m_editable && ui::CellGrid::cellEditable(row, col); }

void GridEntry::enteredCell(MoveBy by)
{
    // User moves and program moves raise the same signal, so a slot cannot tell them apart.
    Q_UNUSED(by)
    emit RowColChange();
}

} // namespace prjGridEntry

#pragma once

#include "platform/ui/grids/cellgrid.h"

namespace ui {

// The read-only list grid of the search, pick and master-file screens. A
// bound result shows at once however long it is: its rows are read where they
// stand, its column names head the columns, its columns follow the fixed
// ones. Texts written into cells (headings, swapped columns, marks) are kept
// beside the result. Sizes are in twips. Moves raise LeaveCell, then EnterCell
// and RowColChange, whether the user or the screen made them.
class FlexGrid : public CellGrid {
    Q_OBJECT

public:
    explicit FlexGrid(QWidget *parent = nullptr);

    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int FixedRows() const;
    void setFixedRows(int rows);
    int FixedCols() const;
    void setFixedCols(int cols);
    QString FormatString() const { return m_formatString; }
    void setFormatString(const QString &format);
    // Width in twips; 0 hides the column.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    // 0 to 8: left, centre, right, each top, middle, bottom; 9 general.
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    // The text of the current cell.
    QString Text() const;
    void setText(const QString &text);
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    // The selection runs from the current cell to this column of its row.
    int ColSel() const;
    void setColSel(int col);

    // The look of the current cell.
    QColor CellBackColor() const;
    void setCellBackColor(const QColor &color);
    bool CellFontBold() const;
    void setCellFontBold(bool bold);
    QPixmap CellPicture() const;
    void setCellPicture(const QPixmap &picture);
    int CellPictureAlignment() const;
    void setCellPictureAlignment(int alignment);

    // Off while the screen fills or formats the grid; on draws it once.
    bool Redraw() const { return redrawEnabled(); }
    void setRedraw(bool on) { setRedrawEnabled(on); }
    // The first data row in view.
    int TopRow() const;
    void setTopRow(int row);
    bool RowIsVisible(int row) const;
    bool ColIsVisible(int col) const;
    // Scrolls the list, as little as it takes, until the cell shows whole
    // (an editor laid over a cell needs it in view).
    void ShowCell(int row, int col) { scrollToCell(row, col); }
    // Positions in twips from the grid's top left corner.
    int RowPos(int row) const;
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;
    // The cell under the mouse at its last press or move.
    int MouseRow() const { return mouseRow(); }
    int MouseCol() const { return mouseCol(); }

    // Binds a whole result by position; the grid keeps its own copy of the
    // rows, so the result may be closed afterwards. A closed result unbinds.
    void setDataSource(const db::Recordset &result);
    // Empties texts, pictures and colours; the rows and columns stay.
    void Clear();
    // Sorts the data rows by the current column: odd codes ascending, even
    // codes descending; numbers as numbers, other text as text.
    void setSort(int order);

signals:
    void Click();
    void DblClick();
    void KeyDown(int &KeyCode, int Shift);
    void KeyPress(int &KeyAscii);
    void EnterCell();
    void LeaveCell();
    void RowColChange();
    void Scroll();
    void Validate(bool &Cancel);
    void GotFocus();

protected:
    bool cellEditable(int row, int col) const override { Q_UNUSED(row) Q_UNUSED(col) return false; }
    void handleGridKey(QKeyEvent *event) override;
    void leavingCell() override;
    void enteredCell(MoveBy by) override;
    void cellClicked(int row, int col, QMouseEvent *event) override;
    void cellDoubleClicked(int row, int col, QMouseEvent *event) override;
    void headingClicked(int col) override;
    void headingDoubleClicked(int col) override;
    void scrolled() override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    const CellStyle *currentStyle() const;
    CellStyle &editCurrentStyle();

    QString m_formatString;
};

} // namespace ui

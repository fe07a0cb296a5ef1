#pragma once

#include "platform/ui/grids/cellgrid.h"

namespace prjGridEntry {

// The entry grid of the reference-value screens and the results view: a
// heading row 0 and entry rows below it, cells addressed by row and column.
// Typing into an unlocked cell edits it; Enter commits and moves on.
class GridEntry : public ui::CellGrid {
    Q_OBJECT

public:
    explicit GridEntry(QWidget *parent = nullptr);

    int Cols() const;
    void setCols(int cols);
    int Rows() const;
    void setRows(int rows);
    QString CellText(int row, int col) const;
    void setCellText(int row, int col, const QString &text);
    // Width in twips; 0 hides the column.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    void LockColumn(int col, bool locked);
    // Empties every cell, headings included; the size stays.
    void ClearGrid();
    QString FormatString() const { return m_formatString; }
    void setFormatString(const QString &format);
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    // Removes the row; the rows below move up.
    void RemoveRow(int row);
    // The background colour of the cells.
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor &color);
    // Rows shown as fixed lines: the heading row, and more when above 1.
    int FixedRows() const { return fixedRowCount(); }
    void setFixedRows(int rows) { setFixedRowCount(rows); }
    // The switch for typing into the grid at all.
    bool Editable() const { return m_editable; }
    void setEditable(bool on);
    // Two settings kept per column for the screens that set them.
    int ColType(int col) const { return m_colTypes.value(col); }
    void setColType(int col, int kind) { m_colTypes.insert(col, kind); }
    bool ColActive(int col) const { return m_colActive.value(col); }
    void setColActive(int col, bool on) { m_colActive.insert(col, on); }

signals:
    void RowColChange(); // the current cell changed

protected:
    bool cellEditable(int row, int col) const override;
    void enteredCell(MoveBy by) override;

private:
    QString m_formatString;
    QColor m_backColor;
    bool m_editable = true;
    QHash<int, int> m_colTypes;
    QHash<int, bool> m_colActive;
};

} // namespace prjGridEntry

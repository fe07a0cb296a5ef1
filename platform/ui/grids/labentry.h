#pragma once

#include "platform/ui/grids/cellgrid.h"

namespace LabgrdEntry {

// The member grid of the profile screen: a heading row 0 and a fixed number
// of member rows. Columns take typing only once ColEditable allows it. Every
// key raises KeyDown first (set the code to 0 to stop the grid's own
// handling); a finished edit is written before KeyDown of the key that ended
// it. Enter then moves on to the next typeable cell, then to the next row.
class LabEntry : public ui::CellGrid {
    Q_OBJECT

public:
    explicit LabEntry(QWidget *parent = nullptr);

    int Cols() const;
    void setCols(int cols);
    int Rows() const;
    void setRows(int rows);
    // Width in twips; 0 hides the column.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    bool ColEditable(int col) const;
    void setColEditable(int col, bool editable);
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    int Row() const;
    // Makes the row current; a row outside the grid (past the last member
    // row, or below 0) is refused: false, and the current row stays. A loop
    // that fills one row after another stops there, instead of writing the
    // next member over the last one.
    [[nodiscard]] bool setRow(int row);
    int Col() const;
    // The text of the current cell, as typed while it is being edited.
    QString CellText() const;
    void setCellText(const QString &text);
    // Empties the member rows; the headings and the number of rows stay.
    void ClearGrid();
    // Removes the member row: the rows below move up and an empty row comes
    // in at the end, so the grid keeps its number of rows.
    void RemoveRow(int row);

signals:
    void RowColChange();                // the current cell changed
    void KeyDown(int &KeyCode, int Shift); // a key pressed in the grid

protected:
    bool cellEditable(int row, int col) const override;
    void enteredCell(MoveBy by) override;
    void handleGridKey(QKeyEvent *event) override;
    bool handleEditorKey(QKeyEvent *event) override;

private:
    QHash<int, bool> m_editable;
};

} // namespace LabgrdEntry

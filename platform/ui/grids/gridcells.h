#pragma once

#include <QString>

namespace ui {

// What the duplicate-line test reads of an exam grid: the rows (row 0 being
// the heading row), the current row, and the text of a cell. The exam grid
// implements it; a rule can be tested against a plain table as well.
class GridCells {
public:
    virtual ~GridCells() = default;
    virtual int Rows() const = 0;
    virtual int Row() const = 0;
    virtual void setRow(int row) = 0;
    virtual QString Get_CellText(int row, int col) const = 0;
};

} // namespace ui

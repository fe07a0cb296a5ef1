#pragma once

#include "platform/ui/grids/cellgrid.h"
#include "platform/ui/grids/gridcells.h"

#include <QVariant>

#include <initializer_list>

namespace QMGrid {

// The exam grid of the charging and entry screens. Row 0 holds the headings
// and is counted by Rows; the grid keeps one empty entry line below the
// entered ones (lines 1 to Rows - 2 entered, line Rows - 1 the entry line)
// whenever the user types, looks up or deletes. Typing into an unlocked cell
// edits it; Enter commits and moves on to the next unlocked cell, then to the
// next line; the arrows move; F3 deletes the current line; Tab leaves the grid
// for NextControl.
//
// Per key: a finished edit raises event 13 first, then event 14 with the key
// code (set it to 0 to stop the grid's own handling of the key), then event 12
// when the key is the look-up key, and last the grid moves on. Moves made by
// the user raise event 9; moves made by the screens (Row, Col) raise nothing.
class ctlGrid : public ui::CellGrid, public ui::GridCells {
    Q_OBJECT

public:
    enum ColumnEditor { PlainEditor = 0, ListEditor = 2, LookupEditor = 3 };

    explicit ctlGrid(QWidget *parent = nullptr);

    int Rows() const override;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int Row() const override;
    void setRow(int row) override;
    int Col() const;
    void setCol(int col);
    int FixedRows() const;
    void setFixedRows(int rows);
    int FixedCols() const;
    void setFixedCols(int cols);
    // The most rows the user's typing grows the grid to, the heading row
    // counted; 0 for no limit. Rows set by the screens are not limited.
    int MaxRows() const { return m_maxRows; }
    void setMaxRows(int rows) { m_maxRows = qMax(0, rows); }

    // The text of the current cell, as typed while it is being edited.
    QString CellText() const;
    // The text of a cell as last written or committed.
    QString Get_CellText(int row, int col) const override;
    // A text, or a number that the grid writes as plain decimal text.
    void Set_CellText(int row, int col, const QVariant &value);
    // The sum of the numeric texts of a column from line fromRow to toRow;
    // empty and other texts count 0.
    double ColumnSum(int col, int fromRow, int toRow) const;

    // Kind 3 makes a look-up column, kind 2 a drop-down list of the items,
    // each ended by CR LF; any other kind a plain column. The setting holds
    // for the column on every line, whichever line the first value names.
    void SetColumnEditor(int row, int col, int kind, const QString &items);
    void LockColumn(int col);
    void UnlockColumn(int col);
    // Widths in twips from column 0; under 15 twips hides a column; columns
    // not listed keep their widths.
    void SetColumnWidths(std::initializer_list<int> widths);
    void SetColumnWidths(const QList<int> &widths);
    // Format 4: a right-aligned number column; 100: the same, in bold.
    void SetColumnFormat(int col, int code);
    // Lays the grid out after changes of rows, columns or fixed parts; with no
    // line below the headings it empties the grid.
    void RefreshGrid();

    // The key code that raises event 12: 112 (F1) or 13 (Enter). It acts in
    // the look-up columns; on a grid without one, on the entry line.
    int LookupKey() const { return m_lookupKey; }
    void setLookupKey(int keyCode) { m_lookupKey = keyCode; }
    // The control that takes the focus when the user leaves the grid.
    QWidget *NextControl() const { return m_nextControl; }
    void setNextControl(QWidget *control) { m_nextControl = control; }
    // The key code that abandons an edit (27, Esc).
    int EscapeKey() const { return m_escapeKey; }
    void setEscapeKey(int keyCode) { m_escapeKey = keyCode; }
    // Kept for the screens that set them; nothing in the grid depends on them.
    bool GridOption() const { return m_gridOption; }
    void setGridOption(bool on) { m_gridOption = on; }
    bool GridOption2() const { return m_gridOption2; }
    void setGridOption2(bool on) { m_gridOption2 = on; }
    void SetColumnOption(int option, int value);

signals:
    void Event9_CellEntered();  // event 9: the user made a cell current
    void Event11_LineMarked();  // event 11: a double click on a line's fixed cell
    void Event12_LookupKey();   // event 12: the look-up key
    void Event13_CellEdited();  // event 13: the user changed a cell's text
    void Event14_Key(int &KeyCode); // event 14: a key, its code by reference
    void Event15_GridLeft();    // event 15: the user left the grid by the keyboard

protected:
    void handleGridKey(QKeyEvent *event) override;
    bool handleEditorKey(QKeyEvent *event) override;
    bool userCommit() override;
    void enteredCell(MoveBy by) override;
    void cellDoubleClicked(int row, int col, QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    bool isLookupCell(int row, int col) const;
    void ensureEntryLine();
    void deleteCurrentLine();
    void leave();
    void moveOnOrLeave();

    QVector<int> m_editorKinds;
    int m_maxRows = 0;
    int m_lookupKey = 112;
    int m_escapeKey = 27;
    QPointer<QWidget> m_nextControl;
    bool m_gridOption = false;
    bool m_gridOption2 = false;
};

} // namespace QMGrid

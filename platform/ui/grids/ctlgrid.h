#pragma once

#include "platform/ui/grids/cellgrid.h"
#include "platform/ui/grids/gridcells.h"

#include <QVariant>

#include <initializer_list>

namespace ui {
class Validation;
}

namespace QMGrid {

// The exam grid of the charging and entry screens. Typing into an unlocked
// cell edits it; Enter commits and moves on to the next unlocked cell, then to
// the next line; the arrows move; F3 deletes the current line; Tab leaves the
// grid for NextControl. Moves made by the user raise event 9; moves made by
// the screens (Row, Col) raise nothing.
//
// Lines. Row 0 holds the headings and is counted by Rows. Lines 1 to Rows - 2
// are the entered lines, line Rows - 1 is the empty entry line. A line counts
// as entered once its look-up column (the code column; on a grid with several
// look-up columns, any of them) holds text: whenever the user types, looks up
// or deletes, the grid adds a new entry line below a line that got a code, and
// only then. Whatever a screen writes into the other columns of the entry line
// (a stray Enter in its Type column writing ROUTINE, None and 0.00 there)
// leaves it the entry line. On a grid without a look-up column any text from
// column 1 on counts.
//
// Keys. Per key: a finished edit is written and raises event 13 first; then
// event 14 with the key code, by reference; then event 12 when the key is the
// look-up key in a look-up column; last the grid's own handling of the key.
// What the handler of event 14 (or 12) leaves decides that last step:
//  - The key code as it came: the grid handles the key from wherever the
//    handler put the cursor. After Enter it moves on from there, skipping
//    locked columns: a handler that sets Col to 5 on a line whose columns 6 to
//    the end are locked finds the cursor on the next line, column 1. This is
//    the way for a screen that expects the grid to move on after its step.
//  - The key code set to 0: the grid does nothing more with the key, and the
//    cursor stays exactly where the handler put it. This is the way for a
//    screen that places the cursor itself and wants it to stay there: the
//    Amount column of the last entered line after a duplicate code, the Amount
//    column after Enter in it.
//  - The focus taken away from the grid, to another control of its window (a
//    pick list shown and focused, the frame holding the grid disabled): as
//    with key code 0, whatever the code says. The cursor stays on the line and
//    cell the user stood on, so a pick list that closes later, in its own key
//    handler, writes onto that line (Row) and gives the focus back. A modal
//    screen or message box that was shown and closed within the handler does
//    not count: the grid keeps the focus of its window meanwhile.
// In every case the grid then keeps its entry line (above). A move the grid
// makes itself (Enter moving on) raises event 9, whose handler may redirect
// the cursor once more.
//
// So the entry screens reach their cursor places this way:
//  - a code accepted, Col := 1: code left, the grid moves on to the next
//    unlocked cell, the Type column;
//  - a duplicate code, Row := Rows - 2 and Col := 9 to stay on its Amount:
//    code set to 0 (left as it came, the grid moves on to the entry line);
//  - Enter in Amount, the cursor staying there: code set to 0;
//  - Enter in the specimen column opening the specimen list: nothing to set,
//    the list taking the focus keeps the cursor; the list's own key handler
//    writes on Row, gives the grid the focus back and sets Col;
//  - a refused line or quantity brought back by the screen's event 9: code
//    left, the grid moves on and event 9 puts the cursor back.
//
// Esc. Esc raises event 14 with code 27 also while a cell is being typed,
// before the grid abandons the typing: the first Esc reaches the screen, and
// CellText still shows the typed text then. A screen whose Esc closes it does
// so in that handler (with the key code left at 27); the typing is dropped,
// never written, also when the closing takes the focus from the editor. With
// the code left at 27 the grid abandons the typing, or, when nothing was being
// typed, passes Esc on to the grid's parent. Set to 0, the typing stays open.
//
// Validation. Validate(Cancel) is raised when the focus leaves the grid (the
// grid itself or its cell editor) for another control of the same window: by
// Tab, Enter past the last cell, a click or the screen's own setFocus. A
// mnemonic (Alt and a button's letter) raises it before it presses its
// button, though the focus stays where it is, as mnemonics leave it. A typing
// in progress is written first (event 13), so the handler reads the cells as
// the user left them. Cancel set to true keeps the focus in the grid, and the
// click or mnemonic that asked for the other control is dropped: that button
// is not pressed. Validate is not raised for a control given to
// SkipValidationFor (the screens' Cancel and Close buttons) or one inside it,
// for a focus that goes to another window (a message box, a modal screen), nor
// when the grid itself is disabled or hidden.
class ctlGrid : public ui::CellGrid, public ui::GridCells {
    Q_OBJECT

public:
    enum ColumnEditor { PlainEditor = 0, ListEditor = 2, LookupEditor = 3 };

    explicit ctlGrid(QWidget *parent = nullptr);
    ~ctlGrid() override;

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
    // The sum of the numbers of a column from line fromRow to toRow. Only plain
    // decimal numbers count ("1,250.00", "-50", ".50"); empty cells and any
    // other text ("nan", "inf", "1e3", "abc") count 0.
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
    // Focus going to this control (or into it) does not raise Validate: the
    // screens' Cancel and Close buttons. Holds while the control lives.
    void SkipValidationFor(QWidget *control);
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
    void Validate(bool &Cancel); // the focus leaves the grid; see Validation above

protected:
    void handleGridKey(QKeyEvent *event) override;
    bool handleEditorKey(QKeyEvent *event) override;
    bool userCommit() override;
    void enteredCell(MoveBy by) override;
    void cellDoubleClicked(int row, int col, QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void editorLostFocus() override;

private:
    bool isLookupCell(int row, int col) const;
    bool lineHasCode(int row) const;
    void ensureEntryLine();
    // The grid or its cell editor has the keyboard of its window.
    bool holdsWindowFocus() const;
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
    QPointer<ui::Validation> m_validation;
    // Esc is being handed to the screen: an editor losing the focus meanwhile
    // is abandoned, not written.
    bool m_escaping = false;
};

} // namespace QMGrid

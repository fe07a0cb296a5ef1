#pragma once

#include "platform/ui/grids/cellstore.h"

#include <QPointer>
#include <memory>
#include <QTableView>
#include <QVector>

class QComboBox;
class QLineEdit;

namespace ui {

class CellGridModel;
class CellGridDelegate;

// What the grids share: cells over a model (never one widget per cell), a
// heading row shown as the table's header, fixed rows and columns, widths and
// heights in twips, one current cell with a selection reaching from it, and
// editing in place with a line or a list editor. The entry grids and the list
// grid build their own members and events on it.
class CellGrid : public QTableView {
    Q_OBJECT

public:
    explicit CellGrid(QWidget *parent = nullptr);
    ~CellGrid() override;

    // Used by the delegate and the model.
    const CellStore &cells() const { return m_store; }
    QString displayText(int row, int col) const;
    bool isFixedCell(int row, int col) const;
    bool isSelectedCell(int row, int col) const;
    bool isCurrentCell(int row, int col) const { return row == m_row && col == m_col; }
    int alignmentOf(int row, int col) const;
    int headingRows() const { return m_store.rows() > 0 && m_fixedRows > 0 ? 1 : 0; }
    bool showsCurrentCell() const { return m_showCurrent; }
    bool highlightsSelection() const { return m_highlightSelection; }
    bool isBoldColumn(int col) const { return col >= 0 && col < m_columns.size() && m_columns.at(col).bold; }

    // A bound long list (db::Recordset::moreRows) reads its next page: when
    // the view is scrolled to its end, the cursor moves down past the last
    // row, or a page down reaches it. True when rows came; a failure to read
    // is told to the user and ends the list where it stands.
    bool canFetchMoreRows() const;
    bool fetchMoreRows();

signals:
    // Rows firstRow to lastRow came from the next page of the bound list.
    void RowsFetched(int firstRow, int lastRow);

protected:
    enum class MoveBy { Program, User };

    CellStore &store() { return m_store; }

    // Size and fixed parts.
    void setGridRows(int rows);
    void setGridCols(int cols);
    int fixedRowCount() const { return m_fixedRows; }
    int fixedColCount() const { return m_fixedCols; }
    void setFixedRowCount(int n);
    void setFixedColCount(int n);
    // Lays the view out again from the cells and column settings.
    void relayout();

    // Texts. While a cell is edited its text is the editor's.
    QString cellText(int row, int col) const;
    void setCellText(int row, int col, const QString &text);
    void clearCells();
    void removeGridRow(int row);
    void appendGridRow();
    void bindResult(const db::Recordset &result);

    // The current cell and the selection from it.
    int currentRow() const { return m_row; }
    int currentCol() const { return m_col; }
    void setCurrentCell(int row, int col, MoveBy by);
    int selectionRow() const { return m_rowSel; }
    int selectionCol() const { return m_colSel; }
    void setSelectionEnd(int row, int col);

    // Columns and rows.
    void setColumnWidthTwips(int col, int twips);
    int columnWidthTwips(int col) const;
    void setRowHeightTwips(int row, int twips);
    int rowHeightTwips(int row) const;
    void setColumnLocked(int col, bool locked);
    bool columnLocked(int col) const;
    void setColumnAlignment(int col, int alignment);
    int columnAlignment(int col) const;
    void setColumnItems(int col, const QStringList &items);
    QStringList columnItems(int col) const;
    void setColumnRightAligned(int col, bool right);
    void setColumnBold(int col, bool bold);
    bool isColumnShown(int col) const;
    void setDefaultColumnWidthTwips(int twips) { m_defaultWidth = twips; }

    // Where the user may type: not fixed, not locked, shown.
    virtual bool cellEditable(int row, int col) const;
    // Where Enter and the arrows may stop.
    bool cellEnterable(int row, int col) const;
    int firstDataRow() const { return m_fixedRows; }
    int firstDataCol() const { return m_fixedCols; }

    // Editing.
    bool isEditing() const { return !m_editor.isNull(); }
    int editRow() const { return m_editRow; }
    int editCol() const { return m_editCol; }
    QString editorText() const;
    void setEditorText(const QString &text);
    // Opens the editor on the current cell: replacing its text with initial,
    // or keeping it; a list column opens its list editor.
    bool beginEdit(const QString &initial, bool replace, bool showList = false);
    // Writes the editor's text into its cell; true when the text changed.
    bool commitEdit();
    void cancelEdit();

    // Moves: Enter's move on, arrows, pages.
    bool moveOn();
    bool navigate(QKeyEvent *event);
    void leaveGrid(QWidget *next);

    // Hooks for the grids built on this one.
    virtual void handleGridKey(QKeyEvent *event);
    // A key pressed while the editor is open; true when it was used up.
    virtual bool handleEditorKey(QKeyEvent *event);
    virtual void leavingCell() {}
    virtual void enteredCell(MoveBy by) { Q_UNUSED(by) }
    // The user ended an edit (Enter, a click elsewhere, a choice from the
    // list): writes the text; true when it changed.
    virtual bool userCommit();
    virtual void cellClicked(int row, int col, QMouseEvent *event);
    virtual void cellDoubleClicked(int row, int col, QMouseEvent *event);
    virtual void headingClicked(int col) { Q_UNUSED(col) }
    virtual void headingDoubleClicked(int col) { Q_UNUSED(col) }
    virtual void scrolled() {}
    virtual void editorLostFocus();

    int mouseRow() const { return m_mouseRow; }
    int mouseCol() const { return m_mouseCol; }

    void setShowsCurrentCell(bool on) { m_showCurrent = on; }
    void setScrollsOnProgramMoves(bool on) { m_scrollOnProgramMoves = on; }
    // Headings and alignments from a pattern such as " |<Code|^Name|>Amount":
    // "|" parts the columns, a leading "<", "^" or ">" aligns the column
    // left, centred or right; each column gets the width of its heading. The
    // grid grows to the columns named; text after ";" is not used.
    void applyFormatString(const QString &format);
    void setHighlightsSelection(bool on) { m_highlightSelection = on; }
    void setRedrawEnabled(bool on);
    bool redrawEnabled() const { return m_redraw; }
    void updateCell(int row, int col);
    void updateAll();
    void scrollToCell(int row, int col);
    QRect cellRect(int row, int col) const;

    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Column {
        int widthTwips = -1; // the grid's default
        bool locked = false;
        int alignment = 9;   // general: numbers right, other text left
        QStringList items;   // a list column
        bool rightAligned = false;
        bool bold = false;
    };
    Column &column(int col);
    const Column *columnOrNull(int col) const;
    void applySizes();
    void placeEditor();
    void cellAt(const QPoint &pos, int *row, int *col) const;
    void closeEditor();

    CellStore m_store;
    CellGridModel *m_model = nullptr;
    CellGridDelegate *m_delegate = nullptr;
    QVector<Column> m_columns;
    QHash<int, int> m_rowHeights; // twips, by grid row
    int m_defaultWidth = 1000;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    int m_row = 0;
    int m_col = 0;
    int m_rowSel = 0;
    int m_colSel = 0;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    bool m_redraw = true;
    bool m_showCurrent = true;
    bool m_highlightSelection = false;
    bool m_scrollOnProgramMoves = true;

    std::shared_ptr<db::MoreRows> m_moreRows;
    bool m_fetching = false;

    QPointer<QWidget> m_editor;
    QLineEdit *m_lineEditor = nullptr;
    QComboBox *m_listEditor = nullptr;
    int m_editRow = -1;
    int m_editCol = -1;
    QString m_editOriginal;
    bool m_closingEditor = false;
    const QEvent *m_keyFromEditor = nullptr; // a key the editor left, on its way up

    friend class CellGridModel;
};

} // namespace ui

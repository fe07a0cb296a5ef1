/*
 * Shows a store of cells as a grid on top of QTableView, with its own current cell, selection,
 * editor and keyboard. m_store holds texts and styles; the model is a thin window on it, and the
 * delegate paints from the grid's state. Keys and clicks work through setCurrentCell(),
 * beginEdit() and userCommit(), and an edited text reaches the store in commitEdit(). Grid rows
 * count the headings and view rows leave them out, so calls into Qt subtract headingRows().
 * Changes to the number of rows or columns belong between the model's begin and end calls.
 */
#include "platform/ui/grids/cellgrid.h"

#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/keycodes.h"
#include "platform/ui/twips.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace ui {

namespace {

// Cell alignment codes: 0 to 8 are left, centre and right, each top, middle
// and bottom; 9 (general) puts numbers right and other text left.
Qt::Alignment toQt(int alignment)
{
    Qt::Alignment h = Qt::AlignLeft;
    Qt::Alignment v = Qt::AlignVCenter;
    // Code 7 gives 7 / 3 = 2 and 7 % 3 = 1, so right and centre. alignmentOf() settles 9 before it
    // gets here; passed in directly, 9 would come out as left and top.
    switch (alignment / 3) {
    case 1: h = Qt::AlignHCenter; break;
    case 2: h = Qt::AlignRight; break;
    default: break;
    }
    switch (alignment % 3) {
    case 0: v = Qt::AlignTop; break;
    case 2: v = Qt::AlignBottom; break;
    default: break;
    }
    return h | v;
}

// A list editor that tells when the user took an item from its open list.
class ListEditor : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Called once the list has closed on a choice. beginEdit() hangs userCommit() on it, which
    // closes this very editor, so the call stays the last thing hidePopup() does.
    std::function<void()> onChosen;
    void showPopup() override
    {
        m_chosen = false;
        m_open = true;
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        // m_open is cleared before the callback runs, so a further hidePopup() cannot report the
        // same choice again.
        const bool chosen = m_open && m_chosen;
        m_open = false;
        if (chosen && onChosen)
            onChosen();
    }
    void markChosen()
    {
        // The arrow keys also activate items while the list is closed. That must not end the edit,
        // so a choice counts only while the list is open.
        if (m_open)
            m_chosen = true;
    }

private:
    bool m_open = false;
    bool m_chosen = false;
};

} // namespace

// Keeps no data of its own and reads each answer from the grid. Grid row 0 goes to the horizontal
// header and the rows after the headings to the body: with one heading row, grid row 3 is view row
// 2.
class CellGridModel : public QAbstractTableModel {
public:
    explicit CellGridModel(CellGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : qMax(0, m_grid->cells().rows() - m_grid->headingRows());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_grid->cells().cols();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the text is handed out here. Colours, bold type and pictures of body cells are
        // drawn by CellGridDelegate, which asks the grid directly.
        if (role == Qt::DisplayRole)
            return m_grid->displayText(index.row() + m_grid->headingRows(), index.column());
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || m_grid->headingRows() == 0)
            return {};
        // The header is not drawn by the delegate, so the style of a heading has to travel through
        // these roles. An empty answer leaves the header its normal look.
        const CellStyle *style = m_grid->cells().style(0, section);
        switch (role) {
        case Qt::DisplayRole: return m_grid->displayText(0, section);
        case Qt::TextAlignmentRole: return QVariant::fromValue(toQt(m_grid->alignmentOf(0, section)));
        case Qt::FontRole:
            if (style && style->bold) {
                QFont f = m_grid->font();
                f.setBold(true);
                return f;
            }
            return {};
        case Qt::BackgroundRole:
            return style && style->back.isValid() ? QVariant(QBrush(style->back)) : QVariant();
        case Qt::ForegroundRole:
            return style && style->fore.isValid() ? QVariant(QBrush(style->fore)) : QVariant();
        case Qt::DecorationRole:
            return style && !style->picture.isNull() ? QVariant(style->picture) : QVariant();
        default: return {};
        }
    }

    // The reset and insert calls of a model are protected; these let the grid wrap its changes to
    // m_store, so that the view hears of them both before and after.
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    // row is a view row, already without the headings. Row 4 with a count of 3 announces rows 4 to
    // 6.
    void beginAppend(int row, int count = 1) { beginInsertRows(QModelIndex(), row, row + count - 1); }
    void endAppend() { endInsertRows(); }
    // The view asks this when it comes near its last row and then calls fetchMore(), so scrolling
    // alone loads the further pages.
    bool canFetchMore(const QModelIndex &parent) const override
    {
        return !parent.isValid() && m_grid->canFetchMoreRows();
    }
    void fetchMore(const QModelIndex &parent) override
    {
        if (!parent.isValid())
            m_grid->fetchMoreRows();
    }
    // Takes a grid row and tells either the header or the body to repaint. A body cell beyond the
    // present shape is passed over, as it has no valid index.
    void cellChanged(int row, int col)
    {
        const int h = m_grid->headingRows();
        if (row < h)
            emit headerDataChanged(Qt::Horizontal, col, col);
        else if (row - h < rowCount() && col < columnCount())
            emit dataChanged(index(row - h, col), index(row - h, col));
    }

private:
    CellGrid *m_grid;
};

// Paints a body cell in layers: background, picture, text and last the frame of the current cell.
// Selection and current cell come from the grid, not from the state flags in option, because Qt's
// own selection is switched off.
class CellGridDelegate : public QStyledItemDelegate {
public:
    explicit CellGridDelegate(CellGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int row = index.row() + m_grid->headingRows();
        const int col = index.column();
        const CellStyle *style = m_grid->cells().style(row, col);
        const bool fixed = m_grid->isFixedCell(row, col);
        const bool selected = !fixed && m_grid->highlightsSelection() && m_grid->isSelectedCell(row, col);
        const QPalette &pal = option.palette;

        // Later choices win: the cell's own colour over the palette, and the highlight over both.
        // Fixed cells are never highlighted.
        QColor back = fixed ? pal.color(QPalette::Button) : pal.color(QPalette::Base);
        if (style && style->back.isValid())
            back = style->back;
        if (selected)
            back = pal.color(QPalette::Highlight);
        painter->fillRect(option.rect, back);

        const QRect inner = option.rect.adjusted(2, 0, -2, 0);
        if (style && !style->picture.isNull()) {
            // Width and height are limited separately and the pixmap is drawn to fill the target,
            // so a 100 by 20 picture in a cell of 50 by 30 is squeezed to 50 by 20.
            const QSize size = style->picture.deviceIndependentSize().toSize().boundedTo(option.rect.size());
            const QRect target = QStyle::alignedRect(Qt::LeftToRight, toQt(style->pictureAlignment), size, inner);
            painter->drawPixmap(target, style->picture);
        }

        const QString text = m_grid->displayText(row, col);
        if (!text.isEmpty()) {
            QFont f = option.font;
            if ((style && style->bold) || (!fixed && m_grid->isBoldColumn(col)))
                f.setBold(true);
            painter->setFont(f);
            QColor fore = pal.color(QPalette::Text);
            if (style && style->fore.isValid())
                fore = style->fore;
            if (selected)
                fore = pal.color(QPalette::HighlightedText);
            painter->setPen(fore);
            painter->save();
            painter->setClipRect(option.rect);
            painter->drawText(inner, int(toQt(m_grid->alignmentOf(row, col))), text);
            painter->restore();
        }

        if (m_grid->showsCurrentCell() && m_grid->isCurrentCell(row, col)) {
            QPen pen(m_grid->hasFocus() ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid));
            // The pen is two pixels wide, so the rectangle is drawn one pixel inside the cell to
            // keep the frame from spilling over its neighbours.
            pen.setWidth(2);
            painter->setPen(pen);
            painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        }
    }

private:
    CellGrid *m_grid;
};

CellGrid::CellGrid(QWidget *parent) : QTableView(parent)
{
    m_model = new CellGridModel(this);
    m_delegate = new CellGridDelegate(this);
    setModel(m_model);
    setItemDelegate(m_delegate);
    // Qt's selection, edit triggers and Tab movement are off because the grid does all three
    // itself. Switched on, they would act beside m_row, m_col and the grid's own editor.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Without this the style's minimum would widen columns and rows that are set to only a few
    // pixels.
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    // Lets eventFilter() note the keys that a cell editor passes up to its parent; keyPressEvent()
    // needs that to tell them from keys typed on the grid.
    viewport()->installEventFilter(this);
    // The header is a widget of its own, so presses on it do not reach mousePressEvent(). The
    // mouse position is therefore set here, as row 0 of the pressed column.
    connect(horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int section) {
        m_mouseRow = 0;
        m_mouseCol = section;
        headingClicked(section);
    });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
        m_mouseRow = 0;
        m_mouseCol = section;
        headingDoubleClicked(section);
    });
    applySizes();
}

CellGrid::~CellGrid()
{
    // The editor is a child of the viewport and is deleted by the base classes after this body.
    // Unhooked here, it sends no more events to a grid that is half gone.
    if (m_editor)
        m_editor->removeEventFilter(this);
}

QString CellGrid::displayText(int row, int col) const { return m_store.text(row, col); }

bool CellGrid::isFixedCell(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }

// The selection is the rectangle between the current cell and the selection end, in whichever
// direction it was drawn: m_row 5 with m_rowSel 2 covers rows 2 to 5.
bool CellGrid::isSelectedCell(int row, int col) const
{
    return row >= qMin(m_row, m_rowSel) && row <= qMax(m_row, m_rowSel) && col >= qMin(m_col, m_colSel)
           && col <= qMax(m_col, m_colSel);
}

// Settles the code for one cell and never returns 9. A column's own alignment comes first and
// holds for its headings too; then right-aligned columns, below the fixed rows only; then headings
// to the left; and at last numbers to the right and other text to the left.
int CellGrid::alignmentOf(int row, int col) const
{
    const Column *c = columnOrNull(col);
    if (c && c->alignment != 9)
        return c->alignment;
    if (c && c->rightAligned && row >= m_fixedRows)
        return 7;
    if (row < m_fixedRows)
        return 1;
    return cellNumber(m_store.text(row, col), nullptr) ? 7 : 1;
}

// Grows the list up to col, so col must not be negative. The growth can move the entries: use the
// reference at once and do not keep it across another call. Readers use columnOrNull(), which adds
// nothing.
CellGrid::Column &CellGrid::column(int col)
{
    if (col >= m_columns.size())
        m_columns.resize(col + 1);
    return m_columns[col];
}

const CellGrid::Column *CellGrid::columnOrNull(int col) const
{
    return col >= 0 && col < m_columns.size() ? &m_columns.at(col) : nullptr;
}

void CellGrid::setGridRows(int rows)
{
    rows = qMax(0, rows);
    if (rows == m_store.rows())
        return;
    // An editor on a row that is going away is cancelled, not committed, while its row still
    // exists.
    if (isEditing() && m_editRow >= rows)
        cancelEdit();
    if (rows < m_store.rows())
        m_moreRows.reset(); // the list ends where the grid now ends
    m_model->beginReset();
    m_store.setRows(rows);
    // Heights set for rows that are gone are dropped, or they would come back with new rows of the
    // same number.
    for (auto it = m_rowHeights.begin(); it != m_rowHeights.end();)
        it = it.key() >= rows ? m_rowHeights.erase(it) : std::next(it);
    m_model->endReset();
    // Runs after the reset, because setCurrentCell() clamps to the store's size and repaints
    // through the model.
    setCurrentCell(qMin(m_row, qMax(0, rows - 1)), m_col, MoveBy::Program);
    applySizes();
}

void CellGrid::setGridCols(int cols)
{
    cols = qMax(0, cols);
    if (cols == m_store.cols())
        return;
    if (isEditing() && m_editCol >= cols)
        cancelEdit();
    m_model->beginReset();
    m_store.setCols(cols);
    m_model->endReset();
    setCurrentCell(m_row, qMin(m_col, qMax(0, cols - 1)), MoveBy::Program);
    applySizes();
}

void CellGrid::setFixedRowCount(int n)
{
    n = qMax(0, n);
    if (n == m_fixedRows)
        return;
    // The fixed rows decide how many rows go to the header, so the number of view rows can change
    // and the view must start afresh. Fixed columns stay in the body, and a repaint is enough for
    // them.
    m_model->beginReset();
    m_fixedRows = n;
    m_model->endReset();
    applySizes();
}

void CellGrid::setFixedColCount(int n)
{
    n = qMax(0, n);
    if (n == m_fixedCols)
        return;
    m_fixedCols = n;
    updateAll();
}

void CellGrid::relayout()
{
    if (isEditing())
        cancelEdit();
    // The empty reset makes the view read the shape and all cells again, although the store has
    // not changed.
    m_model->beginReset();
    m_model->endReset();
    applySizes();
    updateAll();
}

// While a cell is edited, this gives the text in its editor, not yet committed; displayText()
// gives what the store holds.
QString CellGrid::cellText(int row, int col) const
{
    if (isEditing() && row == m_editRow && col == m_editCol)
        return editorText();
    return m_store.text(row, col);
}

void CellGrid::setCellText(int row, int col, const QString &text)
{
    // Both the store and an open editor on the cell get the text. With the store alone, the next
    // commit would put the editor's old text back.
    m_store.setText(row, col, text);
    if (isEditing() && row == m_editRow && col == m_editCol)
        setEditorText(text);
    updateCell(row, col);
}

void CellGrid::clearCells()
{
    if (isEditing())
        cancelEdit();
    // The rest of a bound result goes as well, or scrolling would fill the emptied grid with its
    // later pages.
    m_moreRows.reset();
    m_model->beginReset();
    m_store.clear();
    m_model->endReset();
    applySizes();
}

void CellGrid::removeGridRow(int row)
{
    if (row < 0 || row >= m_store.rows())
        return;
    if (isEditing())
        cancelEdit();
    m_model->beginReset();
    m_store.removeRow(row);
    // Heights are keyed by grid row, so those below the removed row move up by one: with heights
    // on rows 3 and 7, removing row 5 leaves them on 3 and 6.
    QHash<int, int> heights;
    for (auto it = m_rowHeights.constBegin(); it != m_rowHeights.constEnd(); ++it)
        if (it.key() != row)
            heights.insert(it.key() > row ? it.key() - 1 : it.key(), it.value());
    m_rowHeights = heights;
    m_model->endReset();
    applySizes();
    const int rows = m_store.rows();
    // The current cell keeps its row number and so lands on the row that moved up, or on the new
    // last row. It is set directly, without leavingCell() and enteredCell().
    m_row = qBound(0, m_row, qMax(0, rows - 1));
    m_rowSel = m_row;
    m_colSel = m_col;
    updateAll();
}

void CellGrid::appendGridRow()
{
    const int h = headingRows();
    // The new row's place in the view, taken before the store grows: 5 grid rows with one heading
    // make it view row 4.
    const int viewRow = m_store.rows() - h;
    if (h == 0 && m_fixedRows > 0) {
        // The first row becomes the heading row: lay the view out anew.
        setGridRows(m_store.rows() + 1);
        return;
    }
    m_model->beginAppend(viewRow);
    m_store.setRows(m_store.rows() + 1);
    m_model->endAppend();
}

// Replaces the content with a result and starts at its first cell outside the fixed rows and
// columns. Later pages stay with m_moreRows until fetchMoreRows() asks for them. The current cell
// is set without leavingCell() and enteredCell(), as the old cell no longer exists.
void CellGrid::bindResult(const db::Recordset &result)
{
    if (isEditing())
        cancelEdit();
    m_model->beginReset();
    m_store.bind(result, m_fixedRows, m_fixedCols);
    m_moreRows = result.moreRows();
    m_rowHeights.clear();
    m_model->endReset();
    const int rows = m_store.rows();
    const int cols = m_store.cols();
    // With no data rows the current row falls back to the last heading: one fixed row and one row
    // in all give row 0.
    m_row = rows > m_fixedRows ? m_fixedRows : qMax(0, rows - 1);
    m_col = cols > m_fixedCols ? m_fixedCols : 0;
    m_rowSel = m_row;
    m_colSel = m_col;
    applySizes();
    scrollToTop();
}

bool CellGrid::canFetchMoreRows() const
{
    return m_moreRows && !m_moreRows->atEnd() && !m_fetching && m_store.canAppendBound();
}

// Reads one more page of the bound result and appends it; true only when rows were added. The view
// calls it through the model on scrolling, and navigate() calls it when a key would go past the
// last row.
bool CellGrid::fetchMoreRows()
{
    if (!canFetchMoreRows())
        return false;
    // While this is set canFetchMoreRows() says no, so a request that comes in during the read
    // cannot start a second one.
    m_fetching = true;
    QList<QVariantList> page;
    try {
        page = m_moreRows->next();
    } catch (const db::DbError &e) {
        // After a failed read the rest of the list is given up; kept, it would bring the same
        // message at each further scroll. This is settled before the message is shown, so that a
        // request arriving meanwhile is turned down.
        m_moreRows.reset();
        m_fetching = false;
        showDbError(e, QStringLiteral("The rest of the list cannot be read: "));
        return false;
    }
    m_fetching = false;
    const int first = m_store.rows();
    const int count = int(page.size());
    if (count == 0)
        return false;
    if (!m_store.canAppendBound()) {
        m_moreRows.reset();
        return false;
    }
    // The view is told view rows and the signal gives grid rows. With one heading, 101 grid rows
    // and a page of 50, the view gets 100 to 149 and RowsFetched says 101 to 150.
    m_model->beginAppend(first - headingRows(), count);
    m_store.appendBound(page);
    m_model->endAppend();
    emit RowsFetched(first, first + count - 1);
    return true;
}

// The one way to move the current cell with its notifications. Positions out of range are clamped.
// Moving to the cell that is already current only shrinks a wider selection back to it, with no
// commit and no leavingCell() or enteredCell().
void CellGrid::setCurrentCell(int row, int col, MoveBy by)
{
    row = qBound(0, row, qMax(0, m_store.rows() - 1));
    col = qBound(0, col, qMax(0, m_store.cols() - 1));
    if (row == m_row && col == m_col) {
        if (m_rowSel != row || m_colSel != col) {
            m_rowSel = row;
            m_colSel = col;
            updateAll();
        }
        return;
    }
    // The open edit is committed and leavingCell() is called while m_row and m_col still name the
    // old cell; enteredCell() comes at the end, when the new one is in place and painted.
    if (isEditing())
        commitEdit();
    leavingCell();
    const bool wideSelection = m_rowSel != m_row || m_colSel != m_col;
    const int oldRow = m_row;
    const int oldCol = m_col;
    m_row = row;
    m_col = col;
    m_rowSel = row;
    m_colSel = col;
    // A selection of several cells must be cleared from all of them; otherwise repainting the old
    // and the new cell is enough.
    if (wideSelection)
        updateAll();
    else {
        updateCell(oldRow, oldCol);
        updateCell(row, col);
    }
    if (by == MoveBy::User || m_scrollOnProgramMoves)
        scrollToCell(row, col);
    enteredCell(by);
}

// Moves only the far corner of the selection. The current cell stays, an open editor is left alone
// and nothing scrolls.
void CellGrid::setSelectionEnd(int row, int col)
{
    m_rowSel = qBound(0, row, qMax(0, m_store.rows() - 1));
    m_colSel = qBound(0, col, qMax(0, m_store.cols() - 1));
    updateAll();
}

void CellGrid::setColumnWidthTwips(int col, int twips)
{
    if (col < 0)
        return;
    column(col).widthTwips = qMax(0, twips);
    applySizes();
}

int CellGrid::columnWidthTwips(int col) const
{
    const Column *c = columnOrNull(col);
    // A negative width means that none was set and gives the default; 0 is a width of its own,
    // which hides the column.
    return c && c->widthTwips >= 0 ? c->widthTwips : m_defaultWidth;
}

void CellGrid::setRowHeightTwips(int row, int twips)
{
    if (row < 0)
        return;
    m_rowHeights.insert(row, qMax(0, twips));
    applySizes();
}

int CellGrid::rowHeightTwips(int row) const
{
    // The same default as in applySizes(), and the two must agree. A font 16 pixels high gives 22;
    // one of 10 would give 16 and is raised to 18.
    const int defaultPx = qMax(18, fontMetrics().height() + 6);
    return m_rowHeights.value(row, pixelsToTwips(defaultPx));
}

void CellGrid::setColumnLocked(int col, bool locked)
{
    if (col < 0)
        return;
    column(col).locked = locked;
    // Locking the column under an open editor throws the typed text away, so nothing is written to
    // a column that is now locked.
    if (locked && isEditing() && m_editCol == col)
        cancelEdit();
}

bool CellGrid::columnLocked(int col) const
{
    const Column *c = columnOrNull(col);
    return c && c->locked;
}

void CellGrid::setColumnAlignment(int col, int alignment)
{
    if (col < 0)
        return;
    column(col).alignment = qBound(0, alignment, 9);
    updateAll();
}

int CellGrid::columnAlignment(int col) const
{
    const Column *c = columnOrNull(col);
    return c ? c->alignment : 9;
}

void CellGrid::setColumnItems(int col, const QStringList &items)
{
    // Read by beginEdit() when it opens an editor, so an editor that is already open keeps its
    // list. A column with items gets a list, one without gets a text line.
    if (col >= 0)
        column(col).items = items;
}

QStringList CellGrid::columnItems(int col) const
{
    const Column *c = columnOrNull(col);
    return c ? c->items : QStringList();
}

void CellGrid::setColumnRightAligned(int col, bool right)
{
    if (col >= 0)
        column(col).rightAligned = right;
    updateAll();
}

void CellGrid::setColumnBold(int col, bool bold)
{
    if (col >= 0)
        column(col).bold = bold;
    updateAll();
}

bool CellGrid::isColumnShown(int col) const { return col >= 0 && col < m_store.cols() && !isColumnHidden(col); }

bool CellGrid::cellEditable(int row, int col) const
{
    return row >= m_fixedRows && col >= m_fixedCols && row < m_store.rows() && isColumnShown(col)
           && !columnLocked(col);
}

// Where moveOn() may stop. Whether typing is allowed there is asked separately, by beginEdit()
// through cellEditable().
bool CellGrid::cellEnterable(int row, int col) const { return cellEditable(row, col); }

// Turns the widths and heights, kept in twips, into the pixel sizes and hidden sections of the
// view. It goes after a model reset and after each change of a size, and ends by fitting the open
// editor to its cell again.
void CellGrid::applySizes()
{
    const bool heading = headingRows() > 0;
    horizontalHeader()->setVisible(heading);
    const int defaultPx = qMax(18, fontMetrics().height() + 6);
    verticalHeader()->setDefaultSectionSize(defaultPx);
    if (heading)
        horizontalHeader()->setFixedHeight(qMax(1, twipsToPixels(rowHeightTwips(0))));
    for (int c = 0; c < m_store.cols(); ++c) {
        const int twips = columnWidthTwips(c);
        // Widths under a pixel hide the column.
        const bool hide = twips < kTwipsPerPixel;
        setColumnHidden(c, hide);
        if (!hide)
            setColumnWidth(c, twipsToPixels(twips));
    }
    const int h = headingRows();
    for (auto it = m_rowHeights.constBegin(); it != m_rowHeights.constEnd(); ++it) {
        // The heading's height was set on the header above, and heights may be stored for rows
        // that do not exist yet; neither has a section in the body.
        if (it.key() < h || it.key() >= m_store.rows())
            continue;
        const int px = twipsToPixels(it.value());
        setRowHidden(it.key() - h, px == 0);
        if (px > 0)
            setRowHeight(it.key() - h, px);
    }
    // Scrolled by whole columns and rows, the view keeps the pixel offset of
    // the sizes it was scrolled with: new widths would leave the first
    // columns out of sight, with the scroll bar at the left.
    if (horizontalScrollMode() == ScrollPerItem)
        horizontalHeader()->setOffsetToSectionPosition(horizontalScrollBar()->value());
    if (verticalScrollMode() == ScrollPerItem)
        verticalHeader()->setOffsetToSectionPosition(verticalScrollBar()->value());
    placeEditor();
}

// The cell's rectangle in the coordinates of the grid itself. Headings are measured on the header
// and other cells on the viewport, and both are mapped back. Empty for a cell outside the grid.
QRect CellGrid::cellRect(int row, int col) const
{
    const int h = headingRows();
    if (row < 0 || col < 0 || row >= m_store.rows() || col >= m_store.cols())
        return {};
    if (row < h) {
        const QHeaderView *header = horizontalHeader();
        const QRect r(header->sectionViewportPosition(col), 0, header->sectionSize(col), header->height());
        return QRect(header->mapTo(this, r.topLeft()), r.size());
    }
    const QRect r(columnViewportPosition(col), rowViewportPosition(row - h), columnWidth(col), rowHeight(row - h));
    return QRect(viewport()->mapTo(this, r.topLeft()), r.size());
}

// Takes a point in viewport coordinates and gives -1 for a row or column where there is none.
// Heading rows are never found here; the header's signals report them.
void CellGrid::cellAt(const QPoint &pos, int *row, int *col) const
{
    const int r = rowAt(pos.y());
    const int c = columnAt(pos.x());
    *row = r < 0 ? -1 : r + headingRows();
    *col = c;
}

// Dropped while redraw is off. Nothing is noted down, since setRedrawEnabled(true) repaints
// everything.
void CellGrid::updateCell(int row, int col)
{
    if (!m_redraw)
        return;
    m_model->cellChanged(row, col);
}

void CellGrid::updateAll()
{
    if (!m_redraw)
        return;
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

void CellGrid::scrollToCell(int row, int col)
{
    const int h = headingRows();
    if (row < h || row >= m_store.rows() || col < 0 || col >= m_store.cols())
        return;
    scrollTo(m_model->index(row - h, col));
}

// Only the part before the first semicolon is used, one entry for each column. From
// "<Name|^Qty|>Price" column 1 gets alignment 4 and the heading "Qty". The grid gains columns when
// there are more entries, but never loses any.
void CellGrid::applyFormatString(const QString &format)
{
    const QString columnsPart = format.section(QLatin1Char(';'), 0, 0);
    const QStringList parts = columnsPart.split(QLatin1Char('|'));
    if (parts.size() > m_store.cols())
        setGridCols(int(parts.size()));
    const QFontMetrics metrics(font());
    for (int c = 0; c < parts.size(); ++c) {
        QString text = parts.at(c);
        if (text.startsWith(QLatin1Char('<')) || text.startsWith(QLatin1Char('^'))
            || text.startsWith(QLatin1Char('>'))) {
            const QChar a = text.at(0);
            setColumnAlignment(c, a == QLatin1Char('<') ? 1 : a == QLatin1Char('^') ? 4 : 7);
            text.remove(0, 1);
        }
        if (headingRows() > 0 || m_store.rows() > 0)
            setCellText(0, c, text);
        // The width follows the heading text in the grid's font, plus 8 pixels: a text of 40
        // pixels gives 48. It is stored directly, so that applySizes() runs once after the loop
        // and not for each column.
        column(c).widthTwips = pixelsToTwips(metrics.horizontalAdvance(text) + 8);
    }
    applySizes();
}

void CellGrid::setRedrawEnabled(bool on)
{
    if (on == m_redraw)
        return;
    m_redraw = on;
    viewport()->setUpdatesEnabled(on);
    horizontalHeader()->setUpdatesEnabled(on);
    if (on) {
        viewport()->update();
        horizontalHeader()->viewport()->update();
    }
}

QString CellGrid::editorText() const
{
    if (m_lineEditor)
        return m_lineEditor->text();
    if (m_listEditor)
        return m_listEditor->currentText();
    return {};
}

void CellGrid::setEditorText(const QString &text)
{
    if (m_lineEditor)
        m_lineEditor->setText(text);
    else if (m_listEditor) {
        // Upper and lower case are not told apart. A text that is not among the items leaves the
        // list with no choice.
        const int i = m_listEditor->findText(text, Qt::MatchFixedString);
        m_listEditor->setCurrentIndex(i);
    }
}

// Opens an editor on the current cell and returns whether one is open. With replace the text line
// starts from initial, otherwise from the cell's text. If an edit is already open nothing changes
// and initial is not used.
bool CellGrid::beginEdit(const QString &initial, bool replace, bool showList)
{
    if (isEditing())
        return true;
    if (!cellEditable(m_row, m_col))
        return false;
    // The cell is brought into view first, because placeEditor() takes its position from where the
    // cell is then shown.
    scrollToCell(m_row, m_col);
    m_editRow = m_row;
    m_editCol = m_col;
    // Kept so that commitEdit() can tell a real change from an edit that was opened and left as it
    // was.
    m_editOriginal = m_store.text(m_row, m_col);
    const QStringList items = columnItems(m_col);
    if (!items.isEmpty()) {
        auto *list = new ListEditor(viewport());
        list->addItems(items);
        int index = list->findText(m_editOriginal, Qt::MatchFixedString);
        if (replace && !initial.isEmpty()) {
            // A typed letter picks the first item that begins with it.
            for (int i = 0; i < items.size(); ++i)
                if (items.at(i).startsWith(initial, Qt::CaseInsensitive)) {
                    index = i;
                    break;
                }
        }
        list->setCurrentIndex(index);
        list->onChosen = [this] { userCommit(); };
        connect(list, qOverload<int>(&QComboBox::activated), list, [list](int) { list->markChosen(); });
        m_listEditor = list;
        m_editor = list;
    } else {
        auto *line = new QLineEdit(viewport());
        line->setFrame(false);
        // Only the horizontal part is taken over, so the text does not jump sideways when the
        // editor opens.
        line->setAlignment(toQt(alignmentOf(m_row, m_col)) & Qt::AlignHorizontal_Mask);
        line->setText(replace ? initial : m_editOriginal);
        line->end(false);
        m_lineEditor = line;
        m_editor = line;
    }
    m_editor->setFont(font());
    m_editor->installEventFilter(this);
    placeEditor();
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    if (showList && m_listEditor)
        m_listEditor->showPopup();
    return true;
}

void CellGrid::placeEditor()
{
    if (!m_editor)
        return;
    const int h = headingRows();
    // A heading or a cell that no longer exists has no place in the viewport for an editor.
    if (m_editRow < h || m_editRow >= m_store.rows() || m_editCol >= m_store.cols()) {
        m_editor->hide();
        return;
    }
    const QRect r = visualRect(m_model->index(m_editRow - h, m_editCol));
    m_editor->setGeometry(r.adjusted(1, 1, -1, -1));
}

void CellGrid::closeEditor()
{
    if (!m_editor)
        return;
    m_closingEditor = true;
    QWidget *editor = m_editor;
    const bool hadFocus = editor->hasFocus() || (m_listEditor && m_listEditor->view()->hasFocus());
    // The filter comes off before the focus moves. Otherwise eventFilter() would take the focus
    // loss as the user leaving the cell and commit, even when the edit is being cancelled.
    editor->removeEventFilter(this);
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    editor->hide();
    // Deleted later, not at once, because this often runs inside one of the editor's own events,
    // such as Escape or the choice of an item.
    editor->deleteLater();
    m_editor = nullptr;
    m_lineEditor = nullptr;
    m_listEditor = nullptr;
    // The position is copied and cleared first, so that by the time the cell is repainted the grid
    // no longer counts as editing it.
    const int row = m_editRow;
    const int col = m_editCol;
    m_editRow = -1;
    m_editCol = -1;
    m_closingEditor = false;
    updateCell(row, col);
}

bool CellGrid::commitEdit()
{
    if (!isEditing())
        return false;
    // Text and position are read before closeEditor(), which clears them. The result is true only
    // if the store was changed.
    const QString text = editorText();
    const int row = m_editRow;
    const int col = m_editCol;
    closeEditor();
    if (text == m_editOriginal)
        return false;
    m_store.setText(row, col, text);
    updateCell(row, col);
    return true;
}

void CellGrid::cancelEdit() { closeEditor(); }

// The user's ways of ending an edit come through here: Enter, Tab, a click elsewhere, an item
// chosen, the focus lost. setCurrentCell() calls commitEdit() directly.
bool CellGrid::userCommit() { return commitEdit(); }

void CellGrid::editorLostFocus() { userCommit(); }

// Goes to the next enterable cell: first the rest of this row, then the rows below from their
// first column that is not fixed. False tells the caller that there is nowhere to go, and both
// callers then leave the grid.
bool CellGrid::moveOn()
{
    const int rows = m_store.rows();
    const int cols = m_store.cols();
    for (int c = m_col + 1; c < cols; ++c)
        if (cellEnterable(m_row, c)) {
            setCurrentCell(m_row, c, MoveBy::User);
            return true;
        }
    bool anyEnterable = false;
    for (int r = qMax(m_row + 1, m_fixedRows); r < rows; ++r) {
        for (int c = m_fixedCols; c < cols; ++c)
            if (cellEnterable(r, c)) {
                setCurrentCell(r, c, MoveBy::User);
                return true;
            }
    }
    // The rows below had no enterable cell, so this row decides. If it has one, the user has
    // passed the last entry and the grid is done; if not, the grid is only being read and Enter
    // steps down one row in the same column.
    for (int c = m_fixedCols; c < cols && !anyEnterable; ++c)
        anyEnterable = cellEnterable(qMax(m_row, m_fixedRows), c);
    if (!anyEnterable && m_row + 1 < rows) {
        setCurrentCell(m_row + 1, m_col, MoveBy::User);
        return true;
    }
    return false;
}

// Handles the movement keys and returns true when it used the key. Hidden columns are stepped over
// and fixed rows and columns are not entered. A grid without data cells still takes these keys, so
// they do not reach the window.
bool CellGrid::navigate(QKeyEvent *event)
{
    const int rows = m_store.rows();
    const int cols = m_store.cols();
    if (rows <= m_fixedRows || cols <= m_fixedCols) {
        switch (event->key()) {
        case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left: case Qt::Key_Right:
        case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home: case Qt::Key_End: return true;
        default: return false;
        }
    }
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    auto shownLeft = [&](int from) {
        for (int c = from; c >= m_fixedCols; --c)
            if (isColumnShown(c))
                return c;
        return -1;
    };
    auto shownRight = [&](int from) {
        for (int c = from; c < cols; ++c)
            if (isColumnShown(c))
                return c;
        return -1;
    };
    // One row less than fits, so that a row of the old page stays in sight: 200 pixels with rows
    // of 20 give 9. At least 1, so that the key also moves in a very low grid.
    const int page = qMax(1, viewport()->height() / qMax(1, verticalHeader()->defaultSectionSize()) - 1);
    int row = qMax(m_row, m_fixedRows);
    int col = qMax(m_col, m_fixedCols);
    switch (event->key()) {
    case Qt::Key_Up: row = qMax(m_fixedRows, row - 1); break;
    case Qt::Key_Down:
        // Further rows are loaded before the step. The target is then clamped to m_store.rows(),
        // as the count taken at the top may be out of date.
        if (row + 1 >= rows)
            fetchMoreRows();
        row = qMin(m_store.rows() - 1, row + 1);
        break;
    case Qt::Key_PageUp: row = qMax(m_fixedRows, row - page); break;
    case Qt::Key_PageDown:
        if (row + page >= rows)
            fetchMoreRows();
        row = qMin(m_store.rows() - 1, row + page);
        break;
    case Qt::Key_Left: {
        const int c = shownLeft(col - 1);
        if (c >= 0)
            col = c;
        break;
    }
    case Qt::Key_Right: {
        const int c = shownRight(col + 1);
        if (c >= 0)
            col = c;
        break;
    }
    case Qt::Key_Home:
        if (ctrl)
            row = m_fixedRows;
        // With all columns hidden shownRight() gives -1, and the first column that is not fixed is
        // used.
        col = qMax(m_fixedCols, shownRight(m_fixedCols));
        break;
    case Qt::Key_End:
        if (ctrl)
            row = rows - 1;
        col = qMax(m_fixedCols, shownLeft(cols - 1));
        break;
    default: return false;
    }
    setCurrentCell(row, col, MoveBy::User);
    return true;
}

void CellGrid::leaveGrid(QWidget *next)
{
    if (next && next->isEnabled() && next->isVisible())
        next->setFocus(Qt::TabFocusReason);
    else
        QAbstractScrollArea::focusNextPrevChild(true);
}

// Keys for the grid while no cell is edited, tried in this order: movement, leaving, opening an
// editor. What is left is ignored and so goes on to the window.
void CellGrid::handleGridKey(QKeyEvent *event)
{
    if (navigate(event))
        return;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!moveOn())
            leaveGrid(nullptr);
        return;
    case Qt::Key_Tab:
        leaveGrid(nullptr);
        return;
    case Qt::Key_Backtab:
        QAbstractScrollArea::focusNextPrevChild(false);
        return;
    case Qt::Key_F4:
        beginEdit(QString(), false, true);
        return;
    case Qt::Key_Backspace:
        // Opens with the stored text and takes off its last character: "125" becomes "12". A list
        // editor has no text to shorten and stays as it opened.
        if (beginEdit(m_store.text(m_row, m_col), true) && m_lineEditor)
            m_lineEditor->backspace();
        return;
    default: break;
    }
    if (event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier)) {
        beginEdit(QString(), false, true);
        return;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() && !event->modifiers().testFlag(Qt::ControlModifier)) {
        // On a column with items the space bar opens the list. Other characters start the edit
        // anew: "7" typed on a cell with "12" opens an editor holding "7".
        if (!columnItems(m_col).isEmpty() && text == QLatin1String(" "))
            beginEdit(QString(), false, true);
        else
            beginEdit(text, true);
        return;
    }
    event->ignore();
}

// Sees the editor's keys before the editor does; true means the key is used up. Enter commits
// before moveOn() looks for the next cell, so the move starts with no edit open.
bool CellGrid::handleEditorKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        cancelEdit();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        userCommit();
        if (!moveOn())
            leaveGrid(nullptr);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        userCommit();
        leaveGrid(nullptr);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Plain Up and Down step through the items of a list editor, so they are left to it. In a
        // text line they commit and move to another row.
        if (m_listEditor && !event->modifiers().testFlag(Qt::AltModifier)
            && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down))
            return false;
        userCommit();
        navigate(event);
        return true;
    default: return false;
    }
}

// A key that an editor ignores climbs through the viewport to the grid as the same event object,
// so comparing the pointer noted in eventFilter() is enough to know it. The note is cleared at
// once, as a later event may lie at the same address.
void CellGrid::keyPressEvent(QKeyEvent *event)
{
    // A key the editor had and left comes up here: it goes on to the window,
    // never back to the editor nor to the grid.
    const bool fromEditor = event == m_keyFromEditor;
    m_keyFromEditor = nullptr;
    if (fromEditor) {
        event->ignore();
        return;
    }
    if (m_editor) {
        // Keys sent to the grid while a cell is edited belong to the editor.
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                       ushort(event->count()));
        QCoreApplication::sendEvent(m_editor, &copy);
        event->accept(); // the copy went on up from the editor where left
        return;
    }
    handleGridKey(event);
}

bool CellGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Only the cell editor, a child of the viewport, hands keys up to it.
    if (watched == viewport() && event->type() == QEvent::KeyPress)
        m_keyFromEditor = event;
    if (watched == m_editor) {
        if (event->type() == QEvent::KeyPress) {
            if (handleEditorKey(static_cast<QKeyEvent *>(event)))
                return true;
        } else if (event->type() == QEvent::FocusOut && !m_closingEditor) {
            const auto *fe = static_cast<QFocusEvent *>(event);
            // A popup, such as the editor's own list or menu, takes the focus only for a while and
            // does not end the edit.
            if (fe->reason() != Qt::PopupFocusReason) {
                QWidget *now = QApplication::focusWidget();
                // The edit goes on while the focus is in the open list or in another child of the
                // grid. The focus on the grid itself, outside it or nowhere ends the edit.
                if (!(m_listEditor && now == m_listEditor->view()) && !(now && isAncestorOf(now) && now != this))
                    editorLostFocus();
            }
        }
    }
    return QTableView::eventFilter(watched, event);
}

// Qt calls this for Tab before a key event would reach keyPressEvent(). The request is turned into
// a key, so that Tab commits and leaves by the same handlers as the other keys.
bool CellGrid::focusNextPrevChild(bool next)
{
    if (isVisible() && (hasFocus() || isEditing())) {
        QKeyEvent tab(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab,
                      next ? Qt::NoModifier : Qt::ShiftModifier);
        if (!isEditing())
            handleGridKey(&tab);
        else if (!handleEditorKey(&tab))
            QAbstractScrollArea::focusNextPrevChild(next);
        return true;
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// An open edit is committed first, also when the click is on a fixed cell; such a click does not
// move the current cell.
void CellGrid::cellClicked(int row, int col, QMouseEvent *event)
{
    Q_UNUSED(event)
    if (isEditing())
        userCommit();
    if (row >= m_fixedRows && col >= m_fixedCols)
        setCurrentCell(row, col, MoveBy::User);
}

// The first press of the double click has already made the cell current. If it did not, as on a
// fixed cell, no editor opens.
void CellGrid::cellDoubleClicked(int row, int col, QMouseEvent *event)
{
    Q_UNUSED(event)
    if (row == m_row && col == m_col)
        beginEdit(QString(), false);
}

// The base class is not called, since it would bring in Qt's own current index and selection.
// While a cell is edited the focus is left with the editor, and cellClicked() ends the edit.
void CellGrid::mousePressEvent(QMouseEvent *event)
{
    int row = -1;
    int col = -1;
    cellAt(event->position().toPoint(), &row, &col);
    m_mouseRow = row;
    m_mouseCol = col;
    if (!hasFocus() && !isEditing())
        setFocus(Qt::MouseFocusReason);
    if (row < 0 || col < 0)
        return;
    cellClicked(row, col, event);
}

void CellGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    int row = -1;
    int col = -1;
    cellAt(event->position().toPoint(), &row, &col);
    m_mouseRow = row;
    m_mouseCol = col;
    if (row < 0 || col < 0)
        return;
    cellDoubleClicked(row, col, event);
}

// Keeps the cell under the mouse up to date without a button held, which the mouse tracking set in
// the constructor makes possible.
void CellGrid::mouseMoveEvent(QMouseEvent *event)
{
    cellAt(event->position().toPoint(), &m_mouseRow, &m_mouseCol);
}

void CellGrid::mouseReleaseEvent(QMouseEvent *event) { Q_UNUSED(event) }

void CellGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // After the base class has moved the content, so that the editor is placed by the cell's new
    // position.
    placeEditor();
    scrolled();
}

} // namespace ui

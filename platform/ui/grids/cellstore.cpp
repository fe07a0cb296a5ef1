/*
 * Holds a grid's cells as two layers: a sparse hash of written texts over the rows of a bound
 * result, with looks in a second hash under the same row-and-column keys. Reading asks the written
 * layer first and falls back to the result, so a written text, even an empty one, hides the bound
 * value beneath it. Changes that move rows must shift both hashes, the result's rows and the row
 * count together, or texts and looks end up on the wrong rows. Sorting and summing read through
 * that same lookup, so they work on what the cells show.
 */
#include "platform/ui/grids/cellstore.h"

#include "platform/db/value.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ui {

// Leaves *value untouched when it returns false; value may be null when only the test is wanted.
bool cellNumber(const QString &text, double *value, NumberForm form)
{
    QString t = text.trimmed();
    // Commas go wherever they stand, without checking groups of three: "1,250.5" reads as 1250.5
    // and "1,2" as 12.
    t.remove(QLatin1Char(','));
    // Digits with a sign and a point; the grids write very large and very
    // small numbers with an exponent. Never the words the conversion would
    // take too ("nan", "inf").
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    static const QRegularExpression withExponent(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!(form == NumberForm::PlainDecimal ? plain : withExponent).match(t).hasMatch())
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    if (value)
        *value = v;
    return true;
}

void CellStore::setRows(int rows)
{
    rows = qMax(0, rows);
    if (rows < m_rows) {
        for (auto it = m_text.begin(); it != m_text.end();)
            it = rowOf(it.key()) >= rows ? m_text.erase(it) : std::next(it);
        for (auto it = m_style.begin(); it != m_style.end();)
            it = rowOf(it.key()) >= rows ? m_style.erase(it) : std::next(it);
        // The result's rows are cut along with the hashes, so growing the grid again gives empty
        // rows, not the old values.
        if (m_bound && m_firstRow + m_data.size() > rows)
            m_data.resize(qMax(0, rows - m_firstRow));
    }
    m_rows = rows;
}

void CellStore::setCols(int cols)
{
    cols = qMax(0, cols);
    if (cols < m_cols) {
        for (auto it = m_text.begin(); it != m_text.end();)
            it = colOf(it.key()) >= cols ? m_text.erase(it) : std::next(it);
        for (auto it = m_style.begin(); it != m_style.end();)
            it = colOf(it.key()) >= cols ? m_style.erase(it) : std::next(it);
        if (m_bound)
            m_blockCols = qBound(0, cols - m_firstCol, m_blockCols);
    }
    m_cols = cols;
}

bool CellStore::inBlock(int row, int col) const
{
    // Row 0 counts as part of the block when the result starts below it, because the field names
    // are shown there.
    return m_bound && col >= m_firstCol && col < m_firstCol + m_blockCols
           && ((row >= m_firstRow && row < m_firstRow + m_data.size()) || (row == 0 && m_firstRow > 0));
}

QString CellStore::text(int row, int col) const
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        return {};
    if (!m_text.isEmpty()) {
        const auto it = m_text.constFind(key(row, col));
        if (it != m_text.constEnd())
            return it.value();
    }
    if (!inBlock(row, col))
        return {};
    // Within the block, a row above the first data row can only be row 0, the headings.
    if (row < m_firstRow)
        return m_fields.value(col - m_firstCol);
    const QVariantList &values = m_data.at(row - m_firstRow);
    const int c = col - m_firstCol;
    return c < values.size() ? db::nzText(values.at(c)) : QString();
}

void CellStore::setText(int row, int col, const QString &text)
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        return;
    // An empty text over a bound cell has to be stored, since removing the entry would let the
    // result's value show again.
    if (text.isEmpty() && !inBlock(row, col))
        m_text.remove(key(row, col));
    else
        m_text.insert(key(row, col), text);
}

bool CellStore::rowIsEmpty(int row, int fromCol) const
{
    for (int c = qMax(0, fromCol); c < m_cols; ++c)
        if (!text(row, c).isEmpty())
            return false;
    return true;
}

// The pointer leads into the hash, so use it before the styles are changed again. Null means the
// cell has no look of its own.
const CellStyle *CellStore::style(int row, int col) const
{
    if (m_style.isEmpty())
        return nullptr;
    const auto it = m_style.constFind(key(row, col));
    return it == m_style.constEnd() ? nullptr : &it.value();
}

// Creates a plain style when the cell has none, and does not check the range.
CellStyle &CellStore::editStyle(int row, int col) { return m_style[key(row, col)]; }

// Moves the kept texts and looks of the rows named in moved (old -> new) and
// drops those of dropRow (-1: none); rows not named stay where they are.
void CellStore::remapRows(const QHash<int, int> &moved, int dropRow)
{
    auto remap = [&](auto &hash) {
        // Filling a new hash keeps a moved entry from overwriting one not yet moved, as row 1
        // going to 2 would while row 2 still waits to go to 3.
        std::remove_reference_t<decltype(hash)> out;
        out.reserve(hash.size());
        for (auto it = hash.constBegin(); it != hash.constEnd(); ++it) {
            const int r = rowOf(it.key());
            if (r == dropRow)
                continue;
            out.insert(key(moved.value(r, r), colOf(it.key())), it.value());
        }
        hash = std::move(out);
    };
    remap(m_text);
    remap(m_style);
}

void CellStore::removeRow(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    QHash<int, int> moved;
    for (int r = row + 1; r < m_rows; ++r)
        moved.insert(r, r - 1);
    remapRows(moved, row);
    if (m_bound) {
        if (row >= m_firstRow && row < m_firstRow + m_data.size())
            m_data.removeAt(row - m_firstRow);
        else if (row < m_firstRow)
            --m_firstRow;
    }
    --m_rows;
}

void CellStore::insertRow(int row)
{
    row = qBound(0, row, m_rows);
    QHash<int, int> moved;
    for (int r = row; r < m_rows; ++r)
        moved.insert(r, r + 1);
    remapRows(moved, -1);
    if (m_bound) {
        // The position just after the last bound row is included, so a row inserted there joins
        // the block. Its empty value list reads as empty texts.
        if (row >= m_firstRow && row <= m_firstRow + m_data.size())
            m_data.insert(row - m_firstRow, QVariantList());
        else if (row < m_firstRow)
            ++m_firstRow;
    }
    ++m_rows;
}

void CellStore::clear()
{
    m_text.clear();
    m_style.clear();
    m_bound = false;
    m_data.clear();
    m_fields.clear();
    m_blockCols = 0;
}

void CellStore::clearRow(int row, int fromCol)
{
    for (int c = qMax(0, fromCol); c < m_cols; ++c) {
        if (inBlock(row, c))
            m_text.insert(key(row, c), QString());
        else
            m_text.remove(key(row, c));
        m_style.remove(key(row, c));
    }
}

void CellStore::bind(const db::Recordset &result, int firstRow, int firstCol)
{
    // Written texts of the previous contents must go first, or they would cover the new result.
    clear();
    m_bound = true;
    // The rows list is shared with the result: the result closing or being
    // queried again leaves this copy as it was bound.
    m_data = result.rows();
    m_fields = result.fieldNames();
    m_firstRow = qMax(0, firstRow);
    m_firstCol = qMax(0, firstCol);
    m_blockCols = int(m_fields.size());
    m_rows = m_firstRow + int(m_data.size());
    m_cols = m_firstCol + m_blockCols;
}

bool CellStore::appendBound(const QList<QVariantList> &rows)
{
    if (!canAppendBound())
        return false;
    m_data.append(rows);
    // Rows and data grow by the same number, which keeps canAppendBound true for the next page.
    m_rows += int(rows.size());
    return true;
}

void CellStore::sortRows(int from, int to, int col, bool ascending)
{
    from = qMax(0, from);
    to = qMin(to, m_rows - 1);
    if (to <= from || col < 0 || col >= m_cols)
        return;
    struct Key {
        int row;
        bool numeric;
        double number;
        QString text;
    };
    QList<Key> keys;
    keys.reserve(to - from + 1);
    for (int r = from; r <= to; ++r) {
        Key k{r, false, 0.0, text(r, col)};
        k.numeric = cellNumber(k.text, &k.number);
        keys.append(std::move(k));
    }
    auto less = [](const Key &a, const Key &b) {
        if (a.numeric != b.numeric)
            return a.numeric;
        if (a.numeric)
            return a.number < b.number;
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    };
    // Descending swaps the arguments instead of reversing the list, so equal rows keep their order
    // either way. "10", "abc", "9" becomes 9, 10, abc ascending and abc, 10, 9 descending.
    std::stable_sort(keys.begin(), keys.end(),
                     [&](const Key &a, const Key &b) { return ascending ? less(a, b) : less(b, a); });

    // Row from + i now shows what row keys[i].row showed.
    QHash<int, int> moved;
    for (int i = 0; i < keys.size(); ++i)
        if (keys.at(i).row != from + i)
            moved.insert(keys.at(i).row, from + i);
    if (moved.isEmpty())
        return;
    if (m_bound) {
        const int blockEnd = m_firstRow + int(m_data.size());
        // Written to as a copy, because the loop still reads the rows at their old places from
        // m_data.
        QList<QVariantList> data = m_data;
        for (int i = 0; i < keys.size(); ++i) {
            const int oldRow = keys.at(i).row;
            const int newRow = from + i;
            const bool oldIn = oldRow >= m_firstRow && oldRow < blockEnd;
            const bool newIn = newRow >= m_firstRow && newRow < blockEnd;
            if (newIn)
                data[newRow - m_firstRow] = oldIn ? m_data.at(oldRow - m_firstRow) : QVariantList();
            else if (oldIn) {
                // A bound row moved below the result: keep its values as texts.
                const QVariantList &values = m_data.at(oldRow - m_firstRow);
                for (int c = 0; c < m_blockCols && c < values.size(); ++c) {
                    // Stored under the old row because remapRows below carries it to the new one.
                    // A text already written there wins over the bound value.
                    const quint64 k = key(oldRow, m_firstCol + c);
                    if (!m_text.contains(k))
                        m_text.insert(k, db::nzText(values.at(c)));
                }
            }
        }
        m_data = std::move(data);
    }
    remapRows(moved, -1);
}

double CellStore::columnSum(int col, int from, int to) const
{
    double sum = 0.0;
    for (int r = qMax(0, from); r <= to && r < m_rows; ++r) {
        double v = 0.0;
        // "1,250.5", "abc" and "2e3" add up to 1250.5, as the exponent form is not taken here.
        if (cellNumber(text(r, col), &v, NumberForm::PlainDecimal))
            sum += v;
    }
    return sum;
}

} // namespace ui

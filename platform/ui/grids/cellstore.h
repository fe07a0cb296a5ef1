#pragma once

#include "platform/db/recordset.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ui {

// The look of one cell beyond its text.
struct CellStyle {
    QColor back;
    QColor fore;
    bool bold = false;
    QPixmap picture;
    int pictureAlignment = 4; // centred both ways
    bool isPlain() const { return !back.isValid() && !fore.isValid() && !bold && picture.isNull(); }
};

// The cells of a grid, addressed by row and column from 0 with the headings in
// row 0. Typed and written texts are kept sparsely; a bound result is read
// where it stands, never copied cell by cell, so a long list costs only its
// rows' handles. Writing a bound cell keeps the written text beside the result.
class CellStore {
public:
    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    void setRows(int rows);
    void setCols(int cols);

    QString text(int row, int col) const;
    void setText(int row, int col, const QString &text);
    // True when no column from fromCol on holds text in the row.
    bool rowIsEmpty(int row, int fromCol) const;

    const CellStyle *style(int row, int col) const;
    CellStyle &editStyle(int row, int col);

    // Removes the row; the rows below move up one.
    void removeRow(int row);
    // Inserts an empty row before the given one.
    void insertRow(int row);
    // Texts and looks of every cell go; the binding goes too; the size stays.
    void clear();
    void clearRow(int row, int fromCol = 0);

    // Shows the result from (firstRow, firstCol) on, its column names in row
    // 0 when firstRow is above 0; the size becomes what the result needs.
    void bind(const db::Recordset &result, int firstRow, int firstCol);
    bool isBound() const { return m_bound; }
    // Whether the bound result's rows are still the last rows, so that more
    // of it can be added below them (no row was added or taken away since).
    bool canAppendBound() const { return m_bound && m_rows == m_firstRow + m_data.size(); }
    // Adds rows of the bound result below the last one; false when it cannot.
    bool appendBound(const QList<QVariantList> &rows);

    // Sorts rows from..to (inclusive) by the text of one column: numbers as
    // numbers before other text, other text without regard to letter case.
    void sortRows(int from, int to, int col, bool ascending);

    // Sum of the plain decimal numbers of a column over rows from..to; other
    // texts count 0.
    double columnSum(int col, int from, int to) const;

private:
    static quint64 key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }
    static int rowOf(quint64 k) { return int(k >> 32); }
    static int colOf(quint64 k) { return int(k & 0xffffffffu); }
    bool inBlock(int row, int col) const;
    void remapRows(const QHash<int, int> &moved, int dropRow);

    int m_rows = 0;
    int m_cols = 0;
    QHash<quint64, QString> m_text;
    QHash<quint64, CellStyle> m_style;

    // The bound result: its rows (shared with the result, not copied), the
    // grid position of its first value and how many of its columns show.
    bool m_bound = false;
    QList<QVariantList> m_data;
    QStringList m_fields;
    int m_firstRow = 0;
    int m_firstCol = 0;
    int m_blockCols = 0;
};

// A cell text read as a number: blanks around it and thousands separators
// allowed; false when it is no number. Sums take plain decimals only; sorting
// and alignment also take the exponent form in which the grids write very
// large or small numbers.
enum class NumberForm { PlainDecimal, WithExponent };
bool cellNumber(const QString &text, double *value, NumberForm form = NumberForm::WithExponent);

} // namespace ui

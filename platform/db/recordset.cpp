/*
 * Holds a fetched result in memory behind a shared pointer, so the cursor, the rows and the closed
 * state are common to all copies of a handle. Reads by name turn the name into a column number and
 * then follow the same path as reads by number, which checks the open state, the cursor and the
 * column in that order. A result may also carry a function that produces it again and a reader for
 * further pages, which are appended to the rows already held.
 */
#include "platform/db/recordset.h"

#include "platform/db/dberror.h"
#include "platform/db/value.h"

#include <QHash>

namespace db {

struct Recordset::Data {
    bool open = false;
    QStringList columns;
    // Name -> first column of that name: as written, and in lower case for
    // the names that callers write in another case. Built at the first
    // look-up by name.
    QHash<QString, int> exact;
    QHash<QString, int> index;
    bool indexed = false;
    bool lowered = false;
    QList<QVariantList> rows;
    int position = 0;
    std::function<Recordset()> source;
    std::shared_ptr<MoreRows> more;

    void buildIndex()
    {
        indexed = true;
        lowered = false;
        exact.clear();
        index.clear();
        // The first column of a repeated name wins. With columns "ID" and "id", the name "id"
        // finds column 1 here, while "Id" goes to the lower-case index and finds column 0.
        for (int i = 0; i < columns.size(); ++i)
            if (!exact.contains(columns.at(i)))
                exact.insert(columns.at(i), i);
    }
    void buildLowerIndex()
    {
        lowered = true;
        for (int i = 0; i < columns.size(); ++i)
            if (const QString key = columns.at(i).toLower(); !index.contains(key))
                index.insert(key, i);
    }
};

Recordset::Recordset() : d(std::make_shared<Data>()) {}

Recordset::Recordset(QStringList columns, QList<QVariantList> rows) : d(std::make_shared<Data>())
{
    d->open = true;
    d->columns = std::move(columns);
    d->rows = std::move(rows);
}

bool Recordset::isOpen() const { return d->open; }

void Recordset::close()
{
    // The column names and the requery source stay, so requery() can open the result again. The
    // page reader is let go.
    d->open = false;
    d->rows.clear();
    d->position = 0;
    d->more.reset();
}

int Recordset::fieldCount() const { return int(d->columns.size()); }

QString Recordset::fieldName(int column) const
{
    return column >= 0 && column < d->columns.size() ? d->columns.at(column) : QString();
}

const QStringList &Recordset::fieldNames() const { return d->columns; }

int Recordset::fieldIndex(const QString &name) const
{
    if (!d->indexed)
        d->buildIndex();
    // Most callers name a column as the statement does: no case folding.
    const auto hit = d->exact.constFind(name);
    if (hit != d->exact.constEnd())
        return *hit;
    // The lower-case index is built only once an exact look-up has failed, so callers that spell
    // names as the statement does never pay for it.
    if (!d->lowered)
        d->buildLowerIndex();
    return d->index.value(name.toLower(), -1);
}

int Recordset::recordCount() const { return int(d->rows.size()); }
bool Recordset::eof() const { return d->position >= d->rows.size(); }
// An empty result is at both ends at once: its position 0 is not below zero, hence the separate
// test for no rows.
bool Recordset::bof() const { return d->position < 0 || d->rows.isEmpty(); }
int Recordset::position() const { return d->position; }

void Recordset::setPosition(int row)
{
    // The cursor may stand one step outside the rows on either side. With 3 rows, 10 becomes 3,
    // which is eof, and -5 becomes -1, which is bof.
    d->position = qBound(-1, row, int(d->rows.size()));
}

void Recordset::moveFirst() { d->position = 0; }
void Recordset::moveNext()
{
    if (d->position < d->rows.size())
        ++d->position;
}
void Recordset::movePrevious()
{
    if (d->position >= 0)
        --d->position;
}
// On an empty result this gives -1, which is within the range setPosition() allows.
void Recordset::moveLast() { d->position = int(d->rows.size()) - 1; }

const QVariantList &Recordset::currentRow() const
{
    if (!d->open)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    if (d->position < 0 || d->position >= d->rows.size())
        throw DbError(QStringLiteral(
            "Either BOF or EOF is True, or the current record has been deleted."));
    return d->rows.at(d->position);
}

int Recordset::columnOrThrow(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral(
                          "Item cannot be found in the collection corresponding to the requested "
                          "name or ordinal (%1).")
                          .arg(name));
    return i;
}

QVariant Recordset::value(int column) const
{
    const QVariantList &row = currentRow();
    // The test is against the row's own length, not the number of column names.
    if (column < 0 || column >= row.size())
        throw DbError(QStringLiteral(
                          "Item cannot be found in the collection corresponding to the requested "
                          "name or ordinal (%1).")
                          .arg(column));
    return row.at(column);
}

QVariant Recordset::value(const QString &name) const { return value(columnOrThrow(name)); }
QString Recordset::text(int column) const { return nzText(value(column)); }
QString Recordset::text(const QString &name) const { return nzText(value(name)); }
double Recordset::number(int column) const { return nzNumber(value(column)); }
double Recordset::number(const QString &name) const { return nzNumber(value(name)); }

QVariant Recordset::valueAt(int row, int column) const
{
    // Needs no cursor and never throws: a row or column that is not there gives an invalid value,
    // as does any cell after close().
    if (row < 0 || row >= d->rows.size())
        return {};
    const QVariantList &r = d->rows.at(row);
    return column >= 0 && column < r.size() ? r.at(column) : QVariant();
}

QString Recordset::textAt(int row, int column) const { return nzText(valueAt(row, column)); }

const QList<QVariantList> &Recordset::rows() const { return d->rows; }

void Recordset::setRequery(std::function<Recordset()> source) { d->source = std::move(source); }

void Recordset::requery()
{
    if (!d->source)
        throw DbError(QStringLiteral("This result cannot be queried again."));
    // The source runs before anything is changed, so if it throws, the old rows and cursor remain.
    Recordset fresh = d->source();
    d->open = true;
    d->columns = fresh.d->columns;
    d->rows = std::move(fresh.d->rows);
    d->more = fresh.d->more;
    d->position = 0;
    // Clearing this flag is enough for both indexes: the next look-up calls buildIndex(), which
    // also empties the lower-case one and marks it unbuilt.
    d->indexed = false;
}

std::shared_ptr<MoreRows> Recordset::moreRows() const { return d->more; }

void Recordset::setMoreRows(std::shared_ptr<MoreRows> more) { d->more = std::move(more); }

bool Recordset::hasMoreRows() const { return d->open && d->more && !d->more->atEnd(); }

int Recordset::fetchMoreRows()
{
    if (!hasMoreRows())
        return 0;
    // If the read throws, nothing has been appended. The cursor is not moved: standing at eof on
    // position 100 of 100 rows, it stands on the first new row once a page has come.
    const QList<QVariantList> page = d->more->next();
    d->rows.append(page);
    return int(page.size());
}

} // namespace db

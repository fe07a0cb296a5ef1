#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace db {

// The rest of a long result, read a page at a time after the first.
class MoreRows {
public:
    virtual ~MoreRows() = default;
    // The next page; empty once the last has been read. Throws DbError.
    virtual QList<QVariantList> next() = 0;
    virtual bool atEnd() const = 0;
};

// A client-side result: every row fetched, read by position or by column
// name (without letter case), with a current row like the cursors the
// screens were written against. Copies are handles to the same result, so a
// screen that hands its result to another screen shares the cursor.
class Recordset {
public:
    Recordset();
    Recordset(QStringList columns, QList<QVariantList> rows);

    bool isOpen() const;
    void close();

    int fieldCount() const;
    QString fieldName(int column) const;
    const QStringList &fieldNames() const;
    // -1 when the result has no such column.
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }

    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    bool eof() const;
    bool bof() const;
    int position() const;
    void setPosition(int row);
    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();

    // Values of the current row. Reading past the end or a column that the
    // result does not hold throws DbError, as a missing field would.
    QVariant value(int column) const;
    QVariant value(const QString &name) const;
    QString text(int column) const;
    QString text(const QString &name) const;
    double number(int column) const;
    double number(const QString &name) const;

    QVariant valueAt(int row, int column) const;
    QString textAt(int row, int column) const;
    const QList<QVariantList> &rows() const;

    // Runs the call that produced this result again, in place; the cursor
    // goes back to the first row. A result made from rows cannot requery.
    void requery();
    void setRequery(std::function<Recordset()> source);

    bool sameAs(const Recordset &other) const { return d == other.d; }

    // A long list holds its first page (recordCount() counts what is held);
    // the rest is read when it is wanted. A grid that binds the result takes
    // the rest with it, so the result may be closed once it is bound.
    std::shared_ptr<MoreRows> moreRows() const;
    void setMoreRows(std::shared_ptr<MoreRows> more);
    bool hasMoreRows() const;
    // Reads the next page into the result; the number of rows it added.
    // Throws DbError.
    int fetchMoreRows();

private:
    struct Data;
    std::shared_ptr<Data> d;
    int columnOrThrow(const QString &name) const;
    const QVariantList &currentRow() const;
};

} // namespace db

Q_DECLARE_METATYPE(db::Recordset)

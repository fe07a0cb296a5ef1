#pragma once

#include "platform/hospital/searchlist.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace hospital {

// The rows of a search list, a page at a time: the view asks for the next
// page when it is scrolled to the end, so a list never holds the whole table.
class ListPageModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Fetch = std::function<ListPage(const QVariantList &after)>;

    explicit ListPageModel(const ListSpec &def, QObject *parent = nullptr);

    // Starts again from the first page of fetch.
    void reset(Fetch fetch);
    QVariantList rowValues(int row) const { return m_rows.value(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    void append(const ListPage &page);

    QList<int> m_columns; // field index of each shown column
    QStringList m_headings;
    Fetch m_fetch;
    QList<QVariantList> m_rows;
    QVariantList m_lastKey;
    bool m_more = false;
};

// The search dialog of the hospital system's code lists: the criteria box
// above a list of matches. Typed letters become capitals; the list follows
// the criteria as they are typed. Enter in the list, a double-click or
// Select chooses the current row, Enter in the criteria box searches (or
// chooses, once the list shows the criteria's matches), Esc cancels. A
// search that finds nothing says so in the dialog.
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    // The rows after a key for the criteria; throws db::DbError.
    using Fetch = std::function<ListPage(const QString &criteria, const QVariantList &after)>;

    SearchDialog(const ListSpec &def, Fetch fetch, const QString &criteria, QWidget *parent = nullptr);

    QLineEdit *txtCriteria;
    QTableView *grdList;
    QLabel *lblStatus;
    QPushButton *cmdSelect;
    QPushButton *cmdCancel;

    // Lists the matches of the criteria now typed.
    void search();
    // Chooses the current row; false when the list is empty.
    bool choose();
    // The fields of the row chosen; empty when none was.
    QVariantMap chosen() const { return m_chosen; }
    // The rows listed so far.
    int listedRows() const;

    static QString noMatchText(const ListSpec &def);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void txtCriteria_TextEdited(const QString &text);
    void showStatus();

    ListSpec m_def;
    Fetch m_fetch;
    ListPageModel *m_model;
    QTimer *m_typing;
    QString m_searched;
    bool m_failed = false;
    QVariantMap m_chosen;
};

// Shows the list that def describes from the criteria, on connection, over
// the active window; the fields of the row chosen, or nothing. Errors of the
// database are told in the dialog.
QVariantMap pickFromList(db::Connection &connection, const ListSpec &def, const QString &criteria);

} // namespace hospital

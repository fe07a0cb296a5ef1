/*
 * Lets the user search a code list and pick one row, loading the matches page by page. Typing
 * restarts a short timer, whose timeout runs search; search resets ListPageModel with a fetch
 * bound to the current criteria, and the view later pulls further pages through canFetchMore and
 * fetchMore. choose stores the picked row as named fields and accepts the dialog, after which
 * pickFromList returns them. The dialog reaches the database through the Fetch callback it is
 * given, so the callback and its connection must outlive it.
 */
#include "platform/hospital/searchdialog.h"

#include "platform/dates/dates.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace hospital {

namespace {

QString shown(const QVariant &v)
{
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', 2);
    const QString t = db::nzText(v);
    // Dates and times the way the hospital reads them.
    if (t.size() == 19 && t.at(4) == QLatin1Char('-') && t.at(10) == QLatin1Char(' ')) {
        const QDateTime dt = db::toDateTime(t);
        if (dt.isValid())
            return dates::mdyHourMinute(dt);
    }
    // The shape is only a first test: "2024-03-05" fits, but so does a code such as "ABCD-12345".
    // Text that then gives no valid date falls through unchanged.
    if (t.size() == 10 && t.at(4) == QLatin1Char('-')) {
        const QDate d = db::toDate(t);
        if (d.isValid())
            return dates::mdy(d);
    }
    return t;
}

void reportFailure(const db::DbError &e, const QString &title)
{
    ui::showDbError(e, QStringLiteral("The search could not be completed.\n"), title);
}

} // namespace

// Fields without a heading get no column but stay in the rows, so a chosen record still has them.
// With headings "", "Code" and "Name", m_columns is {1, 2}: view column 0 shows field 1.
ListPageModel::ListPageModel(const ListSpec &def, QObject *parent) : QAbstractTableModel(parent)
{
    for (qsizetype i = 0; i < def.fields.size(); ++i) {
        if (def.fields.at(i).heading.isEmpty())
            continue;
        m_columns << int(i);
        m_headings << def.fields.at(i).heading;
    }
}

void ListPageModel::reset(Fetch fetch)
{
    beginResetModel();
    m_fetch = std::move(fetch);
    m_rows.clear();
    m_lastKey.clear();
    m_more = false;
    endResetModel();
    // Fetched after endResetModel, so that if the fetch throws, the model is already a consistent
    // empty list. The exception goes on to the caller; an empty key asks for the first page.
    const ListPage first = m_fetch({});
    append(first);
}

void ListPageModel::append(const ListPage &page)
{
    // An empty page must not reach beginInsertRows, whose last row would come before its first.
    // With 100 rows held and 50 arriving, the range is 100 to 149. keys runs parallel to rows, and
    // its last entry is where the next page starts.
    if (!page.rows.isEmpty()) {
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + page.rows.size() - 1));
        m_rows << page.rows;
        endInsertRows();
        m_lastKey = page.keys.last();
    }
    m_more = page.more;
}

int ListPageModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int ListPageModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ListPageModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const QVariant v = m_rows.at(index.row()).value(m_columns.at(index.column()));
    if (role == Qt::DisplayRole)
        return shown(v);
    if (role == Qt::TextAlignmentRole && v.typeId() == QMetaType::Double)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ListPageModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_headings.value(section);
    return section + 1;
}

bool ListPageModel::canFetchMore(const QModelIndex &parent) const { return !parent.isValid() && m_more && m_fetch; }

void ListPageModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    ListPage next;
    try {
        ui::Hourglass wait;
        next = m_fetch(m_lastKey);
    } catch (const db::DbError &e) {
        // Stops the view from asking again, which would otherwise repeat the failing query and its
        // message on further scrolling. The rows already loaded stay.
        m_more = false;
        reportFailure(e, QString());
        return;
    }
    append(next);
}

SearchDialog::SearchDialog(const ListSpec &def, Fetch fetch, const QString &criteria, QWidget *parent)
    : QDialog(parent), m_def(def), m_fetch(std::move(fetch))
{
    setObjectName(QStringLiteral("SearchDialog"));
    setWindowTitle(def.title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("&Search:"), this);
    txtCriteria = new QLineEdit(this);
    txtCriteria->setObjectName(QStringLiteral("txtCriteria"));
    txtCriteria->setMaxLength(60);
    txtCriteria->setPlaceholderText(QStringLiteral("code, or name from its start"));
    label->setBuddy(txtCriteria);
    top->addWidget(label);
    top->addWidget(txtCriteria, 1);
    layout->addLayout(top);

    m_model = new ListPageModel(def, this);
    grdList = new QTableView(this);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->setModel(m_model);
    grdList->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdList->setSelectionMode(QAbstractItemView::SingleSelection);
    grdList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdList->setAlternatingRowColors(true);
    grdList->verticalHeader()->setVisible(false);
    grdList->verticalHeader()->setDefaultSectionSize(grdList->fontMetrics().height() + 6);
    grdList->horizontalHeader()->setStretchLastSection(true);
    // Skips the same fields as the model's constructor, so column counts the model's columns. The
    // model must already be set, as widths apply to existing columns.
    int column = 0;
    int width = 40;
    for (const ListField &f : def.fields) {
        if (f.heading.isEmpty())
            continue;
        const int w = f.width > 0 ? f.width : 120;
        grdList->setColumnWidth(column++, w);
        width += w;
    }
    layout->addWidget(grdList, 1);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(lblStatus);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Enter is the dialog's own business (search or choose), never a button's.
    cmdSelect->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    m_typing = new QTimer(this);
    m_typing->setSingleShot(true);
    m_typing->setInterval(300);

    connect(txtCriteria, &QLineEdit::textEdited, this, &SearchDialog::txtCriteria_TextEdited);
    connect(m_typing, &QTimer::timeout, this, &SearchDialog::search);
    connect(grdList, &QTableView::doubleClicked, this, [this]() { choose(); });
    connect(cmdSelect, &QPushButton::clicked, this, [this]() { choose(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Key presses in both widgets pass through eventFilter first, which gives Enter its meaning
    // there.
    txtCriteria->installEventFilter(this);
    grdList->installEventFilter(this);

    // Columns of 100 and 200 make width 340; with 40 added that is 380, raised to the minimum of
    // 520. Wide lists stop at 980.
    resize(qMin(qMax(width + 40, 520), 980), 440);
    // setText does not emit textEdited, so the timer is not started and the first search is the
    // direct call below.
    txtCriteria->setText(ListSearch::normalise(criteria));
    txtCriteria->setFocus();
    search();
}

void SearchDialog::txtCriteria_TextEdited(const QString &text)
{
    const QString upper = text.toUpper();
    if (upper != text) {
        // setText moves the cursor to the end, so its place is kept for someone typing in the
        // middle of the text.
        const int at = txtCriteria->cursorPosition();
        txtCriteria->setText(upper);
        txtCriteria->setCursorPosition(at);
    }
    // Restarting a running timer puts it back to 300 ms, so a burst of typing leads to one search
    // after the last key.
    m_typing->start();
}

void SearchDialog::search()
{
    // A search started by Enter cancels the pending timer, which would otherwise run the same
    // search again.
    m_typing->stop();
    const QString criteria = ListSearch::normalise(txtCriteria->text());
    m_searched = criteria;
    m_failed = false;
    try {
        ui::Hourglass wait;
        // criteria is captured by value, so later pages still belong to this search even when the
        // box has since been edited.
        m_model->reset([this, criteria](const QVariantList &after) { return m_fetch(criteria, after); });
    } catch (const db::DbError &e) {
        m_failed = true;
        // Replaces the failed fetch with one that returns an empty page, leaving an empty list
        // with nothing more to load.
        m_model->reset([](const QVariantList &) { return ListPage(); });
        reportFailure(e, m_def.title);
    }
    if (m_model->rowCount() > 0)
        grdList->selectRow(0);
    showStatus();
}

QString SearchDialog::noMatchText(const ListSpec &def)
{
    return QStringLiteral("No %1 found.").arg(def.noun.isEmpty() ? QStringLiteral("record") : def.noun);
}

void SearchDialog::showStatus()
{
    const int rows = m_model->rowCount();
    // Failure is tested first, because the list is empty then too and would otherwise be reported
    // as having no match.
    if (m_failed)
        lblStatus->setText(QStringLiteral("The search could not be completed."));
    else if (rows == 0)
        lblStatus->setText(noMatchText(m_def));
    else if (m_model->canFetchMore({}))
        lblStatus->setText(QStringLiteral("%1 shown; scroll down for more. Enter chooses, Esc cancels.").arg(rows));
    else
        lblStatus->setText(QStringLiteral("%1 found. Enter chooses, Esc cancels.").arg(rows));
    cmdSelect->setEnabled(rows > 0);
}

int SearchDialog::listedRows() const { return m_model->rowCount(); }

bool SearchDialog::choose()
{
    if (m_model->rowCount() == 0)
        return false;
    // Falls back to the first row when the view has no valid current one.
    int row = grdList->currentIndex().isValid() ? grdList->currentIndex().row() : 0;
    if (row < 0 || row >= m_model->rowCount())
        row = 0;
    // Set before accept, since the caller reads it once exec returns. The record includes the
    // fields that have no column.
    m_chosen = ListSearch(m_def).record(m_model->rowValues(row));
    accept();
    return true;
}

bool SearchDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == txtCriteria) {
        if (enter) {
            // Typing "SAN" and pressing Enter at once searches; a second Enter, with the text
            // unchanged and the timer idle, chooses the current row.
            if (m_typing->isActive() || ListSearch::normalise(txtCriteria->text()) != m_searched)
                search();
            else
                choose();
            return true;
        }
        // The key is used up by the move to the list, so the first Down lands on the row already
        // current and does not skip past it.
        if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown) && m_model->rowCount() > 0) {
            grdList->setFocus();
            if (!grdList->currentIndex().isValid())
                grdList->selectRow(0);
            return true;
        }
    } else if (watched == grdList && enter) {
        choose();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The lambda holds a copy of the search but a pointer to the connection, which therefore must stay
// alive until exec returns. Cancelling gives an empty map.
QVariantMap pickFromList(db::Connection &connection, const ListSpec &def, const QString &criteria)
{
    const ListSearch search(def);
    db::Connection *c = &connection;
    SearchDialog dialog(
        def, [search, c](const QString &text, const QVariantList &after) { return search.page(*c, text, after); },
        criteria, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.chosen();
}

} // namespace hospital

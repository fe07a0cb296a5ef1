/*
 * Finds charge slips with the stored procedure sp_Lab_Get_RefNum. Form_Load searches at once with
 * the caller's kind, value and section, so these must be set before loading. A value that passes
 * HasNumeric is only tested for existence and closes the dialog; another value fills the grid.
 * Grid and text box then work as a pair: the highlighted row's name is copied to the box, and
 * Enter in the box searches again. Choosing, cancelling, failing and finding nothing all end in
 * finish, which stores the answer in the session and accepts the dialog.
 */
#include "core/frmRefNumSearch.h"

#include "core/ClassRefNum.h"
#include "core/session.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace core {

namespace {

// These kinds have a narrow extra column in front of the patient name, which moves the name one
// place to the right.
bool cashOrCreditKind(const QString &trans)
{
    return trans == QLatin1String("5") || trans == QLatin1String("6") || trans == QLatin1String("7")
        || trans == QLatin1String("8");
}
} // namespace

frmRefNumSearch::frmRefNumSearch(QWidget *parent) : ui::Screen(parent, ui::WindowKind::FixedUntitled)
{
    setWindowTitle(QStringLiteral(" "));
    setFixedSize(ui::twipsSize(10785, 5745));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    auto *band = new QWidget(this);
    band->setStyleSheet(QStringLiteral("background: #0b4f8a;"));
    auto *bandLayout = new QHBoxLayout(band);
    auto *image = new QLabel(band);
    image->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(28, 28));
    auto *title = new QLabel(QStringLiteral("Charge Slip Number Search"), band);
    title->setStyleSheet(QStringLiteral("color: white; font: bold 13pt;"));
    bandLayout->addWidget(image);
    bandLayout->addWidget(title, 1);
    layout->addWidget(band);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(10, 6, 10, 0);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Patient Name:"), this));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    // Enter searches for the text now in the box, under the kind and section the caller set. Since
    // takeName overwrites the box, that text may be the highlighted row's name instead of the one
    // typed.
    ui::typing(txtName)
        .upperCase()
        .selectAllOnFocus()
        .onKeyDown([this](int &KeyCode, int Shift) { txtName_KeyDown(KeyCode, Shift); })
        .onEnter([this] { Search(m_trans, txtName->text(), m_section); });
    nameRow->addWidget(txtName, 1);
    body->addLayout(nameRow);
    grdRefNum = new ui::FlexGrid(this);
    grdRefNum->setObjectName(QStringLiteral("grdRefNum"));
    grdRefNum->setFixedCols(0);
    body->addWidget(grdRefNum, 1);
    auto *bottom = new QHBoxLayout;
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    bottom->addWidget(lblStatus, 1);
    cmdSelect = new QPushButton(QStringLiteral("Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // With auto-default on, Enter in the name box could press one of these buttons as well as run
    // the search.
    cmdSelect->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    bottom->addWidget(cmdSelect);
    bottom->addWidget(cmdCancel);
    body->addLayout(bottom);
    layout->addLayout(body, 1);

    connect(cmdSelect, &QPushButton::clicked, this, &frmRefNumSearch::cmdSelect_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRefNumSearch::cmdCancel_Click);
    setCancelButton(cmdCancel);
    connect(grdRefNum, &ui::FlexGrid::Click, this, &frmRefNumSearch::takeName);
    connect(grdRefNum, &ui::FlexGrid::EnterCell, this, &frmRefNumSearch::takeName);
    connect(grdRefNum, &ui::FlexGrid::DblClick, this, &frmRefNumSearch::cmdSelect_Click);
    connect(grdRefNum, &ui::FlexGrid::RowsFetched, this, &frmRefNumSearch::showCount);
}

// Repeats the clean-up of Form_Unload for a dialog that is destroyed without being unloaded.
frmRefNumSearch::~frmRefNumSearch()
{
    m_result.close();
    m_connection.reset(); // the dialog's own connection ends with it
}

// Must agree with the column widths set in Search: kind "5" has the name in column 2, kind "3" in
// column 1.
int frmRefNumSearch::nameColumn() const { return cashOrCreditKind(m_trans) ? 2 : 1; }

void frmRefNumSearch::Form_Load()
{
    m_finished = false;
    try {
        // Search uses m_connection without a check, so a failed opening has to leave through
        // failed and never reach it.
        ClassRefNum own;
        m_connection = ClassRefNum::openConnection(own.ConnStr(4, QStringLiteral("LABORATORY")));
        m_connection->setCursorLocation(3);
    } catch (const db::DbError &e) {
        failed(e);
        return;
    }
    Search(m_trans, m_searchVal, m_section);
}

void frmRefNumSearch::Form_Unload(bool &)
{
    // The result goes before the connection it was read from.
    m_result.close();
    m_connection.reset();
}

void frmRefNumSearch::failed(const db::DbError &error)
{
    // A search that could not run answers no choice, never an earlier one.
    ui::showDbError(error, QStringLiteral("The charge slips cannot be searched: "), QStringLiteral("CS # Search"));
    // Gives the caller back its own value, the same answer as Cancel.
    finish(m_searchVal);
}

void frmRefNumSearch::finish(const QString &answer)
{
    session().SelectedRefNum = answer;
    // Set before accept, so that a later reject goes to the base class and does not answer a
    // second time.
    m_finished = true;
    accept();
}

bool frmRefNumSearch::Search(const QString &trans, const QString &value, const QString &section)
{
    ui::Hourglass wait;
    try {
        // A number search shows no list. The kind is first translated by numberSearchKind, and the
        // answer is a flag, not a slip number: "1" when a row came back, "0" when none did.
        if (ClassRefNum::HasNumeric(value)) {
            db::Recordset rs = m_connection->call(QStringLiteral("sp_Lab_Get_RefNum"),
                                                  {ClassRefNum::numberSearchKind(trans), value, section});
            finish(rs.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
            return false;
        }
        db::Recordset rs = m_connection->call(QStringLiteral("sp_Lab_Get_RefNum"), {trans, value, section});
        if (rs.isEmpty()) {
            lblStatus->clear();
            ui::inform(QStringLiteral("No Record Found!"), QStringLiteral("CS # Search"));
            // Answers the value just searched for, which differs from m_searchVal once the user
            // has typed another name.
            finish(value);
            return false;
        }
        // Held in a member so that the result outlives this call and can be closed at unload.
        m_result = rs;
    } catch (const db::DbError &e) {
        failed(e);
        return false;
    }
    // Widths in column order, one list for each layout of the result.
    QList<int> widths;
    if (cashOrCreditKind(trans))
        widths = {1000, 800, 4000, 800, 1200};
    else if (trans == QLatin1String("3"))
        widths = {1000, 3000, 4000, 800, 800, 1200};
    else
        widths = {1000, 4000, 800, 800, 1200};
    grdRefNum->setRedraw(false);
    grdRefNum->setDataSource(m_result);
    for (int i = 0; i < widths.size(); ++i)
        grdRefNum->setColWidth(i, widths.at(i));
    grdRefNum->setRedraw(true);
    // Room for 15 rows plus 50 twips: rows of 240 twips give 15 * 240 + 50 = 3650. Row 1 exists
    // here because an empty result has already returned.
    grdRefNum->setFixedHeight(ui::twipsToPixels(15 * grdRefNum->RowHeight(1) + 50));
    // Row 0 holds the headings, so the first slip is row 1.
    if (grdRefNum->Rows() > 1) {
        grdRefNum->setRow(1);
        grdRefNum->setCol(0);
    }
    grdRefNum->setColSel(4);
    showCount();
    takeName();
    return true;
}

// A long list is read a page at a time as it is scrolled: until its end is
// reached the count is of the rows read so far, and says so.
void frmRefNumSearch::showCount()
{
    // The heading row is not counted: 51 grid rows with more to fetch read "50+ Records Found".
    const int rows = qMax(0, grdRefNum->Rows() - 1);
    lblStatus->setText(QString::number(rows) + (grdRefNum->canFetchMoreRows() ? QStringLiteral("+") : QString())
                       + QStringLiteral(" Records Found"));
}

void frmRefNumSearch::takeName()
{
    // On the heading row, or with no current row, the text in the box stays as it is.
    if (grdRefNum->Row() < 1)
        return;
    txtName->setText(grdRefNum->TextMatrix(grdRefNum->Row(), nameColumn()));
    grdRefNum->setColSel(4);
}

void frmRefNumSearch::cmdSelect_Click()
{
    // Without a chosen slip the button does nothing and the dialog stays open.
    if (grdRefNum->Row() < 1)
        return;
    // Column 0 of the chosen row is what the caller receives.
    finish(grdRefNum->TextMatrix(grdRefNum->Row(), 0));
}

void frmRefNumSearch::cmdCancel_Click() { finish(m_searchVal); }

void frmRefNumSearch::reject()
{
    if (!m_finished) {
        cmdCancel_Click(); // Esc answers the caller's own value
        return;
    }
    // Reached only once finish has run; before that, a reject is turned into a Cancel, which
    // accepts.
    ui::Screen::reject();
}

// Lets the arrow keys move through the grid while the focus stays in the name box. Other keys pass
// through unchanged.
void frmRefNumSearch::txtName_KeyDown(int &KeyCode, int)
{
    if (KeyCode != ui::keys::Down && KeyCode != ui::keys::Up)
        return;
    const int row = grdRefNum->Row();
    if (KeyCode == ui::keys::Down && row == grdRefNum->Rows() - 1)
        grdRefNum->fetchMoreRows(); // the next page of a long list
    // Rows() is read again after the fetch. On row 50 of 51 grid rows, a page that brings them to
    // 101 lets the move to row 51 through; with nothing fetched the row stays at 50. Up stops at
    // row 1, short of the headings.
    if (KeyCode == ui::keys::Down && row < grdRefNum->Rows() - 1)
        grdRefNum->setRow(row + 1);
    else if (KeyCode == ui::keys::Up && row > 1)
        grdRefNum->setRow(row - 1);
    takeName();
    // Scrolls only when the new row is out of sight, so the list does not jump at each key.
    if (!grdRefNum->RowIsVisible(grdRefNum->Row()))
        grdRefNum->setTopRow(grdRefNum->Row());
    // KeyCode is a reference: zero tells the caller that the arrow has been used up.
    KeyCode = 0;
}

} // namespace core

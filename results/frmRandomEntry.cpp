/*
 * Finds waiting requests by a typed name or number, lists them, and passes the chosen one to the
 * result entry screen. A search runs one of two stored procedures, and setSQLRecordset binds the
 * rows, sets widths and exchanges two columns; selecting a row relies on that exchange, because it
 * reads the request number from its new position. The text of the last completed search is kept
 * apart from the text box, and refreshing repeats that kept text. Showing the screen and returning
 * from the modal screen both go through Form_Activate, so the section and mode must be set before
 * the screen is shown.
 */
#include "results/frmRandomEntry.h"

#include "core/screenhelpers.h"
#include "core/screenparts.h"
#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/typing.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace results {

using core::parts::placed;

namespace {

const QString Prompt = QStringLiteral("Please type the LastName of Patient you want to search.");
const QString MessageTitle = QStringLiteral("Message");

} // namespace

frmRandomEntry::frmRandomEntry(QWidget *parent) : ui::Screen(parent, ui::WindowKind::FixedUntitled)
{
    setFixedSize(760, 470);

    auto *band = placed(new QFrame(this), QStringLiteral("Shape1"), 0, 0, 760, 40);
    QPalette navy = band->palette();
    navy.setColor(QPalette::Window, QColor(0, 0, 128));
    navy.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(navy);
    band->setAutoFillBackground(true);
    QLabel *title = placed(new QLabel(QStringLiteral("Current Result Entries  "), band), QStringLiteral("lblHeader_0"),
                           14, 4, 730, 32);
    title->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
    title->setPalette(navy);
    lblHeader = {title};

    core::parts::caption(this, QStringLiteral("Last Name / ID No."), 14, 54, 130, 22);
    txtLastName = core::parts::textBox(this, QStringLiteral("txtLastName"), 150, 52, 520, 24);
    cmdSearch = core::parts::button(this, QStringLiteral("cmdSearch"), QStringLiteral("..."), 680, 51, 66);
    grdEntries = placed(new ui::FlexGrid(this), QStringLiteral("grdEntries"), 14, 86, 732, 310);
    grdEntries->setFixedCols(0);
    // Row 0 is the heading, so requests start at row 1; the row loop and the check in
    // cmdSelect_Click count on this.
    grdEntries->setFixedRows(1);
    // The list stays disabled until a search finds rows, and the Down key in the text box tests
    // this state before it moves the focus here.
    grdEntries->setEnabled(false);
    core::parts::caption(this, QStringLiteral("Choose Patient then click Select button or Double click the Patient."),
                         14, 404, 500, 22);
    cmdRefresh = core::parts::button(this, QStringLiteral("cmdRefresh"), QStringLiteral("Refresh"), 420, 430, 100);
    cmdCancel = core::parts::button(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 533, 430, 100);
    cmdSelect = core::parts::button(this, QStringLiteral("cmdSelect"), QStringLiteral("&Select"), 646, 430, 100);
    cmdRefresh->setEnabled(false);
    cmdSelect->setEnabled(false);

    ui::typing(txtLastName).upperCase().onEnter([this] { txtLastName_Enter(); }).onKeyDown([this](int &KeyCode, int) {
        if (KeyCode == ui::keys::Down && grdEntries->isEnabled()) {
            KeyCode = 0;
            grdEntries->setFocus();
        }
    });
    // Without this the FocusIn branch of eventFilter would not run for the box.
    txtLastName->installEventFilter(this);
    // A double click, like Enter in the list, does what the Select button does, and only while
    // that button is enabled.
    connect(grdEntries, &ui::FlexGrid::DblClick, this, [this] {
        if (cmdSelect->isEnabled())
            cmdSelect_Click();
    });
    connect(grdEntries, &ui::FlexGrid::KeyPress, this, [this](int &KeyAscii) {
        if (KeyAscii == ui::keys::Enter) {
            KeyAscii = 0;
            if (cmdSelect->isEnabled())
                cmdSelect_Click();
        }
    });
    connect(cmdSearch, &QPushButton::clicked, this, &frmRandomEntry::cmdSearch_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmRandomEntry::cmdRefresh_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmRandomEntry::cmdSelect_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRandomEntry::cmdCancel_Click);
    setCancelButton(cmdCancel);
}

// Clears a close request left from earlier use, which would otherwise unload the screen at its
// first activation. The last search text is not reset here.
void frmRandomEntry::Form_Load()
{
    m_unloadForm = false;
    m_recordset = db::Recordset();
}

bool frmRandomEntry::event(QEvent *event)
{
    // Back from the hand-off; message boxes are no activation.
    if (event->type() == ui::screenReturnEvent()) {
        Form_Activate();
        return true;
    }
    return ui::Screen::event(event);
}

void frmRandomEntry::showEvent(QShowEvent *event)
{
    ui::Screen::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; they do not read the list again.
    if (!event->spontaneous())
        Form_Activate();
}

bool frmRandomEntry::eventFilter(QObject *watched, QEvent *event)
{
    // The search box with the focus: Enter searches, its text selected.
    if (watched == txtLastName && event->type() == QEvent::FocusIn) {
        m_searchIsDefault = true;
        txtLastName->selectAll();
    }
    // The event is still passed on, so the box gets its normal focus handling as well.
    return ui::Screen::eventFilter(watched, event);
}

// Select is switched off first and comes back only if the refresh finds rows. A pending close
// request is honoured before anything is read. On a first showing the box is empty, so the refresh
// ends in the prompt and no query runs.
void frmRandomEntry::Form_Activate()
{
    cmdSelect->setEnabled(false);
    if (m_unloadForm) {
        Unload();
        return;
    }
    if (txtLastName->isVisible())
        txtLastName->setFocus();
    cmdRefresh_Click();
}

db::Recordset frmRandomEntry::search(const QString &text)
{
    // Only the first character decides, and only the digits 0 to 9 count: "12AB" is searched as a
    // number, "AB12" as a name. The test for empty text must come first, because at(0) needs a
    // character.
    const bool byNumber = !text.isEmpty() && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
    const QString procedure = byNumber ? QStringLiteral("laboratory..lab_get_byidnumresultentries")
                                       : QStringLiteral("laboratory..lab_get_bynameresultentries");
    return core::labConnection().call(
        procedure, {m_sectionId, core::session().CancellationMode ? QStringLiteral("1") : QStringLiteral("0"), text});
}

void frmRandomEntry::promptForName() { ui::inform(Prompt, MessageTitle); }

// An empty box still runs to the end: it enables Refresh and stores an empty last search, which
// makes a later refresh prompt. A database error returns early, so the earlier search text stays
// in place together with the list.
void frmRandomEntry::cmdSearch_Click()
{
    const QString text = txtLastName->text();
    if (text.isEmpty()) {
        promptForName();
    } else {
        db::Recordset rs;
        if (!ui::tryDb(QStringLiteral("Unable to search the result entries: "), MessageTitle, [&] {
                ui::Hourglass wait;
                rs = search(text);
            }))
            return; // the list stays as it was
        if (rs.isEmpty()) {
            grdEntries->Clear();
            grdEntries->setRows(1);
            ui::critical(QStringLiteral("No patient found!"), MessageTitle);
            grdEntries->setEnabled(false);
            if (txtLastName->hasFocus())
                core::SelectAllText();
        } else {
            m_rowCount = qint16(rs.recordCount());
            setSQLRecordset(rs);
            cmdSelect->setEnabled(true);
            grdEntries->setEnabled(true);
        }
        rs.close();
    }
    cmdRefresh->setEnabled(true);
    m_lastSearchText = text;
    m_searchIsDefault = false;
}

void frmRandomEntry::txtLastName_Enter()
{
    // The flag is set when the box gains focus and cleared by a completed search. The two ways
    // differ only for an empty box: here cmdSearch_Click also overwrites the last search with
    // empty text, while the branch below only prompts and leaves it alone.
    if (m_searchIsDefault) {
        cmdSearch_Click();
        return;
    }
    if (txtLastName->text().isEmpty())
        promptForName();
    else
        cmdSearch_Click();
}

// Repeats the last search, not what the box now shows: after a search for "SMITH", typing "JONES"
// and refreshing reads "SMITH" again. Finding nothing empties the list without a message, unlike a
// search.
void frmRandomEntry::cmdRefresh_Click()
{
    // A box filled after a search of an empty box has no earlier search to
    // repeat: the prompt, as for an empty box.
    if (txtLastName->text().isEmpty() || m_lastSearchText.isEmpty()) {
        promptForName();
        return;
    }
    db::Recordset rs;
    if (!ui::tryDb(QStringLiteral("Unable to read the result entries again: "), MessageTitle, [&] {
            ui::Hourglass wait;
            rs = search(m_lastSearchText);
        }))
        return;
    if (rs.isEmpty()) {
        grdEntries->Clear();
        grdEntries->setRows(1);
        grdEntries->setEnabled(false);
    } else {
        m_rowCount = qint16(rs.recordCount());
        setSQLRecordset(rs);
        cmdSelect->setEnabled(true);
        grdEntries->setEnabled(true);
    }
    rs.close();
}

// The order matters: the widths are limited by the column count that the bound result gives, and
// the exchange loops up to m_rowCount, so the count is set before it. With no rows the exchange is
// skipped, headings included.
void frmRandomEntry::setSQLRecordset(const db::Recordset &result)
{
    m_recordset = result;
    grdEntries->setDataSource(result);
    SetDefaultColWidths();
    m_rowCount = qint16(result.recordCount());
    if (m_rowCount != 0)
        SwapTypeAndLabColumns();
}

// Stops at the shorter of the two: three widths on a list of twenty columns set the first three,
// and surplus widths are ignored.
void frmRandomEntry::Set_ColWidths(const QList<int> &widths)
{
    for (int i = 0; i < widths.size() && i < grdEntries->Cols(); ++i)
        grdEntries->setColWidth(i, widths.at(i));
}

void frmRandomEntry::SetDefaultColWidths()
{
    // Pairs of column and width in twips, 1440 to the inch. Columns not listed, such as 3 and 5,
    // keep the width they have.
    const QList<std::pair<int, int>> widths = {{0, 1500}, {1, 1500}, {2, 1500}, {4, 3000}, {6, 1800}, {7, 1500}};
    for (const auto &[col, twips] : widths)
        if (col < grdEntries->Cols())
            grdEntries->setColWidth(col, twips);
}

// Run this once for each binding. A second run on the same rows would put the values back while
// the headings stay exchanged, and cmdSelect_Click would then read the type as the request number.
void frmRandomEntry::SwapTypeAndLabColumns()
{
    // Both positions must exist, so a result with fewer than 20 columns is left as it came.
    if (grdEntries->Cols() <= LabColumn)
        return;
    grdEntries->setTextMatrix(0, TypeColumn, QStringLiteral("Type"));
    grdEntries->setTextMatrix(0, LabColumn, QStringLiteral("Lab #"));
    for (int row = 1; row <= m_rowCount && row < grdEntries->Rows(); ++row) {
        const QString lab = grdEntries->TextMatrix(row, TypeColumn);
        grdEntries->setTextMatrix(row, TypeColumn, grdEntries->TextMatrix(row, LabColumn));
        grdEntries->setTextMatrix(row, LabColumn, lab);
    }
}

void frmRandomEntry::cmdSelect_Click()
{
    const int row = grdEntries->Row();
    // Row 0 is the heading and a cleared list has no other row, so neither can be selected.
    if (row < 1 || row >= grdEntries->Rows())
        return;
    const QString requestNum = grdEntries->TextMatrix(row, LabColumn);
    if (ui::inBuild(QStringLiteral("frmResultEntry"), cmdSelect->text()))
        ui::screens().showModal(QStringLiteral("frmResultEntry"), {{QStringLiteral("RequestNum"), requestNum},
                                                                   {QStringLiteral("EditMode"), false},
                                                                   {QStringLiteral("EntryMode"), int(m_mode)}});
}

void frmRandomEntry::cmdCancel_Click() { Unload(); }

} // namespace results

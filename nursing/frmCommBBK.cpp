/*
 * Takes up a patient's pending blood-bank requests: the user enters the issued quantities, the
 * lines are charged and a request form is printed. Form_Load fills the header and then the grid,
 * whose row r belongs to entry r - 1 of m_requestNums; a row beyond that list is no request.
 * Saving checks the account and the quantities, posts the charges, replaces the request numbers
 * with those read back and then prepares the form. The grid cells are the working store between
 * loading and saving, so each of these steps reads what the one before left there.
 */
#include "nursing/frmCommBBK.h"

#include "charging/chargeposting.h"
#include "charging/entryparts.h"
#include "charging/examlinerules.h"
#include "charging/printrows.h"
#include "core/clsDateSettings.h"
#include "core/clsLoadExam.h"
#include "core/modLab.h"
#include "core/session.h"
#include "nursing/commpatient.h"
#include "nursing/requestform.h"
#include "nursing/takeuprules.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/ctlgrid.h"
#include "platform/ui/grids/keycodes.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace nursing {

using core::Money;
using QMGrid::ctlGrid;
namespace lines = charging::lines;

namespace {

const QString Title = QStringLiteral("Blood Bank Communication");
const QString ExitQuestion = QStringLiteral("Are you sure you want to exit without saving?");
// The mark in the Delay column is both shown and compared, so issuedLine() and cmdDelay_Click()
// depend on this exact text.
const QString Delayed = QStringLiteral(">>>");

} // namespace

frmCommBBK::frmCommBBK(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    using ui::twipsRect;
    setWindowTitle(Title);
    setFixedSize(ui::twipsSize(11595, 7500));

    lblHeader = {core::TitleLabel(this, QStringLiteral("Blood Bank Communication Request Entry"),
                                  twipsRect(240, 90, 9000, 500))};

    core::CaptionLabel(this, QStringLiteral("Name"), twipsRect(240, 800, 1000, 285));
    lblPatientName = core::ValueBox(this, QStringLiteral("lblPatientName"), twipsRect(1260, 760, 5900, 330));
    core::CaptionLabel(this, QStringLiteral("Hosp. #"), twipsRect(7400, 800, 800, 285));
    lblHospNum = core::ValueBox(this, QStringLiteral("lblHospNum"), twipsRect(8300, 760, 3020, 330));

    core::CaptionLabel(this, QStringLiteral("Adm.#"), twipsRect(240, 1240, 1000, 285));
    lblAdmNum = core::ValueBox(this, QStringLiteral("lblAdmNum"), twipsRect(1260, 1200, 1900, 330));
    core::CaptionLabel(this, QStringLiteral("Room #"), twipsRect(3400, 1240, 800, 285));
    lblRoom = core::ValueBox(this, QStringLiteral("lblRoom"), twipsRect(4200, 1200, 2960, 330));
    core::CaptionLabel(this, QStringLiteral("Age"), twipsRect(7400, 1240, 500, 285));
    lblAge = core::ValueBox(this, QStringLiteral("lblAge"), twipsRect(7900, 1200, 1300, 330));
    core::CaptionLabel(this, QStringLiteral("Sex"), twipsRect(9400, 1240, 500, 285));
    lblSex = core::ValueBox(this, QStringLiteral("lblSex"), twipsRect(9900, 1200, 1420, 330));

    core::CaptionLabel(this, QStringLiteral("Doctor"), twipsRect(240, 1680, 1000, 285));
    lblDoctor = core::ValueBox(this, QStringLiteral("lblDoctor"), twipsRect(1260, 1640, 5900, 330));
    core::CaptionLabel(this, QStringLiteral("Account"), twipsRect(7400, 1680, 800, 285));
    lblAccount = core::ValueBox(this, QStringLiteral("lblAccount"), twipsRect(8300, 1640, 3020, 330));

    core::CaptionLabel(this, QStringLiteral("Transplant"), twipsRect(240, 2120, 1000, 285));
    cboTransplant = core::Placed(new QComboBox(this), QStringLiteral("cboTransplant"), twipsRect(1260, 2080, 1900, 330));
    core::CaptionLabel(this, QStringLiteral("Dialysis"), twipsRect(3400, 2120, 800, 285));
    cboDialysis = core::Placed(new QComboBox(this), QStringLiteral("cboDialysis"), twipsRect(4200, 2080, 1900, 330));
    // The lists must be filled before LoadCommPatient() picks an entry by its index.
    charging::entry::fillCategoryLists(cboTransplant, cboDialysis);
    // Shown for the record: the pending list decided them.
    cboTransplant->setEnabled(false);
    cboDialysis->setEnabled(false);
    lblRoomClass = core::Placed(new QLabel(this), QStringLiteral("lblRoomClass"), twipsRect(7400, 2120, 2000, 285));
    // Hidden, yet used as a store: it holds the RoomDescription of the first request, which
    // becomes the classification on the printed form.
    lblRoomClass->hide();

    fraRequestEntry = core::Placed(new QGroupBox(this), QStringLiteral("fraRequestEntry"),
                                   twipsRect(120, 2520, 11355, 3900));
    // Above the Requested and Issued columns (after the fixed column and
    // columns 1 to 5).
    auto *quantity = core::CaptionLabel(fraRequestEntry, QStringLiteral("Quantity"), twipsRect(8130, 60, 2000, 255));
    quantity->setAlignment(Qt::AlignCenter);
    grdInput = core::Placed(new ctlGrid(fraRequestEntry), QStringLiteral("grdInput"), twipsRect(120, 330, 11115, 3450));

    core::CaptionLabel(this, QStringLiteral("Total Charges"), twipsRect(7400, 6530, 1400, 285));
    lblBatchTotal = core::ValueBox(this, QStringLiteral("lblBatchTotal"), twipsRect(8800, 6480, 2520, 360));
    lblBatchTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = lblBatchTotal->font();
    bold.setBold(true);
    lblBatchTotal->setFont(bold);

    cmdRevoke = core::Placed(new QPushButton(QStringLiteral("&Revoke"), this), QStringLiteral("cmdRevoke"),
                             twipsRect(240, 6960, 1500, 420));
    cmdDelay = core::Placed(new QPushButton(QStringLiteral("&Delay"), this), QStringLiteral("cmdDelay"),
                            twipsRect(1860, 6960, 1500, 420));
    cmdPrint = core::Placed(new QPushButton(QStringLiteral("Save and &Print"), this), QStringLiteral("cmdPrint"),
                            twipsRect(8100, 6960, 1700, 420));
    cmdExit = core::Placed(new QPushButton(QStringLiteral("E&xit"), this), QStringLiteral("cmdExit"),
                           twipsRect(9900, 6960, 1420, 420));
    for (QPushButton *b : {cmdRevoke, cmdDelay, cmdPrint, cmdExit}) {
        b->setToolTip(QStringLiteral("Exams Entry"));
        // Enter confirms an issued quantity in the grid; an auto-default button in a dialog could
        // take that key for itself.
        b->setAutoDefault(false);
    }

    connect(grdInput, &ctlGrid::Event9_CellEntered, this, &frmCommBBK::cellEntered);
    connect(grdInput, &ctlGrid::Event13_CellEdited, this, &frmCommBBK::cellEdited);
    // gridKey() changes the key code through the signal's reference argument, so this connection
    // has to stay direct; a queued one could not hand the change back.
    connect(grdInput, &ctlGrid::Event14_Key, this, &frmCommBBK::gridKey);
    connect(cmdRevoke, &QPushButton::clicked, this, &frmCommBBK::cmdRevoke_Click);
    connect(cmdDelay, &QPushButton::clicked, this, &frmCommBBK::cmdDelay_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmCommBBK::cmdPrint_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmCommBBK::cmdExit_Click);
}

frmCommBBK::~frmCommBBK() = default;

void frmCommBBK::keyPressEvent(QKeyEvent *event)
{
    // Esc that reaches the form itself closes it, as Exit.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    ui::Screen::keyPressEvent(event);
}

void frmCommBBK::Form_Load()
{
    core::MakeShadowHeader(this);
    m_chargeSlip.clear();
    m_requestDate = QDateTime();
    // The order counts: LoadCommPatient() clears the whole header, the room included, and
    // LoadPendingBloodBankRequests() then overwrites the room with that of the first request.
    LoadCommPatient();
    LoadPendingBloodBankRequests();
}

void frmCommBBK::Form_QueryUnload(bool &Cancel, ui::UnloadMode)
{
    // m_saved turns true only after a completed posting in cmdPrint_Click(), so leaving with
    // quantities merely typed, or after a failed save, brings up the question.
    if (!m_saved && !ui::askExit(ExitQuestion))
        Cancel = true;
}

void frmCommBBK::clearHeader()
{
    for (QLabel *l : {lblPatientName, lblHospNum, lblAdmNum, lblRoom, lblAge, lblSex, lblDoctor, lblAccount, lblRoomClass})
        l->clear();
}

bool frmCommBBK::loadPatient()
{
    // Set before the search, so that a patient who is not found does not leave the previous room
    // class behind, which would choose the reader's fee.
    m_roomClass = QStringLiteral("A");
    const std::optional<CommPatient> p = LoadCommPatientRecord(m_idNum);
    if (!p)
        return false;
    lblPatientName->setText(p->name);
    lblHospNum->setText(p->hospNum);
    lblAdmNum->setText(p->idNum);
    lblRoom->setText(p->room);
    lblAge->setText(p->age);
    lblSex->setText(p->sex);
    lblAccount->setText(p->account);
    m_roomClass = p->roomClass;
    return true;
}

void frmCommBBK::LoadCommPatient()
{
    m_saved = false;
    // An index outside the list is pulled to its nearest end: with two entries, 5 becomes 1 and -1
    // becomes 0. The posting uses m_dialysis and m_transplant themselves, not the entry shown.
    cboDialysis->setCurrentIndex(qBound(0, m_dialysis, cboDialysis->count() - 1));
    cboTransplant->setCurrentIndex(qBound(0, m_transplant, cboTransplant->count() - 1));
    clearHeader();
    ui::tryDb(QStringLiteral("Unable to read the patient: "), Title, [&] {
        if (!loadPatient())
            clearHeader();
    });
    const auto &codes = core::session().CodeLookup;
    if (!m_doctorId.trimmed().isEmpty() && codes) {
        codes->setSearchMode(true);
        if (codes->SearchListing(m_doctorId, hospital::ICodeSearch::Doctors)) {
            const hospital::DoctorEntry d = codes->DoctorRecord();
            lblDoctor->setText(d.LastName + QStringLiteral(", ") + d.FirstName);
        }
    }
}

// Brings the grid back to a heading row and one empty line. Two rows are therefore the sign that
// there are no requests, on which cmdRevoke_Click() relies to close the screen.
void frmCommBBK::SetupIssueGrid()
{
    ctlGrid *g = grdInput;
    g->setLookupKey(ui::keys::F1);
    g->setEscapeKey(ui::keys::Escape);
    g->setGridOption(true);
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setCols(bcol::Count);
    g->setRows(1);
    g->RefreshGrid();
    g->setFixedCols(1);
    g->setRows(2);
    g->RefreshGrid();
    // One width for each column from 0 to 13. Five columns get 10, against 500 or more for the
    // others, so their contents hardly show, though they are written and read like the rest.
    g->SetColumnWidths({500, 600, 3400, 1000, 10, 1500, 1000, 1000, 1000, 10, 1000, 10, 10, 10});
    const QList<std::pair<int, QString>> headings{
        {bcol::Code, QStringLiteral("Code")},          {bcol::Exam, QStringLiteral("Exam Description")},
        {bcol::Stat, QStringLiteral("Stat")},          {bcol::SpecimenID, QStringLiteral("Sp.Id")},
        {bcol::Specimen, QStringLiteral("Specimen")},  {bcol::Requested, QStringLiteral("Requested")},
        {bcol::Issued, QStringLiteral("Issued")},      {bcol::ItemPrice, QStringLiteral("Item Price")},
        {bcol::Price, QStringLiteral("Price")},        {bcol::Amount, QStringLiteral("Amount")},
        {bcol::Remarks, QStringLiteral("Remarks")}};
    for (const auto &[c, heading] : headings)
        g->Set_CellText(0, c, heading);
    g->SetColumnEditor(1, bcol::Code, ctlGrid::LookupEditor, QString());
    for (int c : {bcol::Requested, bcol::Amount, bcol::Issued})
        g->SetColumnFormat(c, 4);
    g->UnlockColumn(bcol::Issued);
    // The locks go by number, with 7 left out for the column that takes the quantity, so moving a
    // column in bcol means changing this list and the widths above too.
    for (int c : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13})
        g->LockColumn(c);
}

void frmCommBBK::LoadPendingBloodBankRequests()
{
    SetupIssueGrid();
    ctlGrid *g = grdInput;
    db::Recordset requests;
    const bool read = ui::tryDb(QStringLiteral("Unable to read the blood-bank requests: "), Title, [&] {
        requests = core::labConnection().call(QStringLiteral("laboratory..lab_GetNurseRequest"),
                                              {m_idNum, QStringLiteral("BBK"), QString()});
    });
    if (read && !requests.isEmpty()) {
        m_requestNums.clear();
        lblRoom->setText(requests.textAt(0, requests.fieldIndex(QStringLiteral("RoomID"))));
        lblRoomClass->setText(requests.textAt(0, requests.fieldIndex(QStringLiteral("RoomDescription"))));
        // The heading and one empty line are added: three requests give five rows, with the
        // requests in rows 1 to 3 and the empty line in row 4, where the cursor lands after the
        // last quantity.
        g->setRows(requests.recordCount() + 2);
        g->RefreshGrid();
        ui::tryDb(QStringLiteral("Unable to read the blood-bank requests: "), Title, [&] {
            for (int i = 0; i < requests.recordCount(); ++i) {
                requests.setPosition(i);
                const int row = i + 1;
                const QString item = requests.text(QStringLiteral("ItemID")).trimmed();
                const QString stat = requests.text(QStringLiteral("Stat")).trimmed();
                // The listed price, rounded to cents, at any hour and on any
                // day: the blood bank marks nothing up.
                const Money listed =
                    Money::fromDouble(lines::cellNumber(requests.text(QStringLiteral("Amount"))).value_or(0));
                // IsStat is passed as a function, so loadedLinePrice() decides whether to ask it.
                // The last function hands the price back unchanged, which is where a mark-up would
                // otherwise be worked out.
                const takeup::LoadedPrice priced = takeup::loadedLinePrice(
                    stat, listed, [&item] { return core::DateSettings().IsStat(item); }, [](Money p) { return p; });
                // Appended in step with the rows: entry i belongs to grid row i + 1, and
                // requestNumOf() turns the row back into the index.
                m_requestNums << requests.text(QStringLiteral("RequestNum")).trimmed();
                g->Set_CellText(row, bcol::Code, item);
                g->Set_CellText(row, bcol::Exam, requests.text(QStringLiteral("LabExam")));
                g->Set_CellText(row, bcol::Stat, priced.type);
                g->Set_CellText(row, bcol::SpecimenID, requests.text(QStringLiteral("SpecimenID")));
                g->Set_CellText(row, bcol::Specimen, requests.text(QStringLiteral("Specimen")));
                const std::optional<double> q = lines::cellNumber(requests.text(QStringLiteral("Quantity")));
                // A quantity such as "2.00" is shown as "2". Text that is no number is kept as it
                // is; the later checks read it as 0, so no positive quantity can be issued against
                // it.
                g->Set_CellText(row, bcol::Requested, q ? QString::number(*q) : requests.text(QStringLiteral("Quantity")));
                g->Set_CellText(row, bcol::Section, requests.text(QStringLiteral("labsectionid")));
                g->Set_CellText(row, bcol::ItemPrice, lines::hashes(listed));
                g->Set_CellText(row, bcol::Price, lines::hashes(priced.price));
                g->Set_CellText(row, bcol::Remarks, requests.text(QStringLiteral("Remarks")));
            }
        });
        // The loop above does not fill Amount; issuedEntry() and checkIssuedQuantities() write it
        // once a quantity is there.
        lblBatchTotal->setText(
            lines::regionalNumber(Money::fromDouble(g->ColumnSum(bcol::Amount, 1, g->Rows() - 1))));
    } else if (read) {
        m_requestNums.clear();
    }
    g->setRow(1);
    g->setCol(bcol::Issued);
}

// value() gives an empty string for a row outside the list, such as the empty line or row 0, whose
// index would be -1; at() must not be called with such an index.
QString frmCommBBK::requestNumOf(int row) const { return m_requestNums.value(row - 1); }

void frmCommBBK::cellEntered()
{
    const int c = grdInput->Col();
    // Keeps the cursor on the two columns the user works in. Sending it to Issued cannot go round
    // in a loop, because Issued itself passes this test.
    if (c != bcol::Delay && c != bcol::Issued)
        grdInput->setCol(bcol::Issued);
}

void frmCommBBK::cellEdited()
{
    lblBatchTotal->setText(
        lines::editTotal(grdInput->ColumnSum(bcol::Amount, 1, grdInput->Rows() - 1), 0.0, lines::TotalForm::Regional));
}

void frmCommBBK::gridKey(int &keyCode)
{
    ctlGrid *g = grdInput;
    if (keyCode == ui::keys::Escape) {
        // While a cell is typed the grid hands Esc to this screen first.
        const QWidget *focus = QApplication::focusWidget();
        // Focus on a child of the grid means that a cell is being typed. With the focus on the
        // grid itself nothing is closed here, and the key is left as it came.
        if (focus && focus != g && g->isAncestorOf(focus))
            close();
        return;
    }
    if (keyCode == ui::keys::Enter && g->Col() == bcol::Issued) {
        issuedEntry();
        // The key is used up: issuedEntry() has already placed the cursor, and 0 leaves the grid
        // no Enter to act on.
        keyCode = 0;
    }
}

void frmCommBBK::refuseOverIssue(int row)
{
    const QString requested = grdInput->Get_CellText(row, bcol::Requested).trimmed();
    ui::critical(QStringLiteral("You cannot issue more than the requested quantity (%1).\n"
                                "A smaller quantity may be issued; the rest stays requested.")
                     .arg(requested),
                 QStringLiteral("Invalid Entry"));
    // Both cells are emptied, so issuedLine() does not count the line again until a new quantity
    // is entered.
    grdInput->Set_CellText(row, bcol::Issued, QString());
    grdInput->Set_CellText(row, bcol::Amount, QString());
}

// Takes the quantity on the current line when Enter is pressed. Text that is no number becomes 0,
// a quantity above the requested one is refused, and otherwise Amount becomes quantity times
// Price. With 3 requested at a price of 250.00, entering 2 gives 500.00 and entering 4 is refused.
void frmCommBBK::issuedEntry()
{
    ctlGrid *g = grdInput;
    const int row = g->Row();
    const QString typed = g->Get_CellText(row, bcol::Issued);
    std::optional<double> issued = lines::cellNumber(typed);
    if (!issued) {
        g->Set_CellText(row, bcol::Issued, QStringLiteral("0"));
        issued = 0;
    } else {
        g->Set_CellText(row, bcol::Issued, typed.trimmed());
    }
    const double requested = lines::cellNumber(g->Get_CellText(row, bcol::Requested)).value_or(0);
    const bool requestLine = row >= 1 && row <= m_requestNums.size();
    if (requestLine && *issued > requested) {
        refuseOverIssue(row);
        return;
    }
    if (!requestLine) {
        // The empty line below the requests takes no quantity, as there is no request number to
        // post it under.
        g->Set_CellText(row, bcol::Issued, QString());
        return;
    }
    const Money price = lines::cellMoney(g->Get_CellText(row, bcol::Price)).value_or(Money());
    g->Set_CellText(row, bcol::Amount, lines::twoDecimals(Money::fromDouble(*issued * price.toDouble())));
    cellEdited();
    // From the last request this moves on to the empty line, which the load adds below the
    // requests.
    g->setRow(row + 1);
    g->setCol(bcol::Issued);
}

void frmCommBBK::cmdDelay_Click()
{
    ctlGrid *g = grdInput;
    const int row = g->Row();
    if (row >= 1 && row <= m_requestNums.size()) {
        // The same button sets and lifts the mark. A marked line is passed over by issuedLine(),
        // so it is neither checked, charged nor printed, while its quantity stays in the cell.
        const bool delayed = g->Get_CellText(row, bcol::Delay) == Delayed;
        g->Set_CellText(row, bcol::Delay, delayed ? QString() : Delayed);
    }
    g->setCol(bcol::Issued);
    if (g->isVisible())
        g->setFocus(Qt::OtherFocusReason);
}

void frmCommBBK::cmdRevoke_Click()
{
    ctlGrid *g = grdInput;
    const ui::Answer a = ui::messages().show({QStringLiteral("Are you sure you want to revoke all these requested exams"),
                                              QStringLiteral("Revoke/Cancel Request"), ui::Icon::Critical,
                                              ui::Buttons::YesNo, ui::Answer::Yes});
    if (a == ui::Answer::Yes) {
        // Up to three rows means at most one request, which is taken from row 1 even when the
        // cursor stands on the empty line. With more rows the cursor's row decides.
        const int row = g->Rows() <= 3 ? 1 : g->Row();
        const QString requestNum = requestNumOf(row);
        // The empty line, or a load that found nothing, has no request.
        if (!requestNum.isEmpty()) {
            const bool revoked = ui::tryDb(QStringLiteral("Unable to revoke the request: "), Title, [&] {
                const auto &user = core::session().CurrentUser;
                core::labConnection().call(QStringLiteral("laboratory..lab_updatenurse_Revoke"),
                                           {lblAdmNum->text().trimmed(), QString(),
                                            g->Get_CellText(row, bcol::Code).trimmed(), QDateTime::currentDateTime(),
                                            user ? user->EmployeeCode() : QString(), requestNum, QStringLiteral("R")});
            });
            // The list is read again instead of taking one row out, so that the grid rows and
            // m_requestNums stay in step.
            if (revoked)
                LoadPendingBloodBankRequests();
        }
    }
    // Two rows are left when no request remains. The test also runs after a No, so a screen
    // without requests closes here whatever the answer was.
    if (g->Rows() <= 2)
        close();
}

// Decides which rows count for a save; the check, the posting and the printing all go through it
// and so agree on the lines. A negative quantity counts as issued here, so that
// checkIssuedQuantities() refuses it instead of passing over it.
bool frmCommBBK::issuedLine(int row) const
{
    if (row < 1 || row > m_requestNums.size() || grdInput->Get_CellText(row, bcol::Delay) == Delayed)
        return false;
    const std::optional<double> issued = lines::cellNumber(grdInput->Get_CellText(row, bcol::Issued));
    return issued && *issued != 0;
}

bool frmCommBBK::HasIssuedEntries() const
{
    for (int row = 1; row <= m_requestNums.size(); ++row)
        if (issuedLine(row))
            return true;
    return false;
}

bool frmCommBBK::checkIssuedQuantities()
{
    ctlGrid *g = grdInput;
    for (int row = 1; row <= m_requestNums.size(); ++row) {
        if (!issuedLine(row))
            continue;
        const double issued = lines::cellNumber(g->Get_CellText(row, bcol::Issued)).value_or(0);
        const double requested = lines::cellNumber(g->Get_CellText(row, bcol::Requested)).value_or(0);
        // The quantity may have been typed without Enter, so the limit from issuedEntry() is
        // tested again, this time with negative values too. The first bad line stops the save and
        // gets the cursor.
        if (issued > requested || issued < 0) {
            g->setRow(row);
            g->setCol(bcol::Issued);
            refuseOverIssue(row);
            return false;
        }
        // Priced again, whether the quantity was confirmed with Enter or not.
        const Money price = lines::cellMoney(g->Get_CellText(row, bcol::Price)).value_or(Money());
        g->Set_CellText(row, bcol::Amount, lines::twoDecimals(Money::fromDouble(issued * price.toDouble())));
    }
    cellEdited();
    return true;
}

void frmCommBBK::cmdPrint_Click()
{
    {
        // The inner block ends this object's life before close() below can bring up the exit
        // question.
        ui::Hourglass wait;
        const QString idNum = lblAdmNum->text();
        // Still false when the account check itself fails; that case is caught by the empty branch
        // below, so a failed check never leads to a posting.
        bool closed = false;
        // The label is filled only when the patient was found, so an empty one means that there is
        // no visit to charge.
        if (idNum.trimmed().isEmpty()) {
            ui::warn(QStringLiteral("The patient's admission or visit %1 was not found: nothing can be charged.")
                         .arg(m_idNum.trimmed()),
                     QStringLiteral("Save Error"));
        } else if (!ui::tryDb(QStringLiteral("Unable to check the patient's account: "), Title,
                              [&] { closed = core::CheckClearance(idNum); })) {
        } else if (closed) {
            ui::warn(QStringLiteral("Cannot post charges because the patient's account has already been closed. \r\n"
                                    "Please contact BILLING DEPARTMENT for further instructions."),
                     QStringLiteral("Closed Bill"));
        } else if (!HasIssuedEntries()) {
            ui::critical(QStringLiteral("There are no entries to be charged. Please input first the items' quantity."),
                         QStringLiteral("Incomplete entry"));
        } else if (!checkIssuedQuantities()) {
            return; // the user mends the quantity; nothing is posted
        } else if (SaveBloodBankIssues()) {
            // Comes after the posting because it uses the slip number and the new request numbers
            // that SaveBloodBankIssues() has stored.
            SaveRequestFormRows();
            ui::inform(QStringLiteral("Your request/s have been successfully saved!"), QStringLiteral("Saving Successful"));
            m_saved = true;
        }
    }
    // Reached after a refusal or a failure as well. m_saved is then still false, so
    // Form_QueryUnload() asks and the user can stay with the quantities typed.
    close();
}

// Posts the issued lines in one call and tells whether that succeeded. checkIssuedQuantities()
// must have run before, because the amounts are taken from the Amount cells as they stand. A
// std::exception is reported here and turned into false, which keeps the caller from preparing the
// form.
bool frmCommBBK::SaveBloodBankIssues()
{
    ctlGrid *g = grdInput;
    charging::RequestHeader h;
    h.hospNum = lblHospNum->text();
    h.idNum = lblAdmNum->text();
    h.patientClass = m_patientType.trimmed();
    h.room = lblRoom->text();
    h.doctorId = m_doctorId;
    h.transplant = m_transplant;
    h.dialysis = m_dialysis;
    const auto &user = core::session().CurrentUser;
    h.employeeCode = user ? user->EmployeeCode() : QString();

    try {
        db::Connection &c = core::labConnection();
        QList<charging::RequestLine> issued;
        // Keyed by request number, since the callback below receives a posted line and not its
        // grid row.
        QHash<QString, double> requestedOf;
        QHash<QString, int> rowOf;
        core::clsLoadExam &exam = core::ExamLoader();
        for (int row = 1; row <= m_requestNums.size(); ++row) {
            if (!issuedLine(row))
                continue;
            charging::RequestLine l;
            l.examCode = g->Get_CellText(row, bcol::Code).trimmed();
            if (l.examCode.isEmpty())
                break;
            l.description = g->Get_CellText(row, bcol::Exam);
            l.stat = g->Get_CellText(row, bcol::Stat) == QLatin1String("STAT");
            l.specimenId = g->Get_CellText(row, bcol::SpecimenID).trimmed();
            l.quantity = lines::cellNumber(g->Get_CellText(row, bcol::Issued)).value_or(0);
            l.amount = lines::cellMoney(g->Get_CellText(row, bcol::Amount)).value_or(Money());
            l.remarks = g->Get_CellText(row, bcol::Remarks);
            l.nurseRequestNum = requestNumOf(row);
            // One loader serves all the lines, so the reader and his fee are taken from it before
            // the next LoadExam(). An exam that is not found leaves both at their defaults.
            exam.LoadExam(l.examCode);
            if (exam.Found()) {
                l.readerId = exam.ProfID1().trimmed();
                l.readerFee = ReaderFeeOfClass(exam, m_roomClass);
            }
            requestedOf.insert(l.nurseRequestNum, lines::cellNumber(g->Get_CellText(row, bcol::Requested)).value_or(0));
            rowOf.insert(l.nurseRequestNum, row);
            issued.append(l);
        }
        charging::RequestPostingRules rules = takeup::postingRules();
        QHash<int, QString> served;
        const QString employee = h.employeeCode;
        // Handles one line once its slip is known: it passes on the requested and the issued
        // quantity, then asks for the request number that now belongs to that slip and exam. It
        // captures local tables by reference, so it must not be kept beyond this function.
        rules.afterLine = [&](db::Connection &c, const charging::RequestLine &line, const charging::PostedSlip &slip) {
            c.call(QStringLiteral("laboratory..Lab_UpdateNurse_BloodBank"),
                   {employee, line.nurseRequestNum.trimmed(), requestedOf.value(line.nurseRequestNum), line.quantity,
                    slip.number.trimmed()});
            const db::Recordset n = c.call(QStringLiteral("Laboratory..Lab_GetNewNurseRequestNum"),
                                           {slip.number.trimmed(), line.examCode.trimmed()});
            served.insert(rowOf.value(line.nurseRequestNum), n.isEmpty() ? QString() : n.text(0));
        };
        const charging::PostedSlip slip = charging::postRequestLines(c, h, issued, rules);
        m_chargeSlip = slip.number;
        m_requestDate = slip.requestDate;
        // Taken over only after postRequestLines() has returned, so a thrown error leaves
        // m_requestNums as loaded. A line on row 2 replaces entry 1; an answer without rows leaves
        // an empty number there.
        for (auto it = served.cbegin(); it != served.cend(); ++it)
            if (it.key() >= 1 && it.key() <= m_requestNums.size())
                m_requestNums[it.key() - 1] = it.value();
        return true;
    } catch (const std::exception &e) {
        charging::reportSaveError(e);
        return false;
    }
}

// Builds the request form from the same rows that were just posted, with requestNumOf() now giving
// the new numbers. The section that SaveCommunicationFormRows() returns is passed on to the
// printing; if that call fails, nothing is printed.
void frmCommBBK::SaveRequestFormRows()
{
    ctlGrid *g = grdInput;
    QList<RequestFormLine> formLines;
    for (int row = 1; row <= m_requestNums.size(); ++row) {
        if (!issuedLine(row))
            continue;
        RequestFormLine l;
        l.examCode = g->Get_CellText(row, bcol::Code).trimmed();
        if (l.examCode.isEmpty())
            break;
        l.description = g->Get_CellText(row, bcol::Exam);
        l.priority = g->Get_CellText(row, bcol::Stat);
        l.specimenId = g->Get_CellText(row, bcol::SpecimenID);
        l.section = g->Get_CellText(row, bcol::Section);
        l.remarks = g->Get_CellText(row, bcol::Remarks);
        l.requestNum = requestNumOf(row);
        l.quantity = lines::cellNumber(g->Get_CellText(row, bcol::Issued)).value_or(0);
        l.amount = lines::cellMoney(g->Get_CellText(row, bcol::Amount)).value_or(Money());
        formLines.append(l);
    }
    QString section;
    // The issues stand whatever happens here.
    if (!ui::tryDb(QStringLiteral("The issues are posted, but the request form could not be prepared: "),
                   QStringLiteral("LABORATORY REQUEST FORM"), [&] {
                       section = SaveCommunicationFormRows(core::labConnection(), charging::printRowsKey(), formLines,
                                                           m_requestingNurse);
                   }))
        return;
    RequestFormHeader h;
    // The header is taken from the labels without another read, so the room is that of the first
    // request when the load found one.
    h.hospNum = lblHospNum->text();
    h.idNum = lblAdmNum->text();
    h.name = lblPatientName->text();
    h.age = lblAge->text();
    h.sex = lblSex->text();
    h.room = lblRoom->text();
    h.classification = lblRoomClass->text();
    h.chargeSlip = m_chargeSlip;
    h.transplant = cboTransplant->currentText();
    h.dialysis = cboDialysis->currentText();
    h.physician = lblDoctor->text();
    PrintLabRequestForm(h, QString(), section);
}

void frmCommBBK::cmdExit_Click() { close(); }

} // namespace nursing

/*
 * Takes up the laboratory requests a nursing station filed for one patient and turns them into
 * charges. Form_Load reads the patient and the pending requests into the grid, one priced line
 * each, with a blank line below them for an added exam. Edits in the grid reprice the line through
 * the ExamLineController, and a line can be delayed or its request revoked. Save and Print posts
 * the undelayed lines, reports each back to its nursing request and then prints the request form
 * from the same grid. The grid is the working copy throughout, and m_dirty decides whether closing
 * asks first.
 */
#include "nursing/frmCommunication.h"

#include "charging/chargeposting.h"
#include "charging/examlinecontroller.h"
#include "charging/examlinerules.h"
#include "charging/printrows.h"
#include "core/clsDateSettings.h"
#include "core/clsLoadExam.h"
#include "core/modLab.h"
#include "core/session.h"
#include "nursing/commpatient.h"
#include "nursing/requestform.h"
#include "nursing/takeuprules.h"
#include "patients/clsGetPatientInfo.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/ctlgrid.h"
#include "platform/ui/grids/keycodes.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>

namespace nursing {

using charging::ExamLineController;
using charging::ExamLineProfile;
using core::Money;
using QMGrid::ctlGrid;
namespace lines = charging::lines;

namespace {

const QString Title = QStringLiteral("Communication Request Entry");
const QString ExitQuestion = QStringLiteral("Are you sure you want to exit without saving?");
// The mark in the Delay cell is the only record that a line is delayed. The print check, the
// posting and the form rows compare the cell with this exact text, so a mark written in another
// form would let the line be charged.
const QString Delayed = QStringLiteral(">>>");
// The choices of the type cell's list editor, each ended by CR LF. The posting compares the cell
// with "STAT" exactly, so that spelling must stay the same in both places.
const QString TypeList = QStringLiteral("ROUTINE\r\nSTAT\r\n");

// Builds the part of the line controller's settings that doesn't depend on the patient. The
// constructor adds rateClass and presetTypeByNight afterwards, because those two need members of
// the screen. The column numbers written as plain digits here must stay in step with tcol.
ExamLineProfile takeUpProfile()
{
    ExamLineProfile p;
    p.cols = tcol::Count;
    p.widths = {500, 700, 5300, 1250, 650, 1500, 510, 1150, 1150, 8000, 1000, 1000, 1000, 10};
    p.headings = {{1, QStringLiteral("Exam Code")},
                  {2, QStringLiteral("Examination Description")},
                  {6, QStringLiteral("Quantity")},
                  {9, QStringLiteral("Amount")}};
    p.formats = {{6, 4}, {9, 4}, {1, 4}};
    p.locked = {1, 2, 9, 8, 7, tcol::RequestNum};
    p.nightFrom = 17;
    p.rateClasses = QStringLiteral("ABCDE");
    p.lookupCountsUntilRefused = false;
    p.cursorAfterEntry = tcol::Quantity;
    p.editTotal = lines::TotalForm::Plain;
    p.editTotalCountsFees = false;
    p.refuseDuplicates = false;
    p.examRecordOpensColumns = false;
    p.sectionColumn = -1;
    // The screen connects the grid's events itself in the constructor, because its handlers add
    // rules of their own, such as keeping a loaded line's exam and turning F3 into a revoke.
    p.handlesGridEvents = false;
    // Looks a typed code up among the laboratory exams. An absent lookup service and an unknown
    // code both give an empty result. The record is read from the same search object right after
    // the search, so the two calls must stay together and in this order.
    p.findExam = [](const QString &code) -> std::optional<hospital::CodeRecord> {
        const auto &search = core::session().CodeLookup;
        if (!search || !search->SearchListing(code, hospital::ICodeSearch::LaboratoryExams))
            return std::nullopt;
        const hospital::LabExamEntry e = search->LABExamRecord();
        // The exam's code comes from ResultCode but is handed on as LabExamID. The five rates
        // carry the letters listed in rateClasses, so a class added there needs its rate field
        // here too.
        return hospital::CodeRecord({{QStringLiteral("LabExamID"), e.ResultCode},
                                     {QStringLiteral("LabExam"), e.LabExam},
                                     {QStringLiteral("RateA"), e.RateA},
                                     {QStringLiteral("RateB"), e.RateB},
                                     {QStringLiteral("RateC"), e.RateC},
                                     {QStringLiteral("RateD"), e.RateD},
                                     {QStringLiteral("RateE"), e.RateE}});
    };
    return p;
}

} // namespace

// Builds the controls in code, then the line controller over the grid, and connects the events
// last, when everything the handlers touch exists. No patient is read here; Form_Load does that
// once the caller has set the properties.
frmCommunication::frmCommunication(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    using ui::twipsRect;
    setWindowTitle(Title);
    setFixedSize(ui::twipsSize(12000, 8100));

    lblHeader = {core::TitleLabel(this, Title, twipsRect(240, 90, 7000, 500))};
    lblToday = core::GreetingLabel(this, twipsRect(7300, 200, 4500, 300));
    lblToday->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    core::CaptionLabel(this, QStringLiteral("Admission No."), twipsRect(240, 760, 1300, 285));
    txtRequestEntry[0] = core::Placed(new QLineEdit(this), QStringLiteral("txtRequestEntry_0"), twipsRect(1560, 720, 1800, 330));
    core::CaptionLabel(this, QStringLiteral("Hospital No."), twipsRect(3600, 760, 1150, 285));
    lblRequestEntry[0] = core::ValueBox(this, QStringLiteral("lblRequestEntry_0"), twipsRect(4760, 720, 1600, 330));
    core::CaptionLabel(this, QStringLiteral("Acnt. #"), twipsRect(6600, 760, 800, 285));
    lblRequestEntry[6] = core::ValueBox(this, QStringLiteral("lblRequestEntry_6"), twipsRect(7400, 720, 1800, 330));
    core::CaptionLabel(this, QStringLiteral("Status"), twipsRect(9400, 760, 700, 285));
    lblRequestEntry[3] = core::ValueBox(this, QStringLiteral("lblRequestEntry_3"), twipsRect(10100, 720, 1660, 330));

    core::CaptionLabel(this, QStringLiteral("Name"), twipsRect(240, 1180, 1300, 285));
    lblRequestEntry[5] = core::ValueBox(this, QStringLiteral("lblRequestEntry_5"), twipsRect(1560, 1140, 4800, 330));
    core::CaptionLabel(this, QStringLiteral("Sex"), twipsRect(6600, 1180, 500, 285));
    lblRequestEntry[1] = core::ValueBox(this, QStringLiteral("lblRequestEntry_1"), twipsRect(7400, 1140, 700, 330));
    core::CaptionLabel(this, QStringLiteral("Age"), twipsRect(9400, 1180, 500, 285));
    lblRequestEntry[2] = core::ValueBox(this, QStringLiteral("lblRequestEntry_2"), twipsRect(10100, 1140, 1660, 330));

    core::CaptionLabel(this, QStringLiteral("Room"), twipsRect(240, 1600, 1300, 285));
    lblRequestEntry[4] = core::ValueBox(this, QStringLiteral("lblRequestEntry_4"), twipsRect(1560, 1560, 1800, 330));
    core::CaptionLabel(this, QStringLiteral("Class"), twipsRect(3600, 1600, 1150, 285));
    lblRequestEntry[8] = core::ValueBox(this, QStringLiteral("lblRequestEntry_8"), twipsRect(4760, 1560, 4440, 330));
    lblRequestEntry[7] = core::Placed(new QLabel(this), QStringLiteral("lblRequestEntry_7"), twipsRect(9400, 1560, 100, 100));
    lblRequestEntry[7]->hide();

    core::CaptionLabel(this, QStringLiteral("Doctor"), twipsRect(240, 2020, 1300, 285));
    txtRequestEntry[1] = core::Placed(new QLineEdit(this), QStringLiteral("txtRequestEntry_1"), twipsRect(1560, 1980, 4800, 330));
    lblPackage = core::PackageLabel(this, twipsRect(6600, 2020, 5160, 285));
    QFont bold = lblPackage->font();
    // The admission number and the doctor are filled by the load and only shown. The posting reads
    // the admission number back from its box, so typing there would charge someone else.
    for (QLineEdit *box : txtRequestEntry)
        box->setEnabled(false);

    fraTable = core::Placed(new QGroupBox(QStringLiteral("E&xamination Table"), this), QStringLiteral("fraTable"),
                     twipsRect(120, 2420, 11760, 4500));
    grdInput = core::Placed(new ctlGrid(fraTable), QStringLiteral("grdInput"), twipsRect(120, 300, 11520, 3800));
    // F3 revokes the request of a line here; the grid never deletes one.
    core::CaptionLabel(fraTable, QStringLiteral("F2 - Delay Line     F3 - Revoke Request"), twipsRect(150, 4160, 5000, 255));
    // Lets eventFilter see clicks on the frame around the grid, which the grid itself doesn't
    // receive.
    fraTable->installEventFilter(this);

    core::CaptionLabel(this, QStringLiteral("Total Charges"), twipsRect(7600, 7040, 1400, 285));
    lblBatchTotal = core::ValueBox(this, QStringLiteral("lblBatchTotal"), twipsRect(9000, 7000, 2760, 360));
    lblBatchTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblBatchTotal->setFont(bold);

    cmdRevoke = core::Placed(new QPushButton(QStringLiteral("&Revoke"), this), QStringLiteral("cmdRevoke"),
                      twipsRect(240, 7520, 1500, 420));
    cmdDelay = core::Placed(new QPushButton(QStringLiteral("&Delay"), this), QStringLiteral("cmdDelay"),
                     twipsRect(1860, 7520, 1500, 420));
    // In a Qt caption the doubled ampersand shows as one "&", while the single one before "Print"
    // makes P the shortcut letter.
    cmdPrint = core::Placed(new QPushButton(QStringLiteral("Save && &Print"), this), QStringLiteral("cmdPrint"),
                     twipsRect(8640, 7520, 1500, 420));
    cmdExit = core::Placed(new QPushButton(QStringLiteral("E&xit"), this), QStringLiteral("cmdExit"),
                    twipsRect(10260, 7520, 1500, 420));

    // Carried for the posting and the form; never shown, never changed.
    cboDialysis = core::Placed(new QComboBox(this), QStringLiteral("cboDialysis"), twipsRect(6600, 1560, 1800, 330));
    cboDialysis->addItems({QStringLiteral("None"), QStringLiteral("Pre-Dialysis"), QStringLiteral("Post-Dialysis")});
    cboTransplant = core::Placed(new QComboBox(this), QStringLiteral("cboTransplant"), twipsRect(8500, 1560, 1800, 330));
    cboTransplant->addItems({QStringLiteral("Non-Transplant"), QStringLiteral("Transplant")});
    for (QComboBox *b : {cboDialysis, cboTransplant}) {
        b->setEnabled(false);
        b->hide();
    }

    // Each call puts its second control right after its first, so the pairs build one chain from
    // the grid to Print, Exit, Revoke and Delay and must stay in this order.
    setTabOrder(grdInput, cmdPrint);
    setTabOrder(cmdPrint, cmdExit);
    setTabOrder(cmdExit, cmdRevoke);
    setTabOrder(cmdRevoke, cmdDelay);

    ExamLineProfile profile = takeUpProfile();
    // Both settings are functions that read the members when called, not copies of them. The
    // controller is built before a patient is known, and loadPatient changes the room class and
    // the admission flag at each load.
    profile.rateClass = [this] { return m_roomClass; };
    profile.presetTypeByNight = [this] { return m_admission; };
    ExamLineController::Controls controls;
    controls.grid = grdInput;
    controls.table = fraTable;
    controls.total = lblBatchTotal;
    controls.today = lblToday;
    // The screen is passed as parent, so Qt deletes the controller along with it. The profile is
    // moved in and must not be used after this line.
    m_lines = new ExamLineController(controls, std::move(profile), this);
    grdInput->SkipValidationFor(cmdExit);

    connect(grdInput, &ctlGrid::Event9_CellEntered, this, &frmCommunication::cellEntered);
    connect(grdInput, &ctlGrid::Event11_LineMarked, this, &frmCommunication::cmdDelay_Click);
    connect(grdInput, &ctlGrid::Event12_LookupKey, this, &frmCommunication::lookupKey);
    connect(grdInput, &ctlGrid::Event13_CellEdited, this, &frmCommunication::cellEdited);
    connect(grdInput, &ctlGrid::Event14_Key, this, &frmCommunication::gridKey);
    // The amount is derived from price and quantity, so its column is locked again when the grid
    // is left, as it is on entering a cell.
    connect(grdInput, &ctlGrid::Event15_GridLeft, this, [this] { grdInput->LockColumn(tcol::Amount); });
    connect(cmdRevoke, &QPushButton::clicked, this, &frmCommunication::cmdRevoke_Click);
    connect(cmdDelay, &QPushButton::clicked, this, &frmCommunication::cmdDelay_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmCommunication::cmdPrint_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmCommunication::cmdExit_Click);
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, [this] {
        if (cmdDelay->isEnabled())
            cmdDelay->click();
    });
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, this, [this] {
        if (cmdRevoke->isEnabled())
            cmdRevoke->click();
    });
    setCancelButton(cmdExit);
}

frmCommunication::~frmCommunication() = default;

bool frmCommunication::nightHoliday() const { return m_lines->nightHoliday(); }

// Marks the screen dirty when the return event arrives, so that closing it afterwards asks the
// exit question again. The event still goes on to the base class.
bool frmCommunication::event(QEvent *event)
{
    // Activated again when a screen it opened closes.
    if (event->type() == ui::screenReturnEvent())
        m_dirty = true;
    return ui::Screen::event(event);
}

// From the moment it shows, the screen counts as unsaved work, even with nothing typed: the
// pending requests are still to be taken up. Only a committed posting or the revoking of the last
// request clears the flag.
void frmCommunication::showEvent(QShowEvent *event)
{
    ui::Screen::showEvent(event);
    m_dirty = true;
    // Laid out before it showed, the grid starts at its first column, the
    // delay marks in sight.
    grdInput->horizontalScrollBar()->setValue(0);
    grdInput->setFocus(Qt::OtherFocusReason);
}

// A click on the frame while the cursor is in the Amount cell moves the cursor to the Code cell.
// The event isn't swallowed, so the frame still handles the click as usual.
bool frmCommunication::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fraTable && event->type() == QEvent::MouseButtonPress && grdInput->Col() == tcol::Amount)
        grdInput->setCol(tcol::Code);
    return ui::Screen::eventFilter(watched, event);
}

// Starts a fresh take-up: the slip number, the request date and the failure flag of an earlier one
// are cleared before anything is read. The caller must have set IdNum and the other properties
// first. At the end the cursor stands on the last line, the blank one for an added exam.
void frmCommunication::Form_Load()
{
    core::MakeShadowHeader(this);
    m_chargeSlip.clear();
    m_requestDate = QDateTime();
    m_postFailed = false;
    m_lines->reset();
    cmdPrint->setEnabled(true);
    // Label and id are emptied before the read, so a failed read can't leave an earlier patient's
    // package behind. The id decides whether cmdPrint_Click asks about the package; the label only
    // supplies its name.
    lblPackage->clear();
    m_packageId.clear();
    ui::tryDb(QStringLiteral("Unable to read the patient's package: "), Title, [&] {
        patients::clsGetPatientInfo &info = patients::PatientInfoLoader();
        info.GetPatientInfo(m_idNum);
        lblPackage->setText(info.Package());
        m_packageId = info.PackageID();
    });
    LoadPatientAndRequests();
    grdInput->setRow(grdInput->Rows() - 1);
    grdInput->setCol(tcol::Code);
}

// Closing is silent when m_dirty is false, as after a committed posting. Otherwise the user is
// asked, and setting Cancel to true keeps the screen open with its lines. The shared exam loader
// is released only once the user has agreed to leave.
void frmCommunication::Form_QueryUnload(bool &Cancel, ui::UnloadMode)
{
    if (!m_dirty)
        return;
    if (!ui::askExit(ExitQuestion)) {
        Cancel = true;
        return;
    }
    core::ReleaseExamLoader();
}

// Puts the grid back to its empty form before each load. The controller sets it up first, and the
// lines after that adjust its result for this screen: the type cell is opened for typing and takes
// the cursor.
void frmCommunication::Initialize_TableInput()
{
    m_posted = false;
    m_lines->setUp();
    grdInput->setGridOption2(false);
    grdInput->UnlockColumn(tcol::Type);
    grdInput->setCol(tcol::Type);
}

void frmCommunication::clearHeader()
{
    for (QLabel *l : lblRequestEntry)
        l->clear();
    txtRequestEntry[0]->clear();
    txtRequestEntry[1]->clear();
}

// Fills the header from the patient's record and returns false if there is none. The admission
// flag depends on the number alone and is set either way. The room class goes back to "A" before
// the read, so a missing record or a failed read doesn't leave the previous patient's class to
// choose rates and reader fees.
bool frmCommunication::loadPatient()
{
    m_admission = IsAdmissionNumber(m_idNum);
    m_roomClass = QStringLiteral("A");
    const std::optional<CommPatient> p = LoadCommPatientRecord(m_idNum);
    if (!p)
        return false;
    txtRequestEntry[0]->setText(p->idNum);
    lblRequestEntry[5]->setText(p->name);
    lblRequestEntry[0]->setText(p->hospNum);
    lblRequestEntry[3]->setText(p->civilStatus);
    lblRequestEntry[6]->setText(p->account);
    lblRequestEntry[1]->setText(p->sex);
    lblRequestEntry[2]->setText(p->age);
    lblRequestEntry[4]->setText(p->room);
    m_roomClass = p->roomClass;
    return true;
}

void frmCommunication::LoadPatientAndRequests()
{
    Initialize_TableInput();
    // The caller's numbers are held within the list, since they choose an entry by position. With
    // three dialysis entries, 5 becomes 2 and -1 becomes 0. The posting sends the original
    // m_dialysis and m_transplant, while the form prints the chosen texts.
    cboDialysis->setCurrentIndex(qBound(0, m_dialysis, cboDialysis->count() - 1));
    cboTransplant->setCurrentIndex(qBound(0, m_transplant, cboTransplant->count() - 1));
    clearHeader();
    m_requestCount = 0;
    lblBatchTotal->setText(QStringLiteral("0.00"));

    ui::tryDb(QStringLiteral("Unable to read the patient: "), Title, [&] { loadPatient(); });

    const auto &codes = core::session().CodeLookup;
    // The lookup only supplies the name to show and print. If the id is blank or not found, the
    // box stays empty, and the posting still sends m_doctorId as it was given.
    if (!m_doctorId.trimmed().isEmpty() && codes) {
        codes->setSearchMode(true);
        if (codes->SearchListing(m_doctorId, hospital::ICodeSearch::Doctors)) {
            const hospital::DoctorEntry d = codes->DoctorRecord();
            txtRequestEntry[1]->setText(d.LastName + QStringLiteral(", ") + d.FirstName);
        }
    }

    db::Recordset requests;
    if (!ui::tryDb(QStringLiteral("Unable to read the nursing requests: "), Title, [&] {
            requests = core::labConnection().call(QStringLiteral("laboratory..lab_GetNurseRequest"),
                                                  {m_idNum, QStringLiteral("LB"), QString()});
        }))
        return;
    if (requests.isEmpty())
        return;
    // Room and description come from the first request and stand for the whole patient. The
    // posting and the form take both from these labels.
    lblRequestEntry[4]->setText(requests.textAt(0, requests.fieldIndex(QStringLiteral("RoomID"))));
    lblRequestEntry[8]->setText(requests.textAt(0, requests.fieldIndex(QStringLiteral("RoomDescription"))));
    m_requestCount = requests.recordCount();
    layOutRequestGrid(m_requestCount);

    ctlGrid *g = grdInput;
    ui::tryDb(QStringLiteral("Unable to price the nursing requests: "), Title, [&] {
        for (int i = 0; i < requests.recordCount(); ++i) {
            requests.setPosition(i);
            const int row = i + 1;
            const QString item = requests.text(QStringLiteral("ItemID")).trimmed();
            const QString stat = requests.text(QStringLiteral("Stat")).trimmed();
            const QString quantity = requests.text(QStringLiteral("Quantity")).trimmed();
            // An amount that can't be read as money counts as zero, so the line still appears.
            const Money listed = lines::cellMoney(requests.text(QStringLiteral("Amount"))).value_or(Money());
            g->Set_CellText(row, tcol::RequestNum, requests.text(QStringLiteral("RequestNum")).trimmed());
            g->Set_CellText(row, tcol::Code, item);
            g->Set_CellText(row, tcol::Exam, requests.text(QStringLiteral("LabExam")));
            // Only "N" means routine; any other value, also an empty one, shows as STAT. This is a
            // first setting, replaced below by the type that the pricing decides.
            g->Set_CellText(row, tcol::Type, stat == QLatin1String("N") ? QStringLiteral("ROUTINE") : QStringLiteral("STAT"));
            g->Set_CellText(row, tcol::SpecimenID, requests.text(QStringLiteral("SpecimenID")));
            g->Set_CellText(row, tcol::Specimen, requests.text(QStringLiteral("Specimen")));
            g->Set_CellText(row, tcol::Quantity, quantity);
            g->Set_CellText(row, tcol::Section, requests.text(QStringLiteral("labsectionid")));
            g->Set_CellText(row, tcol::ItemPrice, lines::hashes(listed));
            // The listed price, the request's stat flag and two functions go in; the line's final
            // type and unit price come out. The functions hand the stat check and the markup for
            // this exam to the pricing rule, which decides whether to use them. The listed price
            // stays in its own column, so the type can be changed later without losing it.
            const takeup::LoadedPrice priced = takeup::loadedLinePrice(
                stat, listed, [&item] { return core::DateSettings().IsStat(item); },
                [&item](Money price) { return core::ApplyMarkup(price, item); });
            g->Set_CellText(row, tcol::Type, priced.type);
            g->Set_CellText(row, tcol::Price, lines::hashes(priced.price));
            // Price times quantity: at 150.00 and a quantity of 3 the line shows 450.00.
            g->Set_CellText(row, tcol::Amount, lines::hashes(takeup::lineAmount(priced.price, quantity)));
            g->Set_CellText(row, tcol::Remarks, requests.text(QStringLiteral("Remarks")));
        }
    });
    showLoadTotal();
}

// Gives the grid the layout for loaded requests, with its own widths and headings in place of the
// profile's. The extra two rows are the heading and the blank line for an added exam: 3 requests
// make 5 rows, with the requests in rows 1 to 3. Other methods rely on this, as row n holds
// request n and the last row is no request.
void frmCommunication::layOutRequestGrid(int requests)
{
    ctlGrid *g = grdInput;
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setCols(tcol::Count);
    g->setRows(requests + 2);
    g->RefreshGrid();
    g->SetColumnWidths({500, 700, 4700, 1000, 10, 1500, 510, 1150, 10, 1150, 8000, 1000, 1000, 10});
    g->Set_CellText(0, tcol::Code, QStringLiteral("Code"));
    g->Set_CellText(0, tcol::Exam, QStringLiteral("Exam Description"));
    g->Set_CellText(0, tcol::Type, QStringLiteral("Stat"));
    g->Set_CellText(0, tcol::SpecimenID, QStringLiteral("Sp.Id"));
    g->Set_CellText(0, tcol::Specimen, QStringLiteral("Specimen"));
    g->Set_CellText(0, tcol::Quantity, QStringLiteral("Qty"));
    g->Set_CellText(0, tcol::ItemPrice, QStringLiteral("Item Price"));
    g->Set_CellText(0, tcol::Price, QStringLiteral("Price"));
    g->Set_CellText(0, tcol::Amount, QStringLiteral("Amount"));
    g->Set_CellText(0, tcol::Remarks, QStringLiteral("Remarks"));
    g->setLookupKey(ui::keys::Enter);
    g->setEscapeKey(ui::keys::Escape);
    g->setNextControl(cmdPrint);
    g->SetColumnEditor(1, tcol::Type, ctlGrid::ListEditor, TypeList);
    // The request's own cells are read-only: code, exam, specimen, remarks,
    // the section and the request number; the amount follows the price.
    for (int c : {tcol::Code, tcol::Exam, tcol::Delay, tcol::Specimen, tcol::Remarks, 11, tcol::Section,
                  tcol::RequestNum})
        g->LockColumn(c);
    g->show();
}

// Totals the amount column once the lines are loaded. Later edits refresh the same label through
// the controller's showEditTotal.
void frmCommunication::showLoadTotal()
{
    lblBatchTotal->setText(
        lines::regionalNumber(Money::fromDouble(grdInput->ColumnSum(tcol::Amount, 1, grdInput->Rows() - 1))));
}

// An empty result marks a line the user added, or the blank one. That is the test for whether the
// exam may be changed, whether there is a request to revoke, and whether the posting reports back
// to nursing.
QString frmCommunication::requestNumOf(int row) const
{
    return grdInput->Get_CellText(row, tcol::RequestNum).trimmed();
}

// The cursor can't stay in the item price cell; it is sent on to the type cell.
void frmCommunication::cellEntered()
{
    if (grdInput->Col() == tcol::ItemPrice)
        grdInput->setCol(tcol::Type);
    grdInput->LockColumn(tcol::Amount);
}

void frmCommunication::lookupKey()
{
    grdInput->LockColumn(tcol::Amount);
    grdInput->LockColumn(tcol::Remarks);
    EnterExamCode(grdInput->CellText());
}

// Puts a typed exam on an added line: the controller looks it up and fills the line, and this
// method handles the outcome. An unknown code is reported and the cursor goes back to the code
// cell for another try.
void frmCommunication::EnterExamCode(const QString &code)
{
    ctlGrid *g = grdInput;
    // A loaded line keeps its request's exam.
    if (!requestNumOf(g->Row()).isEmpty())
        return;
    g->LockColumn(tcol::Amount);
    const ExamLineController::Entry e = m_lines->EnterExamCode(code);
    if (e == ExamLineController::Entry::NotFound) {
        ui::warn(QStringLiteral("Laboratory Exam does not exist!"), QStringLiteral("Invalid Exam"));
        g->setCol(tcol::Code);
        return;
    }
    // Any other outcome ends here without a message, and the cursor stays where the controller
    // left it.
    if (e != ExamLineController::Entry::Accepted)
        return;
    g->LockColumn(tcol::Amount);
    g->LockColumn(tcol::Price);
    // Enter moves on from the cell before the quantity to the quantity.
    g->setCol(g->LookupKey() == ui::keys::Enter ? tcol::Specimen : tcol::Quantity);
}

void frmCommunication::RepriceLine() { m_lines->RepriceLine(); }

// Keeps price, amount and total in step after an edit. A new type can change the price, so the
// controller reprices the line; a new quantity leaves the price and changes only the amount. The
// total comes last because it has to include the amount just written.
void frmCommunication::cellEdited()
{
    ctlGrid *g = grdInput;
    const int row = g->Row();
    if (g->Col() == tcol::Type) {
        RepriceLine();
    } else if (g->Col() == tcol::Quantity) {
        // A changed quantity is charged at once: the amount is quantity times price.
        const Money price = lines::cellMoney(g->Get_CellText(row, tcol::Price)).value_or(Money());
        g->Set_CellText(row, tcol::Amount, lines::twoDecimals(takeup::lineAmount(price, g->Get_CellText(row, tcol::Quantity))));
    }
    m_lines->showEditTotal();
}

// Sees the grid's keys before the grid acts on them; setting keyCode to 0 stops the grid from
// using the key. Enter on the type cell reprices the line, just as an edit of that cell does.
void frmCommunication::gridKey(int &keyCode)
{
    ctlGrid *g = grdInput;
    g->LockColumn(tcol::Amount);
    g->LockColumn(tcol::Remarks);
    if (keyCode == ui::keys::F3) {
        keyCode = 0; // never the grid's line deletion
        return;
    }
    if (keyCode == ui::keys::Escape) {
        // While a cell is typed the grid hands Esc to this screen first.
        const QWidget *focus = QApplication::focusWidget();
        // Only a focus inside the grid, meaning an open cell editor, closes the screen from here.
        // With the focus on the grid itself Esc is left alone, since cmdExit is set as the cancel
        // button.
        if (focus && focus != g && g->isAncestorOf(focus))
            close();
        return;
    }
    if (keyCode == ui::keys::Enter && g->Col() == tcol::Type)
        RepriceLine();
}

// Switches the delay mark of the current line on or off. The heading and the last, blank row are
// left out: with 3 requests in 5 rows, only rows 1 to 3 can be marked. A delayed line is skipped
// by the posting, so its nursing request is never reported as served and stays pending.
void frmCommunication::cmdDelay_Click()
{
    ctlGrid *g = grdInput;
    const int row = g->Row();
    if (row >= 1 && row < g->Rows() - 1) {
        const bool delayed = g->Get_CellText(row, tcol::Delay) == Delayed;
        g->Set_CellText(row, tcol::Delay, delayed ? QString() : Delayed);
    }
    g->setCol(tcol::Code);
    if (g->isVisible())
        g->setFocus(Qt::OtherFocusReason);
}

// Withdraws one nursing request after a confirmation whose default answer is No. The request is
// updated in the database at once and doesn't wait for Save and Print, so leaving the screen
// without saving doesn't bring it back.
void frmCommunication::cmdRevoke_Click()
{
    ctlGrid *g = grdInput;
    // Three rows or fewer means a single request at most: heading, request and blank line. Row 1
    // is then meant wherever the cursor stands, which matters because Form_Load leaves it on the
    // blank line. With two requests there are 4 rows, and the cursor's row counts.
    const int row = g->Rows() <= 3 ? 1 : g->Row();
    if (row < 1 || row >= g->Rows())
        return;
    const QString requestNum = requestNumOf(row);
    if (requestNum.isEmpty())
        return; // an added or empty line has no request to revoke
    const QString exam = g->Get_CellText(row, tcol::Exam).trimmed();
    g->setRow(row);
    const ui::Answer a = ui::messages().show(
        {QStringLiteral("Are you sure you want to revoke the request for %1 on this line?").arg(exam),
         QStringLiteral("Revoke/Cancel Request"), ui::Icon::Critical, ui::Buttons::YesNo, ui::Answer::No});
    if (a != ui::Answer::Yes)
        return;
    db::Connection *c = nullptr;
    const bool revoked = ui::tryDb(QStringLiteral("Unable to revoke the request: "), Title, [&] {
        c = &core::labConnection();
        const auto &user = core::session().CurrentUser;
        // The time stamp is taken from the database server, so it doesn't depend on the
        // workstation's clock. The request number says which request is meant when the same exam
        // was requested twice.
        c->call(QStringLiteral("laboratory..lab_updatenurse_Revoke"),
                {txtRequestEntry[0]->text().trimmed(), QString(), g->Get_CellText(row, tcol::Code).trimmed(),
                 c->serverNow(), user ? user->EmployeeCode() : QString(), requestNum, QStringLiteral("R")});
    });
    if (!revoked)
        return;
    // The list is read again instead of removing one row, so rows and request count match the
    // database. Quantities and types changed on the other lines go back to what their requests
    // say.
    LoadPatientAndRequests();
    g->setRow(g->Rows() - 1);
    g->setCol(tcol::Code);
    // With the last request gone there is no unsaved work, so the flag is cleared first and the
    // close asks nothing.
    if (g->Rows() <= 2 && m_requestCount == 0) {
        // Nothing is left to take up.
        m_dirty = false;
        close();
    }
}

// Decides whether there is anything to post, asks about a package if the patient has one, and
// starts the save. The button is disabled first, so a second click can't post the same lines again
// while the first is running; it is enabled again when nothing was posted for lack of lines or
// when the posting failed.
void frmCommunication::cmdPrint_Click()
{
    cmdPrint->setEnabled(false);
    m_postFailed = false;
    bool nothingToPost = false;
    {
        // The wait cursor lasts until the end of this block. The message about having nothing to
        // save is held back in a flag so that it appears after the cursor is restored.
        ui::Hourglass wait;
        bool postable = false;
        // One undelayed line with an exam code is enough. The blank last line has no code and so
        // doesn't count.
        for (int row = 1; row < grdInput->Rows(); ++row)
            postable = postable
                       || (grdInput->Get_CellText(row, tcol::Delay) != Delayed
                           && !grdInput->Get_CellText(row, tcol::Code).trimmed().isEmpty());
        if (!postable) {
            nothingToPost = true;
        } else if (m_packageId.isEmpty()) {
            SaveAndPrintRequests();
        } else if (ui::askYesNo(lblRequestEntry[5]->text() + QStringLiteral(" is under ") + lblPackage->text()
                                    + QStringLiteral(".\nDo you want to continue?"),
                                QStringLiteral("Package"))) {
            SaveAndPrintRequests();
        }
    }
    if (nothingToPost) {
        // No number is taken for nothing.
        ui::inform(QStringLiteral("There are no examinations to save."), QStringLiteral("Message"));
        cmdPrint->setEnabled(true);
        return;
    }
    // The close below follows a failure as well. m_dirty is then still set, so the exit question
    // appears, and answering No keeps the lines on the screen with the button ready.
    if (m_postFailed)
        cmdPrint->setEnabled(true); // the lines stay for another try
    close();
}

// Runs the checks that must pass before anything is charged, then posts, and prepares the form
// only if the posting committed. Each early return leaves m_posted false and m_dirty as it was, so
// the close in cmdPrint_Click still asks.
void frmCommunication::SaveAndPrintRequests()
{
    const QString idNum = txtRequestEntry[0]->text();
    // loadPatient fills this box only when it finds the patient, so an empty box means there is no
    // account to charge, even though m_idNum holds a number.
    if (idNum.trimmed().isEmpty()) {
        ui::warn(QStringLiteral("The patient's admission or visit %1 was not found: nothing can be charged.")
                     .arg(m_idNum.trimmed()),
                 QStringLiteral("Save Error"));
        return;
    }
    bool closed = false;
    if (!ui::tryDb(QStringLiteral("Unable to check the patient's account: "), Title,
                   [&] { closed = core::CheckClearance(idNum); }))
        return;
    if (closed) {
        ui::warn(QStringLiteral("Cannot post charges because the patient's account has already been closed. \r\n"
                                "Please contact BILLING DEPARTMENT for further instructions."),
                 QStringLiteral("Closed Bill"));
        return;
    }
    SaveCommunicationRequests();
    if (!m_posted)
        return;
    SaveRequestFormRows();
    ui::inform(QStringLiteral("Your request/s have been successfully saved!"), QStringLiteral("Saving Successful"));
}

// Gathers header and lines from the screen and hands them to the shared posting in one call.
// Nothing is written while the lines are collected, so an exam that can't be loaded stops the save
// before any charge is made. The outcome goes to the callers through m_posted and m_postFailed.
void frmCommunication::SaveCommunicationRequests()
{
    ctlGrid *g = grdInput;
    charging::RequestHeader h;
    h.hospNum = lblRequestEntry[0]->text();
    h.idNum = txtRequestEntry[0]->text();
    h.patientClass = m_patientType.trimmed();
    h.room = lblRequestEntry[4]->text();
    h.doctorId = m_doctorId;
    h.transplant = m_transplant;
    h.dialysis = m_dialysis;
    const auto &user = core::session().CurrentUser;
    h.employeeCode = user ? user->EmployeeCode() : QString();

    try {
        db::Connection &c = core::labConnection();
        QList<charging::RequestLine> posted;
        core::clsLoadExam &exam = core::ExamLoader();
        for (int row = 1; row < g->Rows(); ++row) {
            charging::RequestLine l;
            l.examCode = g->Get_CellText(row, tcol::Code).trimmed();
            if (l.examCode.isEmpty() || g->Get_CellText(row, tcol::Delay) == Delayed)
                continue;
            l.description = g->Get_CellText(row, tcol::Exam);
            l.stat = g->Get_CellText(row, tcol::Type) == QLatin1String("STAT");
            l.specimenId = g->Get_CellText(row, tcol::SpecimenID).trimmed();
            // An unreadable or empty quantity is posted as 1, while an unreadable amount is posted
            // as 0. The form rows use the same two fallbacks, so paper and charge agree.
            l.quantity = lines::cellNumber(g->Get_CellText(row, tcol::Quantity)).value_or(1);
            l.amount = lines::cellMoney(g->Get_CellText(row, tcol::Amount)).value_or(Money());
            l.remarks = g->Get_CellText(row, tcol::Remarks);
            l.nurseRequestNum = requestNumOf(row);
            // The reader and the fee of this patient's own class.
            exam.LoadExam(l.examCode);
            // The loader is shared and holds the exam it loaded last, so its values must be read
            // before the next row loads another. For an exam that isn't found the line keeps its
            // default reader and fee.
            if (exam.Found()) {
                l.readerId = exam.ProfID1().trimmed();
                l.readerFee = ReaderFeeOfClass(exam, m_roomClass);
            }
            posted.append(l);
        }
        charging::RequestPostingRules rules = takeup::postingRules();
        const QString patientKey = h.idNum.trimmed();
        const QString employee = h.employeeCode;
        // Called by the posting with its own connection, the line and the slip, once the slip has
        // a number. It marks the nursing request as served under that number. An added line has no
        // request and is skipped. The patient and employee are captured by value, so the function
        // doesn't depend on the header.
        rules.afterLine = [patientKey, employee](db::Connection &c, const charging::RequestLine &line,
                                                 const charging::PostedSlip &slip) {
            if (line.nurseRequestNum.isEmpty())
                return;
            c.call(QStringLiteral("laboratory..lab_updatenurse"),
                   {patientKey, slip.number.trimmed(), line.examCode.trimmed(), slip.requestDate, employee,
                    line.nurseRequestNum.trimmed()});
        };
        const charging::PostedSlip slip = charging::postRequestLines(c, h, posted, rules);
        // Slip number and date are kept only when the posting returns normally. Clearing m_dirty
        // here is what lets the screen close without the exit question.
        m_chargeSlip = slip.number;
        m_requestDate = slip.requestDate;
        m_posted = true;
        m_dirty = false;
    } catch (const std::exception &e) {
        // Every standard exception from the loop or the posting ends here. m_postFailed separates
        // this case from a save that was refused earlier, and it alone gives the Print button
        // back.
        m_posted = false;
        m_postFailed = true;
        charging::reportSaveError(e);
    }
}

// Builds the printed form by going through the grid a second time. It skips the same rows as the
// posting, delayed or without a code, so the form lists just what was charged. It must therefore
// run after the posting and before the grid is loaded again.
void frmCommunication::SaveRequestFormRows()
{
    ctlGrid *g = grdInput;
    QList<RequestFormLine> formLines;
    for (int row = 1; row < g->Rows(); ++row) {
        RequestFormLine l;
        l.examCode = g->Get_CellText(row, tcol::Code).trimmed();
        if (l.examCode.isEmpty() || g->Get_CellText(row, tcol::Delay) == Delayed)
            continue;
        l.description = g->Get_CellText(row, tcol::Exam);
        l.priority = g->Get_CellText(row, tcol::Type);
        l.specimenId = g->Get_CellText(row, tcol::SpecimenID);
        l.section = g->Get_CellText(row, tcol::Section);
        l.remarks = g->Get_CellText(row, tcol::Remarks);
        l.requestNum = requestNumOf(row);
        l.quantity = lines::cellNumber(g->Get_CellText(row, tcol::Quantity)).value_or(1);
        l.amount = lines::cellMoney(g->Get_CellText(row, tcol::Amount)).value_or(Money());
        formLines.append(l);
    }
    QString section;
    // The charges stand whatever happens here.
    if (!ui::tryDb(QStringLiteral("The charges are posted, but the request form could not be prepared: "),
                   QStringLiteral("LABORATORY REQUEST FORM"), [&] {
                       // Stores the rows for the form under this print key and returns the section
                       // text that the print call below needs. If this fails, nothing is printed.
                       section = SaveCommunicationFormRows(core::labConnection(), charging::printRowsKey(),
                                                           formLines, m_requestingNurse);
                   }))
        return;
    // The header is taken from the labels, so the form shows what the user saw. The two hidden
    // combo boxes are used here to turn the transplant and dialysis numbers into words.
    RequestFormHeader h;
    h.hospNum = lblRequestEntry[0]->text();
    h.idNum = txtRequestEntry[0]->text();
    h.name = lblRequestEntry[5]->text();
    h.age = lblRequestEntry[2]->text();
    h.sex = lblRequestEntry[1]->text();
    h.room = lblRequestEntry[4]->text();
    h.classification = lblRequestEntry[8]->text();
    h.chargeSlip = m_chargeSlip;
    h.transplant = cboTransplant->currentText();
    h.dialysis = cboDialysis->currentText();
    h.physician = txtRequestEntry[1]->text();
    PrintLabRequestForm(h, QString(), section);
}

void frmCommunication::cmdExit_Click() { close(); }

} // namespace nursing

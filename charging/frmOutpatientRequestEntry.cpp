/*
 * Drives one charging screen from visit lookup to posted slip. A visit must be found and accepted
 * before the doctor boxes open, and the doctor step then opens the exam grid and the save buttons
 * through EnableEntry. Grid behaviour is left to the ExamLineController, while the save order is
 * left to RunRequestSave, which calls back into this class through a set of lambdas. The header
 * widgets are themselves the working state: saving reads the visit, doctor and study straight from
 * them. Two flags steer the rest: m_saveSucceeded reports the last posting, and m_saved lets the
 * screen close without a question.
 */
#include "charging/frmOutpatientRequestEntry.h"

#include "charging/chargeslip.h"
#include "charging/entryparts.h"
#include "charging/examlinecontroller.h"
#include "charging/requestsave.h"
#include "charging/specimenpick.h"
#include "core/clsLoadExam.h"
#include "core/modLab.h"
#include "core/session.h"
#include "patients/clsGetPatientInfo.h"
#include "patients/clsOutpatientSearch.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/ctlgrid.h"
#include "platform/ui/grids/keycodes.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"
#include "platform/ui/validation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace charging {

namespace {

const QString Title = QStringLiteral("Outpatient Request Entry");
const QString ExitQuestion = QStringLiteral("Are you sure you want to exit without saving?");

} // namespace

frmOutpatientRequestEntry::frmOutpatientRequestEntry(QWidget *parent) : ui::Screen(parent, ui::WindowKind::ToolWindow)
{
    using ui::twipsRect;
    setWindowTitle(Title);
    // Positions and sizes are given in twips, 1440 to the inch. At 96 DPI 15 twips make a pixel,
    // so 11595 by 7575 comes to 773 by 505 pixels.
    setFixedSize(ui::twipsSize(11595, 7575));

    lblHeader = {core::TitleLabel(this, QStringLiteral("Out-Patient Request Entry"), twipsRect(240, 90, 7000, 500))};

    core::CaptionLabel(this, QStringLiteral("Admission No."), twipsRect(240, 800, 1300, 285));
    txtRequestEntry[0] = core::Placed(new QLineEdit(this), QStringLiteral("txtRequestEntry_0"), twipsRect(1560, 760, 1800, 330));
    cmdBrowse = core::Placed(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdBrowse"), twipsRect(3390, 760, 420, 330));
    core::CaptionLabel(this, QStringLiteral("Account No."), twipsRect(4050, 800, 1100, 285));
    // The index is a fixed role, not a place in the layout: slot 4 sits beside slot 0 on the
    // screen. The lookup window writes by the same index, so renumbering here would put its values
    // in the wrong boxes.
    lblRequestEntry[0] = core::ValueBox(this, QStringLiteral("lblRequestEntry_0"), twipsRect(5160, 760, 2000, 330));
    core::CaptionLabel(this, QStringLiteral("Hospital No."), twipsRect(7400, 800, 1150, 285));
    lblRequestEntry[4] = core::ValueBox(this, QStringLiteral("lblRequestEntry_4"), twipsRect(8560, 760, 2760, 330));

    core::CaptionLabel(this, QStringLiteral("Name"), twipsRect(240, 1240, 1300, 285));
    lblRequestEntry[3] = core::ValueBox(this, QStringLiteral("lblRequestEntry_3"), twipsRect(1560, 1200, 5600, 330));
    core::CaptionLabel(this, QStringLiteral("Sex"), twipsRect(7400, 1240, 500, 285));
    lblRequestEntry[1] = core::ValueBox(this, QStringLiteral("lblRequestEntry_1"), twipsRect(7900, 1200, 700, 330));
    core::CaptionLabel(this, QStringLiteral("Age"), twipsRect(8800, 1240, 450, 285));
    lblRequestEntry[2] = core::ValueBox(this, QStringLiteral("lblRequestEntry_2"), twipsRect(9300, 1200, 2020, 330));

    core::CaptionLabel(this, QStringLiteral("Doctor"), twipsRect(240, 1680, 1300, 285));
    txtDoctorID = core::Placed(new QLineEdit(this), QStringLiteral("txtDoctorID"), twipsRect(1560, 1640, 1100, 330));
    cmdDoctor = core::Placed(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdDoctor"), twipsRect(2690, 1640, 420, 330));
    txtDoctorName = core::Placed(new QLineEdit(this), QStringLiteral("txtDoctorName"), twipsRect(3150, 1640, 4010, 330));
    lblPackage = core::PackageLabel(this, twipsRect(7400, 1680, 3920, 285));
    // Kept so that the total further down can be drawn in the same font as the package label.
    QFont bold = lblPackage->font();

    fraTable = core::Placed(new QGroupBox(QStringLiteral("Examination Table"), this), QStringLiteral("fraTable"),
                     twipsRect(120, 2100, 11355, 4300));
    // The grid is a child of fraTable, so its coordinates count from the frame's corner, and
    // disabling the frame disables the grid with it.
    grdInput = core::Placed(new QMGrid::ctlGrid(fraTable), QStringLiteral("grdInput"), twipsRect(120, 300, 11115, 3620));
    core::CaptionLabel(fraTable, QStringLiteral("F3 - Delete Line"), twipsRect(150, 3960, 2400, 255));

    lblToday = core::GreetingLabel(this, twipsRect(240, 6500, 6000, 300));
    core::CaptionLabel(this, QStringLiteral("Total Charges"), twipsRect(7400, 6530, 1400, 285));
    lblBatchTotal = core::ValueBox(this, QStringLiteral("lblBatchTotal"), twipsRect(8800, 6480, 2520, 360));
    lblBatchTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblBatchTotal->setFont(bold);

    cmdSaveNext = core::Placed(new QPushButton(QStringLiteral("Save/&Next"), this), QStringLiteral("cmdSaveNext"),
                        twipsRect(240, 6960, 1500, 420));
    cmdSaveExit = core::Placed(new QPushButton(QStringLiteral("Sa&ve/Exit"), this), QStringLiteral("cmdSaveExit"),
                        twipsRect(1860, 6960, 1500, 420));
    cmdSavePrint = core::Placed(new QPushButton(QStringLiteral("Save/&Print"), this), QStringLiteral("cmdSavePrint"),
                         twipsRect(3480, 6960, 1500, 420));
    cmdCancel = core::Placed(new QPushButton(QStringLiteral("&Cancel"), this), QStringLiteral("cmdCancel"),
                      twipsRect(8280, 6960, 1500, 420));
    cmdExit = core::Placed(new QPushButton(QStringLiteral("E&xit"), this), QStringLiteral("cmdExit"),
                    twipsRect(9900, 6960, 1420, 420));

    // Its rectangle lies over the exam table. Qt stacks a later sibling above an earlier one, so
    // creating the frame after fraTable lets the list appear on top of the grid.
    fraSpecimen = SpecimenPick::makeListFrame(this, twipsRect(2400, 2700, 5700, 2700), &lvwSpecimen);

    // Carried by the screen and never shown: their fixed values are what the
    // posting sends.
    cboTransplant = core::Placed(new QComboBox(this), QStringLiteral("cboTransplant"), twipsRect(7400, 1640, 1800, 330));
    cboDialysis = core::Placed(new QComboBox(this), QStringLiteral("cboDialysis"), twipsRect(9300, 1640, 1800, 330));
    chkService = core::Placed(new QCheckBox(QStringLiteral("Forward Result to OP-SERVICE"), this), QStringLiteral("chkService"),
                       twipsRect(7400, 120, 3900, 285));
    fraStudy = core::Placed(new QGroupBox(QStringLiteral("Laboratory Research Study"), this), QStringLiteral("fraStudy"),
                     twipsRect(7400, 6420, 3900, 540));
    txtStudyId = core::Placed(new QLineEdit(fraStudy), QStringLiteral("txtStudyId"), twipsRect(90, 210, 900, 285));
    cmdBrowseStudy = core::Placed(new QPushButton(QStringLiteral("..."), fraStudy), QStringLiteral("cmdBrowseStudy"),
                           twipsRect(1000, 210, 300, 285));
    txtStudyName = core::Placed(new QLineEdit(fraStudy), QStringLiteral("txtStudyName"), twipsRect(1320, 210, 2500, 285));
    lblPatientType = core::Placed(new QLabel(this), QStringLiteral("lblPatientType"), twipsRect(9300, 450, 2000, 285));
    auto *patientTypeCaption = core::CaptionLabel(this, QStringLiteral("Patient Type:"), twipsRect(8100, 450, 1150, 285));
    cmdCDF = core::Placed(new QPushButton(QStringLiteral("&View Patient's CDF"), this), QStringLiteral("cmdCDF"),
                   twipsRect(5200, 6960, 2000, 420));
    lblTotalRequests = core::Placed(new QLabel(this), QStringLiteral("lblTotalRequests"), twipsRect(5200, 6500, 800, 285));
    // Child widgets appear along with their parent unless they were hidden explicitly, so each one
    // needs its own hide() before the screen is first shown. The study boxes are children of
    // fraStudy and disappear with it.
    for (QWidget *hidden : std::initializer_list<QWidget *>{cboTransplant, cboDialysis, chkService, fraStudy,
                                                            lblPatientType, patientTypeCaption, cmdCDF, lblTotalRequests})
        hidden->hide();

    // Each call places its second widget right after its first, so the pairs have to run as one
    // chain from first to last. Calling them in another order can break links already made.
    setTabOrder(txtRequestEntry[0], cmdBrowse);
    setTabOrder(cmdBrowse, txtDoctorID);
    setTabOrder(txtDoctorID, cmdDoctor);
    setTabOrder(cmdDoctor, txtDoctorName);
    setTabOrder(txtDoctorName, grdInput);
    setTabOrder(grdInput, cmdSaveNext);

    // The controller works directly on this screen's widgets, so they all have to exist before it
    // is built. It reports the running total and line count into the labels handed over here.
    ExamLineController::Controls controls;
    controls.grid = grdInput;
    controls.table = fraTable;
    controls.specimenFrame = fraSpecimen;
    controls.specimenList = lvwSpecimen;
    controls.total = lblBatchTotal;
    controls.today = lblToday;
    controls.lineCount = lblTotalRequests;
    controls.nextControl = cmdSaveNext;
    m_lines = new ExamLineController(controls, outpatientProfile(), this);
    // Lets the clerk cancel or leave while a grid cell still holds something that would not pass
    // its check.
    grdInput->SkipValidationFor(cmdCancel);
    grdInput->SkipValidationFor(cmdExit);

    // The key handler receives the key code by reference, so it can swallow a key by setting it to
    // zero.
    ui::typing(txtRequestEntry[0])
        .upperCase()
        .onKeyDown([this](int &k, int shift) { txtRequestEntry_KeyDown(k, shift); })
        .onEnter([this] { txtRequestEntry_Enter(); });
    connect(cmdBrowse, &QPushButton::clicked, this, &frmOutpatientRequestEntry::cmdBrowse_Click);
    // textChanged also fires when code sets the text, not just when the clerk types. Picking a
    // doctor and clearing the form therefore run the same handler, which is why the name is
    // written after the code in those places.
    connect(txtDoctorID, &QLineEdit::textChanged, this, &frmOutpatientRequestEntry::txtDoctorID_Change);
    ui::typing(txtDoctorID).onEnter([this] { txtDoctorID_Enter(); });
    connect(cmdDoctor, &QPushButton::clicked, this, &frmOutpatientRequestEntry::cmdDoctor_Click);
    ui::typing(txtDoctorName).upperCase().onEnter([this] { EnableEntry(); });
    // The name check can refuse to let focus leave the box. Without these two exemptions an empty
    // name could keep the clerk from reaching Cancel or Exit.
    ui::validation(txtDoctorName).skip(cmdCancel).skip(cmdExit);
    connect(&ui::validation(txtDoctorName), &ui::Validation::Validate, this,
            &frmOutpatientRequestEntry::txtDoctorName_Validate);
    ui::typing(cboTransplant).onEnter([this] { focusNextChild(); });
    ui::typing(cboDialysis).onEnter([this] { EnableEntry(); });
    ui::typing(txtStudyId).onEnter([this] { LookUpStudy(); });
    connect(cmdSaveNext, &QPushButton::clicked, this, &frmOutpatientRequestEntry::cmdSaveNext_Click);
    connect(cmdSaveExit, &QPushButton::clicked, this, &frmOutpatientRequestEntry::cmdSaveExit_Click);
    connect(cmdSavePrint, &QPushButton::clicked, this, &frmOutpatientRequestEntry::cmdSavePrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOutpatientRequestEntry::cmdCancel_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmOutpatientRequestEntry::cmdExit_Click);
    connect(cmdCDF, &QPushButton::clicked, this, &frmOutpatientRequestEntry::cmdCDF_Click);
}

frmOutpatientRequestEntry::~frmOutpatientRequestEntry() = default;

// Dropping the flag here means that an earlier save no longer excuses the exit question once the
// clerk is back from another screen. The event still goes on to the base class.
bool frmOutpatientRequestEntry::event(QEvent *event)
{
    // Activated again when a screen it opened closes.
    if (event->type() == ui::screenReturnEvent())
        m_saved = false;
    return ui::Screen::event(event);
}

// Each showing starts with the exit question armed and the cursor in the visit number box, the one
// header box from which entry can begin.
void frmOutpatientRequestEntry::showEvent(QShowEvent *event)
{
    ui::Screen::showEvent(event);
    m_saved = false;
    txtRequestEntry[0]->setFocus(Qt::OtherFocusReason);
}

// Puts the screen in its locked starting state: only the visit number can be entered, and the
// doctor boxes, exam table and save buttons wait for later steps. The slip number and request date
// of an earlier posting are dropped too, which ClearEntry does not do.
void frmOutpatientRequestEntry::Form_Load()
{
    core::MakeShadowHeader(this);
    m_saved = false;
    m_saveSucceeded = false;
    m_chargeSlip.clear();
    m_requestDate = QDateTime();
    m_lines->reset();
    for (QLabel *l : lblRequestEntry)
        l->clear();
    txtRequestEntry[0]->clear();
    txtRequestEntry[0]->setEnabled(true);
    // Clearing the code can fire txtDoctorID_Change, which is handed the name box. The name is
    // cleared and disabled afterwards, so it ends blank and locked whatever that handler did.
    txtDoctorID->clear();
    txtDoctorName->clear();
    txtDoctorID->setEnabled(false);
    cmdDoctor->setEnabled(false);
    txtDoctorName->setEnabled(false);
    txtStudyId->clear();
    txtStudyName->clear();
    lblPackage->clear();
    lblPackage->hide();
    lblPatientType->clear();
    lblBatchTotal->setText(QStringLiteral("0.00"));
    fraTable->setEnabled(false);
    grdInput->hide();
    fraStudy->setEnabled(false);
    setSaveButtons(false);
    Initialize_TableInput();
}

// Runs when the screen is asked to close. Setting Cancel keeps it open with the entry intact,
// while a true m_saved skips the question altogether.
void frmOutpatientRequestEntry::Form_QueryUnload(bool &Cancel, ui::UnloadMode)
{
    if (!m_saved) {
        if (!ui::askExit(ExitQuestion)) {
            Cancel = true;
            m_saved = false;
            return;
        }
        // Reached only once the clerk has agreed to leave, so answering no keeps the exam loader
        // and the visit lookup available for the entry still on the screen.
        core::ReleaseExamLoader();
        patients::ReleaseOutpatientLookup();
    }
    // Used up by this close, so the flag cannot carry over to a later use of the same screen.
    m_saved = false;
}

// The three buttons are switched together. EnableEntry turns them on, Form_Load and ClearEntry
// turn them off, and the save run can do either through its setSaveButtons step.
void frmOutpatientRequestEntry::setSaveButtons(bool enabled)
{
    for (QPushButton *b : {cmdSaveNext, cmdSaveExit, cmdSavePrint})
        b->setEnabled(enabled);
}

// Readies the category lists and the exam lines for a new request. Cancel and Save/Next call it
// before ClearEntry, so the 0.00 total and the locked table that ClearEntry sets are what remain.
void frmOutpatientRequestEntry::Initialize_TableInput()
{
    entry::fillCategoryLists(cboTransplant, cboDialysis);
    m_lines->setUp();
}

// Finds the visit for the typed text, refuses closed accounts and cash patients, and only then
// fills the header. The header boxes are left untouched on every false return, because nothing is
// written to them before the last check has passed.
bool frmOutpatientRequestEntry::Search_RegisteredOPD()
{
    patients::clsOutpatientSearch &visit = patients::OutpatientLookup();
    if (!visit.ValidatePatient(txtRequestEntry[0]->text()))
        return false;
    // The account of the visit found or picked, not of the text typed, which
    // may be only the beginning of its number.
    bool closed = false;
    // An account counts as closed if it fails the clearance check or if its billing date equals
    // the server's current date. An empty billing date is not compared. If the database call
    // fails, the visit is refused rather than treated as open.
    const bool checked = ui::tryDb(QStringLiteral("Unable to check the patient's account: "), Title, [&] {
        closed = core::CheckClearance(visit.IDNumber())
            || (!visit.BillingDate().isEmpty() && core::GetServerDate() == visit.BillingDate());
    });
    if (!checked)
        return false;
    if (closed) {
        ui::warn(QStringLiteral("Cannot post charges because the patient's account has already been closed. \n"
                                "Please contact BILLING DEPARTMENT for further instructions."),
                 QStringLiteral("Closed Bill"));
        return false;
    }
    // The company is trimmed first, so padding does not matter, but the comparison is case
    // sensitive: "PERSONAL  " matches and "Personal" does not.
    if (visit.Company().trimmed() == QLatin1String("PERSONAL")) {
        ui::inform(QStringLiteral("Patient %1, %2 %3 is under 'Cash Basis' only and not covered by HMO, please use the "
                                  "'Cash Patients' option.")
                       .arg(visit.LastName().trimmed(), visit.FirstName().trimmed(), visit.MiddleName().trimmed()),
                   QString(), ui::Icon::None);
        close();
        return false;
    }
    lblRequestEntry[0]->setText(visit.AccountNum());
    lblRequestEntry[1]->setText(visit.Sex());
    lblRequestEntry[2]->setText(visit.Age());
    lblRequestEntry[3]->setText(visit.LastName() + QStringLiteral(", ") + visit.FirstName() + QLatin1Char(' ')
                                + visit.MiddleName());
    lblRequestEntry[4]->setText(visit.HospitalNumber());
    // Replaces a possibly partial number with the full one and locks the box. SaveRequests and
    // PrintChargeSlip read the visit from here, so it has to stay in step with the patient shown.
    txtRequestEntry[0]->setText(visit.IDNumber());
    txtRequestEntry[0]->setEnabled(false);
    txtDoctorName->setEnabled(true);
    // Only "P" gives the pay caption; every other value, an empty one included, gives the service
    // caption.
    lblPatientType->setText(visit.PatientType() == QLatin1String("P") ? QStringLiteral("PAY  PATIENT")
                                                                       : QStringLiteral("SERVICE PATIENT"));
    return true;
}

// Shared by Enter and the browse button. It runs the search, opens the doctor boxes on success,
// and moves the cursor to the doctor code.
void frmOutpatientRequestEntry::lookUpVisit(bool askPackage)
{
    const bool found = Search_RegisteredOPD();
    if (!isVisible())
        return; // the cash-basis refusal closed the screen
    if (found) {
        for (QWidget *w : std::initializer_list<QWidget *>{cboTransplant, cboDialysis, cmdDoctor, txtDoctorID})
            w->setEnabled(true);
        // The package of the visit just found, only by Enter.
        if (askPackage) {
            patients::clsGetPatientInfo &info = patients::PatientInfoLoader();
            // By now the box holds the full visit number written by the search, not what the clerk
            // typed.
            info.GetPatientInfo(txtRequestEntry[0]->text());
            lblPackage->setText(info.Package());
            if (!info.PackageID().isEmpty()) {
                if (ui::askYesNo(lblRequestEntry[3]->text() + QStringLiteral(" is under ") + info.Package()
                                     + QStringLiteral(".\nDo you want to continue?"),
                                 QStringLiteral("Package"))) {
                    lblPackage->show();
                } else {
                    // Declining the package leaves the screen. The flag is set before close() so
                    // that Form_QueryUnload does not ask a second question.
                    m_saved = true;
                    close();
                    return;
                }
            }
        }
    }
    // Form_Load leaves this box disabled, so a failed first search keeps the cursor where it was
    // and the clerk can correct the number.
    if (txtDoctorID->isEnabled())
        txtDoctorID->setFocus(Qt::OtherFocusReason);
}

void frmOutpatientRequestEntry::txtRequestEntry_Enter() { lookUpVisit(true); }

void frmOutpatientRequestEntry::cmdBrowse_Click() { lookUpVisit(false); }

void frmOutpatientRequestEntry::txtRequestEntry_KeyDown(int &KeyCode, int)
{
    if (KeyCode != ui::keys::F1)
        return;
    // Zeroing the code marks the key as handled, so F1 does nothing further in the box.
    KeyCode = 0;
    if (ui::inBuild(QStringLiteral("frmRegisterOPD"), QStringLiteral("Register Walk-in")))
        ui::screens().showModal(QStringLiteral("frmRegisterOPD"));
}

void frmOutpatientRequestEntry::txtDoctorID_Change() { entry::doctorCodeChanged(txtDoctorID, txtDoctorName); }

// Looks up the typed code, copies the chosen doctor into both boxes and opens the grid. The grid
// opens even if there is no search service or nothing was picked, in which case the boxes stay as
// they were.
void frmOutpatientRequestEntry::searchDoctor()
{
    const auto &search = core::session().CodeLookup;
    if (search) {
        search->setSearchMode(true);
        if (search->SearchListing(txtDoctorID->text(), hospital::ICodeSearch::Doctors)) {
            const hospital::DoctorEntry doctor = search->DoctorRecord();
            // The code gets a trailing space, so "12" becomes "12 "; SaveRequests trims it back to
            // "12". Setting it fires txtDoctorID_Change, so the name has to be written after this
            // line.
            txtDoctorID->setText(doctor.ResultCode + QLatin1Char(' '));
            txtDoctorName->setText(QStringLiteral("DR. ") + doctor.FirstName + QLatin1Char(' ') + doctor.LastName);
        }
    }
    EnableEntry();
}

// Prepares the name box for typing. It is enabled before it takes the focus because Qt ignores
// setFocus on a disabled widget.
void frmOutpatientRequestEntry::showDoctorName()
{
    txtDoctorName->clear();
    txtDoctorName->setEnabled(true);
    txtDoctorName->setFocus(Qt::OtherFocusReason);
}

// A code of exactly "0" means the name is typed by hand, so no search is made and the grid stays
// closed until Enter in the name box calls EnableEntry. Unlike the browse button, this path keeps
// a name that is already there.
void frmOutpatientRequestEntry::txtDoctorID_Enter()
{
    if (txtDoctorID->text() == QLatin1String("0")) {
        txtDoctorName->setFocus(Qt::TabFocusReason);
        return;
    }
    searchDoctor();
}

// With "0" in the code box the button offers a blank name box instead of the search, so a name
// typed earlier is erased.
void frmOutpatientRequestEntry::cmdDoctor_Click()
{
    if (txtDoctorID->text() == QLatin1String("0")) {
        showDoctorName();
        return;
    }
    searchDoctor();
}

void frmOutpatientRequestEntry::txtDoctorName_Validate(bool &Cancel)
{
    entry::refuseEmptyDoctorName(txtDoctorName, Cancel);
}

// Opens the exam table and puts the cursor in row 1, column 1. The focus call comes last because
// the grid cannot take focus while fraTable is disabled.
void frmOutpatientRequestEntry::EnableEntry()
{
    fraTable->setEnabled(true);
    grdInput->show();
    setSaveButtons(true);
    grdInput->setRow(1);
    grdInput->setCol(1);
    fraStudy->setEnabled(true);
    grdInput->setFocus(Qt::OtherFocusReason);
}

// Empties the header for the next patient and locks the table and save buttons. It leaves
// m_chargeSlip and m_requestDate alone, so the last posting can still be read after Save/Next.
void frmOutpatientRequestEntry::ClearEntry()
{
    setSaveButtons(false);
    for (QLabel *l : lblRequestEntry)
        l->clear();
    txtRequestEntry[0]->clear();
    txtDoctorName->clear();
    txtDoctorID->clear();
    txtStudyId->clear();
    txtStudyName->clear();
    lblBatchTotal->setText(QStringLiteral("0.00"));
    txtDoctorName->setEnabled(true);
    // A successful search locked this box, so it has to be enabled again before it can take the
    // focus on the next line.
    txtRequestEntry[0]->setEnabled(true);
    txtRequestEntry[0]->setFocus(Qt::OtherFocusReason);
    fraStudy->setEnabled(false);
    fraTable->setEnabled(false);
    lblPackage->hide();
}

// Searches with the typed text and takes over the account number and company of the chosen record.
// An empty company is read as nothing chosen and leaves both study boxes unchanged.
void frmOutpatientRequestEntry::LookUpStudy()
{
    const auto &search = core::session().LabCodeSearch;
    if (!search)
        return;
    const hospital::CodeRecord study = search->showSearchForm(hospital::ILabExamSearch::Companies, txtStudyId->text(),
                                                              QStringLiteral("V"));
    if (study.text(QStringLiteral("Company")).isEmpty())
        return;
    txtStudyId->setText(study.text(QStringLiteral("AccountNum")));
    txtStudyName->setText(study.text(QStringLiteral("Company")));
    grdInput->setRow(1);
    grdInput->setCol(1);
}

bool frmOutpatientRequestEntry::ConfirmStudyCharges()
{
    // The namespace prefix is required: inside the class the bare name would find this method,
    // which takes no arguments, and not the free function.
    return charging::ConfirmStudyCharges(txtStudyId->text(), txtStudyName->text());
}

bool frmOutpatientRequestEntry::ValidateExamCodes() { return m_lines->ValidateExamCodes({1, 9}); }

// Gathers the header from the widgets, posts it with the grid lines, and leaves the outcome in
// m_saveSucceeded rather than returning it. It makes no checks of its own, so the validation step
// belongs before it.
void frmOutpatientRequestEntry::SaveRequests()
{
    m_saveSucceeded = true;
    RequestHeader h;
    h.hospNum = lblRequestEntry[4]->text();
    h.idNum = txtRequestEntry[0]->text();
    h.doctorId = txtDoctorID->text().trimmed();
    h.doctorName = txtDoctorName->text();
    h.studyId = txtStudyId->text().trimmed();
    // A combo box with no selection reports index -1. qMax turns that into 0, while an index of 2
    // stays 2.
    h.transplant = qMax(0, cboTransplant->currentIndex());
    h.dialysis = qMax(0, cboDialysis->currentIndex());
    h.opService = chkService->isChecked() ? 1 : 0;
    const auto &user = core::session().CurrentUser;
    // With no user in the session the employee code is posted as an empty string.
    h.employeeCode = user ? user->EmployeeCode() : QString();
    // The slip number, date and m_saved change only after the posting has returned. An exception
    // skips them, so the exit question still protects the unsaved entry and the previous slip
    // number stays in place.
    try {
        const PostedSlip slip = postRequestLines(core::labConnection(), h, requestLinesOf(*grdInput));
        m_chargeSlip = slip.number;
        m_requestDate = slip.requestDate;
        m_saveSucceeded = true;
        m_saved = true;
    } catch (const std::exception &e) {
        m_saveSucceeded = false;
        reportSaveError(e);
    }
}

// Depends on the slip number left by SaveRequests and on the visit number still in its box, so it
// has to run after a successful posting and before ClearEntry.
void frmOutpatientRequestEntry::PrintChargeSlip()
{
    charging::PrintChargeSlip(txtRequestEntry[0]->text(), m_chargeSlip, QStringLiteral("Outpatient Chargeslip"),
                              SlipOutput::Printer);
}

// Hands RunRequestSave the actions it may need as callbacks, so the three save buttons differ only
// in the value passed. The lambdas capture this and read the widgets when called, so they see the
// entry as it is at that moment.
void frmOutpatientRequestEntry::runSave(SaveButton button)
{
    RequestSaveSteps steps;
    steps.setSaveButtons = [this](bool on) { setSaveButtons(on); };
    steps.confirmStudy = [this] { return ConfirmStudyCharges(); };
    steps.validate = [this] { return ValidateExamCodes(); };
    steps.hasLines = [this] { return !requestLinesOf(*grdInput).isEmpty(); };
    // SaveRequests returns nothing, so its flag is turned into the result that tells the save run
    // whether the posting worked.
    steps.post = [this] {
        SaveRequests();
        return m_saveSucceeded;
    };
    steps.print = [this] { PrintChargeSlip(); };
    // The grid is hidden until EnableEntry shows it, so the visibility test avoids sending focus
    // to a widget that is not on the screen.
    steps.focusGrid = [this] {
        if (grdInput->isVisible())
            grdInput->setFocus(Qt::OtherFocusReason);
    };
    steps.clearForNext = [this] {
        Initialize_TableInput();
        ClearEntry();
    };
    // After a successful posting m_saved is true, and Form_QueryUnload then lets the screen go
    // without asking.
    steps.close = [this] { close(); };
    RunRequestSave(button, steps);
}

void frmOutpatientRequestEntry::cmdSaveNext_Click() { runSave(SaveButton::Next); }
void frmOutpatientRequestEntry::cmdSaveExit_Click() { runSave(SaveButton::Exit); }
void frmOutpatientRequestEntry::cmdSavePrint_Click() { runSave(SaveButton::Print); }

// Discards the entry without a question and keeps the screen open for another visit; leaving is
// the Exit button's job.
void frmOutpatientRequestEntry::cmdCancel_Click()
{
    Initialize_TableInput();
    ClearEntry();
}

void frmOutpatientRequestEntry::cmdExit_Click() { close(); }

void frmOutpatientRequestEntry::cmdCDF_Click()
{
    if (ui::inBuild(QStringLiteral("frmCdfViewing"), cmdCDF->text()))
        ui::screens().showModal(QStringLiteral("frmCdfViewing"));
}

// There is a single entry box, so an index other than 0 is ignored rather than treated as an
// error.
void frmOutpatientRequestEntry::setLookupEntryText(int index, const QString &text)
{
    if (index == 0)
        txtRequestEntry[0]->setText(text);
}

void frmOutpatientRequestEntry::setLookupLabel(int index, const QString &caption)
{
    // Valid indexes are 0 to 4; -1 or 5 does nothing. The size is cast to int to keep the
    // comparison signed.
    if (index >= 0 && index < int(lblRequestEntry.size()))
        lblRequestEntry[size_t(index)]->setText(caption);
}

void frmOutpatientRequestEntry::selectLookupEntryText(int index)
{
    if (index == 0)
        txtRequestEntry[0]->selectAll();
}

void frmOutpatientRequestEntry::setLookupEntryEnabled(int index, bool enabled)
{
    if (index == 0)
        txtRequestEntry[0]->setEnabled(enabled);
}

// Does for a visit written in by the lookup window what lookUpVisit does after a search, and
// enables the name box as well, which Search_RegisteredOPD would otherwise have done. The boxes
// are enabled first so that the code box can take the focus.
void frmOutpatientRequestEntry::enableLookupDoctorEntry()
{
    for (QWidget *w : std::initializer_list<QWidget *>{cboTransplant, cboDialysis, cmdDoctor, txtDoctorID, txtDoctorName})
        w->setEnabled(true);
    txtDoctorID->setFocus(Qt::OtherFocusReason);
}

// Writes straight to the grid without a range check here, so the caller has to pass a valid row
// and column.
void frmOutpatientRequestEntry::setLookupExamCell(int row, int col, const QVariant &value)
{
    grdInput->Set_CellText(row, col, value);
}

} // namespace charging

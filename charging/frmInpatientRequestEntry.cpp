/*
 * Charges laboratory exams to a confined patient under a new charge slip. LoadAdmission looks an
 * admission up, refuses closed or cash-basis accounts, and only then stores the record in
 * m_admission, which fills the header, prices new lines through the ExamLineController and feeds
 * the posting. The save buttons go through runSave, which hands RunRequestSave a set of callbacks
 * to validate, post, print, clear or close. Refusal, Cancel and the clearing after a save set up
 * the line grid again before ClearEntry drops the admission. m_noQuestion carries a successful
 * save, or a declined package question, to Form_QueryUnload so that the screen closes silently.
 */
#include "charging/frmInpatientRequestEntry.h"

#include "charging/chargeposting.h"
#include "charging/chargeslip.h"
#include "charging/entryparts.h"
#include "charging/examlinecontroller.h"
#include "charging/requestsave.h"
#include "charging/specimenpick.h"
#include "core/clsLoadExam.h"
#include "core/modLab.h"
#include "core/session.h"
#include "patients/clsGetPatientInfo.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/ctlgrid.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace charging {

namespace {

const QString Title = QStringLiteral("Inpatient Request Entry");
const QString ExitQuestion = QStringLiteral("Are you sure you want to exit without saving?");

} // namespace

frmInpatientRequestEntry::frmInpatientRequestEntry(QWidget *parent) : ui::Screen(parent, ui::WindowKind::ToolWindow)
{
    using ui::twipsRect;
    setWindowTitle(Title);
    // Positions and sizes are in twips, 1440 to the inch. At 96 dpi 15 twips make one pixel, so
    // 11595 by 8040 comes to 773 by 536 pixels.
    setFixedSize(ui::twipsSize(11595, 8040));
    move(ui::twipsPoint(2000, 900));

    lblHeader = {core::TitleLabel(this, QStringLiteral("In-Patient Request Entry"), twipsRect(240, 90, 7000, 500))};

    core::CaptionLabel(this, QStringLiteral("Admission No."), twipsRect(240, 800, 1300, 285));
    txtRequestEntry[0] = core::Placed(new QLineEdit(this), QStringLiteral("txtRequestEntry_0"), twipsRect(1560, 760, 1800, 330));
    cmdBrowse = core::Placed(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdBrowse"), twipsRect(3390, 760, 420, 330));
    core::CaptionLabel(this, QStringLiteral("Name"), twipsRect(4050, 800, 800, 285));
    // The index is the field's meaning, not its place on the screen: the name is 5 although it is
    // built first. showAdmission fills the boxes by these same numbers, so renumbering one here
    // means changing it there too.
    lblRequestEntry[5] = core::ValueBox(this, QStringLiteral("lblRequestEntry_5"), twipsRect(4860, 760, 6460, 330));

    core::CaptionLabel(this, QStringLiteral("Hospital No."), twipsRect(240, 1240, 1300, 285));
    lblRequestEntry[0] = core::ValueBox(this, QStringLiteral("lblRequestEntry_0"), twipsRect(1560, 1200, 2250, 330));
    core::CaptionLabel(this, QStringLiteral("Status"), twipsRect(4050, 1240, 800, 285));
    lblRequestEntry[3] = core::ValueBox(this, QStringLiteral("lblRequestEntry_3"), twipsRect(4860, 1200, 2300, 330));
    core::CaptionLabel(this, QStringLiteral("Sex"), twipsRect(7400, 1240, 500, 285));
    lblRequestEntry[1] = core::ValueBox(this, QStringLiteral("lblRequestEntry_1"), twipsRect(7900, 1200, 700, 330));
    core::CaptionLabel(this, QStringLiteral("Age"), twipsRect(8800, 1240, 450, 285));
    lblRequestEntry[2] = core::ValueBox(this, QStringLiteral("lblRequestEntry_2"), twipsRect(9300, 1200, 2020, 330));

    core::CaptionLabel(this, QStringLiteral("Room"), twipsRect(240, 1680, 1300, 285));
    lblRequestEntry[4] = core::ValueBox(this, QStringLiteral("lblRequestEntry_4"), twipsRect(1560, 1640, 2250, 330));
    core::CaptionLabel(this, QStringLiteral("Accnt # "), twipsRect(4050, 1680, 800, 285));
    lblRequestEntry[6] = core::ValueBox(this, QStringLiteral("lblRequestEntry_6"), twipsRect(4860, 1640, 2300, 330));
    core::CaptionLabel(this, QStringLiteral("Blood Type"), twipsRect(7400, 1680, 1100, 285));
    lblRequestEntry[7] = core::ValueBox(this, QStringLiteral("lblRequestEntry_7"), twipsRect(8560, 1640, 2760, 330));

    core::CaptionLabel(this, QStringLiteral("Doctor"), twipsRect(240, 2120, 1300, 285));
    txtDoctorID = core::Placed(new QLineEdit(this), QStringLiteral("txtDoctorID"), twipsRect(1560, 2080, 1100, 330));
    cmdBrowseDoctor = core::Placed(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdBrowseDoctor"),
                            twipsRect(2690, 2080, 420, 330));
    txtRequestEntry[1] = core::Placed(new QLineEdit(this), QStringLiteral("txtRequestEntry_1"), twipsRect(3150, 2080, 4010, 330));
    // The clerk cannot type in this box. Its text comes from showAdmission (the attending doctor)
    // or from LookUpDoctor, which write it together with the code in txtDoctorID.
    txtRequestEntry[1]->setReadOnly(true);
    lblPackage = core::PackageLabel(this, twipsRect(7400, 2120, 3920, 285));

    fraTable = core::Placed(new QGroupBox(QStringLiteral("Examination Table"), this), QStringLiteral("fraTable"),
                     twipsRect(120, 2540, 11355, 4300));
    // The grid is a child of fraTable, so enabling or disabling the frame does the same to the
    // grid. Form_Load, EnableEntry and ClearEntry rely on this and switch only the frame.
    grdInput = core::Placed(new QMGrid::ctlGrid(fraTable), QStringLiteral("grdInput"), twipsRect(120, 300, 11115, 3620));
    core::CaptionLabel(fraTable, QStringLiteral("F3 - Delete Line"), twipsRect(150, 3960, 2400, 255));

    lblToday = core::GreetingLabel(this, twipsRect(240, 6940, 6000, 300));
    core::CaptionLabel(this, QStringLiteral("Total Charges"), twipsRect(7400, 6970, 1400, 285));
    lblBatchTotal = core::ValueBox(this, QStringLiteral("lblBatchTotal"), twipsRect(8800, 6920, 2520, 360));
    lblBatchTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = lblBatchTotal->font();
    bold.setBold(true);
    lblBatchTotal->setFont(bold);

    cmdSaveNext = core::Placed(new QPushButton(QStringLiteral("Save/&Next"), this), QStringLiteral("cmdSaveNext"),
                        twipsRect(240, 7440, 1500, 420));
    cmdSaveExit = core::Placed(new QPushButton(QStringLiteral("Sa&ve/Exit"), this), QStringLiteral("cmdSaveExit"),
                        twipsRect(1860, 7440, 1500, 420));
    cmdSavePrint = core::Placed(new QPushButton(QStringLiteral("Save/&Print"), this), QStringLiteral("cmdSavePrint"),
                         twipsRect(3480, 7440, 1500, 420));
    cmdCancel = core::Placed(new QPushButton(QStringLiteral("&Cancel"), this), QStringLiteral("cmdCancel"),
                      twipsRect(8280, 7440, 1500, 420));
    cmdExit = core::Placed(new QPushButton(QStringLiteral("E&xit"), this), QStringLiteral("cmdExit"),
                    twipsRect(9900, 7440, 1420, 420));

    // Made after fraTable and placed on the screen itself, so that the list can lie over the
    // examination table: its 3140 to 5840 from the top falls inside the table's 2540 to 6840. The
    // call also fills in lvwSpecimen, which the controller needs further down.
    fraSpecimen = SpecimenPick::makeListFrame(this, twipsRect(2400, 3140, 5700, 2700), &lvwSpecimen);

    // Carried by the screen and never shown: their fixed values are what the
    // posting sends (no study, non-transplant, no dialysis).
    fraStudy = core::Placed(new QGroupBox(QStringLiteral("Laboratory Research Study"), this), QStringLiteral("fraStudy"),
                     twipsRect(7400, 6420, 3900, 540));
    txtStudyId = core::Placed(new QLineEdit(fraStudy), QStringLiteral("txtStudyId"), twipsRect(90, 210, 900, 285));
    cmdBrowseStudy = core::Placed(new QPushButton(QStringLiteral("..."), fraStudy), QStringLiteral("cmdBrowseStudy"),
                           twipsRect(1000, 210, 300, 285));
    txtStudyName = core::Placed(new QLineEdit(fraStudy), QStringLiteral("txtStudyName"), twipsRect(1320, 210, 2500, 285));
    cmbRush = core::Placed(new QComboBox(this), QStringLiteral("cmbRush"), twipsRect(7400, 120, 1800, 330));
    cmbRush->addItems({QStringLiteral("R-Rush"), QStringLiteral("N-Not Rush")});
    cboTransplant = core::Placed(new QComboBox(this), QStringLiteral("cboTransplant"), twipsRect(7400, 450, 1800, 330));
    cboDialysis = core::Placed(new QComboBox(this), QStringLiteral("cboDialysis"), twipsRect(9300, 450, 1800, 330));
    cmdCDF = core::Placed(new QPushButton(QStringLiteral("&View Patient's CDF"), this), QStringLiteral("cmdCDF"),
                   twipsRect(5200, 7440, 2000, 420));
    lblTotalRequests = core::Placed(new QLabel(this), QStringLiteral("lblTotalRequests"), twipsRect(5200, 6940, 800, 285));
    // Hiding fraStudy hides the study boxes and their browse button with it, as they are its
    // children. The hidden controls must still exist: the posting reads the study and category
    // controls, and the controller is given lblTotalRequests for its line count.
    for (QWidget *hidden : std::initializer_list<QWidget *>{fraStudy, cmbRush, cboTransplant, cboDialysis, cmdCDF,
                                                            lblTotalRequests})
        hidden->hide();

    // Each pair begins with the control that ended the pair before it. A control added to the
    // sequence has to be linked on both sides, or the chain breaks at that point.
    setTabOrder(txtRequestEntry[0], cmdBrowse);
    setTabOrder(cmdBrowse, txtDoctorID);
    setTabOrder(txtDoctorID, cmdBrowseDoctor);
    setTabOrder(cmdBrowseDoctor, txtRequestEntry[1]);
    setTabOrder(txtRequestEntry[1], grdInput);
    setTabOrder(grdInput, cmdSaveNext);

    // The controller receives plain pointers to the controls, so this block has to stay below the
    // lines that create them.
    ExamLineController::Controls controls;
    controls.grid = grdInput;
    controls.table = fraTable;
    controls.specimenFrame = fraSpecimen;
    controls.specimenList = lvwSpecimen;
    controls.total = lblBatchTotal;
    controls.today = lblToday;
    controls.lineCount = lblTotalRequests;
    controls.nextControl = cmdSaveNext;
    // New lines are priced, and readers paid, by the room class of the
    // admission the header shows.
    ExamLineProfile profile = inpatientProfile([this] { return m_admission.Room.RoomClassID.trimmed(); });
    // Clears the donor flag through the profile's hook, so that a value set for an earlier code
    // does not stay on for the next one.
    profile.beforeCodeEntry = [this] { m_withDonor = false; };
    // The profile is moved into the controller and must not be used after this line. Its
    // room-class callback reads m_admission when it is called, not now, so it follows whichever
    // admission is loaded at that moment and gives an empty class while there is none.
    m_lines = new ExamLineController(controls, std::move(profile), this);
    // Cancel and Exit abandon the lines, so a half-typed or invalid cell must not hold the clerk
    // in the grid on the way to them.
    grdInput->SkipValidationFor(cmdCancel);
    grdInput->SkipValidationFor(cmdExit);

    ui::typing(txtRequestEntry[0]).upperCase().onEnter([this] { txtRequestEntry_Enter(0); });
    ui::typing(txtRequestEntry[1]).upperCase().onEnter([this] { txtRequestEntry_Enter(1); });
    ui::typing(txtDoctorID).onEnter([this] { txtDoctorID_Enter(); });
    connect(cmdBrowse, &QPushButton::clicked, this, &frmInpatientRequestEntry::cmdBrowse_Click);
    connect(cmdBrowseDoctor, &QPushButton::clicked, this, &frmInpatientRequestEntry::cmdBrowseDoctor_Click);
    connect(cmdSaveNext, &QPushButton::clicked, this, &frmInpatientRequestEntry::cmdSaveNext_Click);
    connect(cmdSaveExit, &QPushButton::clicked, this, &frmInpatientRequestEntry::cmdSaveExit_Click);
    connect(cmdSavePrint, &QPushButton::clicked, this, &frmInpatientRequestEntry::cmdSavePrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmInpatientRequestEntry::cmdCancel_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmInpatientRequestEntry::cmdExit_Click);
}

// Nothing is deleted by hand: the controls and the line controller were created with this screen,
// or a frame on it, as their parent, and Qt deletes children with the parent.
frmInpatientRequestEntry::~frmInpatientRequestEntry() = default;

// Puts the screen back to its starting state, including the slip number and request date of an
// earlier posting, which ClearEntry leaves alone. Only the admission number can be typed at first;
// the table and save buttons wait for EnableEntry.
void frmInpatientRequestEntry::Form_Load()
{
    core::MakeShadowHeader(this);
    m_noQuestion = false;
    m_posted = false;
    m_withDonor = false;
    m_chargeSlip.clear();
    m_requestDate = QDateTime();
    m_admission = {};
    m_lines->reset();
    // The category lists have to be filled before a save, since the posting sends their current
    // index.
    entry::fillCategoryLists(cboTransplant, cboDialysis);
    Initialize_TableInput();
    for (QLabel *l : lblRequestEntry)
        l->clear();
    txtRequestEntry[0]->clear();
    txtRequestEntry[0]->setEnabled(true);
    txtRequestEntry[1]->clear();
    txtRequestEntry[1]->setEnabled(false);
    txtDoctorID->clear();
    txtDoctorID->setEnabled(false);
    cmdBrowseDoctor->setEnabled(true);
    txtStudyId->clear();
    txtStudyName->clear();
    lblPackage->clear();
    lblPackage->hide();
    lblBatchTotal->setText(QStringLiteral("0.00"));
    fraTable->setEnabled(false);
    grdInput->hide();
    fraStudy->setEnabled(false);
    setSaveButtons(false);
    txtRequestEntry[0]->setFocus(Qt::OtherFocusReason);
}

// With m_noQuestion set the screen closes without asking. Otherwise a "no" sets Cancel and keeps
// the screen open with its entries, and a "yes" releases the exam loader before the screen goes.
void frmInpatientRequestEntry::Form_QueryUnload(bool &Cancel, ui::UnloadMode)
{
    if (!m_noQuestion) {
        if (!ui::askExit(ExitQuestion)) {
            Cancel = true;
            m_noQuestion = false;
            return;
        }
        core::ReleaseExamLoader();
    }
    // The flag is good for one close only; a later close of the same screen asks again unless
    // something sets it anew.
    m_noQuestion = false;
}

// The three save buttons change together. They are on once an admission has been accepted and off
// while the header is empty, and runSave also lends this switch to RunRequestSave.
void frmInpatientRequestEntry::setSaveButtons(bool enabled)
{
    for (QPushButton *b : {cmdSaveNext, cmdSaveExit, cmdSavePrint})
        b->setEnabled(enabled);
}

void frmInpatientRequestEntry::Initialize_TableInput() { m_lines->setUp(); }

void frmInpatientRequestEntry::refuseAdmission()
{
    // Nothing of the previous patient may stay beside the number typed:
    // neither his fields nor lines priced at his room class.
    const QString typed = txtRequestEntry[0]->text();
    Initialize_TableInput();
    ClearEntry();
    txtRequestEntry[0]->setText(typed);
}

void frmInpatientRequestEntry::showAdmission(const hospital::AdmissionRecord &a)
{
    const hospital::PatientRecord &p = a.Patient;
    // Gives "Last, First Middle". With no middle name the text ends in a blank.
    lblRequestEntry[5]->setText(p.LastName + QStringLiteral(", ") + p.FirstName + QLatin1Char(' ') + p.MiddleName);
    lblRequestEntry[0]->setText(a.HospitalNumber);
    lblRequestEntry[3]->setText(p.CivilStatus.Description);
    lblRequestEntry[1]->setText(p.Sex);
    lblRequestEntry[2]->setText(core::ComputeAge(p.BirthDate));
    lblRequestEntry[4]->setText(a.Room.Text);
    lblRequestEntry[6]->setText(a.Account.AccountNumber);
    lblRequestEntry[7]->setText(p.BloodType);
    // The box takes the number of the record found, which matters after browsing, where the
    // look-up started from an empty text.
    txtRequestEntry[0]->setText(a.IDNumber);
    // The attending doctor is only the default for the requesting doctor. LookUpDoctor may replace
    // both boxes, and the posting sends whatever code stands in txtDoctorID.
    txtDoctorID->setText(a.AttendingDoctor1.Code);
    txtRequestEntry[1]->setText(a.AttendingDoctor1.CompleteName);
}

// Every check comes before m_admission is assigned, and each failure goes through refuseAdmission,
// so a refused look-up can leave neither the new patient nor the previous one loaded. The refusals
// that show a warning here clear the screen first, so the message appears over an empty header.
bool frmInpatientRequestEntry::LoadAdmission(const QString &text, bool askPackage)
{
    const auto &search = core::session().PatientMasterSearch;
    // A session without the search component is treated like a number that was not found.
    if (!search || !search->ValidateAdmission(text)) {
        refuseAdmission();
        return false;
    }
    const hospital::AdmissionRecord a = search->Admission();
    bool closed = false;
    // If the clearance check itself fails, the admission is refused: closed would still be false
    // then, and going on would treat an unchecked account as open.
    if (!ui::tryDb(QStringLiteral("Unable to check the patient's account: "), Title,
                   [&] { closed = core::CheckClearance(a.IDNumber); })) {
        refuseAdmission();
        return false;
    }
    // Either sign is enough to refuse: the clearance check reports the account closed, or the
    // admission already carries a billing date.
    if (closed || a.BillingDate.isValid()) {
        refuseAdmission();
        ui::warn(QStringLiteral("Cannot post charges because the patient's account has already been closed. \n"
                                "Please contact BILLING DEPARTMENT for further instructions."),
                 QStringLiteral("Closed Bill"));
        return false;
    }
    if (!a.OkeyLab) {
        refuseAdmission();
        ui::warn(QStringLiteral("Patient`s account has been placed under cash basis.! \n"
                                "Please contact BILLING DEPARTMENT for further instructions."),
                 QStringLiteral("Message"));
        return false;
    }
    m_admission = a;
    showAdmission(a);
    EnableEntry();
    if (!askPackage)
        return true;
    patients::clsGetPatientInfo &info = patients::PatientInfoLoader();
    info.GetPatientInfo(a.IDNumber);
    lblPackage->setText(info.Package());
    if (!info.PackageID().isEmpty()) {
        if (!ui::askYesNo(lblRequestEntry[5]->text() + QStringLiteral(" is under ") + info.Package()
                              + QStringLiteral(".\nDo you want to continue?"),
                          QStringLiteral("Package"))) {
            // The clerk chose not to go on, so the exit question is skipped. The result is still
            // true because the admission itself was accepted; a caller cannot take true to mean
            // that the screen stays open.
            m_noQuestion = true;
            close();
            return true;
        }
        lblPackage->show();
    }
    // Called a second time to bring the focus back to the first entry cell after the package
    // question.
    EnableEntry();
    return true;
}

void frmInpatientRequestEntry::txtRequestEntry_Enter(int index)
{
    if (index == 0) {
        LoadAdmission(txtRequestEntry[0]->text(), true);
        return;
    }
    // The name box looks a doctor up by name while no code is given.
    if (!txtRequestEntry[1]->text().isEmpty() && txtDoctorID->text().isEmpty())
        LookUpDoctor(txtRequestEntry[1]->text());
}

void frmInpatientRequestEntry::cmdBrowse_Click() { LoadAdmission(QString(), false); }

// Opens the table for entry at row 1, column 1. It does not touch the lines already in the grid.
void frmInpatientRequestEntry::EnableEntry()
{
    cmdBrowseDoctor->setEnabled(true);
    txtDoctorID->setEnabled(true);
    fraTable->setEnabled(true);
    setSaveButtons(true);
    fraStudy->setEnabled(true);
    grdInput->show();
    grdInput->setRow(1);
    grdInput->setCol(1);
    // Has to come after fraTable is enabled, since a disabled control does not take the focus.
    grdInput->setFocus(Qt::OtherFocusReason);
}

// Drops the admission and empties the header, but not the grid lines, so its callers run
// Initialize_TableInput first. The slip number and request date stay readable for callers after
// the screen is cleared.
void frmInpatientRequestEntry::ClearEntry()
{
    m_admission = {};
    fraTable->setEnabled(false);
    grdInput->hide();
    setSaveButtons(false);
    for (QLabel *l : lblRequestEntry)
        l->clear();
    txtRequestEntry[1]->clear();
    txtRequestEntry[1]->setEnabled(true);
    lblTotalRequests->clear();
    lblBatchTotal->setText(QStringLiteral("0.00"));
    txtRequestEntry[0]->clear();
    txtRequestEntry[0]->setEnabled(true);
    // The number box must be enabled by now, or it would not take the focus for the next patient.
    txtRequestEntry[0]->setFocus(Qt::OtherFocusReason);
    txtStudyId->clear();
    txtStudyName->clear();
    fraStudy->setEnabled(false);
    lblPackage->hide();
}

// Code and name are written together from one record, so they belong to the same doctor. When
// nothing is found, or the session has no look-up component, both boxes keep what they had.
void frmInpatientRequestEntry::LookUpDoctor(const QString &criteria)
{
    const auto &search = core::session().CodeLookup;
    if (!search)
        return;
    search->setSearchMode(true);
    if (search->SearchListing(criteria, hospital::ICodeSearch::Doctors)) {
        const hospital::DoctorEntry doctor = search->DoctorRecord();
        txtDoctorID->setText(doctor.ResultCode);
        // Written as "Last,First" with no blank after the comma, unlike the patient's name in the
        // header.
        txtRequestEntry[1]->setText(doctor.LastName + QLatin1Char(',') + doctor.FirstName);
    } else if (search->Cancelled()) {
        ui::warn(QStringLiteral("Invalid Doctor!"), QStringLiteral("Invalid Code"));
    }
}

void frmInpatientRequestEntry::txtDoctorID_Enter()
{
    LookUpDoctor(txtDoctorID->text());
    // After Cancel the code box can still be in use while the grid is hidden; the focus then stays
    // where it is.
    if (grdInput->isVisible() && grdInput->isEnabled())
        grdInput->setFocus(Qt::OtherFocusReason);
}

void frmInpatientRequestEntry::cmdBrowseDoctor_Click() { LookUpDoctor(txtDoctorID->text()); }

// Only the code and quantity columns are checked here; the rules themselves belong to the line
// controller.
bool frmInpatientRequestEntry::ValidateExamCodes() { return m_lines->ValidateExamCodes({col::Code, col::Quantity}); }

bool frmInpatientRequestEntry::ConfirmStudyCharges()
{
    // The charging:: prefix is needed: inside the class the bare name finds this member, which
    // takes no arguments.
    return charging::ConfirmStudyCharges(txtStudyId->text(), txtStudyName->text());
}

// Posts the grid's lines for the loaded admission and returns whether that worked. The slip number
// and date are taken over only after the posting returns, so a failed attempt leaves those of the
// last successful one. m_noQuestion is likewise set only on success, so after a failure closing
// the screen still asks.
bool frmInpatientRequestEntry::SaveInpatientRequests()
{
    m_posted = true;
    RequestHeader h;
    h.hospNum = m_admission.HospitalNumber.trimmed();
    h.idNum = m_admission.IDNumber.trimmed();
    h.patientClass = QStringLiteral("I");
    h.room = m_admission.Room.Text.trimmed();
    h.doctorId = txtDoctorID->text();
    h.studyId = txtStudyId->text().trimmed();
    // A combo box with nothing selected has index -1, which is sent as 0, the same as its first
    // entry.
    h.transplant = qMax(0, cboTransplant->currentIndex());
    h.dialysis = qMax(0, cboDialysis->currentIndex());
    const auto &user = core::session().CurrentUser;
    h.employeeCode = user ? user->EmployeeCode() : QString();

    // Profile members at their class-E fee, quantity 1 and own specimen; a
    // log-book line for every line, profiles included, at 0.
    RequestPostingRules rules;
    rules.labMasterArgs = 21;
    rules.memberAmount = RequestPostingRules::MemberAmount::ProfFeeE;
    rules.memberQuantityOne = true;
    rules.memberSpecimenAlwaysOwn = true;
    rules.logBookForProfiles = true;
    rules.logBookAtZero = true;
    try {
        // The lines are read from the grid inside the try block, so a standard exception from
        // reading them is reported like one from the posting.
        const PostedSlip slip = postRequestLines(core::labConnection(), h, requestLinesOf(*grdInput), rules);
        m_chargeSlip = slip.number;
        m_requestDate = slip.requestDate;
        m_noQuestion = true;
        return true;
    } catch (const std::exception &e) {
        m_posted = false;
        reportSaveError(e);
        return false;
    }
}

// Takes the patient's number from m_admission, which ClearEntry empties, so printing has to come
// before the screen is cleared for the next patient.
void frmInpatientRequestEntry::PrintChargeSlip()
{
    charging::PrintChargeSlip(m_admission.IDNumber, m_chargeSlip, QStringLiteral("Communication Chargeslip"),
                              SlipOutput::Viewer);
}

// Supplies the steps of a save; which of them run for the given button, and in what order, is
// decided in RunRequestSave. The callbacks capture this screen and read its state when called, so
// they see the grid and slip number as they are at that moment.
void frmInpatientRequestEntry::runSave(SaveButton button)
{
    RequestSaveSteps steps;
    steps.setSaveButtons = [this](bool on) { setSaveButtons(on); };
    steps.confirmStudy = [this] { return ConfirmStudyCharges(); };
    steps.validate = [this] { return ValidateExamCodes(); };
    steps.hasLines = [this] { return !requestLinesOf(*grdInput).isEmpty(); };
    steps.post = [this] { return SaveInpatientRequests(); };
    // In the viewer, after the hourglass.
    steps.print = [this] { PrintChargeSlip(); };
    steps.focusGrid = [this] {
        if (grdInput->isVisible())
            grdInput->setFocus(Qt::OtherFocusReason);
    };
    // The lines go first and the admission after them, the same order as in Cancel and in a
    // refused look-up.
    steps.clearForNext = [this] {
        Initialize_TableInput();
        ClearEntry();
    };
    // Closing passes through Form_QueryUnload, which stays silent because the successful posting
    // has set m_noQuestion.
    steps.close = [this] { close(); };
    RunRequestSave(button, steps);
}

void frmInpatientRequestEntry::cmdSaveNext_Click() { runSave(SaveButton::Next); }
void frmInpatientRequestEntry::cmdSaveExit_Click() { runSave(SaveButton::Exit); }
void frmInpatientRequestEntry::cmdSavePrint_Click() { runSave(SaveButton::Print); }

// Throws away the lines and the patient without asking and leaves the screen open for another
// admission number.
void frmInpatientRequestEntry::cmdCancel_Click()
{
    Initialize_TableInput();
    ClearEntry();
}

// Leaves the exit question to Form_QueryUnload, so this button and other ways of closing the
// screen follow the same rule.
void frmInpatientRequestEntry::cmdExit_Click() { close(); }

} // namespace charging

/*
 * Takes a cash patient's exam request from the name look-up to the posted assessment and its
 * charge slip. A found patient fills the locked boxes and opens the doctor boxes, the doctor steps
 * open the grid through EnableEntry, and the three save buttons meet in runSave, which checks,
 * posts, prints and then clears or closes. The exam lines are worked by m_lines, which reads the
 * patient's class from a hidden box. ClearEntry is the common way back to an empty screen. Two
 * flags link the steps: m_saved tells runSave how posting went, and m_skipExitQuestion lets the
 * screen close without asking.
 */
#include "charging/frmAssessmentEntry.h"

#include "charging/assessmentposting.h"
#include "charging/cashpatient.h"
#include "charging/chargeposting.h"
#include "charging/chargeslip.h"
#include "charging/entryparts.h"
#include "charging/examlinecontroller.h"
#include "charging/packageexplosion.h"
#include "charging/specimenpick.h"
#include "core/clsDateSettings.h"
#include "core/clsLoadExam.h"
#include "core/modLab.h"
#include "core/session.h"
#include "patients/clsOutpatientSearch.h"
#include "patients/listedpatient.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/ctlgrid.h"
#include "platform/ui/grids/keycodes.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"
#include "platform/ui/validation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace charging {

namespace {

using core::Placed;

const QString Title = QStringLiteral("Assessment Entry");
const QString ExitQuestion = QStringLiteral("Are you sure you want to exit without saving?");

// Read-only rather than disabled, so the text can still be selected and copied while typing is
// refused; setText from code still works.
QLineEdit *lockedBox(QWidget *parent, const QString &name, const QRect &place)
{
    auto *box = Placed(new QLineEdit(parent), name, place);
    box->setReadOnly(true);
    return box;
}

} // namespace

// Builds and wires the controls once; the starting values are set in Form_Load. The widgets and
// the line controller have Qt parents, which delete them, so the destructor has nothing to free.
frmAssessmentEntry::frmAssessmentEntry(QWidget *parent) : ui::Screen(parent, ui::WindowKind::ToolWindow)
{
    using ui::twipsRect;
    setWindowTitle(Title);
    setFixedSize(ui::twipsSize(11595, 7980));

    lblHeader = {core::TitleLabel(this, QStringLiteral("Cash Patients Request Entry"), twipsRect(240, 90, 7000, 500))};

    fraPatientType = Placed(new QGroupBox(QStringLiteral("&Patient Type"), this), QStringLiteral("fraPatientType"),
                           twipsRect(240, 700, 2900, 1500));
    const QStringList kinds{QStringLiteral("&Walk-In Patients"), QStringLiteral("&OPD/Regular Patients"),
                            QStringLiteral("&Confined Patients")};
    for (int i = 0; i < 3; ++i) {
        // The position in this array is the patient kind itself: patientKind returns it and
        // optPatientType_Click receives it. The buttons stand 380 twips apart, with tops at 300,
        // 680 and 1060.
        optPatientType[size_t(i)] = Placed(new QRadioButton(kinds.at(i), fraPatientType),
                                          QStringLiteral("optPatientType_%1").arg(i), twipsRect(180, 300 + i * 380, 2600, 330));
    }

    core::CaptionLabel(this, QStringLiteral("Patient Name :"), twipsRect(3360, 800, 1500, 285));
    txtLName = Placed(new QLineEdit(this), QStringLiteral("txtLName"), twipsRect(4900, 760, 6400, 330));
    lblHospNum = Placed(new QLabel(QStringLiteral("Transaction No. :"), this), QStringLiteral("lblRequest_13"),
                       twipsRect(3360, 1220, 1500, 285));
    txtHospNum = lockedBox(this, QStringLiteral("txtHospNum"), twipsRect(4900, 1180, 1900, 330));
    core::CaptionLabel(this, QStringLiteral("Sex"), twipsRect(7000, 1220, 400, 285));
    txtSex = lockedBox(this, QStringLiteral("txtSex"), twipsRect(7420, 1180, 600, 330));
    core::CaptionLabel(this, QStringLiteral("Age"), twipsRect(8200, 1220, 450, 285));
    txtAge = lockedBox(this, QStringLiteral("txtAge"), twipsRect(8660, 1180, 900, 330));
    core::CaptionLabel(this, QStringLiteral("Status"), twipsRect(9700, 1220, 600, 285));
    txtStatus = lockedBox(this, QStringLiteral("txtStatus"), twipsRect(10320, 1180, 980, 330));

    core::CaptionLabel(this, QStringLiteral("Doctor  :"), twipsRect(3360, 1640, 1500, 285));
    txtDoctorID = Placed(new QLineEdit(this), QStringLiteral("txtDoctorID"), twipsRect(4900, 1600, 1100, 330));
    cmdBrowseDoctor = Placed(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdBrowseDoctor"),
                            twipsRect(6030, 1600, 420, 330));
    txtDoctorName = Placed(new QLineEdit(this), QStringLiteral("txtDoctorName"), twipsRect(6490, 1600, 4810, 330));

    fraTable = Placed(new QGroupBox(QStringLiteral("Examination Table"), this), QStringLiteral("fraTable"),
                     twipsRect(120, 2300, 11355, 4500));
    grdInput = Placed(new QMGrid::ctlGrid(fraTable), QStringLiteral("grdInput"), twipsRect(120, 300, 11115, 3820));
    core::CaptionLabel(fraTable, QStringLiteral("F3 - Delete Line"), twipsRect(150, 4160, 2400, 255));

    lblToday = core::GreetingLabel(this, twipsRect(240, 6900, 6000, 300));
    core::CaptionLabel(this, QStringLiteral("Total Charges"), twipsRect(7400, 6930, 1400, 285));
    lblBatchTotal = core::ValueBox(this, QStringLiteral("lblBatchTotal"), twipsRect(8800, 6880, 2520, 360));
    lblBatchTotal->setText(QStringLiteral("0.00"));
    lblBatchTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = lblBatchTotal->font();
    bold.setBold(true);
    lblBatchTotal->setFont(bold);

    cmdSaveNext = Placed(new QPushButton(QStringLiteral("Save/&Next"), this), QStringLiteral("cmdRequestEntry_0"),
                        twipsRect(240, 7380, 1500, 420));
    cmdSaveExit = Placed(new QPushButton(QStringLiteral("Sa&ve/Exit"), this), QStringLiteral("cmdSaveExit"),
                        twipsRect(1860, 7380, 1500, 420));
    cmdSavePrint = Placed(new QPushButton(QStringLiteral("Save/&Print"), this), QStringLiteral("cmdRequestEntry_3"),
                         twipsRect(3480, 7380, 1500, 420));
    cmdCancel = Placed(new QPushButton(QStringLiteral("&Cancel"), this), QStringLiteral("cmdCancel"),
                      twipsRect(8280, 7380, 1500, 420));
    cmdExit = Placed(new QPushButton(QStringLiteral("E&xit"), this), QStringLiteral("cmdRequestEntry_4"),
                    twipsRect(9900, 7380, 1420, 420));

    // The call also hands back the list inside the frame through its last argument; both go to the
    // line controller below. The rectangle falls within that of fraTable, so the list appears over
    // the grid area.
    fraSpecimen = SpecimenPick::makeListFrame(this, twipsRect(2400, 2900, 5700, 2700), &lvwSpecimen);

    // Carried by the screen and never shown: their fixed values are what the
    // posting sends, the package box is reached by no key.
    txtIdNumber = Placed(new QLineEdit(this), QStringLiteral("txtIdNumber"), twipsRect(0, 0, 10, 10));
    txtRoomClassId = Placed(new QLineEdit(this), QStringLiteral("txtRoomClassId"), twipsRect(0, 0, 10, 10));
    txtRoom = Placed(new QLineEdit(this), QStringLiteral("txtRoom"), twipsRect(0, 0, 10, 10));
    cboTransplant = Placed(new QComboBox(this), QStringLiteral("cboTransplant"), twipsRect(7400, 2000, 1800, 330));
    cboDialysis = Placed(new QComboBox(this), QStringLiteral("cboDialysis"), twipsRect(9300, 2000, 1800, 330));
    chkService = Placed(new QCheckBox(QStringLiteral("Forward Result to OP-SERVICE"), this), QStringLiteral("chkService"),
                       twipsRect(7400, 120, 3900, 285));
    lblPackage = Placed(new QLabel(QStringLiteral("Package "), this), QStringLiteral("lblPackage"),
                       twipsRect(3360, 2000, 1500, 285));
    txtPackageCode = Placed(new QLineEdit(this), QStringLiteral("txtPackageCode"), twipsRect(4900, 1960, 1100, 330));
    cmdBrowse = Placed(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdBrowse"),
                      twipsRect(6030, 1960, 420, 330));
    txtPackageName = Placed(new QLineEdit(this), QStringLiteral("txtPackageName"), twipsRect(6490, 1960, 4810, 330));
    txtPackageName->setReadOnly(true);
    // The list type is spelled out because the members are pointers to different widget classes,
    // from which a plain braced list could not deduce a common type.
    for (QWidget *hidden : std::initializer_list<QWidget *>{txtIdNumber, txtRoomClassId, txtRoom, cboTransplant,
                                                            cboDialysis, chkService, lblPackage, txtPackageCode,
                                                            cmdBrowse, txtPackageName})
        hidden->hide();

    // Each call links one pair, so the pairs must follow one another in this order to make a
    // single chain. focusNextChild moves along it, for instance when the doctor code is "0".
    setTabOrder(txtLName, txtDoctorID);
    setTabOrder(txtDoctorID, cmdBrowseDoctor);
    setTabOrder(cmdBrowseDoctor, txtDoctorName);
    setTabOrder(txtDoctorName, grdInput);
    setTabOrder(grdInput, cmdSaveNext);

    // The controller works on the screen's own widgets, so this block has to stay after the
    // creation of the grid, the specimen list, the labels and the save button.
    ExamLineController::Controls controls;
    controls.grid = grdInput;
    controls.table = fraTable;
    controls.specimenFrame = fraSpecimen;
    controls.specimenList = lvwSpecimen;
    controls.total = lblBatchTotal;
    controls.today = lblToday;
    controls.nextControl = cmdSaveNext;
    ExamLineProfile profile = cashPatientProfile();
    // The class is read from the hidden box at each call, not fixed here, so the next patient's
    // class applies without a new controller. Rates and readers' fees go by the same class.
    profile.rateClass = profile.feeClass = [this] { return txtRoomClassId->text().trimmed(); };
    m_lines = new ExamLineController(controls, profile, this);
    // Cancel and Exit must work while a cell holds a bad entry; without these exemptions the
    // cell's validation could keep the user in the grid.
    grdInput->SkipValidationFor(cmdCancel);
    grdInput->SkipValidationFor(cmdExit);

    // The index is captured by value because the loop variable is gone when a click arrives. The
    // clicked signal does not fire on setChecked, so Form_Load can preset a button without running
    // the handler.
    for (int i = 0; i < 3; ++i)
        connect(optPatientType[size_t(i)], &QRadioButton::clicked, this, [this, i] { optPatientType_Click(i); });
    ui::typing(txtLName).upperCase().onEnter([this] { txtLName_Enter(); });
    // textChanged fires for changes made by code as well as by typing, so each setText or clear
    // that alters the code also runs txtDoctorID_Change.
    connect(txtDoctorID, &QLineEdit::textChanged, this, &frmAssessmentEntry::txtDoctorID_Change);
    ui::typing(txtDoctorID).onEnter([this] { txtDoctorID_Enter(); });
    connect(cmdBrowseDoctor, &QPushButton::clicked, this, [this] { LookUpDoctor(QString()); });
    ui::typing(txtDoctorName).upperCase().onEnter([this] { EnableEntry(); });
    ui::validation(txtDoctorName).skip(cmdCancel).skip(cmdExit);
    connect(&ui::validation(txtDoctorName), &ui::Validation::Validate, this, &frmAssessmentEntry::txtDoctorName_Validate);
    ui::typing(cboTransplant).onEnter([this] { focusNextChild(); });
    ui::typing(cboDialysis).onEnter([this] { EnableEntry(); });
    ui::typing(txtPackageCode).upperCase().onEnter([this] { txtPackageCode_Enter(); });
    connect(cmdSaveNext, &QPushButton::clicked, this, &frmAssessmentEntry::cmdSaveNext_Click);
    connect(cmdSaveExit, &QPushButton::clicked, this, &frmAssessmentEntry::cmdSaveExit_Click);
    connect(cmdSavePrint, &QPushButton::clicked, this, &frmAssessmentEntry::cmdSavePrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAssessmentEntry::cmdCancel_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmAssessmentEntry::cmdExit_Click);
    setCancelButton(cmdExit);
}

frmAssessmentEntry::~frmAssessmentEntry() = default;

// Puts the flags, the last posted number and the controls into their starting state. The
// controller is reset before ClearEntry, which sets the grid up again through it.
void frmAssessmentEntry::Form_Load()
{
    core::MakeShadowHeader(this);
    m_saved = false;
    m_skipExitQuestion = false;
    m_assessmentNum.clear();
    m_savedPatient.clear();
    m_lines->reset();
    optPatientType[0]->setChecked(true);
    lblHospNum->setText(QStringLiteral("Transaction No. :"));
    txtRoom->clear();
    ClearEntry();
    // These controls wait for a patient: txtLName_Enter enables the code box, its browse button
    // and the two lists once the look-up succeeds.
    txtDoctorID->setEnabled(false);
    cmdBrowseDoctor->setEnabled(false);
    txtDoctorName->setEnabled(false);
    cboTransplant->setEnabled(false);
    cboDialysis->setEnabled(false);
    // This must follow ClearEntry, which leaves the total blank.
    lblBatchTotal->setText(QStringLiteral("0.00"));
    txtLName->setFocus(Qt::OtherFocusReason);
}

// Decides whether the screen may close. After a successful save it closes without a question;
// otherwise a "no" sets Cancel and the screen stays as it was.
void frmAssessmentEntry::Form_QueryUnload(bool &Cancel, ui::UnloadMode)
{
    if (m_skipExitQuestion)
        return;
    if (!ui::askExit(ExitQuestion)) {
        Cancel = true;
        return;
    }
    // Reached only after a "yes": a refused close keeps the exam loader, which loading a package
    // still uses.
    core::ReleaseExamLoader();
}

// Gives 0 for walk-in, 1 for OPD or regular and 2 for confined patients, and 0 if no button is
// checked. txtLName_Enter casts the number to CashPatientKind, so the order of the buttons and of
// that enumeration must agree.
int frmAssessmentEntry::patientKind() const
{
    for (int i = 0; i < 3; ++i)
        if (optPatientType[size_t(i)]->isChecked())
            return i;
    return 0;
}

// Cancel and Exit are left out on purpose of the rule that saving needs an open entry: they stay
// usable while the grid is shut.
void frmAssessmentEntry::setSaveButtons(bool enabled)
{
    for (QPushButton *b : {cmdSaveNext, cmdSaveExit, cmdSavePrint})
        b->setEnabled(enabled);
}

// Prepares the two category lists and the grid for a new request. Clearing m_saved here keeps the
// result of the last patient's save from counting for the next one.
void frmAssessmentEntry::Initialize_TableInput()
{
    entry::fillCategoryLists(cboTransplant, cboDialysis);
    m_saved = false;
    m_lines->setUp();
}

// Opens the grid for typing; the code, browse and name steps of the doctor end here. The frame is
// enabled and the grid shown before the focus is set, since a disabled or hidden widget cannot
// take the keyboard. The cursor starts at row 1, the lowest row that LoadPackageExams fills too.
void frmAssessmentEntry::EnableEntry()
{
    fraTable->setEnabled(true);
    grdInput->show();
    setSaveButtons(true);
    grdInput->setRow(1);
    grdInput->setCol(1);
    grdInput->setFocus(Qt::OtherFocusReason);
}

// Shuts the grid and empties the patient and doctor boxes. With txtRoomClassId cleared there is no
// rate class, and rateOfClass would price a line at 0 until the next patient brings one.
void frmAssessmentEntry::DisableEntry()
{
    fraTable->setEnabled(false);
    grdInput->hide();
    setSaveButtons(false);
    cboTransplant->setCurrentIndex(0);
    cboDialysis->setCurrentIndex(0);
    for (QLineEdit *box : {txtAge, txtDoctorID, txtHospNum, txtLName, txtDoctorName, txtSex, txtStatus, txtRoomClassId})
        box->clear();
    lblBatchTotal->clear();
}

// Empties the screen for the next patient, without asking. The chosen patient kind and its label
// stay, so several patients of one kind can follow each other. The save buttons are switched off
// again after the grid's set-up, so they end disabled until EnableEntry.
void frmAssessmentEntry::ClearEntry()
{
    DisableEntry();
    Initialize_TableInput();
    setSaveButtons(false);
    txtDoctorName->clear();
    txtIdNumber->clear();
    lblBatchTotal->clear();
    txtDoctorID->clear();
    // Needed before another look-up: txtLName_Enter ignores Enter while the name box is read-only.
    txtLName->setReadOnly(false);
    txtPackageCode->clear();
    txtPackageName->clear();
    // Undoes the lock that LoadPackageExams sets after loading a package.
    txtPackageCode->setEnabled(true);
}

// A change of kind discards the whole entry, because the patient shown was looked up under the
// other kind. Only walk-in patients, index 0, are labelled by a transaction number.
void frmAssessmentEntry::optPatientType_Click(int index)
{
    lblHospNum->setText(index == 0 ? QStringLiteral("Transaction No. :") : QStringLiteral("Hospital No. :"));
    ClearEntry();
    if (txtLName->isVisible())
        txtLName->setFocus(Qt::OtherFocusReason);
}

// Looks the typed name up within the chosen patient kind. A failed look-up changes no box and
// returns to the name; a found patient fills the boxes, including the hidden class that prices the
// exam lines, and moves on to the doctor.
void frmAssessmentEntry::txtLName_Enter()
{
    if (txtLName->isReadOnly())
        return;
    CashPatient p;
    if (!lookUpCashPatient(CashPatientKind(patientKind()), txtLName->text().trimmed(), Title, p)) {
        txtLName->setFocus(Qt::OtherFocusReason);
        return;
    }
    showCashPatient({txtHospNum, txtIdNumber, txtLName, txtSex, txtAge, txtStatus, txtRoomClassId}, p);
    for (QWidget *w : std::initializer_list<QWidget *>{cboTransplant, cboDialysis, cmdBrowseDoctor, txtDoctorID})
        w->setEnabled(true);
    txtDoctorID->setFocus(Qt::OtherFocusReason);
}

void frmAssessmentEntry::txtDoctorID_Change() { entry::doctorCodeChanged(txtDoctorID, txtDoctorName); }

// The code "0" stands for no look-up: the focus moves on and the grid stays shut until Enter in
// txtDoctorName opens it. Any other code is searched, and the grid opens afterwards whatever the
// search found.
void frmAssessmentEntry::txtDoctorID_Enter()
{
    if (txtDoctorID->text() == QLatin1String("0")) {
        focusNextChild();
        return;
    }
    entry::findDoctorByCode(txtDoctorID, txtDoctorName);
    EnableEntry();
}

// Picks a doctor from the search list. Except for the code "0", the grid opens in each case,
// whether a doctor was chosen, the search was cancelled or the session has no search at all; the
// empty name is left to the validation of the name box.
void frmAssessmentEntry::LookUpDoctor(const QString &criterion)
{
    if (txtDoctorID->text() == QLatin1String("0"))
        return;
    const auto &search = core::session().CodeLookup;
    if (search) {
        search->setSearchMode(true);
        if (search->SearchListing(criterion, hospital::ICodeSearch::Doctors)) {
            const hospital::DoctorEntry doctor = search->DoctorRecord();
            // The code goes in before the name: writing it fires txtDoctorID_Change, which also
            // works on the name box, so a name written first could be lost.
            txtDoctorID->setText(doctor.ResultCode);
            txtDoctorName->setText(doctor.LastName + QLatin1Char(',') + doctor.FirstName);
        } else if (search->Cancelled()) {
            ui::warn(QStringLiteral("Invalid Doctor!"), QStringLiteral("Invalid Code"));
        }
    }
    EnableEntry();
}

void frmAssessmentEntry::txtDoctorName_Validate(bool &Cancel) { entry::refuseEmptyDoctorName(txtDoctorName, Cancel); }

bool frmAssessmentEntry::ValidateExamCodes() { return m_lines->ValidateExamCodes({col::Code, col::Amount}); }

// Posts the header and the grid's lines, and reports through m_saved instead of a return value.
// The caller must have checked the lines first. An exception is turned into a message here and
// does not reach runSave.
void frmAssessmentEntry::SaveAssessment()
{
    m_saved = true;
    AssessmentHeader h;
    h.patientName = txtLName->text();
    h.hospNum = txtHospNum->text();
    h.idNum = txtIdNumber->text();
    h.doctorId = txtDoctorID->text().trimmed();
    h.doctorName = txtDoctorName->text();
    // A list without a selection has index -1, which is sent as 0, the same as its first entry.
    h.transplant = qMax(0, cboTransplant->currentIndex());
    h.dialysis = qMax(0, cboDialysis->currentIndex());
    h.opService = chkService->isChecked() ? 1 : 0;
    const auto &user = core::session().CurrentUser;
    // Without a signed-in user the employee code goes out empty instead of reading through a null
    // pointer.
    h.employeeCode = user ? user->EmployeeCode() : QString();
    try {
        // The number is not taken here: the function that takes it is passed along, and the number
        // used comes back in the result.
        const PostedAssessment posted = postAssessment(core::labConnection(), takeAssessmentNumber,
                                                       cashAssessmentRows(h, requestLinesOf(*grdInput)));
        // Set only after posting has returned, so a failed save leaves the last posted number in
        // place. The flag set below lets Save/Exit close without the exit question.
        m_assessmentNum = posted.number;
        m_savedPatient = h.patientName;
        m_saved = true;
        m_skipExitQuestion = true;
    } catch (const std::exception &e) {
        m_saved = false;
        // What failed is still on the screen: closing it asks first.
        m_skipExitQuestion = false;
        ui::critical(QStringLiteral("Unable to Save Data!"), QStringLiteral("Save Error"));
        Q_UNUSED(e);
    }
}

// Needs m_assessmentNum from a successful save and the ID still in its hidden box, so it must run
// before ClearEntry. The qualified name calls the free function; without it the call would resolve
// to this method.
void frmAssessmentEntry::PrintChargeSlip()
{
    charging::PrintChargeSlip(txtIdNumber->text(), m_assessmentNum, QStringLiteral("CASH PATIENT CHARGESLIP"),
                              SlipOutput::Printer);
}

bool frmAssessmentEntry::Search_RegisteredOPD()
{
    // The visit search it stands for; no event of the screen calls it.
    patients::clsOutpatientSearch &visit = patients::OutpatientLookup();
    if (visit.ValidatePatient(txtLName->text().trimmed())) {
        txtHospNum->setText(visit.HospitalNumber());
        txtIdNumber->setText(QLatin1Char('T') + visit.HospitalNumber() + QLatin1Char('C'));
        txtLName->setText(visit.LastName() + QStringLiteral(", ") + visit.FirstName() + QLatin1Char(' ')
                          + visit.MiddleName());
        txtSex->setText(visit.Sex());
        txtAge->setText(visit.Age());
        txtStatus->setText(patients::ListedPatient::civilStatusWord(visit.CivilStatus()));
    }
    return true;
}

// The common path of the save buttons: check the codes, refuse an empty request, post, print if
// asked, then close or clear. The first two tests return before anything is posted and lead back
// to the grid.
void frmAssessmentEntry::runSave(SaveButton button)
{
    bool validated = false;
    {
        // The wait cursor lasts to the end of this block, early returns included, so it is gone
        // before the screen closes or clears.
        ui::Hourglass wait;
        validated = ValidateExamCodes();
        if (!validated) {
            if (grdInput->isVisible())
                grdInput->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (requestLinesOf(*grdInput).isEmpty()) {
            // Nothing to assess: no number is taken, nothing is printed.
            ui::inform(QStringLiteral("There are no examinations to save."), QStringLiteral("Message"));
            if (grdInput->isVisible())
                grdInput->setFocus(Qt::OtherFocusReason);
            return;
        }
        SaveAssessment();
        // SaveAssessment returns nothing, so m_saved is the only sign that there is a new number
        // to print.
        if (m_saved && button == SaveButton::Print)
            PrintChargeSlip();
    }
    // After a failed save, Next and Print stop here. Exit goes on to close(), where
    // Form_QueryUnload asks first because the failure has cleared m_skipExitQuestion; a "no" keeps
    // the lines on the screen.
    if (!m_saved && button != SaveButton::Exit) {
        // The lines stay for another try; nothing was posted.
        if (grdInput->isVisible())
            grdInput->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (button == SaveButton::Exit) {
        close();
        return;
    }
    // Comes after printing, since it empties the ID that the slip needs.
    ClearEntry();
    if (txtLName->isVisible())
        txtLName->setFocus(Qt::OtherFocusReason);
}

void frmAssessmentEntry::cmdSaveNext_Click() { runSave(SaveButton::Next); }
void frmAssessmentEntry::cmdSaveExit_Click() { runSave(SaveButton::Exit); }
void frmAssessmentEntry::cmdSavePrint_Click() { runSave(SaveButton::Print); }

// Drops the entry without a question and keeps the screen open for the next patient.
void frmAssessmentEntry::cmdCancel_Click()
{
    ClearEntry();
    if (txtLName->isVisible())
        txtLName->setFocus(Qt::OtherFocusReason);
}

void frmAssessmentEntry::cmdExit_Click()
{
    {
        ui::Hourglass wait;
    }
    // The question about unsaved work is not asked here but in Form_QueryUnload, so closing by
    // other ways is covered as well.
    close();
}

// Finds the package by the typed code and writes back the code and name as found, before the exams
// are loaded from the code box. A database error shows a message; an unknown code leaves the boxes
// as they are.
void frmAssessmentEntry::txtPackageCode_Enter()
{
    std::optional<PackageCode> package;
    if (!ui::tryDb(QStringLiteral("Unable to look up the package: "), Title,
                   [&] { package = lookUpPackage(txtPackageCode->text()); }))
        return;
    if (!package)
        return;
    txtPackageCode->setText(package->code);
    txtPackageName->setText(package->name);
    LoadPackageExams();
}

// Works in two passes: the package is first resolved into its complete list of lines, and only
// then is the grid written. A failure in the first pass therefore leaves the grid untouched.
void frmAssessmentEntry::LoadPackageExams()
{
    std::optional<ExplodedPackage> exploded;
    const bool done = ui::tryDb(QStringLiteral("Unable to load the package: "), Title, [&] {
        exploded = explodePackage(txtPackageCode->text(), txtRoomClassId->text(), [](const QString &examId) {
            std::optional<FoundComponent> found;
            const hospital::CodeRecord r = core::SearchLabCode(1, examId, QStringLiteral("B"));
            // LabCodeFound is a shared result of the last search, so it must be read right after
            // SearchLabCode, before another search replaces it.
            if (!core::LabCodeFound)
                return found;
            found = FoundComponent{r.text(QStringLiteral("LabExamID")), r.text(QStringLiteral("LabExam")), r};
            return found;
        });
    });
    // Two cases end here: after a database error the message has been shown, while a package that
    // gave no result sends the user back to the code box.
    if (!done || !exploded) {
        if (exploded == std::nullopt && done)
            txtPackageCode->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The components go on the grid's current line, one after the other,
    // each as an exam line of its own at its rate, never marked up.
    const bool night = m_lines->nightHoliday();
    int row = grdInput->Row() < 1 ? 1 : grdInput->Row();
    ui::tryDb(QStringLiteral("Unable to load the package: "), Title, [&] {
        for (const PackageLine &line : exploded->lines) {
            if (grdInput->Rows() < row + 2)
                grdInput->setRows(row + 2);
            // The quantity is 1, so the item price, the price and the amount share one text: a
            // rate of 150 gives "150.00" in the three cells.
            const QString rate = lines::hashes(line.amount);
            grdInput->Set_CellText(row, col::Code, line.examCode);
            grdInput->Set_CellText(row, col::Exam, line.examName);
            grdInput->Set_CellText(row, col::Quantity, QStringLiteral("1"));
            grdInput->Set_CellText(row, col::SpecimenID, line.specimenId);
            grdInput->Set_CellText(row, col::Specimen, line.specimen);
            for (int c : {col::ItemPrice, col::Price, col::Amount})
                grdInput->Set_CellText(row, c, rate);
            core::clsLoadExam &exam = core::ExamLoader();
            // Loads the exam into the shared loader; the section and the fixed-rate answer below
            // belong to this exam only until the next LoadExam.
            exam.LoadExam(line.examCode);
            grdInput->Set_CellText(row, col::Section, exam.Found() ? exam.SectionID() : QString());
            grdInput->Set_CellText(row, col::OpenPrice, exam.FixRate() ? QStringLiteral("N") : QStringLiteral("Y"));
            // The same night rule as entryPrice: "Y" presets STAT, "N" ROUTINE, and another answer
            // leaves the type cell alone. The price cells are not changed by it, and by day the
            // nature is not asked.
            if (night) {
                const QString nature = core::DateSettings().IsStat(line.examCode);
                if (nature == QLatin1String("Y"))
                    grdInput->Set_CellText(row, col::Type, QStringLiteral("STAT"));
                else if (nature == QLatin1String("N"))
                    grdInput->Set_CellText(row, col::Type, QStringLiteral("ROUTINE"));
            }
            ++row;
        }
    });
    // Keeps a second package from being loaded onto the same request; ClearEntry opens the box
    // again.
    txtPackageCode->setEnabled(false);
}

} // namespace charging

/*
 * Records laboratory requests by hand under the number of an existing charge slip. The patient
 * type picks the search that txtLName_Enter runs; a patient found unlocks the doctor and category
 * boxes, and EnableEntry then opens the exam grid. A save button checks the lines and the CS
 * number, posts the grid under a reference built from that number and may print a slip, after
 * which ClearEntry returns to the first step. Hidden boxes carry values between these steps, such
 * as the room class that the search writes and the line controller reads.
 */
#include "backlog/frmBackLogEntry.h"

#include "charging/chargeposting.h"
#include "charging/entryparts.h"
#include "charging/examlinecontroller.h"
#include "charging/labchargeslip.h"
#include "charging/specimenpick.h"
#include "core/clsLoadExam.h"
#include "core/modLab.h"
#include "core/session.h"
#include "patients/clsCashPatientSearch.h"
#include "patients/clsOutpatientSearch.h"
#include "platform/db/connection.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>

namespace backlog {

namespace entry = charging::entry;

namespace {

const QString Title = QStringLiteral("Manual Request Entry");
const QString ExitQuestion = QStringLiteral("Are you sure you want to exit without saving?");

// The values are the indexes of optPatientType and follow the order of the captions in the
// constructor, so the two have to change together.
enum PatientType { WalkIn = 0, Charge = 1, Confined = 2 };
// The values index cmdRequestEntry and form part of the buttons' object names. No button has the
// value 2, so code that visits several buttons names them instead of counting.
enum Button { SaveNext = 0, SaveExit = 1, SavePrint = 3, Exit = 4 };

using core::Placed;

using core::CaptionLabel;

// A box for values that the code fills in: the user can neither type in it nor give it the focus,
// but setText still works.
QLineEdit *lockedBox(QWidget *parent, const QString &name, const QRect &place)
{
    QLineEdit *box = Placed(new QLineEdit(parent), name, place);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// The civil-status word of a code "0" to "5"; any other code has none.
QString civilStatusWord(const QString &code)
{
    static const QStringList words{QStringLiteral("Child"),     QStringLiteral("Single"),
                                   QStringLiteral("Married"),   QStringLiteral("Widow"),
                                   QStringLiteral("Separated"), QStringLiteral("Divorced")};
    bool ok = false;
    const int i = code.trimmed().toInt(&ok);
    // The length test turns away spellings that toInt would accept, such as "03" or "+3". With the
    // spaces trimmed, " 3 " gives "Widow", while "7" and an empty code give an empty string.
    return ok && code.trimmed().size() == 1 && i >= 0 && i < words.size() ? words.at(i) : QString();
}

// The separators stay even when a part is empty: without a middle name the result is "LAST, FIRST
// " with a space at the end.
QString fullName(const QString &last, const QString &first, const QString &middle)
{
    return last + QStringLiteral(", ") + first + QLatin1Char(' ') + middle;
}

} // namespace

// Creates the controls first and wires them afterwards, because the line controller and the tab
// order take pointers to controls that must already exist.
frmBackLogEntry::frmBackLogEntry(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    using ui::twipsRect;
    setWindowTitle(Title);
    setFixedSize(ui::twipsSize(11595, 8460));

    // The title band.
    lblHeader = {core::TitleLabel(this, QStringLiteral("Manual Request Entry"), twipsRect(240, 90, 6500, 500))};
    chkService = Placed(new QCheckBox(QStringLiteral("Forward Result to OP-SERVICE"), this), QStringLiteral("chkService"),
                       twipsRect(7600, 200, 3800, 315));

    // The patient type.
    Frame2 = Placed(new QGroupBox(QStringLiteral("&Patient Type"), this), QStringLiteral("Frame2"),
                   twipsRect(120, 680, 11355, 600));
    const char *types[] = {"&Walk-In Patients", "C&harge Patients", "&Confined Patients"};
    for (int i = 0; i < 3; ++i) {
        optPatientType[size_t(i)] = Placed(new QRadioButton(QString::fromLatin1(types[i]), Frame2),
                                          QStringLiteral("optPatientType_%1").arg(i),
                                          twipsRect(240 + i * 3000, 250, 2700, 285));
        // clicked comes from the user's click and not from setChecked, so Form_Load can select a
        // type without running this handler. The index is captured by value because the loop
        // variable is gone when the click comes.
        connect(optPatientType[size_t(i)], &QRadioButton::clicked, this, [this, i] { optPatientType_Click(i); });
    }

    // The patient and the request header.
    auto *fraPatient = Placed(new QGroupBox(this), QStringLiteral("fraPatient"), twipsRect(120, 1330, 11355, 2000));
    CaptionLabel(fraPatient, QStringLiteral("Patient Name :"), twipsRect(120, 270, 1300, 285));
    txtLName = Placed(new QLineEdit(fraPatient), QStringLiteral("txtLName"), twipsRect(1450, 240, 5400, 330));
    // Kept in a member, unlike the plain captions around it, because its text changes with the
    // patient type.
    lblRequest[13] = Placed(new QLabel(QStringLiteral("Transaction No. :"), fraPatient), QStringLiteral("lblRequest_13"),
                           twipsRect(6950, 270, 1600, 285));
    txtHospNum = lockedBox(fraPatient, QStringLiteral("txtHospNum"), twipsRect(8550, 240, 2650, 330));

    CaptionLabel(fraPatient, QStringLiteral("Sex"), twipsRect(120, 690, 1300, 285));
    txtSex = lockedBox(fraPatient, QStringLiteral("txtSex"), twipsRect(1450, 660, 700, 330));
    CaptionLabel(fraPatient, QStringLiteral("Status"), twipsRect(2400, 690, 650, 285));
    txtStatus = lockedBox(fraPatient, QStringLiteral("txtStatus"), twipsRect(3050, 660, 1600, 330));
    CaptionLabel(fraPatient, QStringLiteral("Age"), twipsRect(4900, 690, 450, 285));
    txtAge = lockedBox(fraPatient, QStringLiteral("txtAge"), twipsRect(5350, 660, 1500, 330));

    CaptionLabel(fraPatient, QStringLiteral("Doctor  :"), twipsRect(120, 1110, 1300, 285));
    txtDoctorID = Placed(new QLineEdit(fraPatient), QStringLiteral("txtDoctorID"), twipsRect(1450, 1080, 1000, 330));
    cmdBrowseDoctor = Placed(new QPushButton(QStringLiteral("..."), fraPatient), QStringLiteral("cmdBrowseDoctor"),
                            twipsRect(2480, 1080, 380, 330));
    txtDoctorName = Placed(new QLineEdit(fraPatient), QStringLiteral("txtDoctorName"), twipsRect(2900, 1080, 3950, 330));
    CaptionLabel(fraPatient, QStringLiteral("Transplant :"), twipsRect(6950, 1110, 1450, 285));
    cboTransplant = Placed(new QComboBox(fraPatient), QStringLiteral("cboTransplant"), twipsRect(8550, 1080, 2650, 330));

    CaptionLabel(fraPatient, QStringLiteral("CS # :"), twipsRect(120, 1530, 1300, 285));
    txtCSNum = Placed(new QLineEdit(fraPatient), QStringLiteral("txtCSNum"), twipsRect(1450, 1500, 2000, 330));
    // Typing keeps to the digits; this keeps a pasted text to them too.
    txtCSNum->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtCSNum));
    CaptionLabel(fraPatient, QStringLiteral("OR # :"), twipsRect(3700, 1530, 650, 285));
    txtORNum = Placed(new QLineEdit(fraPatient), QStringLiteral("txtORNum"), twipsRect(4350, 1500, 2500, 330));
    CaptionLabel(fraPatient, QStringLiteral("Dialysis"), twipsRect(6950, 1530, 1450, 285));
    cboDialysis = Placed(new QComboBox(fraPatient), QStringLiteral("cboDialysis"), twipsRect(8550, 1500, 2650, 330));

    // The exam table.
    fraTable = Placed(new QGroupBox(QStringLiteral("Examination Table"), this), QStringLiteral("fraTable"),
                     twipsRect(120, 3400, 11355, 4000));
    grdInput = Placed(new QMGrid::ctlGrid(fraTable), QStringLiteral("grdInput"), twipsRect(120, 300, 11115, 3340));
    CaptionLabel(fraTable, QStringLiteral("F3 - Delete Line"), twipsRect(150, 3690, 2400, 255));
    // The specimen list belongs to the window rather than to fraTable and lies over it: it spans
    // 4000 to 6700 twips from the top, inside the table's 3400 to 7400.
    fraSpecimen = charging::SpecimenPick::makeListFrame(this, twipsRect(2400, 4000, 5700, 2700), &lvwSpecimen);

    // The totals and the greeting of the day.
    lblToday = core::GreetingLabel(this, twipsRect(240, 7500, 6500, 300));
    auto *fraTotals = Placed(new QGroupBox(QStringLiteral("Total Charges"), this), QStringLiteral("fraTotals"),
                            twipsRect(8280, 7380, 3195, 560));
    lblBatchTotal = Placed(new QLabel(fraTotals), QStringLiteral("lblBatchTotal"), twipsRect(90, 220, 3015, 300));
    lblBatchTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = lblBatchTotal->font();
    bold.setBold(true);
    lblBatchTotal->setFont(bold);

    // The buttons.
    const std::pair<int, const char *> buttons[] = {
        {SaveNext, "Save/&Next"}, {SaveExit, "Sa&ve/Exit"}, {SavePrint, "Save/&Print"}, {Exit, "E&xit"}};
    int left = 240;
    for (const auto &[index, text] : buttons) {
        // The save buttons stand at 240, 1860 and 3480, each 1620 further on. Exit breaks the row
        // and goes to 9900, which leaves 8280 to Cancel.
        if (index == Exit)
            left = 9900;
        QPushButton *b = Placed(new QPushButton(QString::fromLatin1(text), this),
                               QStringLiteral("cmdRequestEntry_%1").arg(index), twipsRect(left, 7980, 1500, 420));
        cmdRequestEntry[size_t(index)] = b;
        // The index is copied into a variable of its own, since a structured binding cannot be
        // captured directly before C++20.
        connect(b, &QPushButton::clicked, this, [this, i = index] { cmdRequestEntry_Click(i); });
        left += 1620;
    }
    cmdCancel = Placed(new QPushButton(QStringLiteral("&Cancel"), this), QStringLiteral("cmdCancel"),
                      twipsRect(8280, 7980, 1500, 420));

    // Carried by the screen and never shown.
    txtIdNumber = Placed(new QLineEdit(this), QStringLiteral("txtIdNumber"), twipsRect(0, 0, 1000, 300));
    txtRoomClassId = Placed(new QLineEdit(this), QStringLiteral("txtRoomClassId"), twipsRect(0, 0, 500, 300));
    txtRoom = Placed(new QLineEdit(this), QStringLiteral("txtRoom"), twipsRect(0, 0, 1000, 300));
    txtAccountNum = Placed(new QLineEdit(this), QStringLiteral("txtAccountNum"), twipsRect(0, 0, 1000, 300));
    lblTotalRequests = Placed(new QLabel(this), QStringLiteral("lblTotalRequests"), twipsRect(0, 0, 500, 300));
    lblPackage = Placed(new QLabel(QStringLiteral("Package "), this), QStringLiteral("lblPackage"), twipsRect(0, 0, 800, 300));
    txtPackageCode = Placed(new QLineEdit(this), QStringLiteral("txtPackageCode"), twipsRect(0, 0, 1000, 300));
    txtPackageName = Placed(new QLineEdit(this), QStringLiteral("txtPackageName"), twipsRect(0, 0, 3000, 300));
    txtPackageName->setReadOnly(true);
    cmdBrowse = Placed(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdBrowse"), twipsRect(0, 0, 300, 300));
    for (QWidget *hidden : std::initializer_list<QWidget *>{txtIdNumber, txtRoomClassId, txtRoom, txtAccountNum,
                                                            lblTotalRequests, lblPackage, txtPackageCode,
                                                            txtPackageName, cmdBrowse})
        hidden->hide();

    // The keyboard path.
    const QList<QWidget *> path{optPatientType[0], optPatientType[1], optPatientType[2], chkService, txtLName,
                                txtDoctorID, txtDoctorName, cboTransplant, cboDialysis, txtCSNum, txtORNum,
                                cmdRequestEntry[SaveNext], cmdRequestEntry[SaveExit], cmdRequestEntry[SavePrint],
                                cmdRequestEntry[Exit], grdInput, cmdCancel, cmdBrowseDoctor};
    // focusNextChild in the Enter handlers follows this chain, so a change of order moves the
    // Enter key's path as well as Tab's. Disabled controls are passed over.
    for (int i = 1; i < path.size(); ++i)
        setTabOrder(path.at(i - 1), path.at(i));

    // The controller works directly on these widgets, so the grid, the totals and the line count
    // on this form are shared with it.
    charging::ExamLineController::Controls controls;
    controls.grid = grdInput;
    controls.table = fraTable;
    controls.specimenFrame = fraSpecimen;
    controls.specimenList = lvwSpecimen;
    controls.total = lblBatchTotal;
    controls.today = lblToday;
    controls.lineCount = lblTotalRequests;
    controls.nextControl = cmdRequestEntry[SaveNext];
    // Every line, and a reader's fee, at the class of the patient found: "A"
    // for a walk-in or charge patient, the room's for a confined one.
    m_lines = new charging::ExamLineController(
        controls, charging::backlogProfile([this] { return txtRoomClassId->text().trimmed(); }), this);
    // Cancel and Exit have to be reachable from a line that is only half filled in.
    grdInput->SkipValidationFor(cmdCancel);
    grdInput->SkipValidationFor(cmdRequestEntry[Exit]);

    ui::typing(txtLName).upperCase().onEnter([this] { txtLName_Enter(); });
    connect(txtDoctorID, &QLineEdit::textChanged, this, &frmBackLogEntry::txtDoctorID_Change);
    ui::typing(txtDoctorID).onEnter([this] { txtDoctorID_Enter(); });
    // Neither doctor box holds up a clear (Cancel, another patient type), the
    // exit, nor the list, which is there to find the code.
    ui::validation(txtDoctorID).skip(cmdCancel).skip(cmdRequestEntry[Exit]).skip(cmdBrowseDoctor).skip(Frame2);
    connect(&ui::validation(txtDoctorID), &ui::Validation::Validate, this, &frmBackLogEntry::txtDoctorID_Validate);
    connect(cmdBrowseDoctor, &QPushButton::clicked, this, &frmBackLogEntry::LookUpDoctor);
    ui::typing(txtDoctorName).upperCase().onEnter([this] { focusNextChild(); });
    ui::validation(txtDoctorName).skip(cmdCancel).skip(cmdRequestEntry[Exit]).skip(Frame2);
    connect(&ui::validation(txtDoctorName), &ui::Validation::Validate, this, &frmBackLogEntry::txtDoctorName_Validate);
    ui::typing(cboTransplant).onEnter([this] { focusNextChild(); });
    ui::typing(cboDialysis).onEnter([this] { focusNextChild(); });
    ui::typing(txtCSNum)
        .onKeyPress([this](int &k) { txtCSNum_KeyPress(k); })
        .onEnter([this] { focusNextChild(); });
    // OR # is the last header box, so Enter here opens the exam grid instead of moving to the next
    // control.
    ui::typing(txtORNum).onEnter([this] { EnableEntry(); });
    ui::typing(txtPackageCode).upperCase().onEnter([this] { txtPackageCode_Enter(); });
    connect(cmdCancel, &QPushButton::clicked, this, &frmBackLogEntry::cmdCancel_Click);
    setCancelButton(cmdRequestEntry[Exit]);
}

frmBackLogEntry::~frmBackLogEntry() = default;

// Puts the screen back to its first state at each showing, since a screen object can be shown
// again with its old contents. The two save flags start as false, so closing asks its question
// until something has been saved.
void frmBackLogEntry::Form_Load()
{
    core::MakeShadowHeader(this);
    m_saveSucceeded = false;
    m_savedSinceOpen = false;
    m_lines->reset();
    // A new showing starts as the window first opened.
    optPatientType[WalkIn]->setChecked(true);
    lblRequest[13]->setText(QStringLiteral("Transaction No. :"));
    chkService->setChecked(false);
    txtRoom->clear();
    txtPackageCode->clear();
    txtPackageName->clear();
    txtPackageCode->setEnabled(true);
    ClearEntry();
    // ClearEntry empties these controls but leaves them enabled or disabled as they were, so the
    // opening state is set here. Apart from txtDoctorName, txtLName_Enter enables them once a
    // patient is found.
    for (QWidget *w : std::initializer_list<QWidget *>{txtDoctorID, txtDoctorName, cmdBrowseDoctor, cboTransplant,
                                                       cboDialysis})
        w->setEnabled(false);
    cmdRequestEntry[SaveExit]->setEnabled(false);
    txtLName->setFocus(Qt::OtherFocusReason);
}

// Setting Cancel keeps the window open when the clerk answers no. Save/Exit closes without the
// question, because SaveBacklogRequests has set m_savedSinceOpen by then.
void frmBackLogEntry::Form_QueryUnload(bool &Cancel, ui::UnloadMode)
{
    if (m_savedSinceOpen)
        return;
    if (!ui::askExit(ExitQuestion)) {
        Cancel = true;
        return;
    }
    core::ReleaseExamLoader();
}

// Falls back to WalkIn if no button is checked, so the result is always a valid PatientType.
int frmBackLogEntry::patientType() const
{
    for (int i = 0; i < 3; ++i)
        if (optPatientType[size_t(i)]->isChecked())
            return i;
    return WalkIn;
}

void frmBackLogEntry::setSaveButtons(bool enabled)
{
    for (int i : {SaveNext, SaveExit, SavePrint})
        cmdRequestEntry[size_t(i)]->setEnabled(enabled);
}

// Prepares the category lists and the exam lines for a new request. ClearEntry calls it on every
// clear, so it has to be repeatable.
void frmBackLogEntry::Initialize_TableInput()
{
    entry::fillCategoryLists(cboTransplant, cboDialysis);
    m_saveSucceeded = false;
    m_lines->setUp();
}

// A patient found under one type must not be carried over to another, so the whole entry is
// cleared. A click on the type already chosen clears it too, because clicked is sent for that as
// well.
void frmBackLogEntry::optPatientType_Click(int index)
{
    lblRequest[13]->setText(index == WalkIn ? QStringLiteral("Transaction No. :") : QStringLiteral("Hospital No. :"));
    ClearEntry();
    txtLName->setFocus(Qt::OtherFocusReason);
}

// Fills the boxes that all three searches have in common. Room, room class and account number
// differ by type and are left to the caller. The search text in txtLName is replaced by the full
// name.
void frmBackLogEntry::fillPatient(const QString &hospNum, const QString &idNum, const QString &name,
                                  const QString &sex, const QString &age, const QString &civilStatus)
{
    txtHospNum->setText(hospNum);
    txtIdNumber->setText(idNum);
    txtLName->setText(name);
    txtSex->setText(sex);
    txtAge->setText(age);
    txtStatus->setText(civilStatus);
}

// Finds the patient by the search that belongs to the chosen type, copies the record into the
// boxes and then locks the name. On a failed or empty search the boxes keep what they held, and
// the clerk can change the text and press Enter again.
void frmBackLogEntry::txtLName_Enter()
{
    // A read-only name means that a patient has already been taken; Enter then must not search for
    // the full name now in the box. ClearEntry lifts the lock.
    if (txtLName->isReadOnly())
        return;
    const QString text = txtLName->text().trimmed();
    // The check box decides the room of walk-in and charge patients at the moment of the search. A
    // confined patient gets the room of the admission instead.
    const QString outpatientRoom = chkService->isChecked() ? QStringLiteral("OPS") : QStringLiteral("OPD");
    bool found = false;
    // The returns inside leave only the lambda. ran tells whether the database calls went through
    // and found whether they gave a patient, so both are tested afterwards.
    const bool ran = ui::tryDb(QStringLiteral("Unable to search the patient: "), Title, [&] {
        switch (patientType()) {
        case WalkIn: {
            patients::clsCashPatientSearch walkIn;
            found = walkIn.ValidatePatient(text, true);
            if (!found)
                return;
            fillPatient(walkIn.HospitalNumber(), walkIn.IDNumber(),
                        fullName(walkIn.LastName(), walkIn.FirstName(), walkIn.MiddleName()), walkIn.Sex(),
                        walkIn.Age(), walkIn.CivilStatus());
            txtRoomClassId->setText(QStringLiteral("A"));
            txtRoom->setText(outpatientRoom);
            break;
        }
        case Charge: {
            patients::clsOutpatientSearch visit;
            found = visit.ValidatePatient(text);
            if (!found)
                return;
            fillPatient(visit.HospitalNumber(), visit.IDNumber(),
                        fullName(visit.LastName(), visit.FirstName(), visit.MiddleName()), visit.Sex(), visit.Age(),
                        civilStatusWord(visit.CivilStatus()));
            // Only a charge patient has an account number here. For the other types the box stays
            // empty from the last ClearEntry, and the printed slip shows none.
            txtAccountNum->setText(visit.AccountNum());
            txtRoomClassId->setText(QStringLiteral("A"));
            txtRoom->setText(outpatientRoom);
            break;
        }
        case Confined: {
            const auto &search = core::session().PatientMasterSearch;
            // Without a search component in the session the patient counts as not found, and no
            // admission is read.
            found = search && search->ValidateAdmission(text);
            if (!found)
                return;
            const hospital::AdmissionRecord &a = search->Admission();
            const hospital::PatientRecord &p = a.Patient;
            // The admission supplies the civil status as a description and the birth date instead
            // of an age, so the age is computed and no code has to be translated as for a charge
            // patient.
            fillPatient(a.HospitalNumber, a.IDNumber, fullName(p.LastName, p.FirstName, p.MiddleName), p.Sex,
                        core::ComputeAge(p.BirthDate), p.CivilStatus.Description);
            txtRoomClassId->setText(a.Room.RoomClassID);
            txtRoom->setText(a.Room.Text);
            break;
        }
        }
    });
    if (!ran || !found)
        return;
    txtLName->setReadOnly(true);
    for (QWidget *w : std::initializer_list<QWidget *>{cboTransplant, cboDialysis, cmdBrowseDoctor, txtDoctorID})
        w->setEnabled(true);
    // The focus moves after the boxes are enabled, because a disabled widget does not accept it.
    txtDoctorID->setFocus(Qt::OtherFocusReason);
}

bool frmBackLogEntry::Search_RegisteredOPD()
{
    core::session().DisplayerSearchEnabled = false;
    patients::clsOutpatientSearch &visit = patients::OutpatientLookup();
    bool found = false;
    ui::tryDb(QStringLiteral("Unable to search the patient: "), Title,
              [&] { found = visit.ValidatePatient(txtLName->text().trimmed()); });
    if (found) {
        txtHospNum->setText(visit.HospitalNumber());
        txtIdNumber->setText(QStringLiteral("T") + visit.HospitalNumber() + QStringLiteral("C"));
        txtLName->setText(fullName(visit.LastName(), visit.FirstName(), visit.MiddleName()));
        txtLName->setReadOnly(true);
        txtSex->setText(visit.Sex());
        txtAge->setText(visit.Age());
        const QString word = civilStatusWord(visit.CivilStatus());
        if (!word.isEmpty())
            txtStatus->setText(word);
    }
    return true;
}

// textChanged is also sent for setText and clear, so this runs when the doctor list or a clear
// changes the code, not just on typing.
void frmBackLogEntry::txtDoctorID_Change() { entry::doctorCodeChanged(txtDoctorID, txtDoctorName); }

void frmBackLogEntry::txtDoctorID_Enter()
{
    // The code "0" stands for a doctor who is not in the list. There is nothing to look up, and
    // the focus goes on to the name box, where the name is typed.
    if (txtDoctorID->text() != QLatin1String("0"))
        entry::findDoctorByCode(txtDoctorID, txtDoctorName);
    focusNextChild();
}

void frmBackLogEntry::txtDoctorID_Validate(bool &Cancel)
{
    bool numeric = false;
    txtDoctorID->text().trimmed().toDouble(&numeric);
    if (numeric)
        return;
    ui::warn(QStringLiteral("DoctorID should only be numeric. \nTo input doctors that are not in the list, \n"
                            "please type zero(0) to Doctor`s Code, then type in the doctor`s name."),
             QStringLiteral("Invalid DoctorID"));
    Cancel = true;
}

void frmBackLogEntry::txtDoctorName_Validate(bool &Cancel) { entry::refuseEmptyDoctorName(txtDoctorName, Cancel); }

void frmBackLogEntry::LookUpDoctor()
{
    // With the code "0" the doctor is entered by name, and a choice from the list would overwrite
    // that name.
    if (txtDoctorID->text() == QLatin1String("0"))
        return;
    const auto &search = core::session().CodeLookup;
    if (!search)
        return;
    search->setSearchMode(true);
    if (search->SearchListing(QString(), hospital::ICodeSearch::Doctors)) {
        const hospital::DoctorEntry doctor = search->DoctorRecord();
        // Setting the code runs txtDoctorID_Change, which hands both boxes to doctorCodeChanged.
        // The name is written second so that the chosen doctor's name is what remains.
        txtDoctorID->setText(doctor.ResultCode);
        txtDoctorName->setText(doctor.LastName + QLatin1Char(',') + doctor.FirstName);
    } else if (search->Cancelled()) {
        ui::warn(QStringLiteral("Invalid Doctor!"), QStringLiteral("Invalid Code"));
    }
    // The exam grid opens after the list closes, whether or not a doctor was chosen; only the two
    // early returns above leave it as it was.
    EnableEntry();
}

// A key set to 0 is dropped. "7" passes unchanged, while "a" becomes "A" and is then dropped.
// Backspace and Enter are let through so that correcting and moving on still work.
void frmBackLogEntry::txtCSNum_KeyPress(int &KeyAscii)
{
    KeyAscii = QChar(KeyAscii).toUpper().unicode();
    const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
    if (!digit && KeyAscii != ui::keys::Backspace && KeyAscii != ui::keys::Enter)
        KeyAscii = 0;
}

// Opens the last step of the entry: the grid appears, the three save buttons become available and
// the cursor goes to the first line. Row 0 holds the headings, so lines start at 1. Nothing is
// checked here; that waits for the save.
void frmBackLogEntry::EnableEntry()
{
    fraTable->setEnabled(true);
    grdInput->show();
    setSaveButtons(true);
    grdInput->setRow(1);
    grdInput->setCol(1);
}

// Clears the patient and closes the grid again. Clearing txtDoctorID sends its change signal, and
// txtDoctorName comes later in the list, so the name ends up empty whatever that handler does.
void frmBackLogEntry::ClearPatient()
{
    fraTable->setEnabled(false);
    grdInput->hide();
    cmdRequestEntry[SaveNext]->setEnabled(false);
    cmdRequestEntry[SavePrint]->setEnabled(false);
    cboTransplant->setCurrentIndex(0);
    cboDialysis->setCurrentIndex(0);
    for (QLineEdit *box : {txtAge, txtDoctorID, txtHospNum, txtLName, txtDoctorName, txtSex, txtStatus, txtRoomClassId})
        box->clear();
    lblBatchTotal->clear();
    lblTotalRequests->clear();
}

// Takes the form back to the search for a patient. Cancel, a change of type, a finished save and
// Form_Load all come through here. txtRoom keeps its text until the next successful search, which
// sets it for every type.
void frmBackLogEntry::ClearEntry()
{
    ClearPatient();
    Initialize_TableInput();
    for (QLineEdit *box : {txtAccountNum, txtCSNum, txtORNum, txtIdNumber, txtDoctorName, txtDoctorID})
        box->clear();
    lblBatchTotal->clear();
    cmdRequestEntry[SaveNext]->setEnabled(false);
    cmdRequestEntry[SavePrint]->setEnabled(false);
    // Without this the next Enter in the name box would do nothing, since txtLName_Enter ignores a
    // read-only box.
    txtLName->setReadOnly(false);
}

// Cancel drops the entry without a question and keeps the window open, unlike Exit.
void frmBackLogEntry::cmdCancel_Click()
{
    ClearEntry();
    if (txtLName->isVisible())
        txtLName->setFocus(Qt::OtherFocusReason);
}

bool frmBackLogEntry::ValidateExamCodes()
{
    return m_lines->ValidateExamCodes({charging::col::Code, charging::col::Amount});
}

// Posts the lines of the grid with the header taken from the form. The outcome is left in
// m_saveSucceeded, which the caller has to read, because errors are reported here and not passed
// on. Callers check the lines and the CS number first.
void frmBackLogEntry::SaveBacklogRequests()
{
    m_saveSucceeded = true;
    // The CS number becomes the reference of the posted lines: 4512 gives "M4512L". The charge
    // slip prints the same member, so both carry one number.
    m_backlogReference = QStringLiteral("M") + txtCSNum->text() + QStringLiteral("L");
    m_savedPatientName = txtLName->text();
    charging::RequestHeader h;
    h.hospNum = txtHospNum->text();
    h.idNum = txtIdNumber->text();
    h.patientClass = QString();
    h.room = txtRoom->text();
    h.doctorId = txtDoctorID->text().trimmed();
    h.doctorName = txtDoctorName->text();
    // An empty list, or one with nothing selected, has the index -1, which is posted as 0.
    h.transplant = qMax(0, cboTransplant->currentIndex());
    h.dialysis = qMax(0, cboDialysis->currentIndex());
    h.opService = chkService->isChecked() ? 1 : 0;
    h.orNum = txtORNum->text();
    const auto &user = core::session().CurrentUser;
    // Without a signed-in user the lines are posted with an empty employee code.
    h.employeeCode = user ? user->EmployeeCode() : QString();
    charging::RequestPostingRules rules;
    rules.labMasterArgs = 25;
    rules.labMasterOnly = true;
    try {
        const charging::PostedSlip posted = charging::postRequestLinesUnder(
            core::labConnection(), m_backlogReference, h, charging::requestLinesOf(*grdInput), rules);
        // Reached only when the posting has returned, so a failed save leaves the request date and
        // m_savedSinceOpen as they were.
        m_requestDateTime = posted.requestDate;
        m_savedSinceOpen = true;
    } catch (const std::exception &e) {
        // Any standard exception counts as a failed save, not just a DbError. The flag was set to
        // true at the start and is taken back here.
        m_saveSucceeded = false;
        charging::reportSaveError(e, QStringLiteral("Unable to Save Data!"));
    }
}

// Has to run between the save and ClearEntry: the reference and the name come from members that
// the save set, but the lines and the other patient details are read from the form again.
void frmBackLogEntry::PrintChargeSlip()
{
    // The lines just saved, each profile as one line; a reader whom the
    // doctor list finds adds his fee, also at 0.
    QList<charging::ChargeSlipPrintRow> rows;
    const auto &doctors = core::session().CodeLookup;
    for (const charging::RequestLine &line : charging::requestLinesOf(*grdInput)) {
        rows.append({line.examCode, line.description, line.quantity, line.amount, QString()});
        // The exam's own row has been added by now, so this skips only the fee: when the line has
        // no reader, the session has no lookup, or the list does not know the reader.
        if (line.readerId.isEmpty() || !doctors || !doctors->SearchListing(line.readerId, hospital::ICodeSearch::Doctors))
            continue;
        const hospital::DoctorEntry reader = doctors->DoctorRecord();
        // The fee gets a row of its own with quantity 1. A reader 210 appears as "210J" with the
        // name as "LAST,FIRST" under "Professional Fee".
        rows.append({line.readerId + QLatin1Char('J'), reader.LastName + QLatin1Char(',') + reader.FirstName, 1,
                     line.readerFee, QStringLiteral("Professional Fee")});
    }
    charging::LabChargeSlip slip;
    // The lines are saved whatever the print does; a failure says so.
    if (!ui::tryDb(QStringLiteral("The charge slip could not be printed; the requests are saved: "),
                   QStringLiteral("Print Error"),
                   [&] { charging::writeLabChargeSlipRows(core::labConnection(), rows, slip); }))
        return;
    // The patient details are filled in only after the rows were written, since a failure above
    // ends the method without printing.
    slip.patientName = m_savedPatientName;
    slip.accountNum = txtAccountNum->text();
    slip.hospNum = txtHospNum->text();
    slip.chargeSlip = m_backlogReference;
    slip.room = txtRoom->text();
    slip.doctor = txtDoctorName->text();
    slip.age = txtAge->text();
    slip.idNumber = txtHospNum->text();
    slip.sex = txtSex->text();
    slip.civilStatus = txtStatus->text();
    slip.opService = chkService->isChecked();
    charging::PrintLabChargeSlip(slip, QStringLiteral("MANUAL REQUEST ENTRY CHARGESLIP PRINTOUT"));
}

// Runs the checks in a fixed order, codes, then at least one line, then the CS number, and posts
// only when all pass. Every early return leaves the entry as typed, with the focus where the clerk
// has to continue.
void frmBackLogEntry::cmdRequestEntry_Click(int index)
{
    if (index == Exit) {
        close();
        return;
    }
    // The grid is hidden until EnableEntry shows it, and a hidden grid is not given the focus.
    const auto backToGrid = [this] {
        if (grdInput->isVisible())
            grdInput->setFocus(Qt::OtherFocusReason);
    };
    {
        // The block limits the hourglass to checking, saving and printing; it is gone before the
        // window closes or is cleared for the next entry.
        ui::Hourglass wait;
        if (!ValidateExamCodes()) {
            backToGrid();
            return;
        }
        if (charging::requestLinesOf(*grdInput).isEmpty()) {
            // Nothing is written, and the clerk knows it.
            ui::inform(QStringLiteral("There are no examinations to save."), QStringLiteral("Message"));
            backToGrid();
            return;
        }
        if (txtCSNum->text().isEmpty()) {
            // The lines are filed under the charge slip they were charged on.
            ui::inform(QStringLiteral("Please fill-in the CS #."), QStringLiteral("Incomplete data"));
            txtCSNum->setFocus(Qt::OtherFocusReason);
            return;
        }
        SaveBacklogRequests();
        if (!m_saveSucceeded) {
            // Nothing was written; the lines stay for another try.
            backToGrid();
            return;
        }
        // The slip is printed while the grid still holds the saved lines, which ClearEntry below
        // removes.
        if (index == SavePrint)
            PrintChargeSlip();
    }
    if (index == SaveExit) {
        close();
        return;
    }
    // Save/Next and Save/Print both end here, with an empty form ready for the next patient.
    ClearEntry();
    txtLName->setFocus(Qt::OtherFocusReason);
}

// Accepts a code only if the laboratory search finds it and the exam is of form "K", then lets
// LoadPackageExams fill the grid. Each refusal shows its own message and leaves the lines
// untouched.
void frmBackLogEntry::txtPackageCode_Enter()
{
    const hospital::CodeRecord found = core::SearchLabCode(1, txtPackageCode->text(), QStringLiteral("B"));
    // The search reports its success through a flag shared in core, so the flag is read before
    // anything else can search again.
    if (!core::LabCodeFound) {
        ui::inform(QStringLiteral("Invalid Package Code!"), QStringLiteral("Invalid Code"), ui::Icon::None);
        return;
    }
    core::LabCodeRecord = found;
    const QString code = found.text(QStringLiteral("LabExamID"));
    bool package = false;
    if (!ui::tryDb(QStringLiteral("Unable to read the package: "), Title, [&] {
            core::clsLoadExam &exam = core::ExamLoader();
            exam.LoadExam(code);
            package = exam.Found() && exam.Form() == QLatin1String("K");
        }))
        return;
    // A failed read has already been reported and has left the method, so false here means that
    // the exam was not found or has another form.
    if (!package) {
        ui::inform(QStringLiteral("You can only choose for Packaged exams."), QStringLiteral("Package Entry"));
        return;
    }
    // The code from the record replaces the typed text. This has to come before LoadPackageExams,
    // which takes the code from the box.
    txtPackageCode->setText(code);
    txtPackageName->setText(found.text(QStringLiteral("LabExam")));
    LoadPackageExams();
    focusNextChild();
}

void frmBackLogEntry::LoadPackageExams()
{
    const QString code = txtPackageCode->text().trimmed();
    // Both start empty. The members are read only if the header exists, so the two checks below
    // can tell an unknown profile from one without exams.
    db::Recordset header, members;
    if (!ui::tryDb(QStringLiteral("Unable to read the package: "), Title, [&] {
            db::Connection &c = core::labConnection();
            header = c.query(QStringLiteral("SELECT ExamID FROM Build_File..tbCoLabProfile WHERE ExamID = ?"), {code});
            if (!header.isEmpty())
                members = c.call(QStringLiteral("laboratory..LAB_Get_ExamProfiles"), {code});
        }))
        return;
    if (header.isEmpty()) {
        ui::inform(QStringLiteral("Profile does not exists!"), QStringLiteral("Message"));
        return;
    }
    if (members.isEmpty()) {
        ui::inform(QStringLiteral("There are no exams included in the package!"), QStringLiteral("Message"));
        txtPackageCode->clear();
        txtPackageCode->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int count = members.recordCount();
    grdInput->setRows(count + 1);
    const int exam = members.fieldIndex(QStringLiteral("ExamID"));
    const int specimenId = members.fieldIndex(QStringLiteral("SpecimenID"));
    const int specimen = members.fieldIndex(QStringLiteral("Specimen"));
    for (int i = 0; i < count; ++i) {
        grdInput->setRow(i + 1);
        grdInput->setCol(charging::col::Code);
        // EnterExamCode takes no position, so the row and the code column are made current first.
        // An exam that is not accepted is passed over, and the loop goes on with the next member
        // on the next row.
        if (m_lines->EnterExamCode(members.textAt(i, exam).trimmed()) != charging::ExamLineController::Entry::Accepted)
            continue;
        // Written after the code was accepted, so that the specimen named by the package is the
        // one that stays on the line.
        grdInput->Set_CellText(i + 1, charging::col::SpecimenID, members.textAt(i, specimenId));
        grdInput->Set_CellText(i + 1, charging::col::Specimen, members.textAt(i, specimen));
    }
    // Once its exams are in the grid the package code is locked; Form_Load enables the box again.
    txtPackageCode->setEnabled(false);
}

} // namespace backlog

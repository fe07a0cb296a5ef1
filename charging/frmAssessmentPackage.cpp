/*
 * Takes a package deal assessment for a cash patient from entry to posting and printing. The clerk
 * finds the patient, gives the doctor and enters a package code, which is exploded into priced
 * exam lines in the grid. From then on the grid is the only store of those lines: the save check,
 * the posting and the charge slip all read them back through gridLines. The patient has to be
 * found before the package, because the hidden txtRoomClassId box supplies the rate class when the
 * exams are priced. ClearEntry returns the screen to an empty entry, so whatever still needs the
 * boxes or the grid must run before it.
 */
#include "charging/frmAssessmentPackage.h"

#include "charging/cashpatient.h"
#include "charging/chargeposting.h"
#include "charging/chargeslip.h"
#include "charging/entryparts.h"
#include "charging/examlinerules.h"
#include "charging/labchargeslip.h"
#include "charging/packageexplosion.h"
#include "core/modLab.h"
#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/flexgrid.h"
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

namespace charging {

namespace {

using core::Placed;

// Serves as the window title and as the caption of the database error messages; refusals during
// entry carry PackageEntry instead.
const QString Title = QStringLiteral("Package Deal Assessment Entry");
const QString ExitQuestion = QStringLiteral("Are you sure you want to exit without saving?");
const QString PackageEntry = QStringLiteral("Package Entry");

// Grid columns of an exam line. Column 0 is the narrow fixed column and holds no data, so counting
// starts at 1; the heading and width lists in Initialize_TableInput start at 0 and are read with c
// - 1, which makes Amount (5) their item 4.
enum GridCol { Code = 1, Exam = 2, SpecimenID = 3, Specimen = 4, Amount = 5 };

// For values that come from a lookup: the clerk can read and copy the text but not type over it,
// while setText from code still works.
QLineEdit *lockedBox(QWidget *parent, const QString &name, const QRect &place)
{
    auto *box = Placed(new QLineEdit(parent), name, place);
    box->setReadOnly(true);
    return box;
}

QLabel *amountBox(QWidget *parent, const QString &name, const QRect &place)
{
    QLabel *l = core::ValueBox(parent, name, place);
    l->setText(QStringLiteral("0.00"));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// An amount as the component grid writes it: a plain decimal without
// grouping or trailing zeros (350, 87.5).
QString plainAmount(core::Money amount) { return QString::number(amount.toDouble(), 'g', 15); }

} // namespace

// Builds the controls and connects them, but leaves the grid without columns and the combo boxes
// without items. Form_Load does that through ClearEntry, so it has to run before the screen is
// used.
frmAssessmentPackage::frmAssessmentPackage(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    using ui::twipsRect;
    setWindowTitle(Title);
    setFixedSize(ui::twipsSize(11595, 7620));

    auto *band = Placed(new QWidget(this), QStringLiteral("Frame1_0"), twipsRect(0, 0, 11595, 700));
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // band would stay the colour of the screen and the white header text would be hard to read.
    band->setAutoFillBackground(true);
    QPalette blue = band->palette();
    blue.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    blue.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(blue);
    auto *header = Placed(new QLabel(QStringLiteral("Package Request Entry"), band), QStringLiteral("lblHeader_0"),
                         twipsRect(240, 100, 6000, 500));
    QFont big = header->font();
    big.setPointSize(16);
    big.setBold(true);
    header->setFont(big);
    lblHeader = {header};
    chkService = Placed(new QCheckBox(QStringLiteral("Forward Result to OP-SERVICE"), band), QStringLiteral("chkService"),
                       twipsRect(7800, 200, 3600, 300));
    // The check box sits on the blue band and needs the same palette for its caption to be white.
    chkService->setPalette(blue);

    auto *frame3 = Placed(new QGroupBox(QStringLiteral("&Patient Type"), this), QStringLiteral("Frame3"),
                         twipsRect(120, 800, 2700, 1500));
    const QStringList kinds{QStringLiteral("&Walk-In Patients"), QStringLiteral("&OPD/Regular Patients"),
                            QStringLiteral("&Confined Patients")};
    for (int i = 0; i < 3; ++i)
        optPatientType[size_t(i)] = Placed(new QRadioButton(kinds.at(i), frame3),
                                          QStringLiteral("optPatientType_%1").arg(i), twipsRect(150, 300 + i * 380, 2450, 330));

    auto *frame2 = Placed(new QGroupBox(this), QStringLiteral("Frame2"), twipsRect(2940, 800, 8535, 1760));
    core::CaptionLabel(frame2, QStringLiteral("Patient"), twipsRect(120, 200, 1300, 285));
    txtLName = Placed(new QLineEdit(frame2), QStringLiteral("txtLName"), twipsRect(1440, 160, 3960, 330));
    core::CaptionLabel(frame2, QStringLiteral("Transaction No. :"), twipsRect(5500, 200, 1520, 285));
    txtHospNum = lockedBox(frame2, QStringLiteral("txtHospNum"), twipsRect(7020, 160, 1395, 330));
    core::CaptionLabel(frame2, QStringLiteral("Sex"), twipsRect(120, 580, 1300, 285));
    txtSex = lockedBox(frame2, QStringLiteral("txtSex"), twipsRect(1440, 540, 600, 330));
    core::CaptionLabel(frame2, QStringLiteral("Status"), twipsRect(2200, 580, 700, 285));
    txtStatus = lockedBox(frame2, QStringLiteral("txtStatus"), twipsRect(2900, 540, 1300, 330));
    core::CaptionLabel(frame2, QStringLiteral("Age"), twipsRect(4360, 580, 500, 285));
    txtAge = lockedBox(frame2, QStringLiteral("txtAge"), twipsRect(4860, 540, 540, 330));
    core::CaptionLabel(frame2, QStringLiteral("Doctor :"), twipsRect(120, 960, 1300, 285));
    txtDoctorID = Placed(new QLineEdit(frame2), QStringLiteral("txtDoctorID"), twipsRect(1440, 920, 700, 330));
    cmdBrowseDoctor = Placed(new QPushButton(QStringLiteral("..."), frame2), QStringLiteral("cmdBrowseDoctor"),
                            twipsRect(2160, 920, 380, 330));
    txtDoctor = Placed(new QLineEdit(frame2), QStringLiteral("txtDoctor"), twipsRect(2580, 920, 2820, 330));
    core::CaptionLabel(frame2, QStringLiteral("Transplant :"), twipsRect(5500, 580, 1120, 285));
    cboTransplant = Placed(new QComboBox(frame2), QStringLiteral("cboTransplant"), twipsRect(6620, 540, 1795, 330));
    core::CaptionLabel(frame2, QStringLiteral("Dialysis"), twipsRect(5500, 960, 1120, 285));
    cboDialysis = Placed(new QComboBox(frame2), QStringLiteral("cboDialysis"), twipsRect(6620, 920, 1795, 330));
    core::CaptionLabel(frame2, QStringLiteral("Package "), twipsRect(120, 1380, 1300, 285));
    txtPackageCode = Placed(new QLineEdit(frame2), QStringLiteral("txtPackageCode"), twipsRect(1440, 1340, 700, 330));
    cmdBrowse = Placed(new QPushButton(QStringLiteral("..."), frame2), QStringLiteral("cmdBrowse"),
                      twipsRect(2160, 1340, 380, 330));
    txtPackageName = lockedBox(frame2, QStringLiteral("txtPackageName"), twipsRect(2580, 1340, 5835, 330));

    auto *frame4 = Placed(new QGroupBox(this), QStringLiteral("Frame4"), twipsRect(120, 2640, 2700, 3860));
    core::CaptionLabel(frame4, QStringLiteral("Request Type:"), twipsRect(120, 240, 2400, 285));
    cboStat = Placed(new QComboBox(frame4), QStringLiteral("cboStat"), twipsRect(120, 540, 2460, 330));
    core::CaptionLabel(frame4, QStringLiteral("Gross Amount"), twipsRect(120, 1200, 2400, 285));
    // The index is the meaning here: 5 is gross, 3 is discount and 4 is net. ClearEntry and
    // showAmounts address the labels by these numbers, not by their order on the screen.
    lblRequestEntry[5] = amountBox(frame4, QStringLiteral("lblRequestEntry_5"), twipsRect(120, 1500, 2460, 360));
    core::CaptionLabel(frame4, QStringLiteral("Discount"), twipsRect(120, 2100, 2400, 285));
    lblRequestEntry[3] = amountBox(frame4, QStringLiteral("lblRequestEntry_3"), twipsRect(120, 2400, 2460, 360));
    core::CaptionLabel(frame4, QStringLiteral("Net Amount"), twipsRect(120, 3000, 2400, 285));
    lblRequestEntry[4] = amountBox(frame4, QStringLiteral("lblRequestEntry_4"), twipsRect(120, 3300, 2460, 360));
    QFont bold = lblRequestEntry[4]->font();
    bold.setBold(true);
    lblRequestEntry[4]->setFont(bold);

    auto *frame1 = Placed(new QGroupBox(this), QStringLiteral("Frame1_1"), twipsRect(2940, 2640, 8535, 3860));
    grdInput = Placed(new ui::FlexGrid(frame1), QStringLiteral("grdInput"), twipsRect(120, 200, 8295, 3540));

    lblToday = core::GreetingLabel(this, twipsRect(120, 6600, 4500, 300));
    const QStringList buttons{QStringLiteral("Save/&Next"), QStringLiteral("Sa&ve/Exit"), QStringLiteral("Save/&Print"),
                              QStringLiteral("E&xit")};
    // Buttons are 1320 wide at steps of 1420. The last one is moved one step further to leave a
    // place for cmdCancel: Exit lands at 2940 + 4260 + 1420 = 8620, and Cancel takes 2940 + 4260 =
    // 7200. The array index is also what cmdRequestEntry_Click receives, so the order of the
    // captions must match its cases.
    for (int i = 0; i < 4; ++i)
        cmdRequestEntry[size_t(i)] = Placed(new QPushButton(buttons.at(i), this), QStringLiteral("cmdRequestEntry_%1").arg(i),
                                           twipsRect(2940 + i * 1420 + (i == 3 ? 1420 : 0), 6990, 1320, 450));
    cmdCancel = Placed(new QPushButton(QStringLiteral("&Cancel"), this), QStringLiteral("cmdCancel"),
                      twipsRect(2940 + 3 * 1420, 6990, 1320, 450));

    // These two boxes are never seen but carry data of the patient found: txtIdNumber is checked
    // in readyToSave and posted with the header, and txtRoomClassId is the rate class
    // LoadPackageExams prices with.
    txtIdNumber = Placed(new QLineEdit(this), QStringLiteral("txtIdNumber"), twipsRect(0, 0, 10, 10));
    txtRoomClassId = Placed(new QLineEdit(this), QStringLiteral("txtRoomClassId"), twipsRect(0, 0, 10, 10));
    txtIdNumber->hide();
    txtRoomClassId->hide();

    // Enter in several boxes calls focusNextChild, which follows this chain, so a change of the
    // tab order also changes where Enter leads.
    setTabOrder(txtLName, txtDoctorID);
    setTabOrder(txtDoctorID, cmdBrowseDoctor);
    setTabOrder(cmdBrowseDoctor, txtDoctor);
    setTabOrder(txtDoctor, cboTransplant);
    setTabOrder(cboTransplant, cboDialysis);
    setTabOrder(cboDialysis, txtPackageCode);
    setTabOrder(txtPackageCode, cmdBrowse);
    setTabOrder(cmdBrowse, cboStat);
    setTabOrder(cboStat, cmdRequestEntry[0]);

    // The clicked signal comes only from the user, not from setChecked, which is why Form_Load
    // calls ClearEntry itself after choosing the first button. Clicking the button that is already
    // chosen also fires it and empties the entry.
    for (QRadioButton *o : optPatientType)
        connect(o, &QRadioButton::clicked, this, &frmAssessmentPackage::optPatientType_Click);
    ui::typing(txtLName).upperCase().onEnter([this] { txtLName_Enter(); });
    connect(txtDoctorID, &QLineEdit::textChanged, this, &frmAssessmentPackage::txtDoctorID_Change);
    ui::typing(txtDoctorID).onEnter([this] { txtDoctorID_Enter(); });
    connect(cmdBrowseDoctor, &QPushButton::clicked, this, &frmAssessmentPackage::cmdBrowseDoctor_Click);
    ui::typing(txtDoctor).upperCase().onEnter([this] { focusNextChild(); });
    // Leaving the doctor name for Cancel or Exit skips the check; otherwise an empty name could
    // hold back a clerk who only wants to give up the entry.
    ui::validation(txtDoctor).skip(cmdCancel).skip(cmdRequestEntry[3]);
    connect(&ui::validation(txtDoctor), &ui::Validation::Validate, this, &frmAssessmentPackage::txtDoctor_Validate);
    ui::typing(cboTransplant).onEnter([this] { focusNextChild(); });
    ui::typing(cboDialysis).onEnter([this] { focusNextChild(); });
    ui::typing(txtPackageCode).upperCase().onEnter([this] { txtPackageCode_Enter(); });
    for (int i = 0; i < 4; ++i)
        connect(cmdRequestEntry[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdRequestEntry_Click(i); });
    connect(cmdCancel, &QPushButton::clicked, this, &frmAssessmentPackage::cmdCancel_Click);
    // The screen's cancel button is Exit, not cmdCancel, which empties the entry and keeps the
    // screen open.
    setCancelButton(cmdRequestEntry[3]);
}

frmAssessmentPackage::~frmAssessmentPackage() = default;

// Starts each showing of the screen with the walk-in kind and no rate class. The enabling comes
// after ClearEntry because clearing the doctor code can fire txtDoctorID_Change, which works on
// the doctor name box. Transplant and dialysis stay closed until txtLName_Enter finds a patient.
void frmAssessmentPackage::Form_Load()
{
    core::MakeShadowHeader(this);
    m_closingAfterSave = false;
    optPatientType[0]->setChecked(true);
    txtRoomClassId->clear();
    ClearEntry();
    txtDoctorID->setEnabled(true);
    cmdBrowseDoctor->setEnabled(true);
    txtDoctor->setEnabled(false);
    cboTransplant->setEnabled(false);
    cboDialysis->setEnabled(false);
}

// Asks before closing unless Save/Exit has just posted the entry. The flag is used up by one
// close, so a later close asks again; setting Cancel keeps the screen open.
void frmAssessmentPackage::Form_QueryUnload(bool &Cancel, ui::UnloadMode)
{
    if (m_closingAfterSave) {
        m_closingAfterSave = false;
        return;
    }
    if (!ui::askExit(ExitQuestion))
        Cancel = true;
}

// The result is cast to CashPatientKind in txtLName_Enter, so the order of the radio buttons must
// stay that of the enumeration. With no button chosen it falls back to 0, the walk-in button.
int frmAssessmentPackage::patientKind() const
{
    for (int i = 0; i < 3; ++i)
        if (optPatientType[size_t(i)]->isChecked())
            return i;
    return 0;
}

// Covers indexes 0 to 2 only. Exit, index 3, is left out so that the clerk can leave the screen in
// any state of the entry.
void frmAssessmentPackage::setSaveButtons(bool enabled)
{
    for (int i = 0; i < 3; ++i)
        cmdRequestEntry[size_t(i)]->setEnabled(enabled);
}

// Sets up the lists and an empty grid. It runs on every ClearEntry and again when a package is
// refused, so each step has to bear being repeated.
void frmAssessmentPackage::Initialize_TableInput()
{
    QString greeting;
    // The result is not checked on purpose of the flow below: if the greeting can't be read, the
    // label becomes empty and the rest of the setup still runs.
    ui::tryDb(QStringLiteral("Unable to read the greeting of the day: "), Title,
              [&] { greeting = core::GetHolidayGreeting(); });
    lblToday->setText(greeting);
    entry::fillCategoryLists(cboTransplant, cboDialysis);
    // Without this each new entry would add the two items again, giving four after the second
    // call.
    cboStat->clear();
    cboStat->addItems({QStringLiteral("Routine"), QStringLiteral("Stat")});
    cboStat->setCurrentIndex(0);

    grdInput->Clear();
    grdInput->setCols(6);
    // One heading row and one blank row. The blank row has no exam code, so gridLines returns an
    // empty list until a package is loaded.
    grdInput->setRows(2);
    grdInput->setFixedRows(1);
    grdInput->setFixedCols(1);
    const QStringList headings{QStringLiteral("Code"), QStringLiteral("Exam"), QStringLiteral("Sp.ID"),
                               QStringLiteral("Specimen"), QStringLiteral("Amount")};
    const QList<int> widths{500, 4000, 500, 1500, 1000};
    grdInput->setColWidth(0, 250);
    for (int c = 1; c <= 5; ++c) {
        grdInput->setTextMatrix(0, c, headings.at(c - 1));
        grdInput->setColWidth(c, widths.at(c - 1));
    }
    // Exam lines come from the package and are not typed, so the grid takes no input; EnableEntry
    // leaves it that way.
    grdInput->setEnabled(false);
}

// Ends the current entry and prepares the next one. Besides emptying the boxes it undoes the two
// locks set during entry: the read-only name box that marks a found patient, and the disabled
// package code box that marks a loaded package. The save buttons go off until a package code is
// found again.
void frmAssessmentPackage::ClearEntry()
{
    Initialize_TableInput();
    for (QLineEdit *box : {txtLName, txtHospNum, txtIdNumber, txtSex, txtStatus, txtAge, txtDoctorID, txtDoctor,
                           txtPackageCode, txtPackageName})
        box->clear();
    for (int c = 1; c <= 5; ++c)
        grdInput->setTextMatrix(1, c, QString());
    m_gross = m_discount = m_net = core::Money();
    for (int i : {3, 4, 5})
        lblRequestEntry[size_t(i)]->setText(QStringLiteral("0.00"));
    setSaveButtons(false);
    txtLName->setReadOnly(false);
    txtLName->setFocus(Qt::OtherFocusReason);
    txtPackageCode->setReadOnly(false);
    txtPackageCode->setEnabled(true);
}

void frmAssessmentPackage::EnableEntry()
{
    setSaveButtons(true);
    grdInput->setRow(1);
    grdInput->setCol(1);
}

void frmAssessmentPackage::optPatientType_Click() { ClearEntry(); }

// Finds the patient by what was typed in the name box. A read-only box means that a patient is
// already chosen, so Enter does nothing and another patient needs ClearEntry first. Both account
// checks come before showCashPatient, so a refused account puts nothing on the screen.
void frmAssessmentPackage::txtLName_Enter()
{
    if (txtLName->isReadOnly())
        return;
    CashPatient p;
    if (!lookUpCashPatient(CashPatientKind(patientKind()), txtLName->text().trimmed(), Title, p))
        return;
    // A confined patient's account must take laboratory charges: its bill
    // still open, and not on cash basis.
    if (!p.billOpen) {
        ui::warn(QStringLiteral("Cannot post charges because the patient's account has already been closed. \n"
                                "Please contact BILLING DEPARTMENT for further instructions."),
                 QStringLiteral("Closed Bill"));
        return;
    }
    if (!p.okeyLab) {
        ui::warn(QStringLiteral("The account of %1 does not take laboratory charges.\n"
                                "Please contact BILLING DEPARTMENT for further instructions.")
                     .arg(p.name.trimmed()),
                 PackageEntry);
        return;
    }
    // The boxes are matched by position and all have the same type, so two of them swapped would
    // still compile and show values in the wrong place.
    showCashPatient({txtHospNum, txtIdNumber, txtLName, txtSex, txtAge, txtStatus, txtRoomClassId}, p);
    for (QWidget *w : std::initializer_list<QWidget *>{cboTransplant, cboDialysis, cmdBrowseDoctor, txtDoctorID})
        w->setEnabled(true);
    txtDoctorID->setFocus(Qt::OtherFocusReason);
}

// Only a whole code of "0" stands for a doctor typed by name.
void frmAssessmentPackage::txtDoctorID_Change() { entry::doctorCodeChanged(txtDoctorID, txtDoctor); }

// A code of "0" needs no lookup, because the doctor is then typed by name. For other codes the
// focus moves on only when findDoctorByCode succeeds; it goes to the package code if no patient
// has opened the transplant list yet.
void frmAssessmentPackage::txtDoctorID_Enter()
{
    if (txtDoctorID->text() == QLatin1String("0")) {
        focusNextChild();
        return;
    }
    if (!entry::findDoctorByCode(txtDoctorID, txtDoctor))
        return;
    cboTransplant->isEnabled() ? cboTransplant->setFocus(Qt::TabFocusReason) : txtPackageCode->setFocus(Qt::TabFocusReason);
}

// Browsing is the Enter lookup with an empty code. Clearing first matters: a code of "0" left in
// the box would take the shortcut in txtDoctorID_Enter and no lookup would run.
void frmAssessmentPackage::cmdBrowseDoctor_Click()
{
    txtDoctorID->clear();
    txtDoctorID_Enter();
}

void frmAssessmentPackage::txtDoctor_Validate(bool &Cancel) { entry::refuseEmptyDoctorName(txtDoctor, Cancel); }

// Finds the package and loads its exams. The typed text is replaced by the code found, because
// LoadPackageExams reads the code from the box again. The early return keeps a second package from
// being loaded over the first.
void frmAssessmentPackage::txtPackageCode_Enter()
{
    if (!txtPackageCode->isEnabled() || txtPackageCode->isReadOnly())
        return;
    std::optional<PackageCode> package;
    if (!ui::tryDb(QStringLiteral("Unable to look up the package: "), Title,
                   [&] { package = lookUpPackage(txtPackageCode->text()); }))
        return;
    if (!package)
        return;
    txtPackageCode->setText(package->code);
    txtPackageName->setText(package->name);
    // The save buttons go on before the exams are loaded, so an enabled button does not prove that
    // there are lines; readyToSave checks that at the click.
    EnableEntry();
    LoadPackageExams();
    // LoadPackageExams returns no result. It disables the code box only after filling the grid,
    // and that is the sign of success read here; after a failure or a refusal the focus does not
    // move on.
    if (!txtPackageCode->isEnabled())
        focusNextChild();
}

// Works out the net amount as well as showing it, so it has to be called after each change of
// m_gross or m_discount. A gross of 350 with no discount shows 350.00, 0.00 and 350.00.
void frmAssessmentPackage::showAmounts()
{
    m_net = m_gross - m_discount;
    lblRequestEntry[5]->setText(lines::twoDecimals(m_gross));
    lblRequestEntry[3]->setText(lines::twoDecimals(m_discount));
    lblRequestEntry[4]->setText(lines::twoDecimals(m_net));
}

// Prices the package's components for the patient's rate class and fills the grid. There are three
// outcomes: a database error leaves at once, a refused package empties the grid and the code box
// for another try, and a successful one fills the rows and locks the code.
void frmAssessmentPackage::LoadPackageExams()
{
    m_gross = core::Money();
    std::optional<ExplodedPackage> exploded;
    const QString rateClass = txtRoomClassId->text();
    const bool done = ui::tryDb(QStringLiteral("Unable to load the package: "), Title, [&] {
        const auto &search = core::session().CodeLookup;
        exploded = explodePackage(txtPackageCode->text(), rateClass, [&search](const QString &examId) {
            std::optional<FoundComponent> found;
            // A component is taken by its exact code, with no list to pick from.
            if (!search)
                return found;
            // The search object belongs to the session and is shared, so the mode is set before
            // each search and not taken as it was left.
            search->setSearchMode(false);
            if (!search->SearchListing(examId, hospital::ICodeSearch::LaboratoryExams))
                return found;
            const hospital::LabExamEntry e = search->LABExamRecord();
            // All seven rates are handed over by name, since this callback knows only the exam;
            // the rate class goes to explodePackage separately.
            found = FoundComponent{e.ResultCode, e.LabExam,
                                   hospital::CodeRecord({{QStringLiteral("RateA"), e.RateA},
                                                         {QStringLiteral("RateB"), e.RateB},
                                                         {QStringLiteral("RateC"), e.RateC},
                                                         {QStringLiteral("RateD"), e.RateD},
                                                         {QStringLiteral("RateE"), e.RateE},
                                                         {QStringLiteral("RateF"), e.RateF},
                                                         {QStringLiteral("RateG"), e.RateG}})};
            return found;
        });
    });
    if (!done)
        return;
    if (!exploded) {
        // Nothing of a refused package stays on the list.
        Initialize_TableInput();
        // m_gross was set to zero at the start, so this also puts the amount labels back to zero.
        showAmounts();
        txtPackageCode->clear();
        txtPackageName->clear();
        txtPackageCode->setFocus(Qt::OtherFocusReason);
        return;
    }
    // One row more than there are exams, for the headings: three exams give four rows, with the
    // first exam in row 1.
    grdInput->setRows(int(exploded->lines.size()) + 1);
    for (int i = 0; i < exploded->lines.size(); ++i) {
        const PackageLine &line = exploded->lines.at(i);
        const int row = i + 1;
        grdInput->setTextMatrix(row, Code, line.examCode);
        grdInput->setTextMatrix(row, Exam, line.examName);
        grdInput->setTextMatrix(row, SpecimenID, line.specimenId);
        grdInput->setTextMatrix(row, Specimen, line.specimen);
        // The amount is stored as plain text and read back by gridLines, so its form must remain
        // one that cellMoney can parse.
        grdInput->setTextMatrix(row, Amount, plainAmount(line.amount));
    }
    m_gross = exploded->gross;
    // Locks the entry to this one package until ClearEntry, and tells txtPackageCode_Enter that
    // the load succeeded.
    txtPackageCode->setEnabled(false);
    showAmounts();
}

// Reads the exam lines back from the grid, top down, and stops at the first row with a blank code;
// rows below such a gap would not be posted or printed.
QList<PackageLine> frmAssessmentPackage::gridLines() const
{
    QList<PackageLine> out;
    for (int row = 1; row < grdInput->Rows(); ++row) {
        PackageLine l;
        l.examCode = grdInput->TextMatrix(row, Code).trimmed();
        if (l.examCode.isEmpty())
            break;
        l.examName = grdInput->TextMatrix(row, Exam);
        l.specimenId = grdInput->TextMatrix(row, SpecimenID);
        l.specimen = grdInput->TextMatrix(row, Specimen);
        // An amount that can't be read counts as zero. The line itself is kept, so it still
        // reaches the posting and the slip.
        l.amount = lines::cellMoney(grdInput->TextMatrix(row, Amount)).value_or(core::Money());
        out.append(l);
    }
    return out;
}

// Checks the entry in the order in which it is filled, and shows only the first thing that is
// wanting.
bool frmAssessmentPackage::readyToSave()
{
    const auto refuse = [](const QString &text) {
        ui::inform(text, PackageEntry);
        return false;
    };
    // The read-only name box is the mark of a patient found by lookup, as opposed to a name merely
    // typed; ClearEntry takes it away.
    if (!txtLName->isReadOnly() || txtIdNumber->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please find the patient first."));
    if (txtDoctorID->text().trimmed().isEmpty() || txtDoctor->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please give the requesting doctor first."));
    const QList<PackageLine> lines = gridLines();
    // One line above zero is enough: amounts of 0, 0 and 350 pass, while 0 and 0 are refused. An
    // empty grid is refused by the same test.
    const bool priced = std::any_of(lines.begin(), lines.end(), [](const PackageLine &l) { return l.amount > core::Money(); });
    if (!priced)
        return refuse(QStringLiteral("There are no package exams to save."));
    return true;
}

// Posts the header and the grid lines, and reports the outcome in m_saved, which
// cmdRequestEntry_Click reads. Exceptions derived from std::exception end here with a message, and
// the boxes are left as they are.
void frmAssessmentPackage::SaveAssessment()
{
    m_saved = true;
    AssessmentHeader h;
    h.patientName = txtLName->text().trimmed();
    h.hospNum = txtHospNum->text();
    h.idNum = txtIdNumber->text();
    h.doctorId = txtDoctorID->text().trimmed();
    h.doctorName = txtDoctor->text();
    // A combo box with nothing selected has index -1, which is posted as 0, the same as its first
    // item.
    h.transplant = qMax(0, cboTransplant->currentIndex());
    h.dialysis = qMax(0, cboDialysis->currentIndex());
    h.opService = chkService->isChecked() ? 1 : 0;
    const auto &user = core::session().CurrentUser;
    h.employeeCode = user ? user->EmployeeCode() : QString();
    try {
        // Being inside the try block, it is destroyed before the handler runs, so the wait ends
        // before the error message appears.
        ui::Hourglass wait;
        const PostedAssessment posted =
            postAssessment(core::labConnection(), takeChargeSlipNumber, packageAssessmentRows(h, gridLines()));
        m_chargeSlip = posted.number;
        m_saved = true;
    } catch (const std::exception &) {
        m_saved = false;
        ui::critical(QStringLiteral("Unable to Save Data!"), QStringLiteral("Save Error"));
    }
}

// Prints the slip of the assessment just posted, from the grid, the boxes and m_chargeSlip, so it
// must run after SaveAssessment and before ClearEntry. If writing the rows fails, nothing is
// printed but the posting stands.
void frmAssessmentPackage::PrintChargeSlip()
{
    QList<ChargeSlipPrintRow> rows;
    for (const PackageLine &line : gridLines())
        rows.append({line.examCode, line.examName, 1, line.amount, QString()});
    LabChargeSlip slip;
    if (!ui::tryDb(QStringLiteral("The charge slip could not be printed; the assessment is saved: "),
                   QStringLiteral("Print Error"), [&] { writeLabChargeSlipRows(core::labConnection(), rows, slip); }))
        return;
    // The slip's room is read from this box a few lines below, so it prints OPD and not the rate
    // class the exams were priced with.
    txtRoomClassId->setText(QStringLiteral("OPD"));
    slip.patientName = txtLName->text();
    slip.hospNum = txtHospNum->text();
    slip.chargeSlip = m_chargeSlip;
    slip.room = txtRoomClassId->text();
    slip.doctor = txtDoctor->text();
    slip.age = txtAge->text();
    slip.idNumber = txtHospNum->text();
    slip.sex = txtSex->text();
    slip.civilStatus = txtStatus->text();
    slip.package = txtPackageName->text();
    slip.opService = chkService->isChecked();
    PrintLabChargeSlip(slip, QStringLiteral("CASH PATIENT CHARGESLIP"));
}

// Index 0 is Save/Next, 1 Save/Exit, 2 Save/Print and 3 Exit. Exit closes without setting
// m_closingAfterSave, so Form_QueryUnload asks its question. The other three share the check and
// the posting, and differ only in what follows a successful save.
void frmAssessmentPackage::cmdRequestEntry_Click(int index)
{
    if (index == 3) {
        close();
        return;
    }
    if (!readyToSave())
        return;
    SaveAssessment();
    if (!m_saved)
        return; // the entry stays for another try
    switch (index) {
    case 0:
        ClearEntry();
        break;
    case 1:
        // Must be set before close, because closing leads to Form_QueryUnload, which would
        // otherwise ask about leaving without saving.
        m_closingAfterSave = true;
        close();
        break;
    case 2:
        PrintChargeSlip();
        // Runs whether or not the slip was printed: the assessment is already posted, and leaving
        // it on the screen would invite posting it twice.
        ClearEntry();
        break;
    default: break;
    }
}

void frmAssessmentPackage::cmdCancel_Click() { ClearEntry(); }

} // namespace charging

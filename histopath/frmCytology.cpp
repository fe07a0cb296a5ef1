/*
 * Runs the entry screen for three kinds of request, cytology, surgical pathology and renal biopsy,
 * whose panels lie on the same spot and are shown one at a time. A patient is looked up by number
 * or name, which fills the header and enables saving; in edit mode a saved request is then picked
 * and loaded into its panel. Much of the control runs through change signals: new text in the
 * patient number box empties the rest, and the hospital number box switches saving on and off, so
 * the order in which code fills the boxes matters. Saving issues a control number when there is
 * none and writes the request in one transaction, then prints the form and closes.
 */
#include "histopath/frmCytology.h"

#include "core/modLab.h"
#include "core/reportengine.h"
#include "core/screenparts.h"
#include "core/session.h"
#include "histopath/clsSearchRequests.h"
#include "patients/clsCashPatientSearch.h"
#include "patients/clsGetPatientInfo.h"
#include "patients/clsOutpatientSearch.h"
#include "patients/clsRegularPatientSearch.h"
#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace histopath {

using namespace core::parts;
using Field = clsRenalBiopsyRequest::Field;

namespace {

// Line break inside the longer messages.
const QString CRLF = QStringLiteral("\r\n");
// The value of a date picker that shows no date.
const QDate NoDate(1900, 1, 1);

// A multi-line box of a panel; Tab leaves it, as in every other box.
QPlainTextEdit *memo(QWidget *parent, const QString &name)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setTabChangesFocus(true);
    return box;
}

// A box under a frame caption, placed in a grid cell.
QPlainTextEdit *framedMemo(QWidget *page, QGridLayout *grid, const QString &name, const QString &caption, int row,
                           int col, int rowSpan = 1, int colSpan = 1)
{
    // The box is a child of the frame, and the frame is placed in the page's grid, so hiding or
    // disabling the panel reaches the box too.
    auto *frame = new QGroupBox(caption, page);
    auto *inner = new QVBoxLayout(frame);
    inner->setContentsMargins(4, 2, 4, 4);
    QPlainTextEdit *box = memo(frame, name);
    inner->addWidget(box);
    grid->addWidget(frame, row, col, rowSpan, colSpan);
    return box;
}

// A box under a label, placed in a grid cell.
QPlainTextEdit *labelledMemo(QWidget *page, QGridLayout *grid, const QString &name, const QString &caption, int row,
                             int col, int rowSpan = 1, int colSpan = 1)
{
    auto *cell = new QWidget(page);
    auto *inner = new QVBoxLayout(cell);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(2);
    inner->addWidget(new QLabel(caption, cell));
    QPlainTextEdit *box = memo(cell, name);
    inner->addWidget(box);
    grid->addWidget(cell, row, col, rowSpan, colSpan);
    return box;
}

// Starts at today's date. A picker that must be able to show no date is adjusted by its builder,
// as dtpTransplantDate is.
QDateEdit *datePicker(QWidget *parent, const QString &name)
{
    auto *picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    picker->setDate(QDate::currentDate());
    return picker;
}

// A box of the patient header that only the screen fills.
QLineEdit *shownBox(QWidget *parent, const QString &name, int x, int y, int w)
{
    // Code can still set the text of a disabled, read-only box, and its textChanged signal still
    // fires; the handlers of txtHospNum and txtdrID depend on that. Being disabled also makes
    // moveOn pass over it.
    QLineEdit *box = textBox(parent, name, x, y, w, 24);
    box->setReadOnly(true);
    box->setEnabled(false);
    return box;
}

// Enter as Tab: the focus moves on to the next control that takes it.
void moveOn(QWidget *from)
{
    // The focus chain is a ring, so the walk ends when it comes back to its start; if no control
    // qualifies, the focus stays where it is.
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        // Boxes of the two hidden panels and of tab pages not in front are in the chain too; the
        // visibility test skips them. The window test keeps the focus from leaving this screen.
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == from->window()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace

// The controls are built first and connected last: the handlers use controls of several panels,
// and none of them must run while some of these do not exist yet. The first filling of the lists
// happens in Form_Load, when everything is connected.
frmCytology::frmCytology(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    // The title bar stays blank; the heading is the label that buildHeader makes.
    setWindowTitle(QString());
    setFixedSize(780, 640);

    buildHeader();
    buildCytologyPanel();
    buildSurgicalPanel();
    buildRenalPanel();

    cmdSave = button(this, QStringLiteral("cmdSave"), QStringLiteral("Save and Print"), 540, 600, 110);
    cmdClose = button(this, QStringLiteral("cmdClose"), QStringLiteral("Close"), 660, 600, 110);
    // There is no patient yet. txtHospNum_Change and LookUpPatient enable it.
    cmdSave->setEnabled(false);

    ui::typing(cboFormType).onEnter([this] { moveOn(cboFormType); });
    ui::typing(cboPatientType).onEnter([this] { moveOn(cboPatientType); });
    ui::typing(txtSpecimen).onEnter([this] { moveOn(txtSpecimen); });
    ui::typing(PreCytology).onEnter([this] { moveOn(PreCytology); });
    // Enter looks the patient up and then moves on: in a new entry to the next control, in edit
    // mode to the control number, where another Enter opens the saved requests. LookUpPatient
    // returns nothing, so the focus moves whether or not a patient was taken.
    ui::typing(txtIdNum).upperCase().selectAllOnFocus().onEnter([this] {
        LookUpPatient();
        if (!m_editMode)
            moveOn(txtIdNum);
        else if (txtControlNum->isVisible())
            txtControlNum->setFocus();
    });
    ui::typing(txtControlNum).upperCase().selectAllOnFocus().onEnter([this] { txtControlNum_Enter(); });

    // These signals also fire when code changes a value, not just when the user does. A setText or
    // setCurrentIndex further down therefore runs the matching handler at once, before the next
    // statement, but only if the value really changes.
    connect(cboFormType, &QComboBox::currentIndexChanged, this, &frmCytology::cboFormType_Click);
    connect(cboPatientType, &QComboBox::currentIndexChanged, this, &frmCytology::cboPatientType_Click);
    connect(txtIdNum, &QLineEdit::textChanged, this, &frmCytology::txtIdNum_Change);
    connect(txtHospNum, &QLineEdit::textChanged, this, &frmCytology::txtHospNum_Change);
    connect(txtdrID, &QLineEdit::textChanged, this, &frmCytology::txtdrID_Change);
    connect(PreCytology, &QCheckBox::toggled, this, &frmCytology::PreCytology_Click);
    connect(sstbRenal, &QTabWidget::currentChanged, this, &frmCytology::sstbRenal_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmCytology::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCytology::cmdClose_Click);
}

// Places the header controls at fixed coordinates, which fits the fixed window size. The boxes
// inside a group are placed relative to that group, so moving the group moves them along.
void frmCytology::buildHeader()
{
    // Kept as a list because MakeShadowHeader, called in Form_Load, takes the heading labels as
    // one.
    lblHeader << title(this, QStringLiteral("Histopath Request Form Entry"), 0, 4, 780, 34, 16);
    lblHeader.first()->setObjectName(QStringLiteral("lblHeader_0"));

    fraFormType = placed(new QGroupBox(QStringLiteral("Type of Form"), this), QStringLiteral("fraFormType"), 10, 42, 380,
                         58);
    cboFormType = placed(new QComboBox(fraFormType), QStringLiteral("cboFormType"), 10, 24, 360, 24);
    caption(this, QStringLiteral("Patient Type"), 404, 68, 84, 20);
    cboPatientType = placed(new QComboBox(this), QStringLiteral("cboPatientType"), 490, 66, 280, 24);

    auto *fraPatient = placed(new QGroupBox(this), QStringLiteral("fraPatient"), 10, 104, 760, 134);
    caption(fraPatient, QStringLiteral("Adm. # / Last Name:"), 10, 12, 128, 20);
    txtIdNum = textBox(fraPatient, QStringLiteral("txtIdNum"), 140, 10, 220, 24);
    caption(fraPatient, QStringLiteral("Control #:"), 520, 12, 68, 20);
    txtControlNum = textBox(fraPatient, QStringLiteral("txtControlNum"), 590, 10, 160, 24);
    // In a new entry the number is issued on saving and not typed; Form_Load enables the box for
    // edit mode.
    txtControlNum->setEnabled(false);

    caption(fraPatient, QStringLiteral("Hosp.#:"), 10, 42, 128, 20);
    txtHospNum = shownBox(fraPatient, QStringLiteral("txtHospNum"), 140, 40, 120);
    caption(fraPatient, QStringLiteral("Patient:"), 272, 42, 56, 20);
    txtName = shownBox(fraPatient, QStringLiteral("txtName"), 330, 40, 420);

    caption(fraPatient, QStringLiteral("Age:"), 10, 72, 128, 20);
    txtAge = shownBox(fraPatient, QStringLiteral("txtAge"), 140, 70, 60);
    caption(fraPatient, QStringLiteral("Sex :"), 210, 72, 38, 20);
    txtSex = shownBox(fraPatient, QStringLiteral("txtSex"), 250, 70, 50);
    caption(fraPatient, QStringLiteral("Room #:"), 312, 72, 56, 20);
    txtRoom = shownBox(fraPatient, QStringLiteral("txtRoom"), 370, 70, 120);
    caption(fraPatient, QStringLiteral("Ward :"), 502, 72, 46, 20);
    txtWard = shownBox(fraPatient, QStringLiteral("txtWard"), 550, 70, 200);

    caption(fraPatient, QStringLiteral("Physician:"), 10, 102, 128, 20);
    // The id is shown beside the name and also watched: txtdrID_Change reacts to the value "0".
    txtdrID = shownBox(fraPatient, QStringLiteral("txtdrID"), 140, 100, 60);
    txtDRName = shownBox(fraPatient, QStringLiteral("txtDRName"), 205, 100, 285);
    caption(fraPatient, QStringLiteral("Company:"), 502, 102, 60, 20);
    txtCompany = shownBox(fraPatient, QStringLiteral("txtCompany"), 564, 100, 186);
}

void frmCytology::buildCytologyPanel()
{
    // The same rectangle as the other two panels. ShowFormPanel keeps one of the three visible, so
    // a change of size here belongs in the other builders as well.
    fraCytology = placed(new QGroupBox(this), QStringLiteral("fraCytology"), 10, 244, 760, 346);
    auto *grid = new QGridLayout(fraCytology);
    txtSpecimen = labelledMemo(fraCytology, grid, QStringLiteral("txtSpecimen"), QStringLiteral("Specimen:"), 0, 0);
    txtHistory = labelledMemo(fraCytology, grid, QStringLiteral("txtHistory"), QStringLiteral("Brief Clinical History:"), 1,
                              0);
    txtXRFindings = labelledMemo(fraCytology, grid, QStringLiteral("txtXRFindings"), QStringLiteral("X-Ray Findings:"), 2,
                                 0);
    txtImpression = labelledMemo(fraCytology, grid, QStringLiteral("txtImpression"), QStringLiteral("Clinical Impression:"),
                                 0, 1);
    txtRemarks = labelledMemo(fraCytology, grid, QStringLiteral("txtRemarks"), QStringLiteral("Remarks :"), 1, 1);
    auto *previous = new QWidget(fraCytology);
    auto *row = new QGridLayout(previous);
    row->setContentsMargins(0, 0, 0, 0);
    PreCytology = new QCheckBox(QStringLiteral("Previous Cytology"), previous);
    PreCytology->setObjectName(QStringLiteral("PreCytology"));
    row->addWidget(PreCytology, 0, 0, 1, 2);
    row->addWidget(new QLabel(QStringLiteral("Date:"), previous), 1, 0);
    // Usable only while the box above is ticked; PreCytology_Click and Form_Load keep the two in
    // step.
    dtpPreCytology = datePicker(previous, QStringLiteral("dtpPreCytology"));
    row->addWidget(dtpPreCytology, 1, 1);
    row->setColumnStretch(2, 1);
    row->setRowStretch(2, 1);
    grid->addWidget(previous, 2, 1);
}

void frmCytology::buildSurgicalPanel()
{
    fraSurgical = placed(new QGroupBox(this), QStringLiteral("fraSurgical"), 10, 244, 760, 346);
    auto *outer = new QVBoxLayout(fraSurgical);
    SSTab1 = new QTabWidget(fraSurgical);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(SSTab1);

    // Made without a parent because addTab takes the page over, and with it the boxes inside; the
    // same holds for the other tab pages.
    auto *page1 = new QWidget;
    auto *g1 = new QGridLayout(page1);
    txtTissue = framedMemo(page1, g1, QStringLiteral("txtTissue"), QStringLiteral("Source of Tissue"), 0, 0);
    txtOperationFindings =
        framedMemo(page1, g1, QStringLiteral("txtOperationFindings"), QStringLiteral("Findings of Operation"), 0, 1);
    txtOperationType = framedMemo(page1, g1, QStringLiteral("txtOperationType"), QStringLiteral("Type of Operation"), 1, 0);
    txtPreOperation = framedMemo(page1, g1, QStringLiteral("txtPreOperation"), QStringLiteral("Previous Operation/s"), 1, 1);
    auto *dateFrame = new QGroupBox(QStringLiteral("Date"), page1);
    auto *dateRow = new QVBoxLayout(dateFrame);
    // Has a time part, unlike the other pickers, because the surgical request stores the moment of
    // the operation and not just its day.
    dtpDateOfOperation = new QDateTimeEdit(dateFrame);
    dtpDateOfOperation->setObjectName(QStringLiteral("dtpDateOfOperation"));
    dtpDateOfOperation->setCalendarPopup(true);
    dtpDateOfOperation->setDisplayFormat(QStringLiteral("MM/dd/yyyy hh:mm AP"));
    dateRow->addWidget(dtpDateOfOperation);
    g1->addWidget(dateFrame, 2, 0);
    SSTab1->addTab(page1, QStringLiteral("Page &1"));

    auto *page2 = new QWidget;
    auto *g2 = new QGridLayout(page2);
    txtPastDiseases = labelledMemo(page2, g2, QStringLiteral("txtPastDiseases"),
                                   QStringLiteral("Pertinet Clinical Data(Past dieseases, Present\n illness, and duration):"),
                                   0, 0);
    txtPrexDate = labelledMemo(page2, g2, QStringLiteral("txtPrexDate"),
                               QStringLiteral("Previous Radiation therapy and dates:"), 0, 1);
    txtClinicalDiag = labelledMemo(page2, g2, QStringLiteral("txtClinicalDiag"), QStringLiteral("Clinical Diagnosis:"), 1, 0);
    txtMenstrualHistory =
        labelledMemo(page2, g2, QStringLiteral("txtMenstrualHistory"), QStringLiteral("Menstrual History:"), 1, 1);
    SSTab1->addTab(page2, QStringLiteral("Page &2"));

    auto *page3 = new QWidget;
    auto *g3 = new QGridLayout(page3);
    txtQuestions = memo(page3, QStringLiteral("txtQuestions"));
    g3->addWidget(txtQuestions, 0, 0);
    SSTab1->addTab(page3, QStringLiteral("Any questions desired to be answered by pathological examination:"));

    // Used for emptying the panel. A box added to the panel must be listed here too, or its text
    // would stay when the patient changes.
    m_surgicalBoxes = {txtTissue,       txtOperationFindings, txtOperationType,    txtPreOperation, txtPastDiseases,
                       txtPrexDate,     txtClinicalDiag,      txtMenstrualHistory, txtQuestions};
    // Nothing can be typed here until a hospital number is shown; txtHospNum_Change opens and
    // closes the whole panel.
    fraSurgical->setEnabled(false);
}

// Builds seven tab pages and, at the end, the two lists by which the rest of the class handles
// them: which box holds which field, and which box gets the focus on each page.
void frmCytology::buildRenalPanel()
{
    fraRenalBiopsy = placed(new QGroupBox(this), QStringLiteral("fraRenalBiopsy"), 10, 244, 760, 346);
    auto *outer = new QVBoxLayout(fraRenalBiopsy);
    sstbRenal = new QTabWidget(fraRenalBiopsy);
    sstbRenal->setObjectName(QStringLiteral("sstbRenal"));
    outer->addWidget(sstbRenal);

    auto *p0 = new QWidget;
    auto *g0 = new QGridLayout(p0);
    txtRenalTissue = framedMemo(p0, g0, QStringLiteral("txtRenalTissue"), QStringLiteral("Source of Tissue"), 0, 0);
    txtRenalOperationFindings =
        framedMemo(p0, g0, QStringLiteral("txtRenalOperationFindings"), QStringLiteral("Findings of Operation"), 0, 1);
    txtRenalOperationType =
        framedMemo(p0, g0, QStringLiteral("txtRenalOperationType"), QStringLiteral("Type of Operation"), 1, 0);
    txtRenalPreOperation =
        framedMemo(p0, g0, QStringLiteral("txtRenalPreOperation"), QStringLiteral("Previous Operation/s"), 1, 1);
    auto *opDate = new QGroupBox(QStringLiteral("Date of Operation"), p0);
    auto *opRow = new QVBoxLayout(opDate);
    dtpRenalDateOfOperation = datePicker(opDate, QStringLiteral("dtpRenalDateOfOperation"));
    opRow->addWidget(dtpRenalDateOfOperation);
    g0->addWidget(opDate, 2, 0);
    sstbRenal->addTab(p0, QStringLiteral("Page &1"));

    auto *p1 = new QWidget;
    auto *g1 = new QGridLayout(p1);
    txtClinicalHistory = memo(p1, QStringLiteral("txtClinicalHistory"));
    g1->addWidget(txtClinicalHistory, 0, 0);
    sstbRenal->addTab(p1, QStringLiteral("2. Clinical History/Abstract"));

    auto *p2 = new QWidget;
    auto *g2 = new QGridLayout(p2);
    txtClinicalImpression =
        framedMemo(p2, g2, QStringLiteral("txtClinicalImpression"), QStringLiteral("Clinical Impression"), 0, 0, 1, 2);
    txtHypertensive =
        labelledMemo(p2, g2, QStringLiteral("txtHypertensive"), QStringLiteral("Is the patient hypertensive?"), 1, 0);
    txtHypertensiveDuration =
        labelledMemo(p2, g2, QStringLiteral("txtHypertensiveDuration"), QStringLiteral("Duration:"), 1, 1);
    txtDiabetic = labelledMemo(p2, g2, QStringLiteral("txtDiabetic"), QStringLiteral("Is the patient diabetic?"), 2, 0);
    txtDiabeticDuration = labelledMemo(p2, g2, QStringLiteral("txtDiabeticDuration"), QStringLiteral("Duration:"), 2, 1);
    txtOtherPastIllnesses =
        framedMemo(p2, g2, QStringLiteral("txtOtherPastIllnesses"), QStringLiteral("Other Past Illnesses"), 3, 0, 1, 2);
    sstbRenal->addTab(p2, QStringLiteral("Page &3"));

    auto *p3 = new QWidget;
    auto *g3 = new QGridLayout(p3);
    txtUrinalysisResult =
        labelledMemo(p3, g3, QStringLiteral("txtUrinalysisResult"), QStringLiteral("Latest Urinaysis Result"), 0, 0, 1, 2);
    txtSerumCrea = labelledMemo(p3, g3, QStringLiteral("txtSerumCrea"), QStringLiteral("Latest Serum Creatinine"), 1, 0);
    txt24HrUrineProtein =
        labelledMemo(p3, g3, QStringLiteral("txt24HrUrineProtein"), QStringLiteral("24 Hour Urine Protein"), 1, 1);
    txtAsoTiter = labelledMemo(p3, g3, QStringLiteral("txtAsoTiter"), QStringLiteral("ASO Titer"), 2, 0);
    txtANA = labelledMemo(p3, g3, QStringLiteral("txtANA"), QStringLiteral("ANA"), 2, 1);
    txtHepBsAg = labelledMemo(p3, g3, QStringLiteral("txtHepBsAg"), QStringLiteral("HepBsAg"), 3, 0);
    txtHCV = labelledMemo(p3, g3, QStringLiteral("txtHCV"), QStringLiteral("HCV"), 3, 1);
    sstbRenal->addTab(p3, QStringLiteral("Page &4"));

    auto *p4 = new QWidget;
    auto *g4 = new QGridLayout(p4);
    txtOtherLabs = framedMemo(p4, g4, QStringLiteral("txtOtherLabs"), QStringLiteral("Other Labs"), 0, 0);
    txtPresentMedications =
        framedMemo(p4, g4, QStringLiteral("txtPresentMedications"), QStringLiteral("Present Medications"), 0, 1);
    txtPreviousBiopsies = framedMemo(p4, g4, QStringLiteral("txtPreviousBiopsies"),
                                     QStringLiteral("Previous biopsies with dates, results and where done"), 1, 0, 1, 2);
    sstbRenal->addTab(p4, QStringLiteral("Page &5"));

    auto *p5 = new QWidget;
    auto *g5 = new QGridLayout(p5);
    auto *donor = new QGroupBox(QStringLiteral("Donor"), p5);
    auto *gd = new QGridLayout(donor);
    txtDonorName = labelledMemo(donor, gd, QStringLiteral("txtDonorName"), QStringLiteral("Name :"), 0, 0, 1, 2);
    txtDonorAge = labelledMemo(donor, gd, QStringLiteral("txtDonorAge"), QStringLiteral("Age:"), 1, 0);
    txtDonorRelationship =
        labelledMemo(donor, gd, QStringLiteral("txtDonorRelationship"), QStringLiteral("Relationship:"), 1, 1);
    g5->addWidget(donor, 0, 0, 2, 1);
    auto *transplant = new QGroupBox(QStringLiteral("Date of Transplant"), p5);
    auto *tRow = new QVBoxLayout(transplant);
    dtpTransplantDate = datePicker(transplant, QStringLiteral("dtpTransplantDate"));
    // Most patients had no transplant: the date shows blank until one is
    // chosen, and a blank date is stored as none.
    dtpTransplantDate->setMinimumDate(NoDate);
    // Qt shows this text in place of the date when the picker stands at its minimum, which is why
    // the minimum is NoDate itself. It is a blank and not empty, because an empty special text
    // switches the feature off and 01/01/1900 would show.
    dtpTransplantDate->setSpecialValueText(QStringLiteral(" "));
    dtpTransplantDate->setDate(NoDate);
    tRow->addWidget(dtpTransplantDate);
    g5->addWidget(transplant, 0, 1);
    txtCYALevel = labelledMemo(p5, g5, QStringLiteral("txtCYALevel"), QStringLiteral("CYA Level:"), 1, 1);
    txtReasonForBiopsy =
        framedMemo(p5, g5, QStringLiteral("txtReasonForBiopsy"), QStringLiteral("Reason for Biopsy"), 2, 0, 1, 2);
    sstbRenal->addTab(p5, QStringLiteral("&6. Additional Information for Transplant Patients"));

    auto *p6 = new QWidget;
    auto *g6 = new QGridLayout(p6);
    txtRenalQuestions = labelledMemo(p6, g6, QStringLiteral("txtRenalQuestions"),
                                     QStringLiteral("Any questions desired to be answered by pathological examination:"), 0, 0);
    sstbRenal->addTab(p6, QStringLiteral("&7. Questions"));

    // Emptying, showing and saving the panel all loop over this table, so a new box needs one line
    // here instead of three changes. It covers 27 of the 33 fields; patient number, hospital
    // number, control number, room and the two dates come from other controls and are handled by
    // name in SaveRenalRequest and ShowRenalRequest.
    m_renalBoxes = {
        {txtRenalTissue, Field::RenalTissue_},
        {txtRenalOperationFindings, Field::RenalOperationFindings_},
        {txtRenalOperationType, Field::RenalOperationType_},
        {txtRenalPreOperation, Field::RenalPreOperation_},
        {txtClinicalHistory, Field::ClinicalHistory_},
        {txtClinicalImpression, Field::ClinicalImpression_},
        {txtHypertensive, Field::Hypertensive_},
        {txtHypertensiveDuration, Field::HypertensiveDuration_},
        {txtDiabetic, Field::Diabetic_},
        {txtDiabeticDuration, Field::DiabeticDuration_},
        {txtOtherPastIllnesses, Field::OtherPastIllnesses_},
        {txtUrinalysisResult, Field::UrinalysisResult_},
        {txtSerumCrea, Field::SerumCrea_},
        {txt24HrUrineProtein, Field::UrineProtein_},
        {txtAsoTiter, Field::AsoTiter_},
        {txtANA, Field::ANA_},
        {txtHepBsAg, Field::HepBsAg_},
        {txtHCV, Field::HCV_},
        {txtOtherLabs, Field::OtherLabs_},
        {txtPresentMedications, Field::PresentMedications_},
        {txtPreviousBiopsies, Field::PreviousBiopsies_},
        {txtDonorName, Field::DonorName_},
        {txtDonorAge, Field::DonorAge_},
        {txtDonorRelationship, Field::DonorRelationship_},
        {txtCYALevel, Field::CYALevel_},
        {txtReasonForBiopsy, Field::ReasonForBiopsy_},
        {txtRenalQuestions, Field::RenalQuestions_},
    };
    // In the order of the tabs, one box per page, because sstbRenal_Click uses the tab's index
    // here. Page 6, for example, gives txtRenalQuestions.
    m_renalTabFirst = {txtRenalTissue, txtClinicalHistory, txtClinicalImpression, txtUrinalysisResult,
                       txtOtherLabs,   txtDonorName,       txtRenalQuestions};
}

// Resets the whole screen for each showing, since the same object may be shown again. m_editMode
// must already be set by the opener, as it decides below whether the control number can be typed.
void frmCytology::Form_Load()
{
    core::MakeShadowHeader(lblHeader);
    m_saved = false;
    // Every showing is a new entry: nothing of the last request stays.
    txtIdNum->clear();
    // Clearing a box that is already empty sends no signal, so the handlers cannot be relied on to
    // empty the rest. That is why each part is cleared by its own call here.
    txtHospNum->clear();
    ClearPatientFields();
    ClearCytologyPanel();
    ClearSurgicalPanel();
    ClearRenalPanel();
    txtControlNum->clear();
    cmdSave->setEnabled(false);
    fraSurgical->setEnabled(false);
    SSTab1->setCurrentIndex(0);
    sstbRenal->setCurrentIndex(0);

    // Patient types come first: their handler shows the panel of whatever form type is current,
    // which is none at the first showing. Filling the form types then selects the first one and
    // brings up the cytology panel.
    FillPatientTypes();
    FillFormTypes();
    // The clearing methods for the surgical and renal panels empty text boxes only, so their dates
    // are reset here.
    dtpDateOfOperation->setDateTime(QDateTime::currentDateTime());
    dtpRenalDateOfOperation->setDate(QDate::currentDate());
    dtpTransplantDate->setDate(NoDate);
    // Set directly because unticking a box that was not ticked sends no signal, and
    // PreCytology_Click would not run.
    dtpPreCytology->setEnabled(PreCytology->isChecked());
    txtControlNum->setEnabled(m_editMode);
    cboFormType->setFocus();
}

// Asks before the screen closes unless a save has just succeeded. No is the preset answer, and any
// answer other than Yes keeps the screen open with its contents.
void frmCytology::Form_QueryUnload(bool &Cancel, ui::UnloadMode UnloadMode)
{
    Q_UNUSED(UnloadMode)
    if (m_saved)
        return;
    const ui::Answer a = ui::messages().show({QStringLiteral("Are you sure you want to exit without saving?"),
                                              QStringLiteral("Exit without saving"), ui::Icon::Critical,
                                              ui::Buttons::YesNo, ui::Answer::No});
    if (a != ui::Answer::Yes)
        Cancel = true;
}

// The record set is a member and outlives a showing, so one still open is closed here.
void frmCytology::Form_Unload(bool &Cancel)
{
    Q_UNUSED(Cancel)
    if (m_rs.isOpen())
        m_rs.close();
    // The next opener sets it again when it wants edit mode.
    m_editMode = false;
}

// The order of the items is fixed by LookUpPatient, whose cases 0 to 3 are these positions.
void frmCytology::FillPatientTypes()
{
    cboPatientType->blockSignals(true);
    cboPatientType->clear();
    cboPatientType->addItems({QStringLiteral("Walk In Patients"), QStringLiteral("OPD Patients"),
                              QStringLiteral("Confined Patients"), QStringLiteral("Regular Patients")});
    // The first item added to an empty list becomes current by itself. Going back to none while
    // signals are blocked makes the later step to 0 a real change, so the handler runs exactly
    // once and with the full list.
    cboPatientType->setCurrentIndex(-1);
    cboPatientType->blockSignals(false);
    cboPatientType->setCurrentIndex(0);
}

// An item's position serves as the kind code, the panel's index and the form type of the search,
// so items cannot be reordered here alone. The text is also used in the message about missing
// requests.
void frmCytology::FillFormTypes()
{
    cboFormType->blockSignals(true);
    cboFormType->clear();
    cboFormType->addItems({QStringLiteral("Cytology Examination Request"),
                           QStringLiteral("Surgical Pathology Consultation Request"),
                           QStringLiteral("Request For Renal Biopsy Consultation")});
    // Same step through "none" as in FillPatientTypes, so that selecting item 0 sends its signal
    // even when the list stood at 0 before.
    cboFormType->setCurrentIndex(-1);
    cboFormType->blockSignals(false);
    cboFormType->setCurrentIndex(0);
}

void frmCytology::ShowFormPanel(int index)
{
    // The index is -1 while the list has no current item; the panels then stay as they are.
    if (index < 0 || index > 2)
        return;
    fraCytology->setVisible(index == 0);
    fraSurgical->setVisible(index == 1);
    fraRenalBiopsy->setVisible(index == 2);
}

// Gives "0" for cytology, "1" for surgical and "2" for renal, the codes that the search and the
// control number procedure take. PrintHistopathRequestForm counts the kinds from 1 instead.
QString frmCytology::kindCode() const { return QString::number(cboFormType->currentIndex()); }

// Typed text stays in the panel that is now hidden, and the patient stays too, so the user can go
// back to it. Only the control number is dropped.
void frmCytology::cboFormType_Click()
{
    ShowFormPanel(cboFormType->currentIndex());
    // A control number is one kind's: the other kind starts a request of
    // its own.
    txtControlNum->clear();
}

// Each patient type has its own lookup, so a number found under the old type does not carry over.
// Clearing it runs txtIdNum_Change, which empties the patient's details and the panels.
void frmCytology::cboPatientType_Click()
{
    ShowFormPanel(cboFormType->currentIndex());
    txtIdNum->clear();
}

// Runs at each keystroke and at each setText with a new value. It keeps one patient's details from
// standing beside another's number, and it means that code must set the number first and the other
// boxes afterwards.
void frmCytology::txtIdNum_Change()
{
    ClearSurgicalPanel();
    ClearPatientFields();
    ClearCytologyPanel();
    ClearRenalPanel();
}

// The hospital number serves as the sign that a patient is loaded. Filling it opens saving and the
// surgical panel; emptying it closes both and drops what belonged to that patient.
void frmCytology::txtHospNum_Change()
{
    const bool blank = txtHospNum->text().trimmed().isEmpty();
    cmdSave->setEnabled(!blank);
    fraSurgical->setEnabled(!blank);
    if (blank) {
        ClearCytologyPanel();
        ClearSurgicalPanel();
        // This clears txtHospNum itself again. An empty box sends no further signal, so the two
        // methods do not call each other without end.
        ClearPatientFields();
    }
}

void frmCytology::txtdrID_Change()
{
    // The exact text "0" is meant; the empty text left by ClearPatientFields passes without
    // effect.
    if (txtdrID->text() != QLatin1String("0"))
        return;
    txtDRName->clear();
    txtDRName->setEnabled(true);
    // Focus is asked for only when the box can be seen, as the id may also change while the screen
    // is not showing.
    if (txtDRName->isVisible())
        txtDRName->setFocus();
}

void frmCytology::PreCytology_Click() { dtpPreCytology->setEnabled(PreCytology->isChecked()); }

// Puts the cursor into the first box of the page just opened. It is connected after the pages were
// added, so building the tabs does not call it.
void frmCytology::sstbRenal_Click(int tab)
{
    // A tab widget reports -1 when it has no current page, and a page without an entry in the list
    // has no box to go to.
    if (tab < 0 || tab >= m_renalTabFirst.size())
        return;
    QWidget *first = m_renalTabFirst.at(tab);
    if (first->isEnabled())
        first->setFocus();
}

void frmCytology::ClearCytologyPanel()
{
    for (QPlainTextEdit *box : {txtSpecimen, txtHistory, txtXRFindings, txtImpression, txtRemarks})
        box->clear();
    // If the box was ticked, this also runs PreCytology_Click and disables the date below, which
    // can still be set by code.
    PreCytology->setChecked(false);
    dtpPreCytology->setDate(QDate::currentDate());
}

// Leaves the operation date alone, so a date already chosen survives a change of patient within
// one showing.
void frmCytology::ClearSurgicalPanel()
{
    for (QPlainTextEdit *box : m_surgicalBoxes)
        box->clear();
}

// Empties the boxes on all seven pages, including those not in front. The operation and transplant
// dates keep their values until Form_Load or a loaded request sets them.
void frmCytology::ClearRenalPanel()
{
    for (const auto &[box, field] : m_renalBoxes)
        box->clear();
}

void frmCytology::ClearPatientFields()
{
    // When txtHospNum held a number, clearing it runs txtHospNum_Change, which calls this method a
    // second time. The inner call finds that box empty, clears the others and returns, and the
    // outer loop then goes over boxes that are already empty.
    for (QLineEdit *box : {txtHospNum, txtName, txtAge, txtSex, txtRoom, txtWard, txtdrID, txtDRName, txtCompany})
        box->clear();
    // A control number is one patient's, in edit mode too.
    txtControlNum->clear();
}

// Checks what was typed with the search of the chosen patient type and, if a patient is found,
// fills the header. Each case writes the found number first, because a changed number empties the
// other boxes. When nothing is found, or the patient is not accepted, it returns early and the
// screen stays as it was.
void frmCytology::LookUpPatient()
{
    // The typed text may be a last name; the found number replaces it in the box.
    const QString typed = txtIdNum->text();
    switch (cboPatientType->currentIndex()) {
    case 0: {
        patients::clsCashPatientSearch walkIn;
        if (!walkIn.ValidatePatient(typed.trimmed(), true))
            return;
        txtIdNum->setText(walkIn.IDNumber());
        txtHospNum->setText(walkIn.HospitalNumber());
        txtAge->setText(walkIn.Age());
        txtSex->setText(walkIn.Sex());
        txtName->setText(walkIn.LastName() + QStringLiteral(", ") + walkIn.FirstName() + QLatin1Char(' ')
                         + walkIn.MiddleName());
        // Walk-in patients have no room or ward record here. The room text is saved with the
        // request, so "OPD" is what such a request stores.
        txtRoom->setText(QStringLiteral("OPD"));
        for (QLineEdit *box : {txtWard, txtDRName, txtdrID, txtCompany})
            box->clear();
        // Enabled outright, since an empty hospital number would send no signal and so would not
        // enable it.
        cmdSave->setEnabled(true);
        break;
    }
    case 1: {
        patients::clsOutpatientSearch &visit = patients::OutpatientLookup();
        if (!visit.ValidatePatient(typed))
            return;
        const QString billed = visit.BillingDate();
        QString today;
        // The server's date is used, so a wrong clock on the workstation cannot change the
        // outcome. If it cannot be read, the error is shown and the patient is not taken.
        try {
            today = core::GetServerDate();
        } catch (const db::DbError &e) {
            reportError(e.providerText());
            return;
        }
        // Refuses a visit billed today. The two dates are compared as texts: an empty billing date
        // passes, the same text as today is refused, and any other date passes.
        if (!billed.isEmpty() && billed == today) {
            ui::warn(QStringLiteral("Cannot post charges because the patient's account has already been closed. ") + CRLF
                         + QStringLiteral("Please contact BILLING DEPARTMENT for further instructions."),
                     QStringLiteral("Closed Bill"));
            return;
        }
        txtIdNum->setText(visit.IDNumber());
        LoadPatientInfo();
        cmdSave->setEnabled(true);
        break;
    }
    case 2: {
        const auto &master = core::session().PatientMasterSearch;
        // The session may hold no admission search; that is treated like a patient not found.
        // Testing the pointer first keeps it from being used when empty.
        if (!master || !master->ValidateAdmission(typed.trimmed()))
            return;
        const hospital::AdmissionRecord &admission = master->Admission();
        // A closed account, or one not cleared for laboratory charges, is
        // not taken.
        if (admission.BillingDate.isValid() || !admission.OkeyLab)
            return;
        // LoadPatientInfo reads the number back from this box, so it has to be in place before the
        // call.
        txtIdNum->setText(admission.IDNumber);
        LoadPatientInfo();
        cmdSave->setEnabled(true);
        break;
    }
    case 3: {
        patients::clsRegularPatientSearch regular;
        if (!regular.ValidatePatient(QStringLiteral("1"), typed.trimmed(), true))
            return;
        // There is no explicit enabling of the save button in this case: it comes from
        // txtHospNum_Change once a hospital number that is not blank is filled in on the next
        // line.
        txtIdNum->setText(regular.IDNumber());
        txtHospNum->setText(regular.HospitalNumber());
        txtAge->setText(regular.Age());
        txtSex->setText(regular.Sex());
        txtName->setText(regular.LastName() + QStringLiteral(", ") + regular.FirstName() + QLatin1Char(' ')
                         + regular.MiddleName());
        break;
    }
    default:
        break;
    }
}

// Fills the header by the number standing in txtIdNum, for outpatients, confined patients and
// requests loaded for editing. If the number is not found, the boxes keep what they had, which is
// empty when the number has just changed.
void frmCytology::LoadPatientInfo()
{
    patients::clsGetPatientInfo &info = patients::PatientInfoLoader();
    if (!info.GetPatientInfo(txtIdNum->text()))
        return;
    txtHospNum->setText(info.HospitalNumber());
    txtAge->setText(info.Age());
    txtRoom->setText(info.RoomID());
    txtWard->setText(info.StationID());
    txtDRName->setText(info.Physician());
    txtdrID->setText(info.PhysicianID());
    txtSex->setText(info.Sex());
    txtName->setText(info.PatientName());
    txtCompany->setText(info.Company());
}

// Made on first use and kept with the screen, so the values of the last read stay available to the
// Show methods.
clsHistopathRequest &frmCytology::request()
{
    if (!m_request)
        m_request = std::make_unique<clsHistopathRequest>();
    return *m_request;
}

// One object serves both loading and saving. SaveRenalRequest overwrites all its fields, so
// nothing of a loaded request is written back by accident.
clsRenalBiopsyRequest &frmCytology::renal()
{
    if (!m_renal)
        m_renal = std::make_unique<clsRenalBiopsyRequest>();
    return *m_renal;
}

void frmCytology::reportError(const QString &providerText)
{
    ui::messages().show({QStringLiteral("Error: ") + providerText, {}, ui::Icon::None, ui::Buttons::Ok});
}

// In edit mode, finds the saved requests of this patient and kind, lets the user pick one and
// loads it. The request is read completely before any box is changed, so a failure, an empty
// choice or a missing request leaves the screen untouched.
void frmCytology::txtControlNum_Enter()
{
    const QString kind = kindCode();
    clsSearchRequests &search = HistopathSearch();
    search.setFormType(kind);
    // False has two meanings here, so Failed is asked before the user is told that no requests
    // exist.
    if (!search.Get_Requests(m_rs, txtIdNum->text())) {
        if (search.Failed())
            return; // the search said why
        ui::inform(QStringLiteral("There are no existing ") + cboFormType->currentText() + QStringLiteral(" yet. ") + CRLF
                       + QStringLiteral("Click go to Data Entry Menu then Click '*Histopath Request Form Entry*' button to "
                                        "generate new request."),
                   QStringLiteral("No items found"));
        close();
        return;
    }
    // The search was needed just to learn that there is something to pick. The picker gets the
    // kind and the patient number and leaves its result in SelectedControlNumber, not in this
    // record set.
    m_rs.close();
    ui::screens().showModal(QStringLiteral("frmSearchRequests"),
                            {{QStringLiteral("FormType"), kind}, {QStringLiteral("IdNum"), txtIdNum->text()}});
    // Copied at once, because the shared variable is written again at the next showing of the
    // picker.
    const QString chosen = SelectedControlNumber;
    if (chosen.isEmpty())
        return; // closed without a choice: the screen stays as it was

    bool found = false;
    QString idNum;
    try {
        ui::Hourglass wait;
        // The two histopathology kinds share one object and renal has its own. The patient number
        // is taken from the request itself, since a last name may have been typed in the box.
        if (kind == QLatin1String("0")) {
            found = request().GetRequest_Cytology(chosen);
            idNum = request().IDNumber();
        } else if (kind == QLatin1String("1")) {
            found = request().GetRequest_Surgical(chosen);
            idNum = request().IDNumber();
        } else {
            found = renal().Get_Renal(chosen);
            idNum = renal().IdNum();
        }
    } catch (const db::DbError &e) {
        reportError(e.providerText());
        return;
    }
    if (!found) {
        const QString what = kind == QLatin1String("0")   ? QStringLiteral("Cytology")
                             : kind == QLatin1String("1") ? QStringLiteral("Surgical")
                                                          : QStringLiteral("Renal Biopsy");
        ui::warn(what + QStringLiteral(" Request Form not found!"), QStringLiteral("File Not Found"));
        cmdClose->setFocus();
        return;
    }
    // This order is needed: a changed patient number clears the control number, the header and the
    // panels. Setting the chosen number before it would lose that number, and filling the panel
    // before it would lose the contents.
    txtIdNum->setText(idNum);
    txtControlNum->setText(chosen);
    LoadPatientInfo();
    cmdSave->setEnabled(true);
    // The panel is filled last, when no further change of the patient number can empty it. The
    // cytology and surgical methods read the request again by the number in the box; the renal one
    // uses what Get_Renal has just read.
    if (kind == QLatin1String("0"))
        ShowCytologyRequest();
    else if (kind == QLatin1String("1"))
        ShowSurgicalRequest();
    else
        ShowRenalRequest();
    cmdClose->setFocus();
}

// Needs the control number in its box. When the request is not found or the read fails, it returns
// before touching the panel.
void frmCytology::ShowCytologyRequest()
{
    try {
        if (!request().GetRequest_Cytology(txtControlNum->text().trimmed()))
            return;
    } catch (const db::DbError &e) {
        reportError(e.providerText());
        return;
    }
    const clsHistopathRequest &r = request();
    txtSpecimen->setPlainText(r.Specimen());
    txtHistory->setPlainText(r.ClincalHistory());
    txtXRFindings->setPlainText(r.XrayFindings());
    txtImpression->setPlainText(r.ClinicalImpression());
    txtRemarks->setPlainText(r.Remarks());
    PreCytology->setChecked(r.PreCytology());
    // A picker cannot show an invalid date, so a request without one shows today. Ticking or
    // unticking the box on the line above has already enabled or disabled this picker if its state
    // changed.
    dtpPreCytology->setDate(r.PreCytologyDate().isValid() ? r.PreCytologyDate() : QDate::currentDate());
}

// Works like ShowCytologyRequest, for the nine surgical boxes and the operation's date and time.
void frmCytology::ShowSurgicalRequest()
{
    try {
        if (!request().GetRequest_Surgical(txtControlNum->text().trimmed()))
            return;
    } catch (const db::DbError &e) {
        reportError(e.providerText());
        return;
    }
    const clsHistopathRequest &r = request();
    txtTissue->setPlainText(r.SourceOfTissue());
    txtOperationFindings->setPlainText(r.FindingsOfOperation());
    txtOperationType->setPlainText(r.TypeOfOperation());
    txtPreOperation->setPlainText(r.PreviousOperation());
    // Some box names differ from the values they hold: txtPastDiseases shows the pertinent
    // clinical data and txtPrexDate the previous radiation. SaveSurgicalRequest has to send them
    // back under the same pairing.
    txtPastDiseases->setPlainText(r.PertinentClinicalData());
    txtPrexDate->setPlainText(r.PreviousRadiation());
    txtClinicalDiag->setPlainText(r.ClinicalDiagnosis());
    txtMenstrualHistory->setPlainText(r.MenstrualHistory());
    txtQuestions->setPlainText(r.Questions());
    // Without a stored date the picker keeps its present value, which Form_Load set to the current
    // time.
    if (r.OperationDate().isValid())
        dtpDateOfOperation->setDateTime(r.OperationDate());
}

// Reads nothing from the database: it shows what the renal object holds, so Get_Renal must have
// succeeded just before.
void frmCytology::ShowRenalRequest()
{
    const clsRenalBiopsyRequest &r = renal();
    for (const auto &[box, field] : m_renalBoxes)
        box->setPlainText(r.field(field));
    // Renal dates are kept as texts and have to be parsed. A text that gives no valid date leaves
    // the operation date as it stands.
    const QDate operation = dates::readDate(r.DateOfOperation());
    if (operation.isValid())
        dtpRenalDateOfOperation->setDate(operation);
    const QDate transplant = dates::readDate(r.DateOfTransplant());
    // Here a missing date does change the picker: NoDate makes it blank, so that no transplant is
    // shown and none is stored on the next save.
    dtpTransplantDate->setDate(transplant.isValid() ? transplant : NoDate);
}

// Puts a new control number for this kind into the box, from which the save methods and the
// printout take it. Call it inside the transaction of the save, so that the number is given back
// if the save fails; a database error goes on to saveRequest.
void frmCytology::takeControlNumber(const QString &kind)
{
    // A number is present when a saved request is being edited. Keeping it saves the changes under
    // that request's number instead of a new one.
    if (!txtControlNum->text().isEmpty())
        return;
    db::Recordset rs = core::labConnection().call(QStringLiteral("Lab_RequestForm_GenerateControlNumber"), {kind});
    if (!rs.isEmpty()) {
        rs.moveFirst();
        txtControlNum->setText(rs.text(QStringLiteral("CNumber")));
    }
    rs.close();
}

// The common frame for the three kinds of save: issue a number if needed, then let write store the
// request. write reports success by returning true; returning false or throwing a database error
// both leave the transaction uncommitted. Messages for a false answer are left to write, while a
// thrown error is shown here.
bool frmCytology::saveRequest(const QString &kind, const std::function<bool()> &write)
{
    // For a new request this is empty: the box goes from empty to the issued number, and back to
    // empty if the save fails, so the next try asks for a fresh one. For an edited request the
    // number is the same before and after.
    const QString numberBefore = txtControlNum->text();
    try {
        ui::Hourglass wait;
        // Lives only inside the try block. Leaving the block without commit destroys it and undoes
        // the work, including the issued number.
        db::Transaction t(core::labConnection());
        takeControlNumber(kind);
        if (write()) {
            t.commit();
            return true;
        }
    } catch (const db::DbError &e) {
        // By the time this runs, the transaction object is already gone, so the database is not
        // kept waiting while the message is open.
        reportError(e.providerText());
    }
    // Rolled back, with the number issued inside it: that number is not
    // this request's.
    txtControlNum->setText(numberBefore);
    return false;
}

// The values are gathered inside the function handed over, not before: it runs after
// takeControlNumber, so txtControlNum already holds the issued number.
bool frmCytology::SaveCytologyRequest()
{
    return saveRequest(QStringLiteral("0"), [this] {
        // Values go by position, so their order must match the procedure's parameters. The date is
        // sent even when the box is not ticked; the 1 or 0 before it tells whether it applies.
        core::labConnection().call(
            QStringLiteral("Lab_RequestForm_Cytology_SaveRequest"),
            {txtIdNum->text(), txtHospNum->text(), txtControlNum->text(), txtRoom->text(), txtSpecimen->toPlainText(),
             txtHistory->toPlainText(), txtXRFindings->toPlainText(), txtImpression->toPlainText(),
             txtRemarks->toPlainText(), PreCytology->isChecked() ? 1 : 0, dtpPreCytology->date()});
        return true;
    });
}

// Same arrangement as the cytology save. The answer true only says that the call did not throw, as
// a failing call leaves the function through the exception.
bool frmCytology::SaveSurgicalRequest()
{
    return saveRequest(QStringLiteral("1"), [this] {
        // The order is the procedure's and not the screen's: the type of operation comes before
        // the findings, although the findings box is built first. Exchanging two texts here would
        // be stored without any error.
        core::labConnection().call(
            QStringLiteral("Lab_RequestForm_Surgical_SaveRequest"),
            {txtIdNum->text(), txtHospNum->text(), txtControlNum->text(), txtRoom->text(), txtTissue->toPlainText(),
             txtOperationType->toPlainText(), txtOperationFindings->toPlainText(), txtPreOperation->toPlainText(),
             txtPrexDate->toPlainText(), txtMenstrualHistory->toPlainText(), txtPastDiseases->toPlainText(),
             txtClinicalDiag->toPlainText(), txtQuestions->toPlainText(), dtpDateOfOperation->dateTime()});
        return true;
    });
}

bool frmCytology::SaveRenalRequest()
{
    // The number and the request in one transaction, as the other kinds:
    // a failed save issues no number. Save_Renal tells its own failure.
    return saveRequest(QStringLiteral("2"), [this] {
        // The object may still hold a request loaded earlier. The six values set by name and the
        // 27 from the table replace all 33, so the saved request is what the screen shows.
        clsRenalBiopsyRequest &r = renal();
        r.setIdNum(txtIdNum->text());
        r.setHospNum(txtHospNum->text());
        r.setDateOfOperation(dates::stored(dtpRenalDateOfOperation->date()));
        r.setDateOfTransplant(dtpTransplantDate->date() == NoDate ? QString() : dates::stored(dtpTransplantDate->date()));
        r.setRenalNum(txtControlNum->text());
        r.setRoomID(txtRoom->text());
        for (const auto &[box, field] : m_renalBoxes)
            r.setField(field, box->toPlainText());
        // False means that the user has already been told; saveRequest then leaves the transaction
        // uncommitted and restores the number.
        return r.Save_Renal();
    });
}

// Prints from the stored request, found by its control number, so it is called after the save was
// committed. Number and physician are read from the screen, which must not be cleared before this.
void frmCytology::PrintHistopathRequestForm(int kind)
{
    // Kinds count from 1 here: 1 cytology, 2 surgical, anything else renal. A code from kindCode
    // would pick the wrong file.
    const QString file = kind == 1 ? QStringLiteral("\\LabRequestForm_Cytology.rpt")
                         : kind == 2 ? QStringLiteral("\\LabRequestForm_Surgical.rpt")
                                     : QStringLiteral("\\LabRequestForm_Renal.rpt");
    const core::Session &s = core::session();
    // Without a signed-in user the name is passed as empty text.
    const QString user = s.CurrentUser ? s.CurrentUser->EmployeeName() : QString();
    core::PrepareReport(core::ReportPath(file), QStringLiteral("Laboratory"),
                        {user, s.HospitalAddress, s.HospitalTin, s.HospitalCompany, txtDRName->text(),
                         txtControlNum->text()});
    core::ShowReport(false, QStringLiteral("Cytology Request Form"), false);
}

// Saves the panel that is showing, prints its form and closes. The panel's visibility decides the
// kind, not the list, so ShowFormPanel has to keep exactly one of them visible.
void frmCytology::cmdSave_Click()
{
    // Preset for the renal panel, which is the remaining case below.
    int kind = 3;
    bool saved = false;
    if (fraCytology->isVisible()) {
        kind = 1;
        saved = SaveCytologyRequest();
    } else if (fraSurgical->isVisible()) {
        kind = 2;
        saved = SaveSurgicalRequest();
    } else {
        saved = SaveRenalRequest();
    }
    if (!saved)
        return; // the screen keeps what was typed, to be corrected and saved again
    PrintHistopathRequestForm(kind);
    // Set before closing, so that Form_QueryUnload lets the screen go without asking.
    m_saved = true;
    close();
}

// Leaves through the same close as a save but with m_saved false, so the user is asked first, even
// when nothing was typed.
void frmCytology::cmdClose_Click()
{
    m_saved = false;
    close();
}

} // namespace histopath

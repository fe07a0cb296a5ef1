/*
 * Maintains the laboratory specimens of a class on one tab page and the specimens linked to an
 * exam on the other. The handlers report what happened to m_states, and showStates then carries
 * its answers to the buttons, frames and tabs, so a change of state has to be followed by
 * showStates to be seen. LoadSpecimenList reads the list of the page in view, and SaveSpecimen
 * lets the state's mode choose between storing a link and storing a specimen. The text boxes also
 * report to m_states through their change signals, which is why the order of filling them matters.
 * m_shownExamId and m_shownExamName remember which exam the link grid belongs to.
 */
#include "masterfiles/frmBuildSpecimenExam.h"

#include "core/modLab.h"
#include "core/session.h"
#include "masterfiles/screenparts_p.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/typing.h"
#include "platform/ui/validation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace masterfiles {

using namespace parts;
using Page = SpecimenScreenStates::Page;

namespace {

const QString Title = QStringLiteral("Laboratory Build File");


} // namespace

// The table and key column used both to propose a new code and to save a specimen.
const core::MasterFile frmBuildSpecimenExam::Specimens{QStringLiteral("Build_File..tbCoLabSpecimen"),
                                                        QStringLiteral("SpecimenID")};

frmBuildSpecimenExam::frmBuildSpecimenExam(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(Title);
    setFixedSize(700, 530);

    lblHeader = {title(this, QStringLiteral("Build Laboratory Specimen"), 10, 6, 680, 34, 16)};

    tabMain = placed(new QTabWidget(this), QStringLiteral("tabMain"), 10, 46, 680, 430);
    auto *specimens = new QWidget;
    auto *exams = new QWidget;
    tabMain->addTab(specimens, QStringLiteral("List of Laboratory Specimens"));
    tabMain->addTab(exams, QStringLiteral("List of Laboratory Exams with Specimens"));

    // Page 0: the specimens of a class.
    caption(specimens, QStringLiteral("Class:"), 12, 14, 48, 20);
    cboClass = placed(new QComboBox(specimens), QStringLiteral("cboClass"), 62, 12, 220, 24);
    // SpecimenClassLetter turns the index in this list into a letter, so the order here and the
    // cases there must change together.
    cboClass->addItems({QStringLiteral("A - Human Specimen"), QStringLiteral("B - Machineries"), QStringLiteral("C - Food")});
    grdSpecimen = placed(new ui::FlexGrid(specimens), QStringLiteral("grdSpecimen"), 10, 44, 654, 212);
    fraSpecimen = placed(new QGroupBox(QStringLiteral("Add Specimen"), specimens), QStringLiteral("fraSpecimen"), 10,
                         262, 654, 98);
    caption(fraSpecimen, QStringLiteral("Code:"), 12, 28, 44, 20);
    txtSpecimenID = textBox(fraSpecimen, QStringLiteral("txtSpecimenID"), 58, 26, 80, 24);
    // The code is proposed by ProposeSpecimenCode or copied from a row, not typed.
    lock(txtSpecimenID, true);
    QFont bold = txtSpecimenID->font();
    bold.setBold(true);
    txtSpecimenID->setFont(bold);
    chkActive = placed(new QCheckBox(QStringLiteral("Active"), fraSpecimen), QStringLiteral("chkActive"), 160, 27, 90, 22);
    caption(fraSpecimen, QStringLiteral("Report Group:"), 262, 28, 96, 20);
    txtReportGroup = textBox(fraSpecimen, QStringLiteral("txtReportGroup"), 360, 26, 280, 24);
    caption(fraSpecimen, QStringLiteral("Description"), 12, 62, 80, 20);
    txtSpecimen = textBox(fraSpecimen, QStringLiteral("txtSpecimen"), 94, 60, 546, 24);
    lblStatus = placed(new QLabel(specimens), QStringLiteral("lblStatus"), 12, 366, 650, 22);

    // Page 1: the specimens of an exam.
    fraLabExam = placed(new QGroupBox(QStringLiteral("Laboratory Exam"), exams), QStringLiteral("fraLabExam"), 10, 8,
                        654, 62);
    txtLabExamID = textBox(fraLabExam, QStringLiteral("txtLabExamID"), 12, 26, 80, 24);
    cmdSearch = button(fraLabExam, QStringLiteral("cmdSearch"), QStringLiteral("..."), 96, 26, 28);
    cmdSearch->resize(28, 24);
    txtLabExam = textBox(fraLabExam, QStringLiteral("txtLabExam"), 128, 26, 512, 24);
    lock(txtLabExam, true);
    auto *list = placed(new QGroupBox(QStringLiteral("Specimen"), exams), QStringLiteral("fraExamSpecimens"), 10, 76,
                        654, 224);
    grdExam = placed(new ui::FlexGrid(list), QStringLiteral("grdExam"), 10, 22, 634, 192);
    fraAddSpecimen = placed(new QGroupBox(QStringLiteral("A&dd Specimen"), exams), QStringLiteral("fraAddSpecimen"), 10,
                            306, 534, 62);
    caption(fraAddSpecimen, QStringLiteral("Specimen :"), 12, 28, 70, 20);
    txtExamSpecimenID = textBox(fraAddSpecimen, QStringLiteral("txtExamSpecimenID"), 84, 26, 80, 24);
    txtExamSpecimen = textBox(fraAddSpecimen, QStringLiteral("txtExamSpecimen"), 168, 26, 352, 24);
    lock(txtExamSpecimen, true);
    cmdDelete = button(exams, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), 556, 322, 108);

    cmdEdit = button(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), 10, 488, 100);
    cmdAdd = button(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add"), 118, 488, 100);
    cmdSave = button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"), 226, 488, 100);
    cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), 482, 488, 100);
    cmdClose = button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"), 590, 488, 100);

    setTabOrder(txtSpecimen, chkActive);
    setTabOrder(chkActive, txtReportGroup);
    setTabOrder(txtReportGroup, cmdSave);

    // The signals are connected after the class list and the tabs have been filled, because
    // filling them changes their current index and would run the handlers on a half-built screen.
    connect(cboClass, &QComboBox::currentIndexChanged, this, [this] { cboClass_Click(); });
    connect(grdSpecimen, &ui::FlexGrid::Click, this, &frmBuildSpecimenExam::grdSpecimen_Click);
    // A key in the list shows the row current as it goes down.
    connect(grdSpecimen, &ui::FlexGrid::KeyDown, this, [this](int &, int) { grdSpecimen_Click(); });
    // The signal gives the page now current while tabMain_Click wants the page left. With two
    // pages that is the other one: now 0 means page 1 was left.
    connect(tabMain, &QTabWidget::currentChanged, this, [this](int now) { tabMain_Click(now == 0 ? 1 : 0); });

    // The flag tells typing from text set by the code. The key goes down before the text changes,
    // so txtSpecimen_Change already finds it set.
    ui::typing(txtSpecimen).upperCase().onKeyDown([this](int &, int) { m_descriptionTyped = true; }).onEnter([this] {
        focusNextChild();
    });
    connect(txtSpecimen, &QLineEdit::textChanged, this, &frmBuildSpecimenExam::txtSpecimen_Change);
    connect(txtSpecimenID, &QLineEdit::textChanged, this, &frmBuildSpecimenExam::CheckSpecimenChanged);
    connect(txtReportGroup, &QLineEdit::textChanged, this, &frmBuildSpecimenExam::CheckSpecimenChanged);
    // clicked, unlike toggled, is not raised by setChecked, so filling the box from a row starts
    // no comparison.
    connect(chkActive, &QCheckBox::clicked, this, &frmBuildSpecimenExam::CheckSpecimenChanged);

    ui::typing(txtLabExamID).upperCase().onEnter([this] { txtLabExamID_Enter(); });
    // A name stands only beside the code it was looked up for, so a change of code empties it.
    // Code that sets both boxes must therefore set the code first and the name second.
    connect(txtLabExamID, &QLineEdit::textChanged, txtLabExam, &QLineEdit::clear);
    connect(txtLabExam, &QLineEdit::textChanged, this, [this](const QString &name) {
        m_states.examNameChanged(name.trimmed().isEmpty());
        showStates();
    });
    connect(cmdSearch, &QPushButton::clicked, this, &frmBuildSpecimenExam::cmdSearch_Click);
    ui::typing(txtExamSpecimenID).onEnter([this] { txtExamSpecimenID_Enter(); });
    // The same rule for the specimen to be linked: changing its code empties the name, which in
    // turn tells m_states that no specimen is chosen.
    connect(txtExamSpecimenID, &QLineEdit::textChanged, txtExamSpecimen, &QLineEdit::clear);
    connect(txtExamSpecimen, &QLineEdit::textChanged, this, [this](const QString &name) {
        m_states.linkSpecimenChanged(!name.trimmed().isEmpty());
        showStates();
    });
    connect(cmdDelete, &QPushButton::clicked, this, &frmBuildSpecimenExam::cmdDelete_Click);

    connect(cmdEdit, &QPushButton::clicked, this, &frmBuildSpecimenExam::cmdEdit_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmBuildSpecimenExam::cmdAdd_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmBuildSpecimenExam::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBuildSpecimenExam::cmdCancel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmBuildSpecimenExam::cmdClose_Click);

    // Boxes that may not be left empty; Close and Cancel ask for no check,
    // so that an entry begun can always be given up.
    ui::validation(txtSpecimen).skip(cmdClose).skip(cmdCancel);
    connect(&ui::validation(txtSpecimen), &ui::Validation::Validate, this, &frmBuildSpecimenExam::txtSpecimen_Validate);
    ui::validation(txtExamSpecimenID).skip(cmdClose).skip(cmdCancel);
    connect(&ui::validation(txtExamSpecimenID), &ui::Validation::Validate, this,
            &frmBuildSpecimenExam::txtExamSpecimenID_Validate);

    m_states.opened();
    showStates();
}

void frmBuildSpecimenExam::Form_Load()
{
    core::MakeShadowHeader(this);
    // Each showing starts as the first did: nothing entered, nothing listed.
    {
        // Blocked so that emptying the boxes, the page and the class does not run the change
        // handlers, which would query the database and report to m_states halfway through.
        const QSignalBlocker a(txtSpecimen), b(txtSpecimenID), c(txtReportGroup), d(txtLabExamID), e(txtLabExam),
            f(txtExamSpecimenID), g(txtExamSpecimen), h(tabMain), i(cboClass);
        for (QLineEdit *box : {txtSpecimen, txtSpecimenID, txtReportGroup, txtLabExamID, txtLabExam, txtExamSpecimenID,
                               txtExamSpecimen})
            box->clear();
        chkActive->setChecked(false);
        grdSpecimen->setDataSource(db::Recordset());
        grdSpecimen->setRows(2);
        grdSpecimen->setCols(5);
        grdExam->setDataSource(db::Recordset());
        grdExam->setRows(2);
        grdExam->setCols(3);
        // The screen opens on the exam page.
        tabMain->setCurrentIndex(1);
        cboClass->setCurrentIndex(0);
    }
    m_shownExamId.clear();
    m_shownExamName.clear();
    m_specimenBeforeEdit.clear();
    m_descriptionTyped = false;
    m_states.opened();
    showStates();
    // With the exam page current this takes the exam branch of LoadSpecimenList. The specimens of
    // the class are read when their tab is opened.
    cboClass_Click();
    ShowSpecimenStatus(QString());
}

Page frmBuildSpecimenExam::page() const { return tabMain->currentIndex() == 0 ? Page::Specimens : Page::Exams; }

// Carries the whole state to the controls at once. It changes no state itself, so it can be called
// again at any time.
void frmBuildSpecimenExam::showStates()
{
    const SpecimenControls c = m_states.controls();
    SetSpecimenButtons(c.edit, c.add, c.save, c.cancel);
    fraSpecimen->setEnabled(c.specimenFrame);
    grdSpecimen->setEnabled(c.specimenGrid);
    tabMain->setTabEnabled(0, c.specimenTab);
    tabMain->setTabEnabled(1, c.examTab);
    fraLabExam->setEnabled(c.examFrame);
    fraAddSpecimen->setEnabled(c.linkFrame);
    cmdDelete->setEnabled(c.deleteLink);
}

void frmBuildSpecimenExam::SetSpecimenButtons(bool edit, bool add, bool save, bool cancel)
{
    cmdEdit->setEnabled(edit);
    cmdAdd->setEnabled(add);
    // The class can be changed just where Add is possible, so an entry under way keeps the class
    // it was begun in.
    cboClass->setEnabled(add);
    cmdSave->setEnabled(save);
    cmdCancel->setEnabled(cancel);
    // The dialog's cancel button is Cancel while there is something to cancel, and Close
    // otherwise.
    setCancelButton(cancel ? cmdCancel : cmdClose);
}

void frmBuildSpecimenExam::ShowSpecimenStatus(const QString &text)
{
    lblStatus->setText(text);
    lblStatus->setVisible(!text.trimmed().isEmpty());
}

// Gives the class letter for an index of cboClass: 1 is B, 2 is C. Index 0 and anything else,
// including -1 for no selection, give A.
QString frmBuildSpecimenExam::SpecimenClassLetter(int index)
{
    switch (index) {
    case 1:
        return QStringLiteral("B");
    case 2:
        return QStringLiteral("C");
    default:
        return QStringLiteral("A");
    }
}

// Shows a code for the specimen being added. It is a proposal: SaveSpecimen shows the code finally
// given. If the database fails, the box keeps what it held, which after cmdAdd_Click is nothing.
void frmBuildSpecimenExam::ProposeSpecimenCode()
{
    QString code;
    if (!ui::tryDb(QStringLiteral("Unable to number the new specimen: "), Title,
                   [&] { code = core::ProposeMasterCode(Specimens); }))
        return;
    txtSpecimenID->setText(code);
}

// Reads the list of the page in view and returns whether rows came back; a database error also
// returns false. The text narrows the specimens of the class and is not used on the exam page.
bool frmBuildSpecimenExam::LoadSpecimenList(const QString &text)
{
    bool rows = false;
    if (page() == Page::Exams) {
        const QString examCode = txtLabExamID->text().trimmed();
        LoadExamSpecimens(txtLabExamID->text());
        db::Recordset rs;
        if (!ui::tryDb(QStringLiteral("Unable to read the specimens of the exam: "), Title, [&] {
                rs = core::labConnection().call(QStringLiteral("Lab_SearchSpecimen"),
                                                {QString(), examCode, QStringLiteral("1"), QString()});
            }))
            return false;
        // The grid already holds what LoadExamSpecimens showed. These rows replace it if there are
        // any; otherwise that list stays.
        if (!rs.isEmpty()) {
            showExamList(rs, examCode);
            m_states.examSpecimensListed(true);
            showStates();
        }
        rows = !rs.isEmpty();
    } else {
        db::Recordset rs;
        if (!ui::tryDb(QStringLiteral("Unable to read the specimens: "), Title, [&] {
                ui::Hourglass wait;
                // With BL typed and the second class chosen, the call gets BL, an empty exam code,
                // 0 and B. An empty text asks without narrowing.
                rs = core::labConnection().call(
                    QStringLiteral("Lab_SearchSpecimen"),
                    {text, QString(), QStringLiteral("0"), SpecimenClassLetter(cboClass->currentIndex())});
            }))
            return false;
        rows = !rs.isEmpty();
        if (rows) {
            grdSpecimen->setDataSource(rs);
        } else {
            // An empty result leaves the headings and one blank row, which rowHasCode reports as
            // no specimen.
            grdSpecimen->setDataSource(db::Recordset());
            grdSpecimen->setRows(2);
            grdSpecimen->setCols(5);
        }
    }
    SizeSpecimenGrids();
    return rows;
}

// Looks the exam up, fills its code and name, and shows its specimens. Returns false when the exam
// is not found, with the boxes and the grid unchanged, or when its specimens cannot be read.
bool frmBuildSpecimenExam::LoadExamSpecimens(const QString &examCode)
{
    core::LabCodeRecord = core::SearchLabCode(1, examCode, QStringLiteral("C"));
    // LabCodeFound and LabCodeRecord are shared by the whole program, so they are read straight
    // after the search that set them.
    if (!core::LabCodeFound)
        return false;
    const QString code = core::LabCodeRecord.text(QStringLiteral("LabExamID"));
    // The code goes in before the name, because a change of code clears the name.
    txtLabExamID->setText(code);
    txtLabExam->setText(core::LabCodeRecord.text(QStringLiteral("LabExam")));
    db::Recordset rs;
    if (!ui::tryDb(QStringLiteral("Unable to read the specimens of the exam: "), Title, [&] {
            ui::Hourglass wait;
            rs = core::labConnection().call(QStringLiteral("Laboratory..Lab_SearchLabExam"),
                                            {code, QString(), QStringLiteral("1")});
        }))
        return false;
    showExamList(rs, code);
    m_states.examFound(!rs.isEmpty());
    showStates();
    SizeSpecimenGrids();
    return true;
}

// Shows the links of an exam and remembers whose they are. The name is taken from txtLabExam, so
// that box must hold the exam's name before this is called.
void frmBuildSpecimenExam::showExamList(const db::Recordset &rs, const QString &examCode)
{
    // The grid is first cut back to the headings and one blank row, so that an empty result leaves
    // nothing of the previous exam.
    grdExam->setDataSource(db::Recordset());
    grdExam->setRows(2);
    grdExam->setCols(3);
    if (!rs.isEmpty())
        grdExam->setDataSource(rs);
    // Set after the rows are bound, so that the headings are the same for a full and an empty
    // list.
    grdExam->setTextMatrix(0, 1, QStringLiteral("Code"));
    grdExam->setTextMatrix(0, 2, QStringLiteral("Specimen"));
    m_shownExamId = examCode;
    m_shownExamName = txtLabExam->text();
}

void frmBuildSpecimenExam::SizeSpecimenGrids()
{
    if (page() == Page::Specimens) {
        const int widths[] = {500, 2000, 4000, 500, 500};
        // The number of columns depends on the bound rows, so the loop stops at whichever ends
        // first, the widths or the grid.
        for (int col = 0; col < 5 && col < grdSpecimen->Cols(); ++col)
            grdSpecimen->setColWidth(col, widths[col]);
        // The report group and the active flag show whole.
        for (int col = 3; col < grdSpecimen->Cols(); ++col)
            core::FitColumn(*grdSpecimen, col, 500);
    } else {
        const int widths[] = {500, 2000, 4000};
        for (int col = 0; col < 3 && col < grdExam->Cols(); ++col)
            grdExam->setColWidth(col, widths[col]);
    }
}

// True when the current row is below the headings and has a code in column 1. The blank row of an
// empty list fails the last test.
bool frmBuildSpecimenExam::rowHasCode() const
{
    const int r = grdSpecimen->Row();
    return r >= 1 && r < grdSpecimen->Rows() && !grdSpecimen->TextMatrix(r, 1).trimmed().isEmpty();
}

// Copies code, description, report group and active flag from columns 1 to 4. Setting the
// description raises txtSpecimen_Change, so the caller clears m_descriptionTyped first to keep the
// list from being read again.
void frmBuildSpecimenExam::fillFromRow()
{
    const int r = grdSpecimen->Row();
    txtSpecimenID->setText(grdSpecimen->TextMatrix(r, 1));
    txtSpecimen->setText(grdSpecimen->TextMatrix(r, 2));
    txtReportGroup->setText(grdSpecimen->TextMatrix(r, 3));
    chkActive->setChecked(truth(grdSpecimen->TextMatrix(r, 4)).value_or(false));
}

// Reads the list again for the chosen class. On the specimen page the row then current is shown in
// the boxes too, so that they do not keep a specimen of the former class.
void frmBuildSpecimenExam::cboClass_Click()
{
    const bool onSpecimens = page() == Page::Specimens;
    LoadSpecimenList(QString());
    if (onSpecimens)
        grdSpecimen_Click();
}

void frmBuildSpecimenExam::grdSpecimen_Click()
{
    m_descriptionTyped = false;
    const bool code = rowHasCode();
    // Reported before the boxes are filled, since filling them raises change handlers that report
    // to m_states as well. A row without a code leaves the boxes as they are.
    m_states.rowSelected(code);
    if (code)
        fillFromRow();
    showStates();
}

// Joins the four fields into one text for comparison: code 12, BLOOD, active, group H give
// 12BLOOD1H. Nothing is trimmed, so an added space counts as a change.
QString frmBuildSpecimenExam::CurrentSpecimenText() const
{
    return txtSpecimenID->text() + txtSpecimen->text() + (chkActive->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) +
           txtReportGroup->text();
}

void frmBuildSpecimenExam::KeepSpecimenBeforeEdit() { m_specimenBeforeEdit = CurrentSpecimenText(); }

// Compares the fields with those kept when the edit began. Typing the old text back makes them
// equal again, and m_states is told so; outside an edit there is nothing to compare with.
void frmBuildSpecimenExam::CheckSpecimenChanged()
{
    if (!m_states.editing())
        return;
    m_states.fieldsCompared(CurrentSpecimenText() != m_specimenBeforeEdit);
    showStates();
}

void frmBuildSpecimenExam::txtSpecimen_Change()
{
    const QString description = txtSpecimen->text().trimmed();
    bool listed = false;
    const bool entering = m_states.state() == SpecimenScreenStates::State::AddingSpecimen ||
                          m_states.state() == SpecimenScreenStates::State::EditingSpecimen;
    // What is typed narrows the list to the specimens of the class that it
    // begins, so that one listed already is seen before it is added again.
    if (entering && !description.isEmpty() && m_descriptionTyped)
        listed = LoadSpecimenList(txtSpecimen->text());
    m_states.descriptionChanged(description.isEmpty(), listed);
    showStates();
    CheckSpecimenChanged();
}

void frmBuildSpecimenExam::txtSpecimen_Validate(bool &Cancel)
{
    const bool entering = m_states.state() == SpecimenScreenStates::State::AddingSpecimen ||
                          m_states.state() == SpecimenScreenStates::State::EditingSpecimen;
    // A blank description is refused only while a specimen is being added or edited, so the box
    // can be left freely when browsing.
    if (!entering || !txtSpecimen->text().trimmed().isEmpty())
        return;
    ui::inform(QStringLiteral("Please fill-up Specimen Name First."), QStringLiteral("Incomplete Entry"));
    Cancel = true;
}

// Refuses to leave the code box blank while a link is being added. In other states the box may be
// empty.
void frmBuildSpecimenExam::txtExamSpecimenID_Validate(bool &Cancel)
{
    if (m_states.state() != SpecimenScreenStates::State::LinkingSpecimen ||
        !txtExamSpecimenID->text().trimmed().isEmpty())
        return;
    ui::critical(QStringLiteral("You have to choose for a specimen to add first."), QStringLiteral("Incomplete Entry"));
    Cancel = true;
}

void frmBuildSpecimenExam::cmdAdd_Click()
{
    if (page() == Page::Exams) {
        // The state is shown before the focus moves, because a disabled box does not accept the
        // focus.
        m_states.addPressed();
        showStates();
        txtExamSpecimenID->setFocus();
        return;
    }
    m_states.addPressed();
    showStates();
    txtSpecimen->clear();
    txtSpecimenID->clear();
    // Follows the clearing of the code box, so that a failed proposal does not leave the code of
    // the specimen shown before.
    ProposeSpecimenCode();
    txtSpecimen->setFocus();
    ShowSpecimenStatus(QStringLiteral("Adding New Specimen..."));
}

void frmBuildSpecimenExam::cmdEdit_Click()
{
    // A link consists of its two codes and is added or deleted, not edited.
    if (page() == Page::Exams)
        return;
    const int r = grdSpecimen->Row();
    txtSpecimenID->setText(grdSpecimen->TextMatrix(r, 1));
    txtSpecimen->setText(grdSpecimen->TextMatrix(r, 2));
    ShowSpecimenStatus(QStringLiteral("Editing Specimen: ") + txtSpecimen->text());
    // Kept after the boxes are refilled and before the edit begins, so that CheckSpecimenChanged
    // below finds no difference until the user makes one.
    KeepSpecimenBeforeEdit();
    m_states.editPressed();
    // Repeated after editPressed so that the new editing state also knows whether the description
    // is blank.
    m_states.descriptionChanged(txtSpecimen->text().trimmed().isEmpty(), false);
    CheckSpecimenChanged();
    showStates();
    txtSpecimen->setFocus();
}

// Stores what the current state calls for: mode 0 links a specimen to the exam, mode 1 adds a
// numbered specimen, and any other mode changes the specimen shown. Returns false after telling
// the user of the error, without touching the boxes.
bool frmBuildSpecimenExam::SaveSpecimen()
{
    const QString mode = m_states.saveMode();
    const QString active = chkActive->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    const QString letter = SpecimenClassLetter(cboClass->currentIndex());
    try {
        ui::Hourglass wait;
        if (mode == QLatin1String("0")) {
            db::Transaction t(core::labConnection());
            core::labConnection().call(QStringLiteral("Lab_SaveSpecimen"),
                                       {mode, txtLabExamID->text(), txtExamSpecimenID->text(), QString(), active, letter,
                                        txtReportGroup->text()});
            // Reached only if the call did not throw; an error goes straight to the handler below
            // with nothing committed.
            t.commit();
            return true;
        }
        QVariantList values{mode, QString(), txtSpecimenID->text(), txtSpecimen->text(), active, letter,
                            txtReportGroup->text()};
        const QString code = txtSpecimenID->text().trimmed();
        // The code box is locked, so an edit cannot change the code and the same one serves as
        // both new and old.
        const core::MasterSaveResult r = core::SaveMasterRecord(
            Specimens, mode == QLatin1String("1") ? core::SaveAs::NewNumbered : core::SaveAs::Edit, code, code,
            [&values](const QString &given) {
                // Position 2 of values is the specimen code. The code given at save time replaces
                // the one proposed when Add was pressed.
                values[2] = given;
                core::labConnection().call(QStringLiteral("Lab_SaveSpecimen"), values);
            });
        // Thrown so that a code already taken reaches the user by the same path as a database
        // error and likewise returns false.
        if (!r.saved)
            throw db::DbError(QStringLiteral("The specimen code %1 is already taken.").arg(r.code));
        // A new specimen shows the code it was given.
        const QSignalBlocker quiet(txtSpecimenID);
        txtSpecimenID->setText(r.code);
        return true;
    } catch (const db::DbError &e) {
        ui::critical(QStringLiteral("Error encountered while saving data!\n\n") + e.providerText(),
                     QStringLiteral("Save Error"));
        return false;
    }
}

// Asks, saves and returns to browsing. On the exam page a blank specimen code ends the save
// without a message.
void frmBuildSpecimenExam::cmdSave_Click()
{
    if (!ui::askYesNo(QStringLiteral("Are you sure you want to add this specimen to the list?")))
        return;
    const bool onExams = page() == Page::Exams;
    if (onExams && txtExamSpecimenID->text().trimmed().isEmpty())
        return;
    // Kept so that a failed save can put back the text that said what was being added or edited.
    const QString status = lblStatus->text();
    ShowSpecimenStatus(QStringLiteral("Saving ") + txtSpecimen->text() + QStringLiteral("..."));
    // A save that fails keeps the screen as it was: what was typed can be
    // corrected and saved again.
    if (!SaveSpecimen()) {
        ShowSpecimenStatus(status);
        return;
    }
    if (onExams) {
        // Here the state is told first and the list read afterwards; emptying the code box also
        // clears the specimen name beside it.
        m_states.saved(true);
        txtExamSpecimenID->clear();
        showStates();
        LoadSpecimenList(QString());
    } else {
        // Read with no text, which undoes the narrowing done while typing. It comes before saved,
        // which needs to know whether the list has rows.
        const bool rows = LoadSpecimenList(QString());
        m_states.saved(rows);
        showStates();
    }
    ShowSpecimenStatus(QString());
}

// Gives up the entry. On the exam page the links are read again and the specimen code emptied; on
// the specimen page the boxes are restored from the list.
void frmBuildSpecimenExam::cmdCancel_Click()
{
    if (page() == Page::Exams) {
        LoadSpecimenList(QString());
        txtExamSpecimenID->clear();
        m_states.cancelled();
        showStates();
        return;
    }
    // Typing may have narrowed the list, so it is read whole before grdSpecimen_Click fills the
    // boxes from the current row.
    LoadSpecimenList(QString());
    grdSpecimen_Click();
    ShowSpecimenStatus(QString());
    m_states.cancelled();
    showStates();
}

void frmBuildSpecimenExam::cmdClose_Click() { close(); }

// Runs after the tab has changed, so page() already gives the new page. Coming to the specimens
// reads their list; coming to the exams keeps the list shown there and tells m_states whether an
// exam name is present.
void frmBuildSpecimenExam::tabMain_Click(int pageLeft)
{
    if (pageLeft == 1) {
        LoadSpecimenList(QString());
        m_states.pageChanged(Page::Specimens, false);
        showStates();
    } else {
        txtLabExamID->setFocus();
        m_states.pageChanged(Page::Exams, !txtLabExam->text().trimmed().isEmpty());
        showStates();
    }
}

void frmBuildSpecimenExam::txtLabExamID_Enter()
{
    LoadExamSpecimens(txtLabExamID->text());
    // Tested after the lookup, whose showStates call has just set the button for the exam found.
    if (cmdAdd->isEnabled())
        cmdAdd->setFocus();
}

void frmBuildSpecimenExam::cmdSearch_Click() { LoadExamSpecimens(txtLabExamID->text()); }

// Looks up the typed specimen code and fills in its full code and name. When it is not found the
// user is told and the typed text stays for correction.
void frmBuildSpecimenExam::txtExamSpecimenID_Enter()
{
    core::LabCodeRecord = core::SearchLabCode(2, txtExamSpecimenID->text(), QStringLiteral("A"));
    if (core::LabCodeFound) {
        // The code is set before the name, because a change of code clears the name.
        txtExamSpecimenID->setText(core::LabCodeRecord.text(QStringLiteral("SpecimenID")));
        txtExamSpecimen->setText(core::LabCodeRecord.text(QStringLiteral("Specimen")));
    } else {
        ui::critical(QStringLiteral("Invalid Specimen Code!"), QStringLiteral("Invalid Code"));
    }
    // Setting the name has already run showStates through its change signal, so the button
    // reflects the specimen found.
    if (cmdSave->isEnabled())
        cmdSave->setFocus();
}

void frmBuildSpecimenExam::cmdDelete_Click()
{
    const int r = grdExam->Row();
    // Rejects the headings and the blank row that stands for an empty list, so that a delete
    // always names a specimen.
    if (r < 1 || r >= grdExam->Rows() || grdExam->TextMatrix(r, 1).trimmed().isEmpty())
        return;
    if (ui::messages().show({QStringLiteral("Are you sure you want to delete this item?"), QStringLiteral("Delete"),
                             ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::Yes}) != ui::Answer::Yes)
        return;
    DeleteExamSpecimen(grdExam->TextMatrix(r, 1));
}

// Takes one specimen off the exam and shows the links that remain. If the list of one exam is
// shown and another code has been typed since, the shown exam is the one changed, and its code and
// name are put back in the boxes.
void frmBuildSpecimenExam::DeleteExamSpecimen(const QString &specimenCode)
{
    // The exam whose list is shown, whatever has been typed over its code.
    const QString exam = m_shownExamId;
    db::Recordset rs;
    if (!ui::tryDb(QStringLiteral("Unable to take the specimen off the exam: "), Title, [&] {
            ui::Hourglass wait;
            core::labConnection().call(QStringLiteral("Lab_DeleteSpecimenExam"), {exam, specimenCode});
            rs = core::labConnection().call(QStringLiteral("Laboratory..Lab_SearchLabExam"),
                                            {exam, QString(), QStringLiteral("1")});
        }))
        return;
    const QString name = m_shownExamName;
    m_states.linkDeleted(!rs.isEmpty());
    {
        // Blocked because a change of code would otherwise clear the exam's name.
        const QSignalBlocker quiet(txtLabExamID);
        txtLabExamID->setText(exam);
    }
    txtLabExam->setText(name);
    // Reported directly as well, because setText raises no signal when the box already holds that
    // name.
    m_states.examNameChanged(name.trimmed().isEmpty());
    // Comes after the name box is restored, since showExamList takes the remembered name from it.
    showExamList(rs, exam);
    showStates();
    SizeSpecimenGrids();
}

} // namespace masterfiles

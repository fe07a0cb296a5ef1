/*
 * Runs two jobs in one window: keeping the list of formats, and giving an exam a format with its
 * reference values. In the first, a list row fills the entry, and m_adding with m_loadedCode
 * decide whether a save numbers a new format or updates the loaded one. In the second, finding an
 * exam loads its values into m_values, the format code picks the entry area that shows them, and a
 * save reads that area back into m_values before sending them. Changing the exam code empties what
 * is held, so a save needs an exam that was loaded to the end.
 */
#include "formats/frmBuildLabForms.h"

#include "core/clsLoadExam.h"
#include "core/modLab.h"
#include "core/screenparts.h"
#include "core/session.h"
#include "formats/formatboxes.h"
#include "formats/formatcodes.h"
#include "formats/modPrintOut_Sample.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/grids/gridentry.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

namespace formats {

using namespace core::parts;

namespace {

const QString Title = QStringLiteral("Laboratory Form Formats");
const QString SavedTitle = QStringLiteral("Saved Form Format");

// A box that shows what the screen found: locked, and passed over by Tab.
QLineEdit *shownBox(QWidget *parent, const QString &name, int x, int y, int w, int h)
{
    QLineEdit *box = textBox(parent, name, x, y, w, h);
    lock(box, true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

// The table and key column from which NextFormatCode proposes a code and under which
// cmdSaveFormat_Click saves.
const core::MasterFile frmBuildLabForms::Formats{QStringLiteral("Laboratory..tbLab_BuildFormFormats"),
                                                 QStringLiteral("FormCode")};

frmBuildLabForms::frmBuildLabForms(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(Title);
    setFixedSize(780, 600);

    lblHeader = {title(this, QStringLiteral("Build Laboratory Forms"), 10, 6, 760, 34, 16)};

    tabFormats = placed(new QTabWidget(this), QStringLiteral("tabFormats"), 10, 46, 760, 500);
    // The order of these two calls fixes the tab numbers, 0 for the formats and 1 for the
    // assignment, which Form_Load and ToggleFormatsTab use as plain numbers.
    tabFormats->addTab(buildFormatsTab(), QStringLiteral("&Build Laboratory Form Formats"));
    tabFormats->addTab(buildAssignmentTab(), QStringLiteral("Assign &Form Format For Each Laboratory Exams"));

    cmdExit = button(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit Window"), 620, 558, 150);
    connect(cmdExit, &QPushButton::clicked, this, &frmBuildLabForms::cmdExit_Click);
    setCancelButton(cmdExit);

    // F10 anywhere on the screen, and no further.
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setContext(Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, this, &frmBuildLabForms::ToggleFormatsTab);

    // The signal reports focus changes of the whole application, so the handler first checks that
    // the description box is the one losing it. It is connected after the tabs are built because
    // txtFormat points to nothing usable before that. Here now is null when the focus leaves the
    // application.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (old == txtFormat)
            descriptionFocusLeft(now);
    });
    FillFormatCombos();
}

QWidget *frmBuildLabForms::buildFormatsTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tabBuildFormats"));
    grdFormats = placed(new ui::FlexGrid(page), QStringLiteral("grdFormats"), 8, 8, 740, 230);
    grdFormats->setFixedCols(0);

    fraFormat = placed(new QGroupBox(QStringLiteral("Add Exam Format"), page), QStringLiteral("fraFormat"), 8, 246, 740, 146);
    caption(fraFormat, QStringLiteral("Code:"), 14, 28, 90, 20);
    txtFormatID = shownBox(fraFormat, QStringLiteral("txtFormatID"), 110, 26, 80, 24);
    txtFormatID->setEnabled(false); // the code is never typed
    chkActive = placed(new QCheckBox(QStringLiteral("Active"), fraFormat), QStringLiteral("chkActive"), 220, 27, 120, 22);
    caption(fraFormat, QStringLiteral("Description"), 14, 62, 90, 20);
    txtFormat = textBox(fraFormat, QStringLiteral("txtFormat"), 110, 60, 610, 24);
    caption(fraFormat, QStringLiteral("Form Type"), 14, 98, 90, 20);
    cboForm[0] = placed(new QComboBox(fraFormat), QStringLiteral("cboForm_0"), 110, 96, 80, 24);
    caption(fraFormat, QStringLiteral("Value Type"), 230, 98, 90, 20);
    cboForm[1] = placed(new QComboBox(fraFormat), QStringLiteral("cboForm_1"), 326, 96, 80, 24);

    cmdEditFormat = button(page, QStringLiteral("cmdEditFormat"), QStringLiteral("&Edit Exam Format"), 178, 404, 160);
    // Add and Save share one place: the save button shows while Add is hidden.
    cmdAddFormat = button(page, QStringLiteral("cmdAddFormat"), QStringLiteral("&Add Exam Format"), 8, 404, 160);
    cmdSaveFormat = button(page, QStringLiteral("cmdSaveFormat"), QStringLiteral("&Save Exam Format"), 8, 404, 160);
    cmdCancelFormat = button(page, QStringLiteral("cmdCancelFormat"), QStringLiteral("&Cancel"), 588, 404, 160);

    setTabOrder(txtFormat, cboForm[0]);
    setTabOrder(cboForm[0], cboForm[1]);
    setTabOrder(cboForm[1], chkActive);
    setTabOrder(chkActive, cmdSaveFormat);

    connect(grdFormats, &ui::FlexGrid::Click, this, &frmBuildLabForms::grdFormats_Select);
    // A key fills the entry from the row selected before the key moves on.
    ui::typing(grdFormats).onKeyDown([this](int &, int) { grdFormats_Select(); });
    ui::typing(txtFormat).selectAllOnFocus().onKeyPress([this](int &KeyAscii) { txtFormat_KeyPress(KeyAscii); });
    connect(cmdAddFormat, &QPushButton::clicked, this, &frmBuildLabForms::cmdAddFormat_Click);
    connect(cmdEditFormat, &QPushButton::clicked, this, &frmBuildLabForms::cmdEditFormat_Click);
    connect(cmdSaveFormat, &QPushButton::clicked, this, &frmBuildLabForms::cmdSaveFormat_Click);
    connect(cmdCancelFormat, &QPushButton::clicked, this, &frmBuildLabForms::cmdCancelFormat_Click);
    return page;
}

QWidget *frmBuildLabForms::buildAssignmentTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tabAssignFormats"));
    auto *search = placed(new QGroupBox(QStringLiteral("Search Exam"), page), QStringLiteral("fraSearchExam"), 8, 8, 740, 64);
    caption(search, QStringLiteral("Exam Code"), 14, 28, 84, 20);
    txtExamID = textBox(search, QStringLiteral("txtExamID"), 100, 26, 100, 24);
    txtExam = shownBox(search, QStringLiteral("txtExam"), 210, 26, 516, 24);

    auto *format = placed(new QGroupBox(QStringLiteral("Form Format"), page), QStringLiteral("fraFormFormat"), 8, 80, 740, 64);
    caption(format, QStringLiteral("Format"), 14, 28, 84, 20);
    txtFormCode = textBox(format, QStringLiteral("txtFormCode"), 100, 26, 70, 24);
    txtDescription = shownBox(format, QStringLiteral("txtDescription"), 180, 26, 400, 24);
    caption(format, QStringLiteral("Type"), 592, 28, 40, 20);
    txtFormType = shownBox(format, QStringLiteral("txtFormType"), 634, 26, 40, 24);
    txtValuetype = shownBox(format, QStringLiteral("txtValuetype"), 680, 26, 40, 24);

    grdEntry = placed(new prjGridEntry::GridEntry(page), QStringLiteral("grdEntry"), 8, 156, 740, 70);
    // Row 0 carries the headings and row 1 the one row of values.
    grdEntry->setRows(2);

    // This frame, the grid above and the cut-off frame below take the same place on the page, so
    // at most one of them may be visible at a time; ShowEntryAreas switches them together.
    fraSpecificFormat = placed(new QGroupBox(page), QStringLiteral("fraSpecificFormat"), 8, 152, 740, 240);
    caption(fraSpecificFormat, QStringLiteral("Column A"), 14, 14, 200, 20);
    rtfEntryA = placed(new QTextEdit(fraSpecificFormat), QStringLiteral("rtfEntryA"), 14, 36, 350, 190);
    caption(fraSpecificFormat, QStringLiteral("Column B"), 376, 14, 200, 20);
    rtfEntryB = placed(new QTextEdit(fraSpecificFormat), QStringLiteral("rtfEntryB"), 376, 36, 350, 190);
    for (QTextEdit *box : {rtfEntryA, rtfEntryB}) {
        box->setAcceptRichText(false);
        box->setTabChangesFocus(true);
    }

    fraWithCutOff = placed(new QGroupBox(page), QStringLiteral("fraWithCutOff"), 8, 152, 740, 100);
    caption(fraWithCutOff, QStringLiteral("Rate Note"), 14, 22, 120, 20);
    txtPatientValue = textBox(fraWithCutOff, QStringLiteral("txtPatientValue"), 140, 20, 300, 24);
    caption(fraWithCutOff, QStringLiteral("Cut-Off Value"), 14, 58, 120, 20);
    txtCutOffValue = textBox(fraWithCutOff, QStringLiteral("txtCutOffValue"), 140, 56, 300, 24);

    cmdShowFormat = button(page, QStringLiteral("cmdShowFormat"), QStringLiteral("&View Sample Format"), 8, 404, 180);
    cmdSave = button(page, QStringLiteral("cmdSave"), QStringLiteral("&Save / Assign Form Format"), 400, 404, 200);
    cmdCancel = button(page, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 610, 404, 138);

    ui::typing(txtExamID).onEnter([this] { txtExamID_Enter(); });
    // A format code typed by hand takes effect on Enter only; until then the description, the type
    // pair and the entry area stay those of the format looked up before.
    ui::typing(txtFormCode).onEnter([this] { LookUpFormat(); });
    ui::typing(txtPatientValue).onEnter([this] { focusNextChild(); });
    // The signal comes for typed changes and for setText alike, so code that sets the exam code
    // must fill the other boxes afterwards.
    connect(txtExamID, &QLineEdit::textChanged, this, &frmBuildLabForms::txtExamID_Change);
    connect(cmdShowFormat, &QPushButton::clicked, this, &frmBuildLabForms::ShowSampleFormat);
    connect(cmdSave, &QPushButton::clicked, this, &frmBuildLabForms::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBuildLabForms::cmdCancel_Click);
    ShowEntryAreas(false, false, false);
    return page;
}

// The order matters: the list is read and a row selected before EnableFormatEntry(false), which
// fills the closed entry from that row. ClearAssignment comes last because it puts the focus on
// the exam code, which is on the tab made current just before.
void frmBuildLabForms::Form_Load()
{
    core::MakeShadowHeader(this);
    FillFormatCombos();
    LoadFormatList(false, QString());
    // Row 0 is the heading, so a list without formats selects row 0, which fillEntryFromRow
    // ignores.
    grdFormats->setRow(grdFormats->Rows() > 1 ? 1 : 0);
    EnableFormatEntry(false);
    tabFormats->setTabEnabled(0, false);
    tabFormats->setCurrentIndex(1);
    cmdSave->setEnabled(true);
    ClearAssignment();
}

// ---------------------------------------------------------------- formats

void frmBuildLabForms::FillFormatCombos()
{
    // Both boxes get the same 37 codes in the same order, with the empty code at index 0. They are
    // cleared first because the constructor and every Form_Load fill them.
    const QStringList codes = formatCodeSet();
    for (QComboBox *box : cboForm) {
        box->clear();
        box->addItems(codes);
    }
}

// With byText the procedure gets "0" and the text, otherwise "1" and an empty text. A database
// error is shown and the list stays as it was, so callers can't take it that the rows are new.
void frmBuildLabForms::LoadFormatList(bool byText, const QString &text)
{
    db::Recordset rs;
    try {
        ui::Hourglass wait;
        rs = core::labConnection().call(QStringLiteral("Lab_SearchFormFormats"),
                                        {byText ? QStringLiteral("0") : QStringLiteral("1"), byText ? text : QString()});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the form formats: "), Title);
        return;
    }
    if (rs.isEmpty())
        return; // the list keeps what it showed
    grdFormats->setDataSource(rs);
    // Five columns: code, description, form type, value type and active flag. fillEntryFromRow
    // reads them by these numbers, and the alignment string below has one sign for each.
    grdFormats->setColWidth(0, 800);
    grdFormats->setColWidth(1, 6000);
    grdFormats->setColWidth(2, 1300);
    grdFormats->setColWidth(3, 1300);
    grdFormats->setColWidth(4, 1000);
    core::SetGridAlignment(*grdFormats, "><^^^");
    rs.close();
}

// The code is a proposal for display: SaveMasterRecord settles the final one at the save. When the
// read fails the box is left empty, and cmdAddFormat_Click opens the entry all the same.
void frmBuildLabForms::NextFormatCode()
{
    try {
        txtFormatID->setText(core::ProposeMasterCode(Formats));
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the next format code: "), Title);
        txtFormatID->clear();
    }
}

// Copies a list row into the entry and makes it the record that a save updates. Rows outside 1 to
// Rows() - 1 change nothing, neither the boxes nor m_adding and m_loadedCode.
void frmBuildLabForms::fillEntryFromRow(int row)
{
    if (row < 1 || row >= grdFormats->Rows())
        return;
    txtFormatID->setText(grdFormats->TextMatrix(row, 0));
    txtFormat->setText(grdFormats->TextMatrix(row, 1));
    const QString active = grdFormats->TextMatrix(row, 4);
    // A blank flag counts as active, while a text that truth can't interpret counts as not active.
    chkActive->setChecked(active.trimmed().isEmpty() || truth(active).value_or(false));
    for (int i = 0; i < 2; ++i) {
        // Form type is in column 2 and value type in column 3, hence 2 + i. The code "A" is found
        // at index 11, after the empty code and ten digits; a code outside the set gives -1 and
        // shows as the empty code at index 0.
        const int index = cboForm[i]->findText(grdFormats->TextMatrix(row, 2 + i));
        cboForm[i]->setCurrentIndex(index < 0 ? 0 : index);
    }
    // While the entry is open the row chosen is the one a Save updates.
    m_adding = false;
    m_loadedCode = txtFormatID->text();
}

void frmBuildLabForms::grdFormats_Select() { fillEntryFromRow(grdFormats->Row()); }

// Compares the codes as text, exactly. Without a match the selection stays where it was.
void frmBuildLabForms::selectFormatRow(const QString &code)
{
    for (int r = 1; r < grdFormats->Rows(); ++r)
        if (grdFormats->TextMatrix(r, 0) == code) {
            grdFormats->setRow(r);
            return;
        }
}

// Opening blanks the entry and swaps Add for Save; closing fills it again from the selected row,
// which throws away what was typed. Opening leaves txtFormatID alone, so a proposed code set
// beforehand stays in view.
void frmBuildLabForms::EnableFormatEntry(bool enabled)
{
    fraFormat->setEnabled(enabled);
    if (enabled) {
        txtFormat->clear();
        for (QComboBox *box : cboForm) {
            box->setCurrentIndex(0);
            box->setEnabled(true);
        }
        chkActive->setChecked(true);
        cmdAddFormat->hide();
        cmdSaveFormat->show();
        cmdSaveFormat->setEnabled(true);
        cmdEditFormat->setEnabled(false);
    } else {
        grdFormats_Select();
        // Repeated here because grdFormats_Select returns before resetting the flag when no format
        // row is selected.
        m_adding = false;
        cmdSaveFormat->hide();
        cmdAddFormat->show();
        cmdEditFormat->setEnabled(true);
    }
}

void frmBuildLabForms::txtFormat_KeyPress(int &KeyAscii)
{
    Q_UNUSED(KeyAscii)
    // The text before this key: the list follows the typing one key behind.
    LoadFormatList(true, txtFormat->text());
}

void frmBuildLabForms::descriptionFocusLeft(QWidget *now)
{
    // Only the cancel buttons and the exit leave an empty description;
    // Save says so itself; a window other than this one (a message box)
    // takes nothing away.
    if (!fraFormat->isEnabled() || !txtFormat->text().isEmpty() || !now || now->window() != this)
        return;
    if (now == cmdCancelFormat || now == cmdCancel || now == cmdExit || now == cmdSaveFormat)
        return;
    ui::inform(QStringLiteral("Incomple entry!"), QStringLiteral("Incomplete data"));
    // The focus is moved back through the event loop, once the focus change that is still under
    // way has finished; setting it at once would interfere with that change.
    QTimer::singleShot(0, txtFormat, [this] { txtFormat->setFocus(); });
}

void frmBuildLabForms::cmdAddFormat_Click()
{
    // The code is fetched before the entry opens, and m_adding is set after it. Clearing
    // m_loadedCode drops the format shown before, so the new record isn't tied to it. Clicking a
    // list row from here on turns the addition into an edit of that row.
    NextFormatCode();
    EnableFormatEntry(true);
    m_adding = true;
    m_loadedCode.clear();
    txtFormat->setFocus();
}

void frmBuildLabForms::cmdEditFormat_Click()
{
    // Opening blanks the boxes, so the selected row has to be read after it. That also sets
    // m_loadedCode to the code being edited.
    EnableFormatEntry(true);
    grdFormats_Select();
    txtFormat->setFocus();
}

void frmBuildLabForms::cmdSaveFormat_Click()
{
    if (txtFormat->text().isEmpty()) {
        ui::inform(QStringLiteral("Incomple entry!"), QStringLiteral("Incomplete data"));
        txtFormat->setFocus();
        return;
    }
    const QString shown = txtFormatID->text();
    QVariantList values{shown, txtFormat->text(), chkActive->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                        cboForm[0]->currentText(), cboForm[1]->currentText()};
    core::MasterSaveResult result;
    try {
        ui::Hourglass wait;
        // The code to save under is handed to the callback, which puts it into values[0] before
        // the call. A new format can therefore be stored under another code than the one shown,
        // and the row written must carry that one.
        result = core::SaveMasterRecord(Formats, m_adding ? core::SaveAs::NewNumbered : core::SaveAs::Edit, shown,
                                        m_loadedCode, [&values](const QString &code) {
                                            values[0] = code;
                                            core::labConnection().call(QStringLiteral("Lab_SaveFormFormat"), values);
                                        });
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to save the format: "), Title);
        return; // the entry stays open with what was typed
    }
    // Nothing was written, so the entry stays open and keeps what was typed.
    if (!result.saved) {
        ui::critical(QStringLiteral("Format code %1 belongs to another format; nothing was saved.").arg(result.code), Title);
        return;
    }
    // If the entry showed 12 and the save returned 13, the user is told both numbers, since 12 now
    // stands for somebody else's format.
    if (m_adding && result.code != shown)
        ui::inform(QStringLiteral("Code %1 was taken by another workstation meanwhile: the format was saved as code %2.")
                       .arg(shown, result.code),
                   Title);
    // Typing in the description may have left a list searched by that text, so it is read again
    // without one. The saved row must be selected before the entry closes, because closing fills
    // the entry from the selected row.
    LoadFormatList(false, QString());
    selectFormatRow(result.code);
    EnableFormatEntry(false);
}

void frmBuildLabForms::cmdCancelFormat_Click() { EnableFormatEntry(false); }

// Only the tab's availability changes; an entry left open stays open with its contents.
void frmBuildLabForms::ToggleFormatsTab() { tabFormats->setTabEnabled(0, !tabFormats->isTabEnabled(0)); }

// ---------------------------------------------------------------- assignment

void frmBuildLabForms::ShowEntryAreas(bool twoColumns, bool grid, bool cutOff)
{
    fraSpecificFormat->setVisible(twoColumns);
    grdEntry->setVisible(grid);
    fraWithCutOff->setVisible(cutOff);
}

// An empty m_examCode is what makes cmdSave_Click refuse, and layout code 0 stands for no entry
// area.
void frmBuildLabForms::clearHeldValues()
{
    m_examCode.clear();
    m_values = ReferenceFields();
    m_layoutCode = 0;
}

void frmBuildLabForms::txtExamID_Change()
{
    ShowEntryAreas(false, false, false);
    for (QLineEdit *box : {txtFormCode, txtDescription, txtFormType, txtValuetype})
        box->clear();
    grdEntry->ClearGrid();
    // Another code is no longer the exam loaded: its values are never saved
    // under the code typed.
    clearHeldValues();
    txtExam->clear();
}

void frmBuildLabForms::txtExamID_Enter()
{
    // When the search finds nothing the screen is left untouched, including an exam loaded
    // earlier.
    const hospital::CodeRecord exam = core::SearchLabCode(1, txtExamID->text(), QStringLiteral("C"));
    if (!core::LabCodeFound)
        return;
    core::LabCodeRecord = exam;
    // The code first: its change clears what the exam before left.
    txtExamID->setText(exam.text(QStringLiteral("LabExamID")));
    // Called outright because setText sends no change signal when the code is already the same, as
    // when the user typed it in full. The exam name is set after this, since the handler clears
    // it.
    txtExamID_Change();
    txtExam->setText(exam.text(QStringLiteral("LabExam")));
    QString formCode;
    try {
        ui::Hourglass wait;
        core::clsLoadExam &loader = core::ExamLoader();
        loader.LoadExam(txtExamID->text());
        if (!loader.Found()) {
            // Also wipes the exam name set above; the failure branch below does the same, and
            // there it drops values already read if only the format code could not be fetched.
            txtExamID_Change();
            ui::inform(QStringLiteral("The record of exam %1 cannot be found.").arg(txtExamID->text()),
                       QStringLiteral("Search Exam"));
            return;
        }
        m_values = ReferenceFields::fromExam(loader);
        formCode = core::GetLabFormatCode(loader.ValueType(), loader.FormType());
    } catch (const db::DbError &e) {
        txtExamID_Change();
        ui::showDbError(e, QStringLiteral("Unable to read the exam: "), QStringLiteral("Search Exam"));
        return;
    }
    // Set only after both reads have succeeded, so an exam that was read in part can't be saved.
    m_examCode = txtExamID->text();
    txtFormCode->setText(formCode);
    txtCutOffValue->setText(m_values.DefaultValue);
    // The layout is shown from the code itself first, so the values appear even when the lookup
    // after it doesn't find the format.
    ShowEntryLayout(txtFormCode->text());
    LookUpFormat();
    focusNextChild();
}

void frmBuildLabForms::LookUpFormat()
{
    // Without a match the entry area in use stays. The code is read again afterwards because its
    // box is among those handed to the lookup.
    if (!LookUpFormatInto(txtFormCode->text(), {txtFormCode, txtDescription, txtFormType, txtValuetype}))
        return;
    ShowEntryLayout(txtFormCode->text());
}

// Fills the area from m_values, not from what another area holds, so values typed but not yet read
// back are lost when the format changes. For example, "45" gives layout code 45 and the cut-off
// area, while "abc" gives 0 and no area.
void frmBuildLabForms::ShowEntryLayout(const QString &formCode)
{
    m_layoutCode = layoutCodeOf(formCode);
    switch (entryLayoutOf(m_layoutCode)) {
    case EntryLayout::Grid:
        ShowEntryAreas(false, true, false);
        FillEntryLayout();
        break;
    case EntryLayout::TwoColumns:
        ShowEntryAreas(true, false, false);
        FillEntryLayout();
        break;
    case EntryLayout::CutOff:
        ShowEntryAreas(false, false, true);
        txtPatientValue->setText(m_values.cuUnit);
        txtCutOffValue->setText(m_values.DefaultValue);
        break;
    case EntryLayout::None: ShowEntryAreas(false, false, false); break;
    }
}

void frmBuildLabForms::FillEntryLayout()
{
    if (entryLayoutOf(m_layoutCode) == EntryLayout::TwoColumns) {
        rtfEntryA->setPlainText(m_values.PromptData);
        rtfEntryB->setPlainText(m_values.PromptData2);
        return;
    }
    const QList<GridColumn> columns = gridColumnsOf(m_layoutCode);
    if (columns.isEmpty())
        return; // layout 9: the grid as it last was
    grdEntry->ClearGrid();
    // Locks belong to the layout shown before; they are taken off all its columns before the
    // column count changes, so none carries over to the new layout.
    for (int c = 0; c < grdEntry->Cols(); ++c)
        grdEntry->LockColumn(c, false);
    grdEntry->setCols(int(columns.size()));
    for (int c = 0; c < columns.size(); ++c) {
        const GridColumn &col = columns.at(c);
        grdEntry->setCellText(0, c, col.heading);
        grdEntry->setCellText(1, c, fieldText(m_values, col.field));
        // A negative width means that the column keeps the width it has.
        if (col.widthTwips >= 0)
            grdEntry->setColWidth(c, col.widthTwips);
        grdEntry->LockColumn(c, col.locked);
    }
}

bool frmBuildLabForms::ReadEntryValues()
{
    // Works on a copy that replaces m_values only at the end. If the third column fails, the first
    // two are not taken over either. Fields that the layout doesn't show keep the values loaded
    // from the exam and are saved back unchanged.
    ReferenceFields read = m_values;
    switch (entryLayoutOf(m_layoutCode)) {
    case EntryLayout::Grid:
        // A grid layout that isn't read back leaves the held values as they are, whatever its
        // cells contain.
        if (readsGridBack(m_layoutCode)) {
            const QList<GridColumn> columns = gridColumnsOf(m_layoutCode);
            for (int c = 0; c < columns.size(); ++c) {
                const GridColumn &col = columns.at(c);
                // Columns without a field have nowhere to go, and locked ones are for display
                // only.
                if (col.field == Field::None || col.locked)
                    continue;
                if (!setField(read, col.field, grdEntry->CellText(1, c))) {
                    ui::warn(QStringLiteral("The value under \"%1\" must be a number.").arg(col.heading),
                             QStringLiteral("Invalid Entry"));
                    grdEntry->setFocus();
                    return false;
                }
            }
        }
        break;
    case EntryLayout::TwoColumns:
        read.PromptData = rtfEntryA->toPlainText();
        read.PromptData2 = rtfEntryB->toPlainText();
        break;
    case EntryLayout::CutOff:
        read.cuUnit = txtPatientValue->text();
        read.DefaultValue = txtCutOffValue->text();
        break;
    case EntryLayout::None: break;
    }
    m_values = read;
    return true;
}

void frmBuildLabForms::cmdSave_Click()
{
    // Tests the exam that was loaded, not the text in the box, as only a loaded exam has values to
    // save.
    if (m_examCode.isEmpty()) {
        ui::inform(QStringLiteral("No exam is loaded: find the exam first."), QStringLiteral("Incomplete data"));
        txtExamID->setFocus();
        return;
    }
    // Save stays off while the message boxes and the database call run, so a second click can't
    // start another save. Every way out from here has to turn it on again.
    cmdSave->setEnabled(false);
    if (!ReadEntryValues()) {
        cmdSave->setEnabled(true);
        return;
    }
    const ReferenceFields &v = m_values;
    const auto &user = core::session().CurrentUser;
    // The order of the list is the order in which the procedure receives the values. The format
    // goes in as its type pair from the boxes that the lookup fills; the format code itself isn't
    // sent. Without a current user the last value is an empty text.
    const QVariantList values{m_examCode.trimmed(),
                              txtFormType->text().trimmed(),
                              txtValuetype->text().trimmed(),
                              v.DescriptiveMinValue,
                              v.DescriptiveMaxValue,
                              v.AdditionalDescription,
                              decimalText(v.MaleMinValue),
                              decimalText(v.MaleMaxValue),
                              decimalText(v.FeMaleMinValue),
                              decimalText(v.FeMaleMaxValue),
                              v.cuUnit,
                              v.siUnit,
                              decimalText(v.ConversionFactor),
                              v.PromptData,
                              v.Remarks,
                              v.PromptData2,
                              v.DefaultValue,
                              v.Operator,
                              user ? user->EmployeeCode() : QString()};
    try {
        ui::Hourglass wait;
        core::labConnection().call(QStringLiteral("Lab_BF_SaveFormFormats"), values);
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to save the format of the exam: "), SavedTitle);
        cmdSave->setEnabled(true);
        return; // the tab keeps the exam and what was typed
    }
    ui::inform(QStringLiteral("Format successfully saved!"), SavedTitle);
    cmdSave->setEnabled(true);
    // Empties m_values, to which v refers, so it comes after the last use of v.
    ClearAssignment();
}

void frmBuildLabForms::ClearAssignment()
{
    for (QLineEdit *box : {txtExam, txtExamID, txtFormCode, txtDescription, txtFormType, txtValuetype, txtCutOffValue})
        box->clear();
    // Clearing the exam code box above already does this through its change signal, but not when
    // the box was empty before.
    clearHeldValues();
    grdEntry->ClearGrid();
    ShowEntryAreas(false, false, false);
    txtExamID->setFocus();
}

void frmBuildLabForms::cmdCancel_Click()
{
    cmdSave->setEnabled(true);
    ClearAssignment();
}

// Uses the type pair on show, so a format can be looked at before it is saved onto the exam.
void frmBuildLabForms::ShowSampleFormat() { modPrintOut_Sample::ShowSample(txtFormType->text(), txtValuetype->text()); }

void frmBuildLabForms::cmdExit_Click() { close(); }

} // namespace formats

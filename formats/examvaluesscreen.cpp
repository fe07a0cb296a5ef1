/*
 * Runs the cycle of finding an exam, listing its records, loading one into the entry and saving
 * it. Enter in the exam box leads through LookUpExam() and LoadList() to LoadCurrentRow(), and a
 * successful save goes through LoadList() again. m_entering and m_browsing drive the buttons,
 * while m_adding, m_proposedCode and m_loadedCode decide how SaveEntry() stores the record. Code
 * that changes the mode, the exam or the row count must end in applyButtons(), since nothing else
 * brings the buttons up to date.
 */
#include "formats/examvaluesscreen.h"

#include "core/modLab.h"
#include "core/screenparts.h"
#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/typing.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace formats {

using namespace core::parts;

namespace {

constexpr int ListTop = 82;
constexpr int ButtonWidth = 110;

} // namespace

// The profile is read from m_profile because p has been moved from. The entry's virtual methods
// are still pure while this constructor runs, so their first call is left to Form_Load().
ExamValuesScreen::ExamValuesScreen(Profile p, QWidget *parent)
    : ui::Screen(parent, ui::WindowKind::Fixed), m_profile(std::move(p))
{
    const int w = m_profile.width;
    setWindowTitle(m_profile.caption);
    lblHeader = {title(this, m_profile.title, 10, 6, w - 20, 34, 16)};

    caption(this, QStringLiteral("Search Exam"), 10, 50, 90, 20);
    txtExamID = textBox(this, QStringLiteral("txtExamID"), 104, 48, 100, 24);
    txtExam = textBox(this, QStringLiteral("txtExam"), 210, 48, w - 440, 24);
    lock(txtExam, true);
    caption(this, QStringLiteral("Code"), w - 220, 50, 44, 20);
    txtCode = textBox(this, QStringLiteral("txtCode"), w - 172, 48, 162, 24);

    fraFormats = placed(new QGroupBox(this), QStringLiteral("fraFormats"), 10, ListTop, w - 20, m_profile.listHeight);
    grdFormats = placed(new ui::FlexGrid(fraFormats), QStringLiteral("grdFormats"), 8, 10, w - 36, m_profile.listHeight - 18);
    grdFormats->setFixedCols(0);

    const QRect entry = entryArea();
    // QRect::bottom() is top + height - 1, so 11 leaves a gap of 10 pixels. With the default
    // profile the entry starts at 82 + 220 + 8 = 310, bottom() is 429, the buttons stand at y 440
    // and the window is 484 high.
    const int y = entry.bottom() + 11;
    chkStatus = placed(new QCheckBox(QStringLiteral("Active"), this), QStringLiteral("chkStatus"), 14, y + 4, 100, 22);
    // The button places are counted from the right edge with gaps of 10 pixels. At width 800 Edit
    // is at x 320, Add and Save at 440 and Exit at 680; 560 stays free for spareButtonPlace().
    cmdEdit = button(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), w - 10 - 4 * ButtonWidth - 30, y, ButtonWidth);
    // Add and Save share one place: Save shows while Add is hidden.
    cmdAdd = button(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add"), w - 10 - 3 * ButtonWidth - 20, y, ButtonWidth);
    cmdSave = button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"), w - 10 - 3 * ButtonWidth - 20, y, ButtonWidth);
    cmdExit = button(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"), w - 10 - ButtonWidth, y, ButtonWidth);
    setFixedSize(w, y + 44);

    connect(txtExamID, &QLineEdit::textChanged, this, &ExamValuesScreen::txtExamID_Change);
    ui::typing(txtExamID).onEnter([this] { txtExamID_Enter(); });
    connect(grdFormats, &ui::FlexGrid::Click, this, &ExamValuesScreen::grdFormats_Click);
    // A key loads the row that was current when it went down.
    ui::typing(grdFormats).onKeyDown([this](int &, int) { grdFormats_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, &ExamValuesScreen::cmdEdit_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &ExamValuesScreen::cmdAdd_Click);
    connect(cmdSave, &QPushButton::clicked, this, &ExamValuesScreen::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &ExamValuesScreen::cmdExit_Click);
}

QRect ExamValuesScreen::entryArea() const
{
    return QRect(10, ListTop + m_profile.listHeight + 8, m_profile.width - 20, m_profile.entryHeight);
}

QRect ExamValuesScreen::spareButtonPlace() const
{
    // The row is taken from cmdExit, so this works only once the base constructor has run.
    return QRect(m_profile.width - 10 - 2 * ButtonWidth - 10, cmdExit->y(), ButtonWidth, cmdExit->height());
}

void ExamValuesScreen::Form_Load()
{
    if (m_profile.shadowedTitle)
        core::MakeShadowHeader(this);
    txtExamID->clear(); // its change empties the list and the entry
    txtExam->clear();
    // An already empty exam box sends no change signal when cleared, so the resets are made here
    // as well.
    ClearEntry();
    emptyList();
    LayoutGrids();
    txtCode->clear();
    chkStatus->setChecked(true);
    m_examCode.clear();
    m_loadedCode.clear();
    m_proposedCode.clear();
    m_adding = false;
    m_entering = false;
    m_browsing = m_profile.startsBrowsing;
    openEntry(m_profile.entryOpenAtStart);
    applyButtons();
    txtExamID->setFocus();
}

void ExamValuesScreen::LayoutGrids()
{
    grdFormats->setCols(int(m_profile.listWidths.size()));
    // The widths set the number of columns. Headings beyond the last width are never reached, and
    // a column without a heading keeps its text.
    for (int c = 0; c < m_profile.listWidths.size(); ++c) {
        if (m_profile.listWidths.at(c) >= 0)
            grdFormats->setColWidth(c, m_profile.listWidths.at(c));
        if (c < m_profile.listHeadings.size())
            grdFormats->setTextMatrix(0, c, m_profile.listHeadings.at(c));
    }
}

void ExamValuesScreen::emptyList()
{
    grdFormats->Clear();
    grdFormats->setRows(1); // its headings alone
    // m_listRows counts records without heading row 0, and must follow each change of the grid's
    // rows: LoadCurrentRow() and the Edit button go by it.
    m_listRows = 0;
    applyButtons();
}

void ExamValuesScreen::applyButtons()
{
    cmdSave->setEnabled(m_entering);
    cmdSave->setVisible(m_entering);
    cmdAdd->setVisible(!m_entering);
    // Browsing is a flag of its own, not the opposite of entering. A screen that starts with
    // neither shows Add, but disabled, until SetEntryMode() turns browsing on.
    cmdAdd->setEnabled(m_browsing && !m_examCode.isEmpty());
    cmdEdit->setEnabled(m_browsing && m_listRows > 0);
    if (m_profile.listOffInEntry)
        fraFormats->setEnabled(m_browsing);
}

void ExamValuesScreen::SetEntryMode(bool editing, bool browsing)
{
    m_entering = editing;
    m_browsing = browsing;
    // Without entryOffInBrowse, leaving entry mode does not touch the entry, which stays as open
    // as it was.
    if (editing)
        openEntry(true);
    else if (m_profile.entryOffInBrowse)
        openEntry(false);
    applyButtons();
}

void ExamValuesScreen::AssignNewCode()
{
    try {
        txtCode->setText(core::ProposeMasterCode(m_profile.file));
    } catch (const db::DbError &e) {
        txtCode->clear(); // the save numbers the record all the same
        ui::showDbError(e, QStringLiteral("Unable to read the next code: "), m_profile.caption);
    }
    // Read back from the box, so that SaveEntry() can tell an untouched proposal from a typed
    // code. After a failed read it is empty.
    m_proposedCode = txtCode->text();
}

void ExamValuesScreen::txtExamID_Change()
{
    ClearEntry();
    emptyList();
    if (m_profile.layOutListAgain)
        LayoutGrids();
    // What the entry held belongs to the exam before.
    m_examCode.clear();
    m_loadedCode.clear();
    m_adding = false;
    txtCode->clear();
    // emptyList() set the buttons while m_examCode still held the old exam, so they are set once
    // more to disable Add. SetEntryMode() does this itself.
    if (m_entering)
        SetEntryMode(false, true);
    else
        applyButtons();
}

void ExamValuesScreen::txtExamID_Enter()
{
    LookUpExam(txtExamID->text());
    if (m_profile.lookUpBrowses && !txtExam->text().isEmpty())
        SetEntryMode(false, true);
}

void ExamValuesScreen::LookUpExam(const QString &code)
{
    const hospital::CodeRecord exam = core::SearchLabCode(1, code, QStringLiteral("C"));
    // On a miss the exam, its name and the list stay as they were.
    if (!core::LabCodeFound)
        return;
    core::LabCodeRecord = exam;
    // A different text here runs txtExamID_Change() at once, which clears m_examCode and the list.
    // The exam code must therefore be stored after this line, and the records loaded last.
    txtExamID->setText(exam.text(QStringLiteral("LabExamID")));
    txtExam->setText(exam.text(QStringLiteral("LabExam")));
    m_examCode = txtExamID->text();
    applyButtons();
    LoadList();
}

void ExamValuesScreen::LoadList()
{
    db::Recordset rs;
    try {
        // The hourglass object is destroyed before the catch block runs, so it does not outlast
        // the query into the error box.
        ui::Hourglass wait;
        rs = core::labConnection().call(m_profile.searchProcedure, {txtExamID->text().trimmed()});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the records of the exam: "), m_profile.caption);
        return;
    }
    if (rs.isEmpty())
        return; // the list keeps what it shows
    grdFormats->setDataSource(rs);
    rs.close();
    // Six grid rows mean five records, rows 1 to 5. The count must be set before LoadCurrentRow(),
    // which turns away rows above it.
    m_listRows = grdFormats->Rows() - 1;
    // The widths are applied again to the filled grid; the test against Cols() covers a recordset
    // with fewer columns than the profile lists.
    for (int c = 0; c < m_profile.listWidths.size() && c < grdFormats->Cols(); ++c)
        if (m_profile.listWidths.at(c) >= 0)
            grdFormats->setColWidth(c, m_profile.listWidths.at(c));
    grdFormats->setRow(1);
    applyButtons();
    LoadCurrentRow();
}

void ExamValuesScreen::grdFormats_Click() { LoadCurrentRow(); }

void ExamValuesScreen::LoadCurrentRow()
{
    const int row = grdFormats->Row();
    // Turns away the heading row, and each row of an empty list.
    if (row < 1 || row > m_listRows)
        return;
    rowLoading();
    // The search procedure must return the record's code as its first column: it becomes
    // m_loadedCode, by which a later Save finds the record.
    txtCode->setText(grdFormats->TextMatrix(row, 0));
    loadRow(row);
    // A blank flag counts as active, "-1" ticks the box and "0" clears it. Text that truth()
    // cannot read leaves the tick of the row before.
    const QString active = grdFormats->TextMatrix(row, m_profile.statusColumn);
    if (active.trimmed().isEmpty())
        chkStatus->setChecked(true);
    else if (const std::optional<bool> on = truth(active))
        chkStatus->setChecked(*on);
    // From here a Save replaces this record.
    m_adding = false;
    m_loadedCode = txtCode->text();
}

void ExamValuesScreen::cmdAdd_Click()
{
    SetEntryMode(true, false);
    ClearEntry();
    chkStatus->setChecked(true); // a new record starts active
    // A failed read is reported inside and does not stop the Add: the code stays empty, which
    // SaveEntry() treats as a record to be numbered.
    AssignNewCode();
    m_adding = true;
    m_loadedCode.clear();
    openEntry(true);
    focusEntry();
}

void ExamValuesScreen::cmdEdit_Click()
{
    // Nothing is loaded here: the entry already holds the row that LoadCurrentRow() put there.
    SetEntryMode(true, false);
    focusEntry();
}

void ExamValuesScreen::cmdSave_Click()
{
    if (!readyToSave())
        return;
    if (!SaveEntry())
        return; // the entry stays open with what was typed
    SetEntryMode(false, true);
    ui::inform(m_profile.savedMessage, QStringLiteral("Message"));
    // The reload makes row 1 current, so the entry then shows the exam's first record, not
    // necessarily the one just saved.
    LoadList();
    if (m_profile.focusListAfterSave)
        grdFormats->setFocus();
}

bool ExamValuesScreen::SaveEntry()
{
    const QString shown = txtCode->text().trimmed();
    core::SaveAs how = core::SaveAs::Edit;
    // With "12" proposed, leaving "12" or blanking the box gives NewNumbered, while typing "15"
    // gives NewUnderCode. Without an Add it stays Edit.
    if (m_adding)
        how = shown.isEmpty() || shown == m_proposedCode.trimmed() ? core::SaveAs::NewNumbered : core::SaveAs::NewUnderCode;
    // The list must have at least one element, because the callback below overwrites index 0 with
    // the code that SaveMasterRecord() hands it.
    QVariantList values = saveValues();
    core::MasterSaveResult result;
    try {
        ui::Hourglass wait;
        result = core::SaveMasterRecord(m_profile.file, how, shown, m_loadedCode, [&](const QString &code) {
            values[0] = code;
            core::labConnection().call(m_profile.saveProcedure, values);
        });
    } catch (const db::DbError &e) {
        saveErrorBox(e.providerText());
        return false;
    }
    // A refused code comes back as a result, not as an exception, so it needs its own message.
    if (!result.saved) {
        saveErrorBox(QStringLiteral("The code %1 belongs to another record.").arg(result.code));
        return false;
    }
    // If "12" was shown and the record went in as "13", the user is told. A blank box had promised
    // no code, so nothing is said.
    if (how == core::SaveAs::NewNumbered && !shown.isEmpty() && result.code != shown)
        ui::inform(QStringLiteral("Code %1 was taken by another workstation meanwhile: the record was saved as code %2.")
                       .arg(shown, result.code),
                   m_profile.caption);
    txtCode->setText(result.code);
    // With these two set, another Save of the same entry replaces the new record and does not add
    // a second one.
    m_adding = false;
    m_loadedCode = result.code;
    return true;
}

void ExamValuesScreen::cmdExit_Click() { close(); }

} // namespace formats

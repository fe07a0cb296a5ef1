/*
 * Adapts the shared exam values screen to ranges by reagent, adding boxes for the reagent and the
 * result format to the entry grid. Values typed in the grid and codes found by the look-ups meet
 * in saveValues, which puts them in one ordered list. The reagent's name doubles as the sign that
 * its code was looked up: a change of the code empties the name, and an empty name stops the save.
 * Code that fills both boxes therefore sets the code first and the name second.
 */
#include "formats/frmBuildReagentValues.h"

#include "core/modLab.h"
#include "core/screenparts.h"
#include "core/session.h"
#include "formats/formatboxes.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/grids/gridentry.h"
#include "platform/ui/messages.h"
#include "platform/ui/typing.h"
#include "platform/ui/validation.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace formats {

using namespace core::parts;

namespace {

// The columns of the list and of the entry grid: heading, width in the list
// and in the entry (twips; 0 hides, -1 the grid's own).
struct Column {
    const char *heading;
    int listWidth;
    int entryWidth;
};
// One table serves both grids, so a column has the same number in each and loadRow can copy cell
// by cell. The reagent is visible in the list (1000) but hidden in the entry (0), where txtReagent
// shows it.
constexpr Column Layout[frmBuildReagentValues::Columns] = {
    {"Code", 0, 0},
    {"ExamCode", 0, 0},
    {"ReagentCode", 0, 0},
    {"Reagent", 1000, 0},
    {"MinValue", 2000, 2000},
    {"MaxValue", 2000, 2000},
    {"MaleMinValue", 1000, 1000},
    {"MaleMaxValue", 1000, 1000},
    {"FemaleMinValue", 1000, 1000},
    {"FemaleMaxValue", 1000, 1000},
    {"SI Unit", 1000, 1000},
    {"Conv Unit", 1000, 1000},
    {"Factor", 1000, 1000},
    {"Status", 1000, 1000},
    {"", -1, -1},
    {"", -1, -1},
    {"", -1, -1},
};
// These numbers are positions in Layout and must move with its rows. FirstValue to LastValue is
// the range that LayoutGrids unlocks and saveValues reads.
constexpr int FirstValue = 4;  // MinValue
constexpr int LastValue = 12;  // Factor
constexpr int StatusCol = 13;
constexpr int FormatCol = 16;

ExamValuesScreen::Profile screenProfile()
{
    ExamValuesScreen::Profile p;
    p.caption = QStringLiteral("Reagent Normal Values");
    p.title = QStringLiteral("Build Reagent Normal Values");
    p.file = frmBuildReagentValues::ReagentValues;
    p.searchProcedure = QStringLiteral("Lab_BF_SearchReagentNValues");
    p.saveProcedure = QStringLiteral("Lab_BF_SaveReagentNValues");
    p.savedMessage = QStringLiteral("Normal Value successfully saved!");
    // Widths and headings are appended together, which keeps the two lists equally long and in
    // column order.
    for (const Column &c : Layout) {
        p.listWidths << c.listWidth;
        p.listHeadings << QString::fromLatin1(c.heading);
    }
    p.statusColumn = StatusCol;
    p.width = 960;
    p.listHeight = 240;
    p.entryHeight = 178;
    p.startsBrowsing = false;
    p.listOffInEntry = true;
    p.entryOffInBrowse = true;
    p.lookUpBrowses = true;
    p.layOutListAgain = true;
    return p;
}

// A box that shows what a look-up found.
QLineEdit *foundBox(QWidget *parent, const QString &name, int x, int y, int w)
{
    QLineEdit *box = textBox(parent, name, x, y, w, 24);
    // The user cannot type here; the text comes from a look-up or a loaded row, so it stays in
    // step with the code beside it.
    lock(box, true);
    return box;
}

} // namespace

const core::MasterFile frmBuildReagentValues::ReagentValues{QStringLiteral("Build_File..tbCoLabReagentValues"),
                                                            QStringLiteral("Code")};

frmBuildReagentValues::frmBuildReagentValues(QWidget *parent) : ExamValuesScreen(screenProfile(), parent)
{
    const QRect area = entryArea();
    // The two frames fill the profile's entryHeight of 178: 74 for this one, a gap of 6, and 98
    // for fraReagent, which starts at 80. Changing one height means changing the others.
    fraEntry = placed(new QGroupBox(this), QStringLiteral("fraEntry"), area.x(), area.y(), area.width(), 74);
    grdEntry = placed(new prjGridEntry::GridEntry(fraEntry), QStringLiteral("grdEntry"), 8, 10, area.width() - 16, 56);
    grdEntry->setRows(2);

    fraReagent = placed(new QGroupBox(this), QStringLiteral("fraReagent"), area.x(), area.y() + 80, area.width(), 98);
    caption(fraReagent, QStringLiteral("Search Reagent"), 12, 18, 110, 20);
    txtReagentID = textBox(fraReagent, QStringLiteral("txtReagentID"), 126, 16, 90, 24);
    txtReagent = foundBox(fraReagent, QStringLiteral("txtReagent"), 222, 16, 500);
    caption(fraReagent, QStringLiteral("Form Format"), 12, 56, 110, 20);
    txtFormCode = textBox(fraReagent, QStringLiteral("txtFormCode"), 126, 54, 90, 24);
    txtDescription = foundBox(fraReagent, QStringLiteral("txtDescription"), 222, 54, 500);
    txtFormType = foundBox(fraReagent, QStringLiteral("txtFormType"), 730, 54, 40);
    txtValuetype = foundBox(fraReagent, QStringLiteral("txtValuetype"), 776, 54, 40);

    const QRect spare = spareButtonPlace();
    cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), spare.x(), spare.y(), spare.width());
    setCancelButton(cmdCancel);

    // Follows the order of filling in: values, reagent, format, status, save.
    setTabOrder(grdEntry, txtReagentID);
    setTabOrder(txtReagentID, txtReagent);
    setTabOrder(txtReagent, txtFormCode);
    setTabOrder(txtFormCode, chkStatus);
    setTabOrder(chkStatus, cmdSave);

    // Runs on changes made by code as well as by typing, since textChanged is sent for both;
    // LookUpReagent and loadRow depend on this order of events.
    connect(txtReagentID, &QLineEdit::textChanged, this, &frmBuildReagentValues::txtReagentID_Change);
    ui::typing(txtReagentID).onEnter([this] { LookUpReagent(txtReagentID->text()); });
    ui::typing(txtFormCode).onEnter([this] { LookUpFormat(txtFormCode->text()); });
    txtFormCode->installEventFilter(this);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBuildReagentValues::cmdCancel_Click);
    // Edit, Cancel and Exit leave an empty reagent without the check.
    ui::validation(txtReagent).skip(cmdEdit).skip(cmdCancel).skip(cmdExit);
    connect(&ui::validation(txtReagent), &ui::Validation::Validate, this, &frmBuildReagentValues::txtReagent_Validate);
}

// Extends the base layout with the entry grid's columns. A width of -1, as in columns 14 to 16, is
// not passed on, so those keep the width the grid has.
void frmBuildReagentValues::LayoutGrids()
{
    ExamValuesScreen::LayoutGrids();
    grdEntry->setCols(Columns);
    for (int c = 0; c < Columns; ++c) {
        grdEntry->setCellText(0, c, QString::fromLatin1(Layout[c].heading));
        if (Layout[c].entryWidth >= 0)
            grdEntry->setColWidth(c, Layout[c].entryWidth);
        // Only the values are typed: the reagent and the format have boxes
        // of their own, "Active" its tick, and the rest is never saved.
        grdEntry->LockColumn(c, c < FirstValue || c > LastValue);
    }
}

// Empties the value row up to the status column and leaves the headings of row 0 in place. The
// record's code in txtCode is not touched, so cmdCancel_Click clears it separately.
void frmBuildReagentValues::ClearEntry()
{
    chkStatus->setChecked(false);
    grdEntry->setCols(Columns);
    for (int c = 0; c <= StatusCol; ++c)
        grdEntry->setCellText(1, c, QString());
    for (QLineEdit *box : {txtReagentID, txtReagent, txtFormCode, txtDescription, txtFormType, txtValuetype})
        box->clear();
}

void frmBuildReagentValues::openEntry(bool open)
{
    fraEntry->setEnabled(open);
    fraReagent->setEnabled(open);
}

void frmBuildReagentValues::focusEntry()
{
    // Before the window is shown Qt reports the grid as not visible, and the current cell and
    // focus then stay as they are.
    if (!grdEntry->isVisible())
        return;
    grdEntry->setRow(1);
    grdEntry->setCol(FirstValue); // the first value typed
    grdEntry->setFocus();
}

// Has to come before loadRow: that method skips the look-up for a row without a format, and the
// format boxes would otherwise still show the description and types of the record before.
void frmBuildReagentValues::rowLoading()
{
    SetEntryMode(false, true);
    ClearEntry();
}

void frmBuildReagentValues::loadRow(int row)
{
    // Must precede the name: setting a different code fires txtReagentID_Change, which would wipe
    // a name already filled in.
    txtReagentID->setText(grdFormats->TextMatrix(row, 2));
    txtReagent->setText(grdFormats->TextMatrix(row, 3));
    for (int c = 0; c <= StatusCol; ++c)
        grdEntry->setCellText(1, c, grdFormats->TextMatrix(row, c));
    // The list holds only the format's code; its description and types are fetched again by
    // LookUpFormat.
    txtFormCode->setText(grdFormats->TextMatrix(row, FormatCol));
    // A record without a format asks the look-up for none.
    if (!txtFormCode->text().trimmed().isEmpty())
        LookUpFormat(txtFormCode->text());
}

// Builds 17 values in a fixed order: three codes, the nine cells of columns 4 to 12, then status,
// form type, value type, format code and the user's employee code. The count equals Columns by
// coincidence; the positions do not match the grid's.
QVariantList frmBuildReagentValues::saveValues() const
{
    QVariantList v{txtCode->text(), txtExamID->text(), txtReagentID->text()};
    for (int c = FirstValue; c <= LastValue; ++c)
        v << grdEntry->CellText(1, c);
    // With no current user the last value is an empty string, so the list keeps its length.
    const auto &user = core::session().CurrentUser;
    v << (chkStatus->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) << txtFormType->text()
      << txtValuetype->text() << txtFormCode->text() << (user ? user->EmployeeCode() : QString());
    return v;
}

void frmBuildReagentValues::warnNoReagent()
{
    ui::warn(QStringLiteral("You have to fill-up Reagent first before saving."), QStringLiteral("Incomplete entry"));
}

// Tests the name and not the code, because a code typed without a look-up leaves the name empty.
bool frmBuildReagentValues::readyToSave()
{
    if (!txtReagent->text().isEmpty())
        return true;
    warnNoReagent();
    return false;
}

void frmBuildReagentValues::txtReagent_Validate(bool &Cancel)
{
    if (!txtReagent->text().isEmpty())
        return;
    warnNoReagent();
    Cancel = true;
}

bool frmBuildReagentValues::eventFilter(QObject *watched, QEvent *event)
{
    // The format is looked up each time the user brings the focus to its
    // box; not when it comes back from the look-up's own window or a
    // message.
    if (watched == txtFormCode && event->type() == QEvent::FocusIn) {
        // The cast is valid because the event type was checked just before.
        const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, [this] {
                // The zero timer lets the focus change finish before a look-up can open a window.
                // By then the focus may have moved on, in which case no look-up is made.
                if (txtFormCode->hasFocus())
                    LookUpFormat(txtFormCode->text());
            });
    }
    return ExamValuesScreen::eventFilter(watched, event);
}

void frmBuildReagentValues::LookUpReagent(const QString &code)
{
    const hospital::CodeRecord reagent = core::SearchLabCode(8, code, QString());
    // The flag tells the outcome of the search just made, so it is read at once. When nothing was
    // found, the boxes and LabCodeRecord keep what they had.
    if (!core::LabCodeFound)
        return;
    core::LabCodeRecord = reagent;
    txtReagentID->setText(reagent.text(QStringLiteral("ReagentCode"))); // empties the name
    txtReagent->setText(reagent.text(QStringLiteral("Reagent")));
}

void frmBuildReagentValues::LookUpFormat(const QString &code)
{
    // The order of the boxes matters: code, description, form type, value type.
    LookUpFormatInto(code, {txtFormCode, txtDescription, txtFormType, txtValuetype});
}

void frmBuildReagentValues::txtReagentID_Change() { txtReagent->clear(); }

void frmBuildReagentValues::cmdCancel_Click()
{
    // Outside an entry there is nothing to give up, and the shown record stays.
    if (!Entering())
        return;
    SetEntryMode(false, true);
    // With an empty list there is no row to go back to, so the entry and the record's code are
    // emptied instead.
    if (ListedRecords() > 0) {
        LoadCurrentRow();
    } else {
        ClearEntry();
        txtCode->clear();
    }
}

} // namespace formats

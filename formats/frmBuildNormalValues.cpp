/*
 * Adapts the shared exam values screen to ranges by age. A profile gives the base class its table,
 * procedures, texts and list widths, and the overrides supply the part that differs: a grid with
 * one heading row and one row of values. A chosen list row is copied into that grid by loadRow,
 * and saveValues reads it back from there. Both count on the list and the entry grid using the
 * same column numbers.
 */
#include "formats/frmBuildNormalValues.h"

#include "core/screenparts.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/grids/gridentry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <iterator>

namespace formats {

using namespace core::parts;

namespace {

// The entry grid: heading, width (twips; 0 hides, -1 the grid's own), and
// whether the user types into it.
struct Column {
    const char *heading;
    int width;
    bool typed;
};
// The position in this table is the column number used by loadRow, saveValues and focusEntry, so a
// column added or moved here must be followed there. Columns 2, 3, 4 and 6 are typed.
constexpr Column EntryLayout[] = {
    {"", 0, false},
    {"", 0, false},
    {"Age", 2000, true},
    {"Minimum Value", 2000, true},
    {"Maximum Value", 2000, true},
    {"", 0, false}, // carried from the list, not saved
    {"Unit", -1, true},
    {"", -1, false}, // nothing typed here would be saved
};
constexpr int Columns = int(std::size(EntryLayout));

ExamValuesScreen::Profile screenProfile()
{
    ExamValuesScreen::Profile p;
    p.caption = QStringLiteral("Normal Values");
    p.title = QStringLiteral("Build Laboratory Normal Values");
    p.file = frmBuildNormalValues::AgeValues;
    p.searchProcedure = QStringLiteral("Lab_BF_SearchAgeNValues");
    p.saveProcedure = QStringLiteral("Lab_BF_SaveAgeNValues");
    p.savedMessage = QStringLiteral("Normal Value successfully saved!");
    // One width for each list column, 0 to 7; the last one, 500, belongs to the status column
    // named below.
    p.listWidths = {700, -1, 2500, 1500, 1500, 0, 2000, 500};
    p.statusColumn = 7;
    p.width = 760;
    p.listHeight = 240;
    p.entryHeight = 74;
    return p;
}

} // namespace

const core::MasterFile frmBuildNormalValues::AgeValues{QStringLiteral("Laboratory..tbLab_BuildAgeNValues"),
                                                       QStringLiteral("AgeCode")};

frmBuildNormalValues::frmBuildNormalValues(QWidget *parent) : ExamValuesScreen(screenProfile(), parent)
{
    const QRect area = entryArea();
    fraEntry = placed(new QGroupBox(this), QStringLiteral("fraEntry"), area.x(), area.y(), area.width(), area.height());
    grdEntry = placed(new prjGridEntry::GridEntry(fraEntry), QStringLiteral("grdEntry"), 8, 10, area.width() - 16, 56);
    grdEntry->setRows(2);
    setCancelButton(cmdExit);
    setTabOrder(grdEntry, chkStatus);
    setTabOrder(chkStatus, cmdSave);
}

// Also lays out the entry grid: the constructor gives it only its two rows, while columns,
// headings, widths and locks are set here.
void frmBuildNormalValues::ClearEntry()
{
    grdEntry->ClearGrid();
    chkStatus->setChecked(false);
    grdEntry->setCols(Columns);
    for (int c = 0; c < Columns; ++c) {
        grdEntry->setCellText(0, c, QString::fromLatin1(EntryLayout[c].heading));
        if (EntryLayout[c].width >= 0)
            grdEntry->setColWidth(c, EntryLayout[c].width);
        grdEntry->LockColumn(c, !EntryLayout[c].typed);
    }
}

void frmBuildNormalValues::openEntry(bool open) { fraEntry->setEnabled(open); }

void frmBuildNormalValues::focusEntry()
{
    // Qt counts a widget as visible only once its window is shown, so a call before that leaves
    // row, column and focus alone.
    if (!grdEntry->isVisible())
        return;
    grdEntry->setRow(1);
    grdEntry->setCol(2); // the first value typed
    grdEntry->setFocus();
}

void frmBuildNormalValues::loadRow(int row)
{
    // Columns 0 and 1 are not copied; saveValues takes the code and the exam from their own boxes
    // instead.
    for (int c = 2; c <= 6; ++c)
        grdEntry->setCellText(1, c, grdFormats->TextMatrix(row, c));
}

QVariantList frmBuildNormalValues::saveValues() const
{
    // The order is code, exam, age, minimum, maximum, unit, status. Column 5 is passed over, so
    // the unit comes from column 6.
    return {txtCode->text(),
            txtExamID->text().trimmed(),
            grdEntry->CellText(1, 2),
            grdEntry->CellText(1, 3),
            grdEntry->CellText(1, 4),
            grdEntry->CellText(1, 6),
            chkStatus->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
}

} // namespace formats

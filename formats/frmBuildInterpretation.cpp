/*
 * Fills in an ExamValuesScreen for texts that belong to an exam. The profile gives the base class
 * the table, the procedures and the list layout, and the constructor puts one text box into the
 * area that the base reports for the entry. The overrides then clear, open, focus, fill and
 * collect that box: a list row goes into it through loadRow, and saveValues takes it out again as
 * plain text.
 */
#include "formats/frmBuildInterpretation.h"

#include "core/screenparts.h"
#include "platform/ui/grids/flexgrid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace formats {

using namespace core::parts;

namespace {

ExamValuesScreen::Profile screenProfile()
{
    ExamValuesScreen::Profile p;
    p.caption = QStringLiteral("Laboratory Interpretations");
    p.title = QStringLiteral("Build Laboratory Interpretations");
    p.shadowedTitle = false;
    p.file = frmBuildInterpretation::Interpretations;
    p.searchProcedure = QStringLiteral("Lab_BF_SearchInterpretation");
    p.saveProcedure = QStringLiteral("Lab_BF_SaveInterpretation");
    p.savedMessage = QStringLiteral("Interpretation successfully saved!");
    // Four columns, counted from 0: column 2 holds the text that loadRow reads and is the one
    // given a width here, and column 3 is the status column named below. A change in the order of
    // the list has to be made in all three places.
    p.listWidths = {-1, -1, 5000, -1};
    p.statusColumn = 3;
    p.width = 760;
    p.listHeight = 200;
    p.entryHeight = 170;
    p.entryOpenAtStart = true;
    p.focusListAfterSave = false;
    return p;
}

} // namespace

const core::MasterFile frmBuildInterpretation::Interpretations{QStringLiteral("Laboratory..tbLab_BuildInterpretations"),
                                                                QStringLiteral("Code")};

frmBuildInterpretation::frmBuildInterpretation(QWidget *parent) : ExamValuesScreen(screenProfile(), parent)
{
    const QRect area = entryArea();
    fraEntry = placed(new QGroupBox(QStringLiteral("Interpretation"), this), QStringLiteral("fraEntry"), area.x(),
                      area.y(), area.width(), area.height());
    rtfInterpretation = placed(new QTextEdit(fraEntry), QStringLiteral("rtfInterpretation"), 8, 22, area.width() - 16,
                               area.height() - 30);
    // Pasted text keeps its words, not its formatting; Tab moves on.
    rtfInterpretation->setAcceptRichText(false);
    rtfInterpretation->setTabChangesFocus(true);
    setCancelButton(cmdExit);
    setTabOrder(rtfInterpretation, chkStatus);
    setTabOrder(chkStatus, cmdSave);
}

// Leaves the text box disabled, so nothing can be typed until openEntry(true) is called.
void frmBuildInterpretation::ClearEntry()
{
    emptyList();
    rtfInterpretation->setEnabled(false);
    chkStatus->setChecked(false);
    rtfInterpretation->clear();
}

void frmBuildInterpretation::openEntry(bool open) { rtfInterpretation->setEnabled(open); }

void frmBuildInterpretation::focusEntry()
{
    // The box takes the focus only while it can be seen.
    if (rtfInterpretation->isVisible())
        rtfInterpretation->setFocus();
}

void frmBuildInterpretation::loadRow(int row) { rtfInterpretation->setPlainText(grdFormats->TextMatrix(row, 2)); }

QVariantList frmBuildInterpretation::saveValues() const
{
    // The order is fixed: code, exam, text, flag. Only the exam code is trimmed; the text keeps
    // its blanks and line breaks.
    return {txtCode->text(), txtExamID->text().trimmed(), rtfInterpretation->toPlainText(),
            chkStatus->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
}

} // namespace formats

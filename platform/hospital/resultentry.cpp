/*
 * Enters, changes and verifies the results of a laboratory request in a dialog whose input area
 * follows the exam's form. showOne reads the request and its lines, gives each line a normal
 * range, checks that the mode allows the request, and runs ResultEntryDialog. The dialog only
 * signals Save and Verify; save and verify write to the database and decide whether it closes.
 * What the user typed is gathered by enteredLines, both for saving and for noticing unsaved
 * changes. In plain entry, Show_ResultEntry repeats this through a batch.
 */
#include "platform/hospital/resultentry.h"

#include "platform/dates/dates.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/db/value.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The whole trimmed text must be a number in C notation: "3.5" is read, while "3,5", "<5" and an
// empty text give nullopt. The callers take nullopt as a result that cannot be judged or
// converted.
std::optional<double> numberIn(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// A number as a normal value prints: no needless decimals.
QString plain(double v)
{
    // 5.1 is cut from "5.1000" to "5.1", and 10 from "10.0000" first to "10." and then to "10";
    // the point stops the loop before it reaches the zero of 10. A tiny negative such as -0.00001
    // ends as "-0", which the last line turns into "0".
    QString s = QString::number(v, 'f', 4);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

const QString Title = QStringLiteral("Result Entry");

} // namespace

namespace hospital {

namespace {

// A static inside the function is built on first use, so the rule can be set even during static
// initialisation, whatever the order of the source files.
ResultLayoutRule &layoutRule()
{
    static ResultLayoutRule rule;
    return rule;
}

// The columns of the result grid.
enum Column { ColExam, ColResult, ColFlag, ColNormal, ColUnit, ColSIResult, ColSIUnit, ColumnCount };

} // namespace

// The rule applies to the whole process and replaces the one before. An empty function takes it
// away again, and resultFormOf then returns a default ResultForm.
void setResultLayoutRule(ResultLayoutRule rule) { layoutRule() = std::move(rule); }

ResultForm resultFormOf(const QString &formCode, const QString &formType, const QString &valueType)
{
    return layoutRule() ? layoutRule()(formCode, formType, valueType) : ResultForm();
}

// The limits themselves are normal. With a range of 3.5 to 5.1, 3.4 gives "L", 5.2 gives "H", and
// 3.5 and 5.1 give nothing. A missing limit is not tested, and a result that is not a number has
// no flag.
QString resultFlag(const QString &value, const NormalRange &range)
{
    const std::optional<double> v = numberIn(value);
    if (!v)
        return {};
    if (range.low && *v < *range.low)
        return QStringLiteral("L");
    if (range.high && *v > *range.high)
        return QStringLiteral("H");
    return {};
}

// A factor above zero is required here so that siValueOf cannot divide by zero. Equal units need
// no conversion, and a blank SI unit means there is nothing to convert to.
bool ResultLine::converts() const
{
    return factor > 0 && !siUnit.trimmed().isEmpty() && siUnit.trimmed() != cuUnit.trimmed();
}

// Only "/" divides; a blank or any other operator multiplies. With a factor of 18 and "/", "90"
// gives "5". The text is empty when the line does not convert or the value is not a number.
QString ResultLine::siValueOf(const QString &value) const
{
    const std::optional<double> v = numberIn(value);
    if (!converts() || !v)
        return {};
    return plain(conversionOperator.trimmed() == QLatin1String("/") ? *v / factor : *v * factor);
}

// All three input areas are built whatever the layout, and visibility then selects one, so the
// other methods find each widget in place. The body must use m_request and m_lines, because the
// parameters have been moved from.
ResultEntryDialog::ResultEntryDialog(Mode mode, Request request, QList<ResultLine> lines, ResultLayout layout,
                                     QString medTechName, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_request(std::move(request)), m_lines(std::move(lines)), m_layout(layout)
{
    setObjectName(QStringLiteral("ResultEntryDialog"));
    setWindowTitle(mode == Mode::Entry ? Title
                   : mode == Mode::Editing ? QStringLiteral("Result Editing")
                                           : QStringLiteral("Result Verification"));
    setModal(true);
    resize(860, 560);
    const bool readOnly = mode == Mode::Verification;

    auto *layoutBox = new QVBoxLayout(this);
    lblPatient = new QLabel(this);
    lblPatient->setObjectName(QStringLiteral("lblPatient"));
    // The label shows rich text, so the values are escaped; a "<" in a name would otherwise start
    // a tag. All values go into one arg call, so a "%2" inside a name is not taken for a
    // placeholder.
    lblPatient->setText(QStringLiteral("<b>%1</b>&nbsp;&nbsp;&nbsp;Hosp. # %2&nbsp;&nbsp;&nbsp;Age %3&nbsp;&nbsp;&nbsp;Sex %4")
                            .arg(m_request.patientName.toHtmlEscaped(), m_request.hospNum.toHtmlEscaped(),
                                 m_request.age.toHtmlEscaped(), m_request.sex.toHtmlEscaped()));
    lblExam = new QLabel(this);
    lblExam->setObjectName(QStringLiteral("lblExam"));
    QString exam = QStringLiteral("<b>%1</b>&nbsp;&nbsp;&nbsp;%2&nbsp;&nbsp;&nbsp;Lab # %3")
                       .arg(m_request.exam.toHtmlEscaped(), m_request.section.toHtmlEscaped(),
                            m_request.requestNum.trimmed().toHtmlEscaped());
    if (m_request.stat.compare(QLatin1String("STAT"), Qt::CaseInsensitive) == 0)
        exam += QStringLiteral("&nbsp;&nbsp;&nbsp;<span style='color:#c00000'><b>STAT</b></span>");
    lblExam->setText(exam);
    lblState = new QLabel(this);
    lblState->setObjectName(QStringLiteral("lblState"));
    QStringList state;
    if (!m_request.resultBy.isEmpty())
        state << QStringLiteral("Entered by %1 on %2").arg(m_request.resultBy, m_request.resultDate);
    if (!m_request.editedBy.isEmpty())
        state << QStringLiteral("changed by %1 on %2").arg(m_request.editedBy, m_request.editedDate);
    if (!m_request.verifiedBy.isEmpty())
        state << QStringLiteral("verified by %1 on %2").arg(m_request.verifiedBy, m_request.verifiedDate);
    lblState->setText(state.join(QStringLiteral("; ")));
    layoutBox->addWidget(lblPatient);
    layoutBox->addWidget(lblExam);
    layoutBox->addWidget(lblState);

    grdResults = new QTableWidget(this);
    grdResults->setObjectName(QStringLiteral("grdResults"));
    layoutBox->addWidget(grdResults, 3);

    fraColumns = new QWidget(this);
    fraColumns->setObjectName(QStringLiteral("fraColumns"));
    auto *columns = new QGridLayout(fraColumns);
    columns->setContentsMargins(0, 0, 0, 0);
    txtColumnA = new QPlainTextEdit(fraColumns);
    txtColumnA->setObjectName(QStringLiteral("txtColumnA"));
    txtColumnB = new QPlainTextEdit(fraColumns);
    txtColumnB->setObjectName(QStringLiteral("txtColumnB"));
    columns->addWidget(new QLabel(QStringLiteral("Column A"), fraColumns), 0, 0);
    columns->addWidget(new QLabel(QStringLiteral("Column B"), fraColumns), 0, 1);
    columns->addWidget(txtColumnA, 1, 0);
    columns->addWidget(txtColumnB, 1, 1);
    layoutBox->addWidget(fraColumns, 3);

    fraCutOff = new QWidget(this);
    fraCutOff->setObjectName(QStringLiteral("fraCutOff"));
    auto *cutOff = new QGridLayout(fraCutOff);
    cutOff->setContentsMargins(0, 0, 0, 0);
    lblRateNote = new QLabel(fraCutOff);
    lblRateNote->setObjectName(QStringLiteral("lblRateNote"));
    txtPatientValue = new QLineEdit(fraCutOff);
    txtPatientValue->setObjectName(QStringLiteral("txtPatientValue"));
    lblCutOffValue = new QLabel(fraCutOff);
    lblCutOffValue->setObjectName(QStringLiteral("lblCutOffValue"));
    lblCutOffFlag = new QLabel(fraCutOff);
    lblCutOffFlag->setObjectName(QStringLiteral("lblCutOffFlag"));
    cutOff->addWidget(new QLabel(QStringLiteral("Rate Note"), fraCutOff), 0, 0);
    cutOff->addWidget(lblRateNote, 0, 1);
    cutOff->addWidget(new QLabel(QStringLiteral("Patient Value"), fraCutOff), 1, 0);
    cutOff->addWidget(txtPatientValue, 1, 1);
    cutOff->addWidget(lblCutOffFlag, 1, 2);
    cutOff->addWidget(new QLabel(QStringLiteral("Cut-Off Value"), fraCutOff), 2, 0);
    cutOff->addWidget(lblCutOffValue, 2, 1);
    cutOff->setColumnStretch(3, 1);
    cutOff->setRowStretch(3, 1);
    layoutBox->addWidget(fraCutOff, 1);

    layoutBox->addWidget(new QLabel(QStringLiteral("Normal values and interpretations"), this));
    lstReference = new QListWidget(this);
    lstReference->setObjectName(QStringLiteral("lstReference"));
    lstReference->setFocusPolicy(Qt::NoFocus);
    lstReference->setWordWrap(true);
    layoutBox->addWidget(lstReference, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Remarks"), this));
    txtRemarks = new QLineEdit(this);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setMaxLength(500);
    txtRemarks->setText(m_request.remarks);
    txtRemarks->setReadOnly(readOnly);
    // Kept as read, so that changed can compare it with the box later.
    m_originalRemarks = m_request.remarks;
    bottom->addWidget(txtRemarks, 1);
    layoutBox->addLayout(bottom);

    auto *buttons = new QHBoxLayout;
    lblMedTech = new QLabel(QStringLiteral("Medical Technologist: %1").arg(medTechName), this);
    lblMedTech->setObjectName(QStringLiteral("lblMedTech"));
    buttons->addWidget(lblMedTech, 1);
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdVerify = new QPushButton(QStringLiteral("&Verify"), this);
    cmdVerify->setObjectName(QStringLiteral("cmdVerify"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Push buttons in a QDialog are auto-default, so Enter in a text box would press one of them.
    // Switching that off keeps Enter from saving, verifying or cancelling while results are typed.
    for (QPushButton *b : {cmdSave, cmdVerify, cmdCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layoutBox->addLayout(buttons);
    // Verify takes the place of Save in verification; the two are never offered together.
    cmdSave->setVisible(!readOnly);
    cmdVerify->setVisible(readOnly);

    // One area shows, by the format.
    grdResults->setVisible(m_layout == ResultLayout::Lines || m_layout == ResultLayout::Grid);
    fraColumns->setVisible(m_layout == ResultLayout::TwoColumns);
    fraCutOff->setVisible(m_layout == ResultLayout::CutOff);

    if (m_layout == ResultLayout::Lines || m_layout == ResultLayout::Grid)
        fillGrid();
    // value(0) gives a default line when the list is empty, where at(0) would fail.
    const ResultLine first = m_lines.value(0);
    if (m_layout == ResultLayout::TwoColumns) {
        // A new result starts from the format's texts.
        txtColumnA->setPlainText(first.saved ? first.columnA : first.promptData);
        txtColumnB->setPlainText(first.saved ? first.columnB : first.promptData2);
        txtColumnA->setReadOnly(readOnly);
        txtColumnB->setReadOnly(readOnly);
        showReference(0);
    }
    if (m_layout == ResultLayout::CutOff) {
        lblRateNote->setText(first.cuUnit);
        lblCutOffValue->setText(first.cutOff);
        txtPatientValue->setText(first.result);
        txtPatientValue->setReadOnly(readOnly);
        // Connected after the text is set, so the first judgement has to be asked for explicitly
        // on the next line.
        connect(txtPatientValue, &QLineEdit::textChanged, this, [this] { judgeCutOff(); });
        judgeCutOff();
        showReference(0);
    }
    // Taken only now because enteredLines reads the widgets, which must be filled first. Prompt
    // texts placed in the columns thus belong to the starting state and do not count as changes.
    m_original = enteredLines();

    // Signals are passed on and the dialog stays open; showOne accepts it once the database has
    // taken the results, so a failed save loses no typing.
    connect(cmdSave, &QPushButton::clicked, this, &ResultEntryDialog::saveRequested);
    connect(cmdVerify, &QPushButton::clicked, this, &ResultEntryDialog::verifyRequested);
    connect(cmdCancel, &QPushButton::clicked, this, &ResultEntryDialog::reject);
}

// Grid row i stands for m_lines entry i, and judgeRow, showReference and enteredLines rely on
// that. Sorting the grid or adding rows would break the link.
void ResultEntryDialog::fillGrid()
{
    // One converting line is enough to show the SI columns for the whole grid.
    for (const ResultLine &l : m_lines)
        m_withSI = m_withSI || l.converts();
    // The enum value doubles as a count: ColSIResult is 5, the number of columns before it, and
    // ColumnCount is 7. The order of the enum therefore matters, and the SI columns must stay
    // last. Surplus header labels are ignored.
    grdResults->setColumnCount(m_withSI ? ColumnCount : ColSIResult);
    grdResults->setHorizontalHeaderLabels({QStringLiteral("Examination"), QStringLiteral("Result"),
                                           QStringLiteral("Flag"), QStringLiteral("Normal Values"),
                                           QStringLiteral("Unit"), QStringLiteral("SI Result"),
                                           QStringLiteral("SI Unit")});
    grdResults->setRowCount(int(m_lines.size()));
    grdResults->verticalHeader()->hide();
    grdResults->setSelectionMode(QAbstractItemView::SingleSelection);
    grdResults->setEditTriggers(m_mode == Mode::Verification ? QAbstractItemView::NoEditTriggers
                                                              : QAbstractItemView::AllEditTriggers);
    for (int row = 0; row < m_lines.size(); ++row) {
        const ResultLine &l = m_lines.at(row);
        auto cell = [&](int col, const QString &text, bool editable = false) {
            // setItem hands the item over to the table, which deletes it.
            auto *item = new QTableWidgetItem(text);
            if (!editable)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grdResults->setItem(row, col, item);
        };
        cell(ColExam, l.exam);
        // Only the result can be typed, and not in verification; the flag and the SI value follow
        // from it in judgeRow.
        cell(ColResult, l.result, m_mode != Mode::Verification);
        cell(ColFlag, QString());
        cell(ColNormal, l.range.text);
        // The unit of the range that judges the result goes before the line's own unit; save makes
        // the same choice, so what is stored matches what is shown.
        cell(ColUnit, l.range.unit.isEmpty() ? l.cuUnit : l.range.unit);
        if (m_withSI) {
            cell(ColSIResult, QString());
            cell(ColSIUnit, l.converts() ? l.siUnit : QString());
        }
        // Called after the row's cells exist, since it reads the result cell and writes to the
        // flag and SI cells.
        judgeRow(row);
    }
    grdResults->setColumnWidth(ColExam, 260);
    grdResults->setColumnWidth(ColResult, 130);
    grdResults->setColumnWidth(ColFlag, 40);
    grdResults->setColumnWidth(ColNormal, 200);
    grdResults->horizontalHeader()->setStretchLastSection(true);
    // Connected after the rows are filled, so building the grid does not set it off. Only the
    // result column matters, as the other cells are derived.
    connect(grdResults, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == ColResult)
            judgeRow(item->row());
    });
    connect(grdResults, &QTableWidget::currentCellChanged, this, [this](int row) { showReference(row); });
    if (!m_lines.isEmpty()) {
        grdResults->setCurrentCell(0, ColResult);
        showReference(0);
    }
}

// Works from the text in the cell and not from m_lines, which keeps the values as they were read.
// It runs for each row at the start and again after each edit of a result.
void ResultEntryDialog::judgeRow(int row)
{
    const QTableWidgetItem *value = grdResults->item(row, ColResult);
    QTableWidgetItem *flag = grdResults->item(row, ColFlag);
    if (!value || !flag)
        return;
    const ResultLine &l = m_lines.at(row);
    const QString mark = resultFlag(value->text(), l.range);
    // Changing the colour and font of the result cell would emit itemChanged and come back into
    // this method. The blocker silences the table only, not its model, so the cells still repaint.
    const QSignalBlocker quiet(grdResults);
    flag->setText(mark);
    const QColor outside(192, 0, 0);
    flag->setForeground(outside);
    QTableWidgetItem *shown = grdResults->item(row, ColResult);
    // The normal colour and weight have to be set again too, or a corrected result would stay red
    // and bold.
    shown->setForeground(mark.isEmpty() ? palette().color(QPalette::Text) : outside);
    QFont font = shown->font();
    font.setBold(!mark.isEmpty());
    shown->setFont(font);
    // The SI cell is emptied when the typed text is not a number or the line does not convert.
    if (m_withSI)
        if (QTableWidgetItem *si = grdResults->item(row, ColSIResult))
            si->setText(l.siValueOf(value->text()));
}

// A value equal to the cut-off is reactive: with a cut-off of 1.0, "1.0" gives REACTIVE and "0.99"
// NON-REACTIVE. Unless both are numbers the label stays empty. enteredLines repeats the same
// comparison for the stored flag, so change both together.
void ResultEntryDialog::judgeCutOff()
{
    const ResultLine &l = m_lines.value(0);
    const std::optional<double> value = numberIn(txtPatientValue->text());
    const std::optional<double> cut = numberIn(l.cutOff);
    QString word;
    if (value && cut)
        word = *value >= *cut ? QStringLiteral("REACTIVE") : QStringLiteral("NON-REACTIVE");
    lblCutOffFlag->setText(word);
}

void ResultEntryDialog::showReference(int line)
{
    lstReference->clear();
    // currentCellChanged reports row -1 when no cell is current; the list is then left empty.
    if (line < 0 || line >= m_lines.size())
        return;
    const NormalRange &r = m_lines.at(line).range;
    lstReference->addItems(r.readings);
    for (const QString &text : r.interpretations)
        lstReference->addItem(QStringLiteral("Interpretation: ") + text);
}

// Starts from a copy of m_lines, so whatever the dialog does not offer for typing goes back as it
// was read. Only the fields of the active layout are replaced, and m_lines itself is not changed.
QList<ResultLine> ResultEntryDialog::enteredLines() const
{
    QList<ResultLine> lines = m_lines;
    for (int i = 0; i < lines.size(); ++i) {
        ResultLine &l = lines[i];
        switch (m_layout) {
        case ResultLayout::Lines:
        case ResultLayout::Grid:
            if (const QTableWidgetItem *item = grdResults->item(i, ColResult))
                l.result = item->text().trimmed();
            // The flag, SI value and normal values are worked out again from the typed result,
            // replacing those read from the database, so they agree with the result being saved.
            l.flag = resultFlag(l.result, l.range);
            l.siResult = l.siValueOf(l.result);
            l.normalValues = l.range.text;
            break;
        case ResultLayout::TwoColumns:
            // This layout has one pair of boxes, which belongs to the first line; further lines
            // pass through unchanged.
            if (i == 0) {
                l.columnA = txtColumnA->toPlainText();
                l.columnB = txtColumnB->toPlainText();
            }
            break;
        case ResultLayout::CutOff:
            if (i == 0) {
                l.result = txtPatientValue->text().trimmed();
                const std::optional<double> value = numberIn(l.result);
                const std::optional<double> cut = numberIn(l.cutOff);
                // A reactive result is stored as "H". Below the cut-off, or when either side is
                // not a number, the flag is empty, so the stored flag does not tell these two
                // cases apart as the label on screen does.
                l.flag = value && cut && *value >= *cut ? QStringLiteral("H") : QString();
                l.normalValues = l.cutOff.isEmpty() ? QString() : QStringLiteral("Cut-off: ") + l.cutOff;
            }
            break;
        }
    }
    return lines;
}

QString ResultEntryDialog::remarks() const { return txtRemarks->text().trimmed(); }

bool ResultEntryDialog::changed() const
{
    // Both sides are trimmed, so blanks around the remarks do not count as a change.
    if (remarks() != m_originalRemarks.trimmed())
        return true;
    // Both lists are copies of m_lines and so have the same length, which keeps at(i) in range.
    // Only typed fields are compared, since the flag and SI value follow from them.
    const QList<ResultLine> now = enteredLines();
    for (int i = 0; i < now.size(); ++i)
        if (now.at(i).result != m_original.at(i).result || now.at(i).columnA != m_original.at(i).columnA
            || now.at(i).columnB != m_original.at(i).columnB)
            return true;
    return false;
}

// Cancel and Esc both arrive here, so the question is asked for either. Accepting after a save
// does not pass this way, and in verification nothing can be typed, so no question is needed.
void ResultEntryDialog::reject()
{
    if (m_mode != Mode::Verification && changed()
        && !ui::askYesNo(QStringLiteral("Leave without saving the results?"), windowTitle()))
        return;
    QDialog::reject();
}

} // namespace hospital

namespace LabResultEntry {

using hospital::NormalRange;
using hospital::ResultLine;

namespace {

// "3.5" and "5.1" give "3.5 - 5.1". With one side blank the other stands alone, without a mark for
// upper or lower limit; with both blank the text is empty.
QString rangeText(const QString &low, const QString &high)
{
    if (low.trimmed().isEmpty())
        return high.trimmed();
    if (high.trimmed().isEmpty())
        return low.trimmed();
    return low.trimmed() + QStringLiteral(" - ") + high.trimmed();
}

// The exam's own ranges, by the patient's sex; its descriptive values (male,
// female) where it has no ranges.
NormalRange examRange(const ResultLine &l, const QString &sex)
{
    NormalRange r;
    const bool male = sex.startsWith(QLatin1Char('M'), Qt::CaseInsensitive);
    const bool female = sex.startsWith(QLatin1Char('F'), Qt::CaseInsensitive);
    // Four zeros mean that the exam has no numeric range. Once one value differs from zero, the
    // zeros count as real limits: a male range of 0 to 15 gets a lower limit of 0.
    if (l.maleMin != 0 || l.maleMax != 0 || l.femaleMin != 0 || l.femaleMax != 0) {
        const QString maleText = rangeText(plain(l.maleMin), plain(l.maleMax));
        const QString femaleText = rangeText(plain(l.femaleMin), plain(l.femaleMax));
        // With the sex unknown, a range can still judge the result if it prints the same for both.
        // Otherwise both are shown and the limits stay unset, so resultFlag gives no flag.
        if (male || female || maleText == femaleText) {
            const bool useMale = male || (!female && maleText == femaleText);
            r.low = useMale ? l.maleMin : l.femaleMin;
            r.high = useMale ? l.maleMax : l.femaleMax;
            r.text = useMale ? maleText : femaleText;
        } else {
            r.text = QStringLiteral("M: %1   F: %2").arg(maleText, femaleText);
        }
        // The reference list shows both sexes whichever range was chosen.
        r.readings << QStringLiteral("Male: %1 %2").arg(maleText, l.cuUnit).trimmed()
                   << QStringLiteral("Female: %1 %2").arg(femaleText, l.cuUnit).trimmed();
        return r;
    }
    const QString maleText = l.descriptiveMin.trimmed();
    const QString femaleText = l.descriptiveMax.trimmed();
    // Descriptive values fill only the text and set no limits, so results judged by them get no
    // flag. One text alone, or two equal ones, is used whatever the sex.
    if (maleText.isEmpty() || femaleText.isEmpty() || maleText == femaleText)
        r.text = maleText.isEmpty() ? femaleText : maleText;
    else
        r.text = male ? maleText : female ? femaleText : QStringLiteral("M: %1   F: %2").arg(maleText, femaleText);
    return r;
}

} // namespace

// The first applicable row of the procedure sets the text, unit and limits; the exam's own range
// is used only when there is none. The line must already hold its exam code, ranges, descriptive
// values and unit.
NormalRange readNormalRange(db::Connection &c, const ResultLine &line, const QString &sex, const QString &age)
{
    const NormalRange own = examRange(line, sex);
    // The reagent and age values of the exam, with its interpretations.
    const db::Recordset rs = c.call(QStringLiteral("Lab_GetExamNormalValues"), {line.examId, sex, age});
    NormalRange read;
    bool ranged = false;
    // Columns are read by position: 0 the kind, 2 the label, 3 and 4 the limits, 5 the unit, 8 the
    // interpretation, 9 whether the row applies. The procedure must keep that order.
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QString kind = rs.textAt(i, 0);
        const QString label = rs.textAt(i, 2);
        const QString low = rs.textAt(i, 3);
        const QString high = rs.textAt(i, 4);
        const QString unit = rs.textAt(i, 5);
        const QString applies = rs.textAt(i, 9);
        if (kind == QLatin1String("I")) {
            read.interpretations << rs.textAt(i, 8);
            continue;
        }
        const QString text = rangeText(low, high);
        read.readings << QStringLiteral("%1 %2: %3 %4")
                             .arg(kind == QLatin1String("A") ? QStringLiteral("Age") : QStringLiteral("Reagent"), label,
                                  text, unit)
                             .trimmed();
        // The row has already joined the readings, so values that do not apply or come later are
        // still shown for reference. Only "0" rules a row out; an empty text counts as applying.
        // The order of the rows decides which one judges.
        if (ranged || applies == QLatin1String("0"))
            continue;
        // The first value for this patient judges the result.
        ranged = true;
        read.text = text;
        read.unit = unit;
        bool ok = false;
        // A limit is set only if its text is a number. With a blank low and a high of "5", the
        // text is "5" and only the upper limit is tested; with "<5" the text is shown but nothing
        // is tested.
        if (const double v = low.toDouble(&ok); ok)
            read.low = v;
        if (const double v = high.toDouble(&ok); ok)
            read.high = v;
    }
    // The unit stays empty here, so the grid and save fall back to the line's own unit. The exam's
    // readings are put before those of the procedure.
    if (!ranged) {
        read.text = own.text;
        read.low = own.low;
        read.high = own.high;
        read.readings = own.readings + read.readings;
    }
    return read;
}

// showOne stands first in the condition, so the given request is shown in each mode. The batch
// goes on only in plain entry with m_entryMode 0 and after a save; cancelling, a refusal or an
// error ends it.
void clsResultEntry::Show_ResultEntry(const QString &requestNum)
{
    QString next = requestNum;
    while (showOne(next) && !m_editMode && !m_verifyMode && m_entryMode == 0) {
        db::Recordset rs;
        if (!ui::tryDb(QStringLiteral("Unable to find the next request of the batch: "), Title, [&] {
                rs = hospital::openComponentConnection(*m_config)->call(QStringLiteral("Lab_ResultEntry_NextInBatch"),
                                                                       {next});
            }))
            return;
        // No row means that the batch has no further request.
        if (rs.isEmpty())
            return;
        next = rs.text(0);
    }
}

// Returns true only after results were saved. A verification also returns false, as do refusals
// and errors, each of which has already shown its message.
bool clsResultEntry::showOne(const QString &requestNum)
{
    using hospital::ResultEntryDialog;
    // Declared outside the try block because the Save and Verify handlers use the same connection
    // while the dialog runs.
    db::ConnectionPtr c;
    ResultEntryDialog::Request request;
    QList<ResultLine> lines;
    QString status;
    hospital::ResultForm form;
    bool missing = false;
    try {
        ui::Hourglass wait;
        c = hospital::openComponentConnection(*m_config);
        const db::Recordset header = c->call(QStringLiteral("Lab_Get_PatientInformation"), {requestNum});
        const db::Recordset state = c->call(QStringLiteral("Lab_ResultEntry_GetState"), {requestNum});
        missing = header.isEmpty() || state.isEmpty();
        // Borrows the error path to leave the block; missing tells the handler to name the request
        // instead of showing a database error. Leaving the block also ends the hourglass before
        // the message appears.
        if (missing)
            throw db::DbError(QString());
        request.requestNum = requestNum;
        request.patientName = header.text(QStringLiteral("PatientName"));
        request.hospNum = header.text(QStringLiteral("HospNum"));
        request.age = header.text(QStringLiteral("Age"));
        request.sex = header.text(QStringLiteral("Sex"));
        request.exam = header.text(QStringLiteral("ExamName"));
        request.section = header.text(QStringLiteral("LabSection"));
        request.stat = header.text(QStringLiteral("Rush"));
        request.formType = header.text(QStringLiteral("FormType"));
        request.valueType = header.text(QStringLiteral("ValueType"));
        status = state.text(QStringLiteral("Status"));
        request.formCode = state.text(QStringLiteral("FormCode"));
        auto when = [&](const QString &column) { return dates::mdyTime(dates::readDateTime(state.value(column))); };
        if (!state.text(QStringLiteral("ResultBy")).isEmpty()) {
            request.resultBy = state.text(QStringLiteral("ResultByName"));
            request.resultDate = when(QStringLiteral("ResultDate"));
        }
        if (!state.text(QStringLiteral("EditedBy")).isEmpty()) {
            request.editedBy = state.text(QStringLiteral("EditedBy"));
            request.editedDate = when(QStringLiteral("EditedDate"));
        }
        if (!state.text(QStringLiteral("VerifiedBy")).isEmpty()) {
            request.verifiedBy = state.text(QStringLiteral("VerifiedByName"));
            request.verifiedDate = when(QStringLiteral("VerifiedDate"));
        }
        request.remarks = state.text(QStringLiteral("ResultRemarks"));

        // The form comes first because its sheet is an argument of the call that reads the lines,
        // and its layout is needed later for the dialog.
        form = hospital::resultFormOf(request.formCode, request.formType, request.valueType);
        const db::Recordset rs = c->call(QStringLiteral("Lab_ResultEntry_GetLines"), {requestNum, form.sheet});
        for (int i = 0; i < rs.recordCount(); ++i) {
            // The fields are taken by position, with columns 22 to 25 left unread, so a column
            // added to the procedure anywhere but at the end shifts the values without an error.
            ResultLine l;
            l.lineNo = int(db::nzNumber(rs.valueAt(i, 0)));
            l.examId = rs.textAt(i, 1);
            l.exam = rs.textAt(i, 2);
            l.cuUnit = rs.textAt(i, 3);
            l.siUnit = rs.textAt(i, 4);
            l.factor = db::nzNumber(rs.valueAt(i, 5));
            l.maleMin = db::nzNumber(rs.valueAt(i, 6));
            l.maleMax = db::nzNumber(rs.valueAt(i, 7));
            l.femaleMin = db::nzNumber(rs.valueAt(i, 8));
            l.femaleMax = db::nzNumber(rs.valueAt(i, 9));
            l.descriptiveMin = rs.textAt(i, 10);
            l.descriptiveMax = rs.textAt(i, 11);
            l.promptData = rs.textAt(i, 12);
            l.promptData2 = rs.textAt(i, 13);
            l.cutOff = rs.textAt(i, 14);
            l.conversionOperator = rs.textAt(i, 15);
            l.result = rs.textAt(i, 16);
            l.siResult = rs.textAt(i, 17);
            l.flag = rs.textAt(i, 18);
            l.normalValues = rs.textAt(i, 19);
            l.columnA = rs.textAt(i, 20);
            l.columnB = rs.textAt(i, 21);
            l.saved = db::nzNumber(rs.valueAt(i, 26)) != 0;
            l.item = rs.textAt(i, 27);
            // Comes last in the line, because examRange reads the ranges, descriptive values and
            // unit set above. It costs one more procedure call per line.
            l.range = readNormalRange(*c, l, request.sex, request.age);
            lines << l;
        }
    } catch (const db::DbError &e) {
        if (missing)
            ui::warn(QStringLiteral("There is no request %1.").arg(requestNum.trimmed()), Title);
        else
            ui::showDbError(e, QStringLiteral("Unable to read the request: "), Title);
        return false;
    }

    // The checks below take status "W" as having a result and "R" as cancelled. The checks come
    // before the dialog is built, so a refused request shows only its message.
    const bool hasResult = status == QLatin1String("W");
    ResultEntryDialog::Mode mode = ResultEntryDialog::Mode::Entry;
    // Verification goes before editing when both modes are set.
    if (m_verifyMode) {
        if (m_clerk) {
            ui::warn(QStringLiteral("Results are verified by the medical technologists; a clerk may not verify."),
                     QStringLiteral("Result Verification"));
            return false;
        }
        if (!hasResult) {
            ui::inform(QStringLiteral("Request %1 has no result to verify.").arg(requestNum.trimmed()),
                       QStringLiteral("Result Verification"));
            return false;
        }
        if (!request.verifiedBy.isEmpty()) {
            ui::inform(QStringLiteral("The result of request %1 was verified already by %2 on %3.")
                           .arg(requestNum.trimmed(), request.verifiedBy, request.verifiedDate),
                       QStringLiteral("Result Verification"));
            return false;
        }
        mode = ResultEntryDialog::Mode::Verification;
    } else if (m_editMode) {
        if (!hasResult) {
            ui::inform(QStringLiteral("Request %1 has no result to change.").arg(requestNum.trimmed()),
                       QStringLiteral("Result Editing"));
            return false;
        }
        mode = ResultEntryDialog::Mode::Editing;
    } else {
        if (status == QLatin1String("R")) {
            ui::warn(QStringLiteral("Request %1 is cancelled: it takes no result.").arg(requestNum.trimmed()), Title);
            return false;
        }
        // Plain entry does not overwrite a result; a saved one can be changed only in edit mode.
        if (hasResult) {
            ui::inform(QStringLiteral("Request %1 already has a result, entered by %2 on %3. Change it through Result "
                                      "Editing.")
                           .arg(requestNum.trimmed(), request.resultBy, request.resultDate),
                       Title);
            return false;
        }
    }
    if (lines.isEmpty()) {
        ui::warn(QStringLiteral("The exam of request %1 has no result lines.").arg(requestNum.trimmed()), Title);
        return false;
    }

    ResultEntryDialog dialog(mode, request, lines, form.layout, m_employeeName,
                             QApplication::activeWindow());
    bool saved = false;
    // The handlers capture locals by reference, which holds because exec returns only after the
    // dialog has closed. When save returns false the dialog stays open with the typed values.
    QObject::connect(&dialog, &ResultEntryDialog::saveRequested, &dialog, [&] {
        saved = save(*c, dialog, requestNum);
        if (saved)
            dialog.accept();
    });
    // saved is left false here, so showOne does not report a verification as a save.
    QObject::connect(&dialog, &ResultEntryDialog::verifyRequested, &dialog, [&] {
        if (verify(*c, requestNum))
            dialog.accept();
    });
    dialog.exec();
    return saved;
}

// Checks first that there is something to save and someone to save it for, then writes everything
// in one transaction. True means that the commit was reached.
bool clsResultEntry::save(db::Connection &c, const hospital::ResultEntryDialog &dialog, const QString &requestNum)
{
    const QList<ResultLine> lines = dialog.enteredLines();
    bool any = false;
    // One line with a result or column text is enough; remarks alone are not. A prompt text left
    // unchanged in a column counts as text here.
    for (const ResultLine &l : lines)
        any = any || !l.result.isEmpty() || !l.columnA.trimmed().isEmpty() || !l.columnB.trimmed().isEmpty();
    const QString title = dialog.windowTitle();
    if (!any) {
        ui::warn(QStringLiteral("Enter at least one result before saving."), title);
        return false;
    }
    if (m_employeeCode.trimmed().isEmpty()) {
        ui::warn(QStringLiteral("No user is logged on: the results cannot be saved."), title);
        return false;
    }
    const QString editing = m_editMode ? QStringLiteral("1") : QStringLiteral("0");
    return ui::tryDb(QStringLiteral("Unable to save the results: "), title, [&] {
        ui::Hourglass wait;
        // The commit is reached only after the request and each line were accepted, so an error
        // on, say, the third line leaves neither the header nor the first two lines committed.
        db::Transaction t(c);
        c.call(QStringLiteral("Lab_ResultEntry_Save"), {requestNum, editing, dialog.remarks(), m_employeeCode});
        // All lines are sent, empty ones included, so a result that the user cleared reaches the
        // procedure as empty text.
        for (const ResultLine &l : lines)
            c.call(QStringLiteral("Lab_ResultEntry_SaveLine"),
                   {requestNum, l.lineNo, l.examId, l.result, l.siResult, l.flag, l.normalValues,
                    l.range.unit.isEmpty() ? l.cuUnit : l.range.unit, l.columnA, l.columnB, m_employeeCode, editing,
                    l.item});
        t.commit();
    });
}

bool clsResultEntry::verify(db::Connection &c, const QString &requestNum)
{
    // Tested again right before the write, so the rule holds whatever the caller has checked. No
    // transaction is opened, as there is only one call.
    if (m_clerk) {
        ui::warn(QStringLiteral("Results are verified by the medical technologists; a clerk may not verify."),
                 QStringLiteral("Result Verification"));
        return false;
    }
    return ui::tryDb(QStringLiteral("Unable to verify the result: "), QStringLiteral("Result Verification"), [&] {
        ui::Hourglass wait;
        c.call(QStringLiteral("Lab_ResultEntry_Verify"), {requestNum, m_employeeCode});
    });
}

} // namespace LabResultEntry

/*
 * Shows laboratory results in one grid, for all sections or for the one picked in the combo box.
 * Form_Load fills the box from the database and lists the results; a later pick runs either the
 * plain list, with one row per record, or the chemistry matrix, with one row per exam and one
 * column per day. Each item's text carries its section code at a fixed position, which sectionItem
 * writes and chosenCode reads back, so the two have to change together. Both views set up the same
 * grid anew, but only after their queries have succeeded.
 */
#include "results/Form1.h"

#include "core/session.h"
#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/gridentry.h"
#include "platform/ui/hourglass.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace results {

namespace {

const QString ListFormat = QStringLiteral(
    " |<Request No.|<Result Date/Time  |<Exam. Code  |<Exam. Name               |<Section Name             ");

QString cell(const db::Recordset &rs, int row, const char *name)
{
    // A column that the recordset lacks gives empty text instead of a read at index -1.
    const int c = int(rs.fieldNames().indexOf(QLatin1String(name)));
    return c < 0 ? QString() : rs.valueAt(row, c).toString();
}

QString mdyShort(const QVariant &value)
{
    // The matrix compares this text with its column headings, so both have to come from the same
    // date format.
    const QDate d = dates::readDate(value);
    return d.isValid() ? dates::mdyShort(d) : QString();
}

// A result as a number in plain decimal form; any other text as it stands.
QString plainNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Ten decimals guarantee a point, so only zeros after it are cut: "5.10" becomes 5.1000000000
    // and then 5.1, while "100" becomes 100.0000000000 and then 100. Text such as "<0.5" is not a
    // number and is only trimmed.
    return ok ? QString::number(v, 'f', 10).remove(QRegularExpression(QStringLiteral("\\.?0+$"))) : text.trimmed();
}

} // namespace

Form1::Form1(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Sizable)
{
    setWindowTitle(QStringLiteral("Form1"));
    resize(900, 560);
    lblInfo = new QLabel(QStringLiteral("View By Sections"), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setGeometry(8, 8, 300, 24);
    QFont f = lblInfo->font();
    f.setBold(true);
    f.setPointSize(12);
    lblInfo->setFont(f);
    cboSections = new QComboBox(this);
    cboSections->setObjectName(QStringLiteral("cboSections"));
    cboSections->setGeometry(320, 8, 320, 24);
    // A fixed-pitch font lines up the codes behind the padded names.
    cboSections->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Command1 = new QPushButton(QStringLiteral("Exit"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(660, 6, 90, 28);
    GridEntry1 = new prjGridEntry::GridEntry(this);
    GridEntry1->setObjectName(QStringLiteral("GridEntry1"));
    GridEntry1->setGeometry(0, 40, 900, 520);

    // activated comes from the user's pick only, not from setCurrentIndex, so filling the box in
    // Form_Load does not start a query.
    connect(cboSections, &QComboBox::activated, this, [this] { cboSections_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Unload(); });
    connect(GridEntry1, &prjGridEntry::GridEntry::RowColChange, this, &Form1::GridEntry1_RowColChange);
}

QColor Form1::sectionColour(const QString &name)
{
    // The padding of an item's name is trimmed first, then the match is exact, capitals included.
    // Other names, "ALL" among them, give white.
    const QString n = name.trimmed();
    if (n == QLatin1String("CLINICAL CHEMISTRY") || n == QLatin1String("CHEMISTRY"))
        return {255, 192, 192};
    if (n == QLatin1String("HEMATOLOGY"))
        return {255, 128, 128};
    if (n == QLatin1String("SEROLOGY & BLOOD BANKING"))
        return {255, 128, 0};
    if (n == QLatin1String("HISTOPATHOLOGY"))
        return {255, 255, 128};
    if (n == QLatin1String("MICROBIOLOGY"))
        return {128, 255, 128};
    if (n == QLatin1String("MISCELLANEOUS"))
        return {128, 255, 255};
    if (n == QLatin1String("PARASITOLOGY"))
        return {128, 128, 255};
    if (n == QLatin1String("CLINICAL MICROSCOPY"))
        return {255, 128, 255};
    return Qt::white;
}

QString Form1::sectionItem(const QString &name, const QString &code)
{
    // "HEMATOLOGY" with code "07" gives 10 letters, 20 spaces and then 07 at positions 30 and 31.
    // A longer name is cut at 30 so that the code stays in its place.
    return name.trimmed().left(30).leftJustified(30, QLatin1Char(' ')) + code.left(2);
}

QString Form1::chosenCode() const
{
    const QString text = cboSections->currentText();
    // "ALL" is the one item without a code part; the queries then get an empty text.
    return text.trimmed() == QLatin1String("ALL") ? QString() : text.mid(30, 2).trimmed();
}

void Form1::Form_Load()
{
    cboSections->clear();
    // Added outside the database call, so the box has an item to select even when the sections
    // cannot be read.
    cboSections->addItem(QStringLiteral("ALL"));
    db::Recordset rs;
    if (ui::tryDb(QStringLiteral("Unable to read the sections: "), windowTitle(), [&] {
            rs = core::labConnection().call(QStringLiteral("Station..sp_Nurse_Get_LabSection_WithResults"), {QString()});
        })) {
        for (int i = 0; i < rs.recordCount(); ++i)
            cboSections->addItem(sectionItem(cell(rs, i, "Sections"), cell(rs, i, "SectionID")));
        rs.close();
    }
    cboSections->setCurrentIndex(0);
    // Called directly, because selecting the item in code does not emit activated.
    ShowSectionResults();
}

void Form1::cboSections_Click()
{
    // The matrix is chosen by position: in "CLINICAL CHEMISTRY" the ten characters from position 9
    // are "CHEMISTRY" and one space of padding. A name with the word anywhere else gets the plain
    // list.
    const QString text = cboSections->currentText();
    if (text.trimmed() == QLatin1String("ALL"))
        ShowSectionResults();
    else if (text.mid(9, 10).trimmed() == QLatin1String("CHEMISTRY"))
        ShowChemistryMatrix();
    else
        ShowSectionResults();
}

void Form1::ShowSectionResults()
{
    db::Recordset rs;
    // A failed read keeps what the grid shows.
    if (!ui::tryDb(QStringLiteral("Unable to read the results: "), windowTitle(), [&] {
            ui::Hourglass wait;
            rs = core::labConnection().call(QStringLiteral("Station..Nurse_ViewLabResults_Section"),
                                            {QString(), chosenCode()});
        }))
        return;
    GridEntry1->ClearGrid();
    GridEntry1->setCols(6);
    // One heading row and one blank row, which the first record fills.
    GridEntry1->setRows(2);
    GridEntry1->setFormatString(ListFormat);
    GridEntry1->setColWidth(0, 1);
    // Read back after it was set, so the other widths build on what the grid made of it: if it
    // answers 15, column 1 gets 1015.
    const int base = GridEntry1->ColWidth(0);
    const int widths[] = {1000, 2000, 1000, 4000, 2000};
    for (int c = 1; c <= 5; ++c)
        GridEntry1->setColWidth(c, base + widths[c - 1]);
    // The first 30 characters are the name without its code, which would spoil the match.
    GridEntry1->setBackColor(sectionColour(cboSections->currentText().left(30)));
    for (int i = 0; i < rs.recordCount(); ++i) {
        int row = 1;
        // The first record goes into the blank row 1. Once that row has a request number, each
        // record adds a row: Rows goes from 2 to 3 and the record goes into row 2.
        if (!GridEntry1->CellText(1, 1).isEmpty()) {
            GridEntry1->setRows(GridEntry1->Rows() + 1);
            row = GridEntry1->Rows() - 1;
        }
        const QDateTime when = dates::readDateTime(rs.valueAt(i, rs.fieldNames().indexOf(QStringLiteral("Resultdate"))));
        GridEntry1->setCellText(row, 1, cell(rs, i, "RequestNum"));
        // A date that cannot be read is shown as the database gave it.
        GridEntry1->setCellText(row, 2, when.isValid() ? dates::mdyTime(when) : cell(rs, i, "Resultdate"));
        GridEntry1->setCellText(row, 3, cell(rs, i, "LabExamID"));
        GridEntry1->setCellText(row, 4, cell(rs, i, "LabExam"));
        GridEntry1->setCellText(row, 5, cell(rs, i, "SectionName"));
    }
    rs.close();
}

void Form1::ShowChemistryMatrix()
{
    db::Recordset top, rs;
    // Both queries run in one guarded call, so when either fails the grid stays as it was.
    if (!ui::tryDb(QStringLiteral("Unable to read the results: "), windowTitle(), [&] {
            ui::Hourglass wait;
            top = core::labConnection().call(QStringLiteral("Station..sp_Nurse_GetPatient_LabResult_MaxCol"),
                                             {QString(), chosenCode()});
            rs = core::labConnection().call(QStringLiteral("Station..sp_Nurse_GetPatient_LabResult_NormalValues"),
                                            {QString(), chosenCode()});
        }))
        return;
    int maxcol = 0;
    QDate start;
    if (!top.isEmpty()) {
        // Text that is not a number gives 0 and a negative count is raised to 0, so the grid keeps
        // at least its two leading columns.
        maxcol = std::max(0, cell(top, 0, "maxcol").toInt());
        start = dates::readDate(top.valueAt(0, int(top.fieldNames().indexOf(QStringLiteral("StartDate")))));
    }
    if (!rs.isEmpty()) {
        GridEntry1->ClearGrid();
        GridEntry1->setEditable(false);
        // Exam and normal values, then one column a day: a maxcol of 5 gives 7 columns, with the
        // days in 2 to 6.
        GridEntry1->setCols(maxcol + 2);
        GridEntry1->setRows(2);
        // Row 0 holds the dates and row 1 the section's name; the exams start at row 2.
        GridEntry1->setFixedRows(2);
        GridEntry1->setColWidth(0, 3500);
        GridEntry1->setColWidth(1, 2000);
        // Results find their column by its date heading, so without a usable start date none is
        // placed.
        const bool dated = start.isValid() && dates::mdyShort(start) != QLatin1String("01/01/00");
        for (int c = 2; c < GridEntry1->Cols(); ++c) {
            // Column 2 is the start date itself and column 4 is two days later.
            GridEntry1->setColWidth(c, 800);
            if (dated)
                GridEntry1->setCellText(0, c, dates::mdyShort(start.addDays(c - 2)));
        }
        GridEntry1->setCellText(0, 0, QStringLiteral("             EXAMINATION"));
        GridEntry1->setCellText(0, 1, QStringLiteral("NORMAL VALUES"));
        // The first record decides the section; records of another one are passed over.
        const QString section = cell(rs, 0, "Section").trimmed();
        QString lastExam;
        bool first = true;
        for (int i = 0; i < rs.recordCount(); ++i) {
            if (cell(rs, i, "Section").trimmed() != section)
                continue;
            if (first) {
                GridEntry1->setCellText(1, 0, section);
                first = false;
            }
            // From here on the last row is kept blank for the next exam.
            if (GridEntry1->Rows() == 2)
                GridEntry1->setRows(3);
            GridEntry1->setBackColor(sectionColour(section));
            const QString exam = cell(rs, i, "Exam");
            // Only the exam just before is compared, so the records of one exam have to come one
            // after another to share a row.
            const bool goesOn = !lastExam.isNull() && exam == lastExam;
            // The first exam finds 3 rows, takes row 2 and adds a blank one. A second record of it
            // then finds 4 rows and goes back to 4 - 2 = 2, while a new exam takes row 3.
            const int row = goesOn ? GridEntry1->Rows() - 2 : GridEntry1->Rows() - 1;
            if (!goesOn)
                lastExam = exam;
            GridEntry1->setCellText(row, 0, QLatin1Char(' ') + exam);
            GridEntry1->setCellText(row, 1, cell(rs, i, "NormalValue"));
            const QString day = mdyShort(rs.valueAt(i, int(rs.fieldNames().indexOf(QStringLiteral("Resultdate")))));
            const QString value = plainNumber(cell(rs, i, "result"));
            for (int c = 2; c < GridEntry1->Cols(); ++c) {
                // A result without a date, or from a day outside the columns, is not shown.
                if (GridEntry1->CellText(0, c) != day || day.isEmpty())
                    continue;
                const QString there = GridEntry1->CellText(row, c).trimmed();
                // Two results of one exam on the same day share the cell, as in "5.1, 5.4".
                GridEntry1->setCellText(row, c, goesOn && !there.isEmpty() ? there + QStringLiteral(", ") + value : value);
                break;
            }
            if (!goesOn)
                GridEntry1->setRows(GridEntry1->Rows() + 1);
        }
        // Takes off the blank row left over for an exam that did not come.
        if (GridEntry1->Rows() > 2)
            GridEntry1->RemoveRow(GridEntry1->Rows() - 1);
    }
    // A day without any result is hidden.
    for (int c = 2; c < GridEntry1->Cols(); ++c) {
        bool any = false;
        // Starts at row 1, because the date in row 0 would make every day count as filled.
        for (int r = 1; r < GridEntry1->Rows() && !any; ++r)
            any = !GridEntry1->CellText(r, c).isEmpty();
        // Width 0 hides the column but keeps its index, so the others still match their days.
        if (!any)
            GridEntry1->setColWidth(c, 0);
    }
    rs.close();
    top.close();
}

void Form1::GridEntry1_RowColChange()
{
    const int row = GridEntry1->Row();
    const int col = GridEntry1->Col();
    const bool specific = !GridEntry1->CellText(row, col).isEmpty() &&
                          GridEntry1->CellText(row, 1).trimmed() == QLatin1String("SPECIFIC");
    // The type belongs to the whole column, so it is set back to 0 as well when the current row is
    // not a SPECIFIC one.
    GridEntry1->setColType(col, specific ? 1 : 0);
    GridEntry1->setColActive(col, true);
}

void Form1::resizeEvent(QResizeEvent *event)
{
    ui::Screen::resizeEvent(event);
    // The upper 40 pixels stay free for the label, box and button, as in the constructor; a window
    // lower than that gives the grid height 0, not a negative one.
    GridEntry1->setGeometry(0, 40, width(), std::max(0, height() - 40));
}

} // namespace results

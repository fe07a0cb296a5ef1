/*
 * Reads one patient's urinalysis table when the screen loads, shows it in the first grid and
 * copies it, rows and columns exchanged, into the second. The second grid is built from the cells
 * of the first and not from the recordset, so the first must be filled before the copying starts.
 * A failed read stops before the copy and leaves both grids blank.
 */
#include "results/frmTabularResult.h"

#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/settings/settings.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/twips.h"


namespace results {

namespace {

// The starting size of both grids: one heading row, one heading column and a single blank cell.
// The first grid keeps it when the patient has no results.
void designLayout(ui::FlexGrid *grid)
{
    grid->setRows(2);
    grid->setCols(2);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
}

} // namespace

frmTabularResult::frmTabularResult(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(QStringLiteral("Form1"));
    setFixedSize(ui::twipsSize(8535, 5175));
    MSHFlexGrid1 = new ui::FlexGrid(this);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    MSHFlexGrid1->setGeometry(ui::twipsRect(120, 120, 8295, 4815));
    // Made after the first grid and therefore stacked above it: the two overlap from 2880 twips
    // downwards.
    MSHFlexGrid2 = new ui::FlexGrid(this);
    MSHFlexGrid2->setObjectName(QStringLiteral("MSHFlexGrid2"));
    MSHFlexGrid2->setGeometry(ui::twipsRect(120, 2880, 8295, 2115));
}

QString frmTabularResult::patientNumber()
{
    return settings::value(settings::laboratoryApplication(), QStringLiteral("Results"), QStringLiteral("TabularPatient"))
        .toString();
}

void frmTabularResult::Form_Load()
{
    designLayout(MSHFlexGrid1);
    designLayout(MSHFlexGrid2);
    MSHFlexGrid1->Clear();
    MSHFlexGrid2->Clear();
    db::Recordset rs;
    if (!ui::tryDb(QStringLiteral("Unable to read the urinalysis results: "), windowTitle(), [&] {
            ui::Hourglass wait;
            rs = core::labConnection().call(QStringLiteral("Lab_Report_Tabular_Urinalysis"),
                                            {QStringLiteral("tbLabResultHCodes"), patientNumber(), QStringLiteral("H"),
                                             QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("DOZ")});
        }))
        return;
    if (!rs.isEmpty())
        MSHFlexGrid1->setDataSource(rs);
    rs.close();
    // Turned on its side: result column c becomes row c - 1, result row r
    // column r.
    MSHFlexGrid2->setCols(MSHFlexGrid1->Rows());
    MSHFlexGrid2->setRows(MSHFlexGrid1->Cols());
    // A first grid of 4 rows and 6 columns gives a second of 6 rows and 4 columns, and the cell at
    // row 3, column 5 lands at row 4, column 3. Row 0 and column 0 of the first grid are not
    // copied.
    for (int c = 1; c < MSHFlexGrid1->Cols(); ++c)
        for (int r = 1; r < MSHFlexGrid1->Rows(); ++r)
            MSHFlexGrid2->setTextMatrix(c - 1, r, MSHFlexGrid1->TextMatrix(r, c));
}

} // namespace results

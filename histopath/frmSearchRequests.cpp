/*
 * Lists one patient's saved requests of one kind in a grid and lets the user pick one by typing or
 * by moving through the list. The opener sets the form type and patient number first; Form_Load
 * hands both to the shared search object and loads what it finds into the grid. Typing does not
 * filter the list, it only moves the current row. The choice is whatever row is current when
 * cmdSelect_Click runs, and it leaves through SelectedControlNumber, which lives outside this
 * class.
 */
#include "histopath/frmSearchRequests.h"

#include "core/screenparts.h"
#include "histopath/clsSearchRequests.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace histopath {

using namespace core::parts;

frmSearchRequests::frmSearchRequests(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(QStringLiteral("Histopath Request"));
    setFixedSize(ui::twipsSize(5145, 6210));
    const int w = ui::twipsToPixels(5145);

    picHeader = placed(new QWidget(this), QStringLiteral("picHeader"), 0, 0, w, 48);
    picHeader->setAutoFillBackground(true);
    QPalette band = picHeader->palette();
    band.setColor(QPalette::Window, QColor(0x04, 0x86, 0xB7));
    picHeader->setPalette(band);
    QLabel *heading = title(picHeader, QStringLiteral("Search Requests"), 0, 6, w, 36, 18);
    heading->setObjectName(QStringLiteral("lblHeader_0"));
    QPalette ink = heading->palette();
    ink.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    heading->setPalette(ink);
    lblHeader << heading;

    txtSearch = textBox(this, QStringLiteral("txtSearch"), 8, 56, w - 16, 24);
    grdTable = placed(new ui::FlexGrid(this), QStringLiteral("grdTable"), 8, 86, w - 16, 272);
    grdTable->setFixedRows(1);
    grdTable->setFixedCols(0);
    cmdSelect = button(this, QStringLiteral("cmdSelect"), QStringLiteral("&Select"), w - 232, 372, 108);
    cmdClose = button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close Window"), w - 116, 372, 108);

    setTabOrder(txtSearch, grdTable);
    setTabOrder(grdTable, cmdSelect);
    setTabOrder(cmdSelect, cmdClose);

    // Enter in the search box only moves the focus to the list; it takes a second Enter there to
    // choose the row.
    ui::typing(txtSearch)
        .upperCase()
        .selectAllOnFocus()
        .onKeyDown([this](int &KeyCode, int Shift) { txtSearch_KeyDown(KeyCode, Shift); })
        .onEnter([this] {
            if (grdTable->isVisible())
                grdTable->setFocus();
        });
    connect(txtSearch, &QLineEdit::textChanged, this, &frmSearchRequests::txtSearch_Change);
    connect(grdTable, &ui::FlexGrid::KeyDown, this, &frmSearchRequests::grdTable_KeyDown);
    connect(grdTable, &ui::FlexGrid::DblClick, this, &frmSearchRequests::cmdSelect_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmSearchRequests::cmdSelect_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmSearchRequests::cmdClose_Click);
    setCancelButton(cmdClose);
}

void frmSearchRequests::Form_Load()
{
    core::MakeShadowHeader(lblHeader);
    // A choice belongs to this showing only: closing without one must not
    // hand back an earlier choice, perhaps another patient's request.
    SelectedControlNumber.clear();
    // This instance is reused, so the grid may still hold the rows of the showing before. With
    // signals blocked, clearing the box does not start a row search in them.
    txtSearch->blockSignals(true);
    txtSearch->clear();
    txtSearch->blockSignals(false);
    grdTable->Clear();
    // Only the heading row stays. If the search below brings nothing, Rows() is still 1 and
    // cmdSelect_Click finds nothing to choose.
    grdTable->setRows(1);

    clsSearchRequests &search = HistopathSearch();
    search.setFormType(m_formType);
    if (search.Get_Requests(m_rs, m_idNum)) {
        grdTable->setDataSource(m_rs);
        m_rs.close();
    }
    InitRequestColumns();
    if (grdTable->Rows() > 1) {
        grdTable->setRow(1);
        grdTable->setCol(0);
        // With one request (Rows() is 2) just the first column is selected; with more, the
        // selection runs to the last column, so four columns give a ColSel of 3.
        grdTable->setColSel(grdTable->Rows() > 2 ? grdTable->Cols() - 1 : 0);
        grdTable->setTopRow(1);
    }
    txtSearch->setFocus();
}

void frmSearchRequests::Form_Unload(bool &Cancel)
{
    Q_UNUSED(Cancel)
    if (m_rs.isOpen())
        m_rs.close();
    m_rs = db::Recordset();
}

void frmSearchRequests::InitRequestColumns()
{
    const int widths[] = {1000, 2500, 0, 0};
    // A width of 0 keeps the third and fourth columns out of sight. The test against Cols() covers
    // a grid that has fewer than four columns, as may happen when no data was loaded.
    for (int col = 0; col < 4 && col < grdTable->Cols(); ++col)
        grdTable->setColWidth(col, widths[col]);
    // Eighteen rows where the window has room for them; never over the buttons.
    if (grdTable->Rows() > 1)
        grdTable->setFixedHeight(qMin(ui::twipsToPixels(18 * grdTable->RowHeight(1)), cmdSelect->y() - 8 - grdTable->y()));
}

// Goes down from row 1 and stops at the first control number with the typed prefix. Empty text
// matches at once and so returns to row 1, while a prefix that matches nothing leaves the current
// row where it was.
void frmSearchRequests::FindRequestRow()
{
    const QString typed = txtSearch->text();
    for (int row = 1; row < grdTable->Rows(); ++row) {
        if (grdTable->TextMatrix(row, 0).startsWith(typed, Qt::CaseInsensitive)) {
            grdTable->setRow(row);
            break;
        }
    }
    const int row = grdTable->Row();
    // Row 0 is the heading, so there is no request to show or select.
    if (row < 1)
        return;
    if (!grdTable->RowIsVisible(row)) {
        if (row < grdTable->TopRow()) {
            grdTable->setTopRow(row);
        } else {
            // A match just below the visible part needs a scroll of one line only; if that does
            // not reveal it, the row is put at the top instead.
            grdTable->setTopRow(grdTable->TopRow() + 1);
            if (!grdTable->RowIsVisible(row))
                grdTable->setTopRow(row);
        }
    }
    grdTable->setCol(0);
    grdTable->setColSel(grdTable->Rows() > 2 ? grdTable->Cols() - 1 : 0);
}

void frmSearchRequests::txtSearch_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift)
    if (KeyCode == ui::keys::Down) {
        KeyCode = 0;
        grdTable->setFocus();
    }
}

void frmSearchRequests::txtSearch_Change() { FindRequestRow(); }

void frmSearchRequests::grdTable_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift)
    if (KeyCode == ui::keys::Enter) {
        KeyCode = 0;
        cmdSelect_Click();
    }
}

void frmSearchRequests::cmdSelect_Click()
{
    const int row = grdTable->Row();
    if (row < 1 || row >= grdTable->Rows())
        return; // nothing listed: nothing to choose
    // Column 0 holds the control number. It is stored before accept() so that it is in place when
    // the showing ends.
    SelectedControlNumber = grdTable->TextMatrix(row, 0);
    accept();
}

void frmSearchRequests::cmdClose_Click() { close(); }

} // namespace histopath

/*
 * Lets the user pick a whole charge slip or one charged item, and hands the pick back through
 * read-only properties. The caller sets the search properties before showing the screen; Form_Load
 * empties the earlier outputs, then fills the item grid, preceded in slip mode by the slip grid.
 * Moving through the slips reloads the items by way of showSelectedSlip. A double click or Enter
 * ends in pickSlip or pickItem, which copy grid cells into the output members and raise m_picked
 * before accept(), because Form_QueryUnload reads that flag to tell a pick from a cancel.
 */
#include "cancellation/frmListCharges.h"

#include "core/session.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/grids/keycodes.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace cancellation {

namespace {

const QString Title = QStringLiteral("List of Charges");

// The value box starts 30 twips above its label and is 30 taller, so both end on the same line:
// with top 330 the label and the box both end at 615.
QLabel *infoBox(QWidget *parent, const QString &name, const QString &caption, int top)
{
    auto *label = new QLabel(caption, parent);
    label->setGeometry(ui::twipsRect(120, top, 1500, 285));
    return core::ValueBox(parent, name, ui::twipsRect(1650, top - 30, 2400, 315));
}

} // namespace

frmListCharges::frmListCharges(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    using ui::twipsRect;
    setWindowTitle(Title);
    setFixedSize(ui::twipsSize(10800, 6900));

    lblHeader = {core::TitleLabel(this, QStringLiteral("List of Patient's Charges"), twipsRect(240, 120, 8000, 500))};

    Frame1[1] = core::Placed(new QGroupBox(QStringLiteral("&1. List of Charges Slips"), this), QStringLiteral("Frame1_1"),
                             twipsRect(120, 780, 2700, 5280));
    // The controls are children of the group box, so their positions count from its corner, and
    // hiding Frame1[1] in Form_Load hides them with it.
    Label2 = new QLabel(QStringLiteral("C&harge Slip List"), Frame1[1]);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twipsRect(120, 300, 2400, 255));
    txtInvSearch = core::Placed(new QLineEdit(Frame1[1]), QStringLiteral("txtInvSearch"), twipsRect(120, 570, 2460, 315));
    grdCSList = core::Placed(new ui::FlexGrid(Frame1[1]), QStringLiteral("grdCSList"), twipsRect(120, 960, 2460, 4200));
    // Column 0 is data here: it holds the slip number that selectedSlip reads.
    grdCSList->setFixedCols(0);
    Label2->setBuddy(grdCSList);

    Frame2 = core::Placed(new QGroupBox(QStringLiteral("&2. Details"), this), QStringLiteral("Frame2"),
                          twipsRect(2940, 780, 7740, 3600));
    grdDetails = core::Placed(new ui::FlexGrid(Frame2), QStringLiteral("grdDetails"), twipsRect(120, 300, 7500, 3180));
    grdDetails->setFixedCols(0);

    fraInfo = core::Placed(new QGroupBox(QStringLiteral("&3. Chargeslip Info"), this), QStringLiteral("fraInfo"),
                           twipsRect(2940, 4440, 4500, 1620));
    lblPatientName = infoBox(fraInfo, QStringLiteral("lblPatientName"), QStringLiteral("Patient Name"), 330);
    lblTransDate = infoBox(fraInfo, QStringLiteral("lblTransDate"), QStringLiteral("Transaction Date"), 750);
    lblPreparedBy = infoBox(fraInfo, QStringLiteral("lblPreparedBy"), QStringLiteral("Prepared By"), 1170);

    cmdSelect = core::Placed(new QPushButton(QStringLiteral("&Select"), this), QStringLiteral("cmdSelect"),
                             twipsRect(7620, 5580, 1440, 450));
    cmdClose = core::Placed(new QPushButton(QStringLiteral("&Close"), this), QStringLiteral("cmdClose"),
                            twipsRect(9180, 5580, 1440, 450));

    // The slip's items follow the selected slip, by click or by arrow.
    connect(grdCSList, &ui::FlexGrid::Click, this, &frmListCharges::grdCSList_Click);
    // A move between columns of the same row must not query the items again, hence the comparison
    // with the row last shown.
    connect(grdCSList, &ui::FlexGrid::RowColChange, this, [this] {
        if (grdCSList->Row() != m_shownSlipRow)
            showSelectedSlip();
    });
    connect(grdCSList, &ui::FlexGrid::DblClick, this, &frmListCharges::grdCSList_DblClick);
    connect(grdCSList, &ui::FlexGrid::KeyPress, this, [this](int &k) {
        if (k == ui::keys::Enter) {
            k = 0;
            pickSlip();
        }
    });
    connect(grdDetails, &ui::FlexGrid::Click, this, &frmListCharges::grdDetails_Click);
    connect(grdDetails, &ui::FlexGrid::DblClick, this, &frmListCharges::grdDetails_DblClick);
    connect(grdDetails, &ui::FlexGrid::KeyPress, this, [this](int &k) {
        if (k == ui::keys::Enter) {
            k = 0;
            pickItem();
        }
    });
    connect(cmdClose, &QPushButton::clicked, this, &frmListCharges::cmdClose_Click);
    // Select has no action of its own: a pick is a double click or Enter on
    // a list. Esc leaves as Close does.
    setCancelButton(cmdClose);
}

QString frmListCharges::PatientName() const { return lblPatientName->text(); }
void frmListCharges::setPatientName(const QString &v) { lblPatientName->setText(v); }

void frmListCharges::Form_Load()
{
    core::MakeShadowHeader(this);
    // A stale pick must never read as a new one.
    m_cancel = false;
    m_picked = false;
    m_csNumber.clear();
    m_code.clear();
    m_description.clear();
    m_revenueId.clear();
    m_quantity = 0;
    m_amount = 0;
    // No grid row is -1, so the first slip selected always counts as a change.
    m_shownSlipRow = -1;
    grdCSList->Clear();
    grdDetails->Clear();
    lblTransDate->clear();
    lblPreparedBy->clear();
    txtInvSearch->clear();

    Frame1[1]->setVisible(slipMode());
    // Slip mode needs the slips in the grid before the click handler is called, as that handler
    // reads the selected row to list its items. The other mode has no slip grid to read and goes
    // straight to m_refNum.
    if (slipMode()) {
        LoadChargeSlips(m_idNum, m_sectionId);
        grdCSList_Click();
        grdCSList->setFocus();
    } else {
        grdDetails->setFocus();
        LoadSlipCharges(m_refNum);
    }
}

void frmListCharges::Form_QueryUnload(bool &Cancel, ui::UnloadMode UnloadMode)
{
    Q_UNUSED(Cancel)
    Q_UNUSED(UnloadMode)
    // Close, Esc and the close box all leave without a pick.
    if (!m_picked)
        m_cancel = true;
}

void frmListCharges::LoadChargeSlips(const QString &idNum, const QString &sectionId)
{
    db::Recordset rs;
    try {
        ui::Hourglass wait;
        rs = core::labConnection().call(QStringLiteral("Lab_Cancel_GetRefNum"), {idNum, sectionId});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to list the charge slips: "), Title);
        return;
    }
    if (rs.isEmpty())
        return;
    grdCSList->setDataSource(rs);
    // Columns 1 and 2 get no width but stay in the grid: showSelectedSlip takes the transaction
    // date and the preparer from them.
    grdCSList->setColWidth(0, 2000);
    grdCSList->setColAlignment(0, 3);
    grdCSList->setColWidth(1, 0);
    grdCSList->setColWidth(2, 0);
    rs.close();
}

// Fills the item grid for one slip. A failed or empty answer returns before the grid is touched,
// so a caller that moves to another slip has to clear the grid first, as showSelectedSlip does.
void frmListCharges::LoadSlipCharges(const QString &refNum)
{
    db::Recordset rs;
    try {
        ui::Hourglass wait;
        rs = core::labConnection().call(QStringLiteral("Lab_Cancel_CreditMemoGetCharges"), {refNum});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to list the charges of the slip: "), Title);
        return;
    }
    if (rs.isEmpty())
        return;
    // The row is noted before the new data goes in, so that a reload can put the selection back.
    const int row = grdDetails->Row();
    grdDetails->setDataSource(rs);
    // Only code, description, quantity and amount (columns 2 to 5) are visible. Column 6 is
    // hidden, yet pickItem depends on it for the revenue ID.
    const int widths[11] = {0, 0, 1000, 3500, 1000, 1500, 0, 0, 0, 0, 0};
    for (int c = 0; c < 11 && c < grdDetails->Cols(); ++c)
        grdDetails->setColWidth(c, widths[c]);
    // The new list may be shorter: row 5 is not restored when only rows 1 to 3 came back.
    if (row >= 1 && row < grdDetails->Rows())
        grdDetails->setRow(row);
    rs.close();
}

// Row 0 is the heading, so a slip is read from row 1 on; with no valid row the answer is an empty
// string.
QString frmListCharges::selectedSlip() const
{
    const int row = grdCSList->Row();
    return row >= 1 && row < grdCSList->Rows() ? grdCSList->TextMatrix(row, 0).trimmed() : QString();
}

void frmListCharges::showSelectedSlip()
{
    const int row = grdCSList->Row();
    // Noted before the range test, so an invalid row is remembered too and does not trigger the
    // same work again.
    m_shownSlipRow = row;
    if (row < 1 || row >= grdCSList->Rows())
        return;
    grdDetails->Clear();
    LoadSlipCharges(selectedSlip());
    lblTransDate->setText(grdCSList->TextMatrix(row, 1));
    lblPreparedBy->setText(grdCSList->TextMatrix(row, 2));
}

void frmListCharges::grdCSList_Click() { showSelectedSlip(); }

void frmListCharges::grdCSList_DblClick() { pickSlip(); }

void frmListCharges::grdDetails_Click()
{
    // The list is read again, so a charge changed meanwhile shows as it is.
    LoadSlipCharges(slipMode() ? selectedSlip() : m_refNum);
}

void frmListCharges::grdDetails_DblClick() { pickItem(); }

// A whole slip is told from a single item by its empty code; the item outputs are therefore
// emptied and only the slip number is filled.
void frmListCharges::pickSlip()
{
    m_csNumber = selectedSlip();
    m_code.clear();
    m_description.clear();
    m_quantity = 0;
    m_amount = 0;
    m_picked = true;
    accept();
}

void frmListCharges::pickItem()
{
    const int row = grdDetails->Row();
    if (row < 1 || row >= grdDetails->Rows() || grdDetails->TextMatrix(row, 2).trimmed().isEmpty())
        return; // nothing listed to pick
    // An empty column 6 makes the item "LB", and content of any kind makes it "MD".
    m_revenueId = grdDetails->TextMatrix(row, 6).trimmed().isEmpty() ? QStringLiteral("LB") : QStringLiteral("MD");
    m_code = grdDetails->TextMatrix(row, 2).trimmed();
    m_csNumber = slipMode() ? selectedSlip() : m_refNum;
    m_amount = grdDetails->TextMatrix(row, 5).toDouble();
    m_description = grdDetails->TextMatrix(row, 3);
    // The cell is read as a decimal and rounded, so "2.00" becomes 2.
    m_quantity = static_cast<qint16>(qRound(grdDetails->TextMatrix(row, 4).toDouble()));
    m_picked = true;
    accept();
}

void frmListCharges::cmdClose_Click()
{
    m_cancel = true;
    close();
}

} // namespace cancellation

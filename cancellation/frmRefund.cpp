/*
 * Enters and posts a credit memo against the charges of one patient, and prints it. Enter in
 * txtAdmNum finds the patient and opens the grid; Enter in a grid cell then goes through
 * grdInput_Key to the step for the slip, the item code or the quantity, with frmListCharges as
 * picker when the typed value is not found. LineRefused and QuantityRefused carry a refusal from
 * these steps to grdInput_CellEntered, which moves the cursor back. The grid cells are the only
 * store of the lines: totals, saving and printing all read them, so they must be saved and printed
 * before ClearCreditMemoScreen rebuilds the grid.
 */
#include "cancellation/frmRefund.h"

#include "cancellation/moneyrights.h"
#include "charging/printrows.h"
#include "core/ClassRefNum.h"
#include "core/reportengine.h"
#include "core/session.h"
#include "patients/clsGetPatientInfo.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/ctlgrid.h"
#include "platform/ui/grids/keycodes.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <limits>

namespace cancellation {

namespace {

const QString Title = QStringLiteral("CREDIT MEMO");
const QString QuantityMessage = QStringLiteral("Quantity should not be greater than or less than the quantity issued.");
const QString NoItems = QStringLiteral("No items are posted in the list for Credit Memo generation.");

// Rounds to the nearest cent, with halves going away from zero: 33.3333 becomes 33.33.
double toCents(double value) { return std::round(value * 100.0) / 100.0; }

// A sum as the totals show it: to the cent, without trailing zeros.
QString plainNumber(double value)
{
    // Two decimals are always written first, so the trimming stops at the point and never eats
    // zeros of the whole part: 100.00 becomes "100." and then "100", while 12.50 becomes "12.5".
    QString text = QString::number(toCents(value), 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A tiny negative sum can round to minus zero, which would otherwise be shown with its sign.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString priceText(double price) { return QString::number(price, 'f', 2); }

} // namespace

// Price of one unit, rounded to the cent: 500 charged for 4 gives 125, and 100 for 3 gives 33.33.
// With quantity 0 there is no price, and callers must refuse the line instead of dividing.
std::optional<double> frmRefund::UnitPrice(double amount, qint16 quantity)
{
    if (quantity == 0)
        return std::nullopt;
    return toCents(amount / quantity);
}

// Works from the unit price as already rounded, so 3 units at 33.33 come to 99.99.
double frmRefund::LineAmount(double price, qint16 quantity) { return toCents(quantity * price); }

// With 3 charged, 1 to 3 may be credited, but not 0 or 4. When the charged quantity is 0 or
// negative, nothing passes.
bool frmRefund::IsQuantityAllowed(qint16 quantityCharged, qint16 quantity)
{
    return quantity >= 1 && quantity <= quantityCharged;
}

// Turns cell text into a quantity. Text that is no number, is not finite or does not fit 16 bits
// gives 0, which IsQuantityAllowed refuses, so callers need no separate error path. "2.5" gives 2
// and "3.5" gives 4.
qint16 frmRefund::QuantityOf(const QString &text)
{
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(n))
        return 0;
    const double whole = std::nearbyint(n); // halves to even
    // The range is tested before the cast, because converting a double outside the target's range
    // is undefined; "40000" therefore ends here as 0.
    if (whole < std::numeric_limits<qint16>::min() || whole > std::numeric_limits<qint16>::max())
        return 0;
    return static_cast<qint16>(whole);
}

frmRefund::frmRefund(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    using ui::twipsRect;
    setWindowTitle(Title);
    setFixedSize(ui::twipsSize(11400, 8100));

    // Created before the title and the patient type box, since later siblings are stacked above
    // earlier ones and would otherwise be covered by the band.
    auto *band = new QLabel(this);
    band->setGeometry(twipsRect(0, 0, 11400, 720));
    band->setStyleSheet(QStringLiteral("background-color: #000080;"));
    lblHeader = {core::TitleLabel(this, QStringLiteral("Credit Memo Entry"), twipsRect(240, 120, 6000, 500))};
    lblHeader[0]->setStyleSheet(QStringLiteral("color: white;"));
    cboPatientType = core::Placed(new QComboBox(this), QStringLiteral("cboPatientType"), twipsRect(8400, 200, 2760, 315));

    const auto caption = [this](const QString &text, int x, int y, int w) {
        auto *l = new QLabel(text, this);
        l->setGeometry(twipsRect(x, y, w, 285));
        return l;
    };
    const auto box = [this](const QString &name, int x, int y, int w) {
        return core::ValueBox(this, name, twipsRect(x, y, w, 315));
    };
    caption(QStringLiteral("Adm. No./Last Name"), 120, 900, 1860);
    txtAdmNum = core::Placed(new QLineEdit(this), QStringLiteral("txtAdmNum"), twipsRect(1980, 870, 2000, 315));
    QFont bold = txtAdmNum->font();
    bold.setBold(true);
    txtAdmNum->setFont(bold);
    txtAdmNum->setAlignment(Qt::AlignCenter);
    cmdSerach = core::Placed(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdSerach"),
                             twipsRect(4020, 870, 400, 315));
    cmdSerach->setFocusPolicy(Qt::NoFocus);
    caption(QStringLiteral("Hosp. No."), 4600, 900, 900);
    lblHospNum = box(QStringLiteral("lblHospNum"), 5520, 870, 1500);
    caption(QStringLiteral("Name"), 240, 1320, 1700);
    lblPatientName = box(QStringLiteral("lblPatientName"), 1980, 1290, 5040);
    caption(QStringLiteral("Age"), 7200, 1320, 500);
    lblAge = box(QStringLiteral("lblAge"), 7740, 1290, 1200);
    caption(QStringLiteral("Sex"), 9120, 1320, 500);
    lblSex = box(QStringLiteral("lblSex"), 9660, 1290, 1500);
    caption(QStringLiteral("Room"), 240, 1740, 1700);
    lblRoom = box(QStringLiteral("lblRoom"), 1980, 1710, 2000);
    caption(QStringLiteral("Doctor"), 4600, 1740, 900);
    lblDoctor = box(QStringLiteral("lblDoctor"), 5520, 1710, 5640);
    caption(QStringLiteral("Company"), 240, 2160, 1700);
    lblCompany = box(QStringLiteral("lblCompany"), 1980, 2130, 9180);

    frame3 = core::Placed(new QGroupBox(QStringLiteral("List of Charges"), this), QStringLiteral("frame3"),
                          twipsRect(120, 2580, 11160, 4140));
    grdInput = core::Placed(new QMGrid::ctlGrid(frame3), QStringLiteral("grdInput"), twipsRect(120, 300, 10920, 3720));

    // The two labels are named the other way round from their captions: lblCreditMemo stands
    // beside "Total Charges" and lblTotalCharges beside "Credit Memo". showTotals follows the
    // captions.
    caption(QStringLiteral("Total Charges"), 4800, 6840, 1300);
    lblCreditMemo = box(QStringLiteral("lblCreditMemo"), 6120, 6810, 1500);
    caption(QStringLiteral("Credit Memo"), 7920, 6840, 1200);
    lblTotalCharges = box(QStringLiteral("lblTotalCharges"), 9180, 6810, 1500);

    cmdPrintCreditMemo = core::Placed(new QPushButton(QStringLiteral("Print Credit &Memo"), this),
                                      QStringLiteral("cmdPrintCreditMemo"), twipsRect(240, 7440, 2000, 450));
    cmdSave = core::Placed(new QPushButton(QStringLiteral("&Save"), this), QStringLiteral("cmdSave"),
                           twipsRect(4200, 7440, 1600, 450));
    // The doubled ampersand shows as one; the single one marks the shortcut letter.
    cmdPrint = core::Placed(new QPushButton(QStringLiteral("Save && &Print"), this), QStringLiteral("cmdPrint"),
                            twipsRect(5880, 7440, 1600, 450));
    cmdCancel = core::Placed(new QPushButton(QStringLiteral("C&ancel"), this), QStringLiteral("cmdCancel"),
                             twipsRect(7560, 7440, 1600, 450));
    cmdExit = core::Placed(new QPushButton(QStringLiteral("&Close"), this), QStringLiteral("cmdExit"),
                           twipsRect(9240, 7440, 1600, 450));

    setTabOrder(cboPatientType, txtAdmNum);
    setTabOrder(txtAdmNum, grdInput);
    setTabOrder(grdInput, cmdPrintCreditMemo);
    setTabOrder(cmdPrintCreditMemo, cmdSave);
    setTabOrder(cmdSave, cmdPrint);
    setTabOrder(cmdPrint, cmdCancel);
    setTabOrder(cmdCancel, cmdExit);

    connect(cboPatientType, &QComboBox::currentIndexChanged, this, &frmRefund::cboPatientType_Change);
    ui::typing(txtAdmNum).upperCase().selectAllOnFocus().onKeyPress([this](int &k) { txtAdmNum_KeyPress(k); });
    connect(txtAdmNum, &QLineEdit::textChanged, this, &frmRefund::txtAdmNum_Change);
    connect(grdInput, &QMGrid::ctlGrid::Event9_CellEntered, this, &frmRefund::grdInput_CellEntered);
    connect(grdInput, &QMGrid::ctlGrid::Event13_CellEdited, this, &frmRefund::grdInput_CellEdited);
    connect(grdInput, &QMGrid::ctlGrid::Event14_Key, this, &frmRefund::grdInput_Key);
    connect(grdInput, &QMGrid::ctlGrid::Validate, this, &frmRefund::grdInput_Validate);
    // Cancel and Close must work with an unfinished list, so going to them does not run
    // grdInput_Validate, which would hold the user in the grid.
    grdInput->SkipValidationFor(cmdCancel);
    grdInput->SkipValidationFor(cmdExit);
    grdInput->setNextControl(cmdPrintCreditMemo);
    connect(cmdSave, &QPushButton::clicked, this, &frmRefund::cmdSave_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmRefund::cmdPrint_Click);
    connect(cmdPrintCreditMemo, &QPushButton::clicked, this, &frmRefund::cmdPrintCreditMemo_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRefund::cmdCancel_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmRefund::cmdExit_Click);

    // These calls come last because they touch widgets made throughout the constructor. The screen
    // starts in the same state as after a cancel: grid disabled, and nothing to save or print.
    FillMemoPatientTypes();
    Initialize_TableInput();
    ClearCreditMemoScreen();
}

void frmRefund::Form_Load()
{
    // Without the right the screen unloads at once, and the return keeps the rest of the load from
    // running on it.
    if (refuseWithoutMoneyRights(Title)) {
        Unload();
        return;
    }
    core::MakeShadowHeader(this);
    txtAdmNum->setFocus();
}

void frmRefund::FillMemoPatientTypes()
{
    // The change signal is already connected. Blocking it keeps the filling of the list from
    // running cboPatientType_Change, which clears the number and moves the focus.
    const QSignalBlocker quiet(cboPatientType);
    cboPatientType->clear();
    // The order matters: txtAdmNum_KeyPress picks the kind of lookup by index, "5" for the first
    // entry and "6" for the other.
    cboPatientType->addItem(QStringLiteral("In - Patient"));
    cboPatientType->addItem(QStringLiteral("Charge - Patient"));
    cboPatientType->setCurrentIndex(0);
}

// Sets up the grid and also serves as its reset, run again by each ClearCreditMemoScreen.
void frmRefund::Initialize_TableInput()
{
    QMGrid::ctlGrid *g = grdInput;
    g->setLookupKey(ui::keys::F1);
    g->setEscapeKey(ui::keys::Escape);
    g->setGridOption(true);
    g->SetColumnOption(3, 0);
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setCols(10);
    // Going down to the heading row alone and then up to two rows leaves a single entry line under
    // the headings.
    g->setRows(1);
    g->RefreshGrid();
    g->setFixedCols(1);
    g->setRows(2);
    g->RefreshGrid();
    g->SetColumnWidths({400, 1000, 1000, 3000, 1000, 1000, 1000, 1000, 1000});
    // Two columns are headed "Amount": the first is the amount charged for the quantity issued,
    // the second the amount to credit for the quantity entered.
    const QStringList headings = {QString(),          QStringLiteral("CS#"),    QStringLiteral("Code"),
                                  QStringLiteral("Description"), QStringLiteral("Dept"), QStringLiteral("Qty Issued"),
                                  QStringLiteral("Amount"),      QStringLiteral("Quantity"), QStringLiteral("Amount"),
                                  QStringLiteral("Price")};
    for (int c = 1; c < headings.size(); ++c)
        g->Set_CellText(0, c, headings.at(c));
    // Slip number and item code are the lookup columns; the quantity is typed. The locked columns
    // below are filled by the code, from the charge or by calculation.
    g->SetColumnEditor(1, ItemCode, QMGrid::ctlGrid::LookupEditor, QString());
    g->SetColumnEditor(1, CS, QMGrid::ctlGrid::LookupEditor, QString());
    g->SetColumnFormat(Qty, 4);
    g->SetColumnFormat(Credit, 4);
    for (int c : {Desc, Dept, QtyIssued, Charged, Credit, Price})
        g->LockColumn(c);
}

// Returns the screen to its state before a patient is loaded. It leaves txtAdmNum alone because
// txtAdmNum_Change calls it while the number is being typed, and clearing the field here would
// erase that typing.
void frmRefund::ClearCreditMemoScreen()
{
    for (QLabel *l : {lblAge, lblCreditMemo, lblDoctor, lblHospNum, lblPatientName, lblRoom, lblSex, lblTotalCharges})
        l->clear();
    // Grid and buttons stay off until LoadCreditMemoPatient has found an account, so no line can
    // be entered without a patient.
    frame3->setEnabled(false);
    Initialize_TableInput();
    LineRefused = false;
    QuantityRefused = false;
    PatientBillingDate.clear();
    cmdSave->setEnabled(false);
    cmdPrint->setEnabled(false);
    cmdPrintCreditMemo->setEnabled(false);
}

void frmRefund::cboPatientType_Change()
{
    ClearCreditMemoScreen();
    txtAdmNum->clear();
    txtAdmNum->setFocus();
}

// Any edit of the number drops the patient shown, so lines entered for one account cannot be saved
// under another number.
void frmRefund::txtAdmNum_Change() { ClearCreditMemoScreen(); }

// Looks up the typed text on Enter. An answer of "1" loads the number as typed, "0" reports that
// nothing was found, and any other text that differs from the typed one is taken as the number to
// load. An answer equal to the typed text changes nothing.
void frmRefund::txtAdmNum_KeyPress(int &KeyAscii)
{
    if (KeyAscii != ui::keys::Enter)
        return;
    KeyAscii = 0;
    const QString typed = txtAdmNum->text();
    QString found;
    try {
        found = core::RefNumLookup().ShowForm(cboPatientType->currentIndex() == 0 ? QStringLiteral("5")
                                                                                  : QStringLiteral("6"),
                                              typed, QString());
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to look the patient up: "), Title);
        return;
    }
    if (found == QLatin1String("1")) {
        LoadCreditMemoPatient();
    } else if (found == QLatin1String("0")) {
        ui::messages().show({QStringLiteral("No Record Found!"), QString(), ui::Icon::None, ui::Buttons::Ok});
        txtAdmNum->setFocus();
    } else if (found != typed) {
        // The text is set first because the change clears the screen; done after the load, it
        // would wipe the patient just shown.
        txtAdmNum->setText(found);
        LoadCreditMemoPatient();
    }
}

// Fills the patient labels and reads the billing date that decides whether the account is closed.
// It answers false before touching a label when the patient is not found; database errors pass to
// LoadCreditMemoPatient, which reports them.
bool frmRefund::ShowCreditMemoPatient()
{
    patients::clsGetPatientInfo &info = patients::PatientInfoLoader();
    if (!info.GetPatientInfo(txtAdmNum->text()))
        return false;
    lblHospNum->setText(info.HospitalNumber());
    lblAge->setText(info.Age());
    lblRoom->setText(info.RoomID() + QLatin1Char('-') + info.StationID());
    lblDoctor->setText(info.Physician());
    lblSex->setText(info.Sex());
    lblPatientName->setText(info.PatientName());
    lblCompany->setText(info.Company());
    // The patient record carries no billing date; the account's own does.
    // The credit itself refuses a closed account all the same.
    PatientBillingDate.clear();
    const db::Recordset billed =
        core::labConnection().call(QStringLiteral("Lab_CheckBillingDate"), {txtAdmNum->text().trimmed()});
    // Blank dates are skipped and the last filled one is kept. One filled row is enough to mark
    // the account as closed.
    for (int r = 0; r < billed.recordCount(); ++r) {
        if (!billed.textAt(r, 0).trimmed().isEmpty())
            PatientBillingDate = billed.textAt(r, 0).trimmed();
    }
    return true;
}

void frmRefund::LoadCreditMemoPatient()
{
    bool found = false;
    try {
        ui::Hourglass wait;
        found = ShowCreditMemoPatient();
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the patient's account: "), Title);
        return;
    }
    if (!found) {
        // Nothing to credit for a patient that is not there.
        ui::inform(QStringLiteral("No Record Found!"), QStringLiteral("Message"));
        txtAdmNum->setFocus();
        return;
    }
    // For a closed account the two saving buttons are not enabled, but the grid and Print Credit
    // Memo are, so a memo can still be listed and printed without being posted.
    if (PatientBillingDate.isEmpty()) {
        cmdSave->setEnabled(true);
        cmdPrint->setEnabled(true);
    } else {
        ui::inform(QStringLiteral("The account of this patient is closed: no credit memo can be posted to it."),
                   QStringLiteral("Closed Account"));
    }
    cmdPrintCreditMemo->setEnabled(true);
    frame3->setEnabled(true);
    grdInput->setFocus();
    grdInput->setRow(1);
    grdInput->setCol(CS);
}

QString frmRefund::cell(int row, int col) const { return grdInput->Get_CellText(row, col); }

void frmRefund::setCell(int row, int col, const QVariant &value) { grdInput->Set_CellText(row, col, value); }

// Rejects the current line: raises LineRefused, tells the user, and empties slip number and code.
// With both empty SaveCreditMemo treats the line as blank and skips it, even if other cells still
// hold text.
void frmRefund::refuseLine(const QString &text, const QString &title, bool critical)
{
    LineRefused = true;
    critical ? ui::critical(text, title) : ui::warn(text, title);
    const int row = grdInput->Row();
    setCell(row, ItemCode, QString());
    setCell(row, CS, QString());
    grdInput->setCol(CS);
}

// Asks the database whether the slip on the current line goes with the admission number entered.
// An empty answer counts as not valid.
bool frmRefund::IsChargeSlipValid()
{
    const db::Recordset rs =
        core::labConnection().call(QStringLiteral("Laboratory.dbo.fn_LabCheckRefNum"),
                                   {cell(grdInput->Row(), CS), txtAdmNum->text().trimmed()});
    return !rs.isEmpty() && rs.number(QStringLiteral("IsValid")) != 0;
}

// Compares the slip and code pair with the other lines, leaving out the current one, which would
// match itself. The same code on two slips is allowed, and so are two codes on one slip. With
// onlyWithCode an empty code passes at once.
bool frmRefund::IsLineUnique(const QString &csNumber, const QString &code, bool onlyWithCode) const
{
    if (onlyWithCode && code.isEmpty())
        return true;
    for (int r = 1; r < grdInput->Rows(); ++r) {
        if (r != grdInput->Row() && cell(r, CS) == csNumber && cell(r, ItemCode) == code)
            return false;
    }
    return true;
}

// Sums the charged and credited columns from row 1, below the headings, to the last line. It has
// to be called after each change to those cells, since the labels do not follow the grid by
// themselves.
void frmRefund::showTotals()
{
    const int last = grdInput->Rows() - 1;
    lblCreditMemo->setText(QStringLiteral("P ") + plainNumber(grdInput->ColumnSum(Charged, 1, last)));
    lblTotalCharges->setText(QStringLiteral("P") + plainNumber(grdInput->ColumnSum(Credit, 1, last)));
}

// Totals follow each edit, but the duplicate test waits for a filled code: before that the line
// has no complete pair to compare.
void frmRefund::grdInput_CellEdited()
{
    showTotals();
    const int row = grdInput->Row();
    if (grdInput->Col() == ItemCode && !cell(row, ItemCode).isEmpty() &&
        !IsLineUnique(cell(row, CS), cell(row, ItemCode), false))
        refuseLine(QStringLiteral("Item already on the list!"), QStringLiteral("Invalid Entry"), true);
}

// Steers the cursor on arrival in a cell. Cells filled by the code send it to the slip number, and
// so does a refused line, whose flag is lowered once this has been done.
void frmRefund::grdInput_CellEntered()
{
    const int col = grdInput->Col();
    if (col == Desc || col == Dept || col == QtyIssued || col == Charged || col == Credit)
        grdInput->setCol(CS);
    if (LineRefused) {
        LineRefused = false;
        grdInput->setCol(CS);
    }
    // The step back assumes that Enter has already moved on to the next line: a quantity refused
    // on row 2 puts the cursor on row 3, and this returns it to row 2. The heading row is never
    // chosen. The flag stays up until enterQuantity accepts a value or the screen is cleared.
    if (QuantityRefused) {
        grdInput->setRow(qMax(1, grdInput->Row() - 1));
        grdInput->setCol(Qty);
    }
}

// Shows the charge picker and returns its output properties by name. A picker that could not be
// opened is reported as a cancel, so callers have one case to test.
QVariantMap frmRefund::pick(const QVariantMap &properties)
{
    ui::ScreenProperties props;
    for (auto it = properties.begin(); it != properties.end(); ++it)
        props.append({it.key(), it.value()});
    props.append({QStringLiteral("PatientName"), lblPatientName->text()});
    const ui::ScreenResult r = ui::screens().showModal(QStringLiteral("frmListCharges"), props);
    if (!r.opened)
        return {{QStringLiteral("Cancel"), true}};
    return r.values;
}

// Writes one charge into the current line with a quantity of 1 to start from. For 500 charged on 4
// units it sets price 125.00 and, when withCredit is set, a credit of 125. Without withCredit the
// credit cell is left as it is until enterQuantity fills it. A result of false means that the line
// was refused and the user has been told.
bool frmRefund::fillLine(const QString &cs, const QString &code, const QString &description, const QString &dept,
                         qint16 quantity, double amount, bool withCredit)
{
    // The price is worked out before any cell is written, so a charge without quantity never gets
    // half into the line.
    const std::optional<double> price = UnitPrice(amount, quantity);
    if (!price) {
        refuseLine(QStringLiteral("Item %1 of charge slip %2 has no quantity charged: it cannot be credited.").arg(code, cs),
                   QStringLiteral("Invalid Entry"), true);
        return false;
    }
    const int row = grdInput->Row();
    setCell(row, CS, cs);
    setCell(row, ItemCode, code);
    setCell(row, Desc, description);
    setCell(row, QtyIssued, quantity);
    setCell(row, Charged, amount);
    setCell(row, Dept, dept);
    setCell(row, Qty, QStringLiteral("1"));
    setCell(row, Price, priceText(*price));
    if (withCredit)
        setCell(row, Credit, LineAmount(*price, 1));
    showTotals();
    return true;
}

// Handles Enter on the slip number. A valid slip leaves KeyCode as it is, so the grid goes on by
// itself; otherwise the picker opens in slip mode and may return a slip alone or a slip with an
// item.
void frmRefund::enterChargeSlip(int &KeyCode)
{
    if (IsChargeSlipValid())
        return;
    const QVariantMap r = pick({{QStringLiteral("IdNum"), txtAdmNum->text()},
                                {QStringLiteral("SectionID"), QString()},
                                {QStringLiteral("SearchID"), QStringLiteral("1")}});
    if (r.value(QStringLiteral("Cancel")).toBool()) {
        LineRefused = true;
        ui::warn(QStringLiteral("Invalid Chargeslip Number!"), QStringLiteral("Message"));
        grdInput->setCol(CS);
        return;
    }
    LineRefused = false;
    const int row = grdInput->Row();
    const QString cs = r.value(QStringLiteral("CSNumber")).toString();
    const QString code = r.value(QStringLiteral("Code")).toString();
    setCell(row, CS, cs);
    if (code.isEmpty())
        return; // a whole slip: the code is typed next
    setCell(row, ItemCode, code);
    // The code is already in the cell, which does no harm as the current row is left out of the
    // comparison, and refuseLine empties it again.
    if (!IsLineUnique(cs, code, true)) {
        refuseLine(QStringLiteral("Item already exists!"), QStringLiteral("Item exists"));
        return;
    }
    if (fillLine(cs, code, r.value(QStringLiteral("Description")).toString(), r.value(QStringLiteral("RevenueID")).toString(),
                 static_cast<qint16>(r.value(QStringLiteral("Quantity")).toInt()),
                 r.value(QStringLiteral("Amount")).toDouble(), true)) {
        // The cursor is placed by hand, so the key is zeroed to keep the grid from moving on from
        // the quantity.
        grdInput->setCol(Qty);
        KeyCode = 0; // the quantity to credit is typed next
    }
}

// Handles Enter on the item code. If the charge is found for this slip and code, the line is
// filled from ChargeDetails; if not, the picker lists the items of the slip on this line. Either
// way the pair must be unique before fillLine writes anything.
void frmRefund::enterItemCode(int &KeyCode)
{
    // Created at the first use and kept for later lines; its values belong to the latest
    // GetDetailsProp call.
    if (!ChargeDetails)
        ChargeDetails = std::make_unique<core::clsChargeProperties>();
    const int row = grdInput->Row();
    if (!ChargeDetails->GetDetailsProp(cell(row, CS), cell(row, ItemCode))) {
        const QVariantMap r = pick({{QStringLiteral("SearchID"), QStringLiteral("2")},
                                    {QStringLiteral("RefNum"), cell(row, CS)}});
        const QString cs = r.value(QStringLiteral("CSNumber")).toString();
        const QString code = r.value(QStringLiteral("Code")).toString();
        // The picked pair is tested before it goes into the grid. A cancel and a duplicate both
        // end in the same refusal.
        if (r.value(QStringLiteral("Cancel")).toBool() || !IsLineUnique(cs, code, false)) {
            refuseLine(QStringLiteral("Invalid Item Code!"), QStringLiteral("Message"));
            return;
        }
        // The amount to credit follows once the quantity is confirmed.
        fillLine(cs, code, r.value(QStringLiteral("Description")).toString(), r.value(QStringLiteral("RevenueID")).toString(),
                 static_cast<qint16>(r.value(QStringLiteral("Quantity")).toInt()),
                 r.value(QStringLiteral("Amount")).toDouble(), false);
        KeyCode = 0;
        return;
    }
    if (!IsLineUnique(cell(row, CS), cell(row, ItemCode), false)) {
        refuseLine(QStringLiteral("Duplicate code!"), QStringLiteral("Message"));
        return;
    }
    if (fillLine(cell(row, CS), cell(row, ItemCode), ChargeDetails->ExamName(), ChargeDetails->RevenueID(),
                 ChargeDetails->Quantity(), ChargeDetails->Amount(), true)) {
        grdInput->setCol(Qty);
        KeyCode = 0;
    }
}

// Handles Enter on the quantity. With 4 issued at 125.00, entering 3 sets the credit to 375;
// entering 5 shows the message, leaves the earlier credit in place and raises QuantityRefused.
void frmRefund::enterQuantity()
{
    const int row = grdInput->Row();
    const qint16 charged = QuantityOf(cell(row, QtyIssued));
    const qint16 quantity = QuantityOf(cell(row, Qty));
    if (IsQuantityAllowed(charged, quantity)) {
        QuantityRefused = false;
        setCell(row, Credit, LineAmount(cell(row, Price).toDouble(), quantity));
        showTotals();
    } else {
        ui::critical(QuantityMessage, QStringLiteral("Invalid Entry"));
        QuantityRefused = true;
    }
}

void frmRefund::grdInput_Key(int &KeyCode)
{
    // A line refused by its edit goes back to its first cell, no further.
    if (KeyCode != ui::keys::Enter || LineRefused)
        return;
    // The steps called here let database errors through to this one handler, which zeroes the key
    // so that a failed lookup does not move the cursor on.
    try {
        switch (grdInput->Col()) {
        case CS:
            enterChargeSlip(KeyCode);
            break;
        case ItemCode:
            enterItemCode(KeyCode);
            break;
        case Qty:
            enterQuantity();
            break;
        default:
            break;
        }
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to look the charge up: "), Title);
        KeyCode = 0;
    }
}

// Only the first line is tested, enough to know that the list is not empty; SaveCreditMemo checks
// the others.
void frmRefund::grdInput_Validate(bool &Cancel)
{
    if (cell(1, Qty).isEmpty() || cell(1, Credit).isEmpty() || cell(1, CS).isEmpty() || cell(1, ItemCode).isEmpty()) {
        ui::warn(NoItems, QStringLiteral("Incomplete Entry"));
        Cancel = true;
    }
}

// Works in two passes: all lines are checked and collected first, and only then is the database
// written. One bad line therefore stops the memo before anything is posted.
bool frmRefund::SaveCreditMemo()
{
    // Every line is checked as it stands now, and its amount computed again.
    struct Line {
        int row;
        QString cs, code;
        qint16 quantity, charged;
        double amount;
    };
    QList<Line> lines;
    for (int r = 1; r < grdInput->Rows(); ++r) {
        const QString cs = cell(r, CS).trimmed();
        const QString code = cell(r, ItemCode).trimmed();
        // A line with neither slip nor code is blank, such as the entry line at the end, and is
        // passed over; one with just one of them is an error.
        if (cs.isEmpty() && code.isEmpty())
            continue;
        // Reports the fault, puts the cursor on the cell to correct and answers false, so a caller
        // can return its result directly.
        const auto stop = [&](const QString &text, int col) {
            ui::warn(text, QStringLiteral("Incomplete Entry"));
            grdInput->setFocus();
            grdInput->setRow(r);
            grdInput->setCol(col);
            return false;
        };
        if (cs.isEmpty() || code.isEmpty())
            return stop(QStringLiteral("Line %1 has no charge slip number or no item code.").arg(r), cs.isEmpty() ? CS : ItemCode);
        const qint16 charged = QuantityOf(cell(r, QtyIssued));
        // The price comes from the charged amount and quantity, not from the Price cell, which is
        // only display text.
        const std::optional<double> price = UnitPrice(cell(r, Charged).toDouble(), charged);
        if (!price)
            return stop(QStringLiteral("Item %1 of charge slip %2 has no quantity charged: it cannot be credited.").arg(code, cs),
                        ItemCode);
        const qint16 quantity = QuantityOf(cell(r, Qty));
        if (!IsQuantityAllowed(charged, quantity))
            return stop(QuantityMessage, Qty);
        const double amount = LineAmount(*price, quantity);
        // The fresh amount goes back into the grid because PrintCreditMemo reads the credit from
        // the cell; paper and posted amount then agree.
        setCell(r, Credit, amount);
        lines.append({r, cs, code, quantity, charged, amount});
    }
    showTotals();
    if (lines.isEmpty()) {
        ui::warn(NoItems, QStringLiteral("Incomplete Entry"));
        return false;
    }
    const QString user = core::session().CurrentUser->EmployeeCode();
    db::Connection &c = core::labConnection();
    try {
        ui::Hourglass wait;
        // The lines share one transaction, and commit is reached only if none of the calls has
        // thrown.
        db::Transaction t(c);
        for (const Line &l : lines)
            c.call(QStringLiteral("Lab_Cancel_CreditMemo"),
                   {txtAdmNum->text().trimmed(), l.cs, l.code, user, l.quantity, l.amount, l.charged});
        t.commit();
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("The credit memo was not saved: "), Title);
        return false;
    }
    return true;
}

// Copies the grid lines to the print rows under this key and opens the report on them. It reads
// the grid and labels as they stand and posts nothing, so it also works for lines that are not
// saved.
bool frmRefund::PrintCreditMemo()
{
    const core::Session &s = core::session();
    const QString key = charging::printRowsKey();
    db::Connection &c = core::labConnection();
    try {
        ui::Hourglass wait;
        db::Transaction t(c);
        // Rows left under the same key by an earlier print are removed first, or they would appear
        // on this memo as well.
        charging::ClearCreditMemoRows(c, key);
        for (int r = 1; r < grdInput->Rows() && !cell(r, CS).isEmpty(); ++r)
            c.call(QStringLiteral("Lab_Cancel_CreditMemoDump"),
                   {key, cell(r, CS), cell(r, ItemCode), cell(r, Desc), cell(r, Dept), cell(r, Credit), cell(r, Qty)});
        t.commit();
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to print the credit memo: "), Title);
        return false;
    }
    // The rows are committed before the report is prepared, and the key goes along as a parameter.
    // The parameters are passed as a plain list without names, so their order must be kept.
    const QString code = s.CurrentUser->EmployeeCode();
    core::PrepareReport(core::ReportPath(QStringLiteral("\\LabCMForm.rpt")), QStringLiteral("LABORATORY"),
                        {s.CurrentUser->EmployeeName(), QString(), s.HospitalAddress, QString(), QString(), code,
                         s.HospitalTin, key, lblPatientName->text(), lblCompany->text(), lblHospNum->text(),
                         lblRoom->text(), lblDoctor->text(), lblAge->text(), lblSex->text(), txtAdmNum->text()});
    core::ShowReport(false, QStringLiteral("Credit Memo Form"), false);
    return true;
}

void frmRefund::cmdSave_Click()
{
    // A failed save returns with the screen untouched, so the user can correct the line and try
    // again.
    if (!SaveCreditMemo())
        return;
    ui::inform(QStringLiteral("Data successfully revoked!"), QStringLiteral("Cancelled Requests"));
    ClearCreditMemoScreen();
}

void frmRefund::cmdPrint_Click()
{
    if (!SaveCreditMemo())
        return;
    // Printing comes before the clearing because it reads the grid. Its result is not looked at:
    // the memo is posted by then, and the lines must go even if the print fails, so that they are
    // not saved twice.
    PrintCreditMemo();
    ClearCreditMemoScreen();
}

void frmRefund::cmdPrintCreditMemo_Click() { PrintCreditMemo(); }

// The admission number stays in the field with the focus on it, so Enter loads the same patient
// again.
void frmRefund::cmdCancel_Click()
{
    ClearCreditMemoScreen();
    txtAdmNum->setFocus();
}

void frmRefund::cmdExit_Click() { close(); }

} // namespace cancellation

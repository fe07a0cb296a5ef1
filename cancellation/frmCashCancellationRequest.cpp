/*
 * Cancels tagged lines of a cash patient's charge slip for refund and then prints the refund form;
 * it can also reprint the slip as a duplicate. The form unloads itself when the money rights check
 * refuses the user. A refund passes the tag, account and billing checks in turn, cancels the lines
 * in one transaction, and prints only once that is committed. Rows for printing are kept under the
 * key from charging::printRowsKey, so both the refund and the reprint clear what an earlier run
 * left there before they add new rows.
 */
#include "cancellation/frmCashCancellationRequest.h"

#include "cancellation/accountchecks.h"
#include "cancellation/moneyrights.h"
#include "cancellation/requestlines.h"
#include "charging/labchargeslip.h"
#include "charging/printrows.h"
#include "core/modLab.h"
#include "core/reportengine.h"
#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/twips.h"
#include "platform/ui/validation.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace cancellation {

namespace {

const QString Caption = QStringLiteral("Request For Refund");
const QString Title = QStringLiteral("Laboratory Cash Basis Refund");
constexpr int Width = 12300;
constexpr int PatientTop = 1440;
constexpr int ListHeight = 3800;
// The buttons sit below the patient fields and the list: 1440 + 2100 + 3800 + 90 = 7430 twips. The
// constructor adds 600 for the window height, 8030, so a change of ListHeight moves both.
constexpr int ButtonsTop = PatientTop + 2100 + ListHeight + 90;

// Gives an empty code when the session holds no user, so the caller need not test the pointer.
QString employeeCode()
{
    const auto &user = core::session().CurrentUser;
    return user ? user->EmployeeCode() : QString();
}

} // namespace

frmCashCancellationRequest::frmCashCancellationRequest(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    using ui::twipsRect;
    setWindowTitle(Caption);
    setFixedSize(ui::twipsSize(Width, ButtonsTop + 600));

    lblHeader = {core::TitleLabel(this, Title, twipsRect(240, 120, 7000, 500))};

    // The notice on a light rounded panel under the title.
    auto *notice = core::Placed(new QFrame(this), QStringLiteral("shpNotice"), twipsRect(120, 720, Width - 240, 620));
    // The selector ties the rule to the frame's object name. Without it the style sheet would also
    // reach the labels inside and draw the border and background around them.
    notice->setStyleSheet(QStringLiteral("#shpNotice { background: #ffffe8; border: 1px solid #c8c8a0; "
                                         "border-radius: 8px; }"));
    imgHelp = core::Placed(new QLabel(notice), QStringLiteral("imgHelp"), twipsRect(120, 90, 480, 440));
    imgHelp->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(ui::twipsToPixels(420)));
    imgHelp->setToolTip(QStringLiteral("Help Document"));
    Label1 = core::Placed(new QLabel(QStringLiteral("This form is applicable only for CASH BASIS transactions with "
                                                    "Official Receipt for the purpose of refund or cancellation of "
                                                    "requests."),
                                     notice),
                          QStringLiteral("Label1"), twipsRect(720, 60, Width - 240 - 840, 500));
    Label1->setWordWrap(true);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    requests = new ChargeSlipRequests(this, RequestListSettings::cashRefund(), PatientTop, Width, ListHeight);

    cmdPrint = core::Placed(new QPushButton(QStringLiteral("&Print Chargeslip"), this), QStringLiteral("cmdPrint"),
                            twipsRect(2900, ButtonsTop, 1900, 450));
    cmdCancel = core::Placed(new QPushButton(QStringLiteral("&Cancel Laboratory Request and Print Form For Refund"), this),
                             QStringLiteral("cmdCancel"), twipsRect(4900, ButtonsTop, 5300, 450));
    cmdClose = core::Placed(new QPushButton(QStringLiteral("E&xit Window"), this), QStringLiteral("cmdClose"),
                            twipsRect(10300, ButtonsTop, 1800, 450));
    cmdCancel->setEnabled(false);
    // The list gets the button so that it can switch it as the tags change; the form itself only
    // ever disables it.
    requests->setActionButton(cmdCancel);

    setTabOrder(requests->txtCSNum, requests->grdRequests);
    setTabOrder(requests->grdRequests, requests->chkSelectAll);
    setTabOrder(requests->chkSelectAll, cmdPrint);
    setTabOrder(cmdPrint, cmdCancel);
    setTabOrder(cmdCancel, cmdClose);

    connect(cmdPrint, &QPushButton::clicked, this, &frmCashCancellationRequest::cmdPrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCashCancellationRequest::cmdCancel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCashCancellationRequest::cmdClose_Click);
    // Leaving never waits on a half-typed quantity.
    ui::validation(requests->txtEntry).skip(cmdClose);
    setCancelButton(cmdClose);
}

void frmCashCancellationRequest::Form_Load()
{
    // Checked before the screen is set up. After Unload the return is needed, or the lines below
    // would go on preparing and focusing a window that is being closed.
    if (refuseWithoutMoneyRights(Caption)) {
        Unload();
        return;
    }
    core::MakeShadowHeader(this);
    requests->txtCSNum->clear();
    requests->ClearRequestScreen();
    requests->txtCSNum->setFocus();
}

// Cancel is set only when the list refuses to close and is otherwise left as the caller passed it.
void frmCashCancellationRequest::Form_QueryUnload(bool &Cancel, ui::UnloadMode UnloadMode)
{
    Q_UNUSED(UnloadMode)
    if (!requests->mayClose())
        Cancel = true;
}

void frmCashCancellationRequest::cmdClose_Click() { close(); }

// Runs the whole refund in order: checks, cancellation, message, printed form, reload. Each check
// that fails ends it before a line is sent.
void frmCashCancellationRequest::cmdCancel_Click()
{
    if (!requests->HasTaggedRequests()) {
        ui::inform(QStringLiteral("You have to tag some requests first."), QStringLiteral("No tagged requests"));
        return;
    }
    // What the cancellation refuses, the refund refuses too: money given
    // back on a closed, pre-paid or billed account would not balance.
    const QString idNum = requests->txtAdmNum->text().trimmed();
    if (refusedForClosedAccountOrPackage(idNum))
        return;
    switch (checkBillingDate(idNum)) {
    case BillingCheck::Open:
        break;
    case BillingCheck::Billed:
        // The account was billed after the clerk began or before the slip was loaded; either way
        // the list is read afresh and the button switched off. A check that failed keeps the list
        // and the tags instead.
        requests->LoadChargeSlipRequests();
        cmdCancel->setEnabled(false);
        return;
    case BillingCheck::Failed:
        return;
    }

    // On false the error has been shown already, so there is nothing to add and no form to print.
    if (!CancelRequestsForRefund())
        return;
    ui::inform(QStringLiteral("Request/s successfully revoked."), QStringLiteral("Requests cancelled"));
    // Printed before the reload, while the patient fields that go into the form still show the
    // slip that was refunded.
    PrintRefundForm();
    requests->LoadChargeSlipRequests();
    cmdCancel->setEnabled(false);
}

// Sends each tagged line's key with the user and the print key. A failure is recognised only by a
// DbError; the recordset a call returns is not read.
bool frmCashCancellationRequest::CancelRequestsForRefund()
{
    db::Connection &c = core::labConnection();
    const QString key = charging::printRowsKey();
    const QString user = employeeCode();
    ui::FlexGrid *g = requests->grdRequests;
    try {
        ui::Hourglass wait;
        db::Transaction t(c);
        // Removes rows an earlier refund left under this key, which could otherwise turn up in the
        // new form. It uses the same connection inside the transaction, so the clearing is
        // committed together with the cancellations.
        charging::ClearCreditMemoRows(c, key);
        for (int r = 1; r < g->Rows(); ++r) {
            if (!requests->isTagged(r))
                continue;
            requests->highlightLine(r);
            c.call(QStringLiteral("Lab_Cancel_ForRefund"), {requests->cell(r, rl::LineKey), user, key});
            requests->highlightLine(r);
        }
        // Reached only when no call threw. If the third of three tagged lines fails, the first two
        // are not committed either.
        t.commit();
    } catch (const db::DbError &e) {
        // The cause is for whoever looks after the database; the clerk needs
        // to know that nothing was refunded.
        qWarning("Refund of charge slip %s: %s", qPrintable(requests->chargeSlip()), qPrintable(e.providerText()));
        // A busy error is shown in the provider's own words; for other errors the clerk gets the
        // fixed text, and the detail goes to the log written above.
        const QString text = e.busy() ? e.providerText()
                                      : QStringLiteral("The tagged requests were not refunded, and nothing was changed.\n"
                                                       "Load the charge slip again and check the status of its "
                                                       "requests.");
        ui::messages().show({QStringLiteral("Error: ") + text, QString(), ui::Icon::None, ui::Buttons::Ok});
        return false;
    }
    return true;
}

// The values are passed as a list without names, so their order must match what the report
// expects. The print key has to be the one CancelRequestsForRefund used, since it tells the report
// which rows belong to this refund.
void frmCashCancellationRequest::PrintRefundForm()
{
    const auto &user = core::session().CurrentUser;
    core::PrepareReport(core::ReportPath(QStringLiteral("\\LabFormRefund.rpt")), QStringLiteral("LABORATORY"),
                        {requests->txtPatientName->text(), user ? user->EmployeeName() : QString(),
                         requests->txtAccountNum->text(), charging::printRowsKey(), QStringLiteral("CASHIER"),
                         QStringLiteral("LABORATORY RECEPTION AREA")});
    core::ShowReport(false, QStringLiteral("Refund Form"), false);
}

void frmCashCancellationRequest::cmdPrint_Click() { PrintDuplicateChargeSlip(); }

// Copies the slip's charges into print rows and gathers the heading in a LabChargeSlip. Charge
// details come from the procedure, the patient's name, age and status from the screen.
void frmCashCancellationRequest::PrintDuplicateChargeSlip()
{
    db::Connection &c = core::labConnection();
    const QString key = charging::printRowsKey();
    charging::LabChargeSlip slip;
    try {
        ui::Hourglass wait;
        // Without this, printing the same slip twice would add its lines to those of the first
        // print.
        charging::ClearChargeSlipRows(c, key);
        const db::Recordset charges =
            c.call(QStringLiteral("laboratory..Lab_Cancel_GetCharges"), {requests->chargeSlip()});
        if (charges.isEmpty()) {
            ui::inform(QStringLiteral("Sorry, but you cannot print cancelled requests."),
                       QStringLiteral("Cancelled Request"));
            return;
        }
        // Finds the column by name on each call, so the order of the procedure's columns does not
        // matter but their names do.
        const auto text = [&charges](int row, const char *column) {
            return db::nzText(charges.valueAt(row, charges.fieldIndex(QString::fromLatin1(column))));
        };
        // The slip carries what its last charge says.
        for (int r = 0; r < charges.recordCount(); ++r) {
            slip.printed = db::toDateTime(charges.valueAt(r, charges.fieldIndex(QStringLiteral("trans. date"))));
            slip.chargeSlip = text(r, "charge slip no.");
            slip.room = text(r, "Room");
            slip.hospNum = text(r, "HospNum");
            slip.idNumber = text(r, "IdNum");
            slip.doctor = text(r, "Doctor");
            // One print row per charge: a slip with three charges saves three rows, while the
            // heading fields above are simply overwritten each time.
            charging::ChargeSlipPrintRow row;
            row.code = text(r, "Code");
            row.description = text(r, "Examination");
            row.quantity = db::nzNumber(charges.valueAt(r, charges.fieldIndex(QStringLiteral("Quantity"))));
            row.amount = core::Money::fromDouble(db::nzNumber(charges.valueAt(r, charges.fieldIndex(QStringLiteral("Amount")))));
            row.remarks = text(r, "Remarks");
            charging::SaveChargeSlipRow(c, row, key);
        }
        slip.medTech = core::GetMedTechName();
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to print the duplicate charge slip: "), QStringLiteral("Cancelled Request"));
        return;
    }
    // Reached only when every row was saved, because an error or an empty slip has returned before
    // this.
    slip.patientName = requests->txtPatientName->text();
    slip.accountNum = requests->txtAccountNum->text();
    slip.age = requests->txtAge->text();
    slip.sex = requests->txtSex->text();
    slip.civilStatus = requests->txtCStatus->text();
    slip.copy = charging::DuplicateCopy;
    slip.opService = requests->chkService->isChecked();
    core::PrepareReport(core::ReportPath(QStringLiteral("\\LabChargeSlip.RPT")), QStringLiteral("Laboratory"),
                        charging::labChargeSlipValues(slip));
    core::ShowReport(false, QStringLiteral("List of Laboratory Exams"), false);
}

} // namespace cancellation

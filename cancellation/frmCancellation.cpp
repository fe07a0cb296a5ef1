/*
 * Lets the user cancel tagged lines of a loaded charge slip, or reprint the slip as a duplicate.
 * The grid, the patient fields and the tags belong to a ChargeSlipRequests object, which the form
 * reads at each step. Cancelling goes through the account and package check, the test for tagged
 * lines and the billing check, then makes one procedure call per line inside a single transaction.
 * The slip is loaded again after a finished run or when the patient turns out to be billed; after
 * a database error the list stays as it is.
 */
#include "cancellation/frmCancellation.h"

#include "cancellation/accountchecks.h"
#include "cancellation/requestlines.h"
#include "charging/chargeslip.h"
#include "core/modLab.h"
#include "core/session.h"
#include "platform/db/dberror.h"
#include "platform/db/connection.h"
#include "platform/db/value.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace cancellation {

namespace {

const QString Title = QStringLiteral("Laboratory Requests Cancellation");
constexpr int Width = 12300;

} // namespace

// The request list is built before the tab order and the action button are set, because both need
// its widgets.
frmCancellation::frmCancellation(QWidget *parent) : ui::Screen(parent, ui::WindowKind::ToolWindow)
{
    using ui::twipsRect;
    setWindowTitle(Title);
    setFixedSize(ui::twipsSize(Width, 7800));

    lblHeader = {core::TitleLabel(this, Title, twipsRect(240, 120, 7000, 500))};
    requests = new ChargeSlipRequests(this, RequestListSettings::cancellation(), 720, Width, 4200);

    cmdPrint = core::Placed(new QPushButton(QStringLiteral("&Print Chargeslip"), this), QStringLiteral("cmdPrint"),
                            twipsRect(6300, 7140, 1900, 450));
    cmdCancel = core::Placed(new QPushButton(QStringLiteral("&Cancel Request"), this), QStringLiteral("cmdCancel"),
                             twipsRect(8300, 7140, 1900, 450));
    cmdClose = core::Placed(new QPushButton(QStringLiteral("C&lose"), this), QStringLiteral("cmdClose"),
                            twipsRect(10300, 7140, 1800, 450));
    cmdCancel->setEnabled(false);
    requests->setActionButton(cmdCancel);

    setTabOrder(requests->txtCSNum, requests->grdRequests);
    setTabOrder(requests->grdRequests, requests->chkSelectAll);
    setTabOrder(requests->chkSelectAll, cmdPrint);
    setTabOrder(cmdPrint, cmdCancel);
    setTabOrder(cmdCancel, cmdClose);

    connect(cmdPrint, &QPushButton::clicked, this, &frmCancellation::cmdPrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCancellation::cmdCancel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCancellation::cmdClose_Click);
    setCancelButton(cmdClose);
}

void frmCancellation::Form_Load()
{
    core::MakeShadowHeader(this);
    requests->txtCSNum->clear();
    requests->ClearRequestScreen();
    requests->txtCSNum->setFocus();
}

// The unload mode is ignored: mayClose alone decides, however the window is being closed.
void frmCancellation::Form_QueryUnload(bool &Cancel, ui::UnloadMode UnloadMode)
{
    Q_UNUSED(UnloadMode)
    if (!requests->mayClose())
        Cancel = true;
}

void frmCancellation::cmdClose_Click() { close(); }

// The comparison is exact: "In Patient - Cash" gives "Y", while another spelling, other letter
// case or an empty text gives "N".
QString frmCancellation::cashFlag(const QString &patientType)
{
    return patientType == QLatin1String("Cash Patient") || patientType == QLatin1String("In Patient - Cash")
             ? QStringLiteral("Y")
             : QStringLiteral("N");
}

void frmCancellation::cmdCancel_Click()
{
    if (refusedForClosedAccountOrPackage(requests->txtAdmNum->text().trimmed()))
        return;
    // Tested after the account, so a closed account or a package is reported even when nothing is
    // tagged.
    if (!requests->HasTaggedRequests()) {
        ui::inform(QStringLiteral("You have to tag some requests first."), QStringLiteral("No tagged requests"));
        return;
    }
    CancelTaggedRequests();
}

void frmCancellation::CancelTaggedRequests()
{
    db::Connection &c = core::labConnection();
    const QString idNum = requests->txtAdmNum->text().trimmed();
    const QString slip = requests->chargeSlip();
    // For the cases where the list may no longer match the database. The button is disabled after
    // the load, so it ends up off whatever the load did to it.
    const auto reload = [this] {
        requests->LoadChargeSlipRequests();
        cmdCancel->setEnabled(false);
    };

    switch (checkBillingDate(idNum)) {
    case BillingCheck::Open:
        break;
    case BillingCheck::Billed:
        reload();
        return;
    // checkBillingDate has shown the error already; the list and its tags are kept for another
    // try.
    case BillingCheck::Failed:
        return;
    }

    // Every tagged line or none: one transaction around the lines.
    const QString flag = cashFlag(requests->lblLabel8->text());
    const QString user = core::session().CurrentUser ? core::session().CurrentUser->EmployeeCode() : QString();
    ui::FlexGrid *g = requests->grdRequests;
    // tagged counts the lines looked at, done those the procedure confirmed, and withResult
    // collects exam names for the closing message.
    int tagged = 0, done = 0;
    QStringList withResult;
    try {
        ui::Hourglass wait;
        // Lives inside the try block, so an exception from a call leaves its scope before commit
        // is reached.
        db::Transaction t(c);
        for (int r = 1; r < g->Rows(); ++r) {
            if (!requests->isTagged(r))
                continue;
            ++tagged;
            requests->highlightLine(r);
            // The loaded list already shows a result for this line, so it is named in the message
            // and not sent. It still counts as tagged: with three tagged lines and one "W", the
            // message can report 2 of 3 at best.
            if (requests->cell(r, rl::StatusCode) == QLatin1String("W")) {
                withResult << requests->cell(r, rl::ExamName);
                continue;
            }
            const db::Recordset rs =
                c.call(QStringLiteral("Lab_Cancel_Requests"),
                       {flag, requests->cell(r, rl::LineKey), slip, user, requests->cell(r, rl::ChargedItem),
                        requests->cancelQuantity(r)});
            // A 1 in the first column confirms the cancellation. Otherwise a "W" in the second
            // column reports a result the loaded list did not show. Neither refusal throws, so the
            // remaining lines are still sent and the confirmed ones are committed.
            if (!rs.isEmpty() && db::nzInteger(rs.valueAt(0, 0)) == 1)
                ++done;
            else if (!rs.isEmpty() && rs.textAt(0, 1) == QLatin1String("W"))
                withResult << requests->cell(r, rl::ExamName);
            requests->highlightLine(r);
        }
        t.commit();
    } catch (const db::DbError &e) {
        // Nothing was cancelled: the tags stay for another try.
        ui::showDbError(e, QStringLiteral("No request was cancelled: "), QStringLiteral("Requests cancelled"));
        return;
    }

    // Both conditions are needed: a line refused without a "W" leaves withResult empty, but done
    // falls short of tagged and the counted text is shown instead.
    if (withResult.isEmpty() && done == tagged) {
        ui::inform(QStringLiteral("Request/s successfully revoked."), QStringLiteral("Requests cancelled"));
    } else {
        QString text = done > 0 ? QStringLiteral("Request/s successfully revoked: %1 of %2 tagged.").arg(done).arg(tagged)
                                : QStringLiteral("No request was cancelled.");
        if (!withResult.isEmpty())
            text += QStringLiteral("\n\nCannot cancel requests with result:\n") + withResult.join(QLatin1Char('\n'));
        ui::inform(text, withResult.isEmpty() ? QStringLiteral("Requests cancelled") : QStringLiteral("With Result"));
    }
    reload();
}

void frmCancellation::cmdPrint_Click() { PrintDuplicateChargeSlip(); }

void frmCancellation::PrintDuplicateChargeSlip()
{
    const QString slip = requests->chargeSlip();
    db::Recordset charges;
    try {
        // The rows serve only to tell whether the slip still has charges; PrintChargeSlip is given
        // the slip number, not this recordset.
        charges = core::labConnection().call(QStringLiteral("laboratory..Lab_Cancel_GetCharges"), {slip});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the charges: "), QStringLiteral("Cancelled Request"));
        return;
    }
    if (charges.isEmpty()) {
        ui::inform(QStringLiteral("Sorry, but you cannot print cancelled requests."), QStringLiteral("Cancelled Request"));
        return;
    }
    charges.close();
    charging::PrintChargeSlip(requests->txtAdmNum->text(), slip, QStringLiteral("List of Laboratory Exams"),
                              charging::SlipOutput::Viewer, charging::DuplicateCopy);
}

} // namespace cancellation

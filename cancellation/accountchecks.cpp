/*
 * Decides whether a patient's account still allows charges to be cancelled or refunded, and tells
 * the user when it does not. One check asks for the account's clearance and then for the
 * admission's package; the other looks for a billing date. An error in the clearance or billing
 * query is shown and returned as a refusal or a failure, so a caller does not go ahead on an
 * unanswered question.
 */
#include "cancellation/accountchecks.h"

#include "core/modLab.h"
#include "core/session.h"
#include "patients/clsGetPatientInfo.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/messages.h"

namespace cancellation {

bool refusedForClosedAccountOrPackage(const QString &idNum)
{
    bool closed = false;
    try {
        closed = core::CheckClearance(idNum);
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to check the patient's account: "), QStringLiteral("Closed Bill"));
        return true;
    }
    if (closed) {
        ui::warn(QStringLiteral("Cannot cancel charges because the patient's account has already been closed. \n"
                                "Please contact BILLING DEPARTMENT for further instructions."),
                 QStringLiteral("Closed Bill"));
        return true;
    }
    // PackageID is read only after the patient was found; an ID without a record passes, and a
    // package of blanks counts as none.
    patients::clsGetPatientInfo &info = patients::PatientInfoLoader();
    if (info.GetPatientInfo(idNum) && !info.PackageID().trimmed().isEmpty()) {
        ui::critical(QStringLiteral("Sorry, but you cannot cancel requests under pre-paid package."),
                     QStringLiteral("Pre-paid Package Request"));
        return true;
    }
    return false;
}

BillingCheck checkBillingDate(const QString &idNum)
{
    db::Recordset billed;
    try {
        billed = core::labConnection().call(QStringLiteral("Lab_CheckBillingDate"), {idNum});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to check the billing date: "), QStringLiteral("Patient already Billed"));
        return BillingCheck::Failed;
    }
    if (billed.isEmpty())
        return BillingCheck::Open;
    const QVariant date = billed.valueAt(0, 0);
    const QString text = db::nzText(date).trimmed();
    // A null, blank text or "0" means not billed; " 0 " is trimmed and gives Open too, while other
    // text gives Billed.
    if (date.isNull() || text.isEmpty() || text == QLatin1String("0"))
        return BillingCheck::Open;
    ui::inform(QStringLiteral("Patient's Account has been closed. Please coordinate with BILLING!"),
               QStringLiteral("Patient already Billed"));
    return BillingCheck::Billed;
}

} // namespace cancellation

/*
 * Opens the out-patient lookup window only after a first search has shown that the text matches
 * someone, so a caller gets Failed or NoneFound without an empty window appearing. The same text
 * is then handed to the window as its search string.
 */
#include "backlog/registeredopd.h"

#include "core/session.h"
#include "patients/lookupwindow.h"
#include "platform/db/connection.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/screenhost.h"

namespace backlog {

OpdSearch ShowRegisteredOpd(const QString &text, bool printMode, const QString &title)
{
    // Set inside the lambda, because tryDb's own result only tells whether the database call went
    // through, not whether it found a row.
    bool any = false;
    if (!ui::tryDb(QStringLiteral("Unable to search the registered out-patients: "), title, [&] {
            any = !core::labConnection().call(QStringLiteral("laboratory..sp_Search_SubRegisteredOPD"), {text}).isEmpty();
        }))
        return OpdSearch::Failed;
    if (!any)
        return OpdSearch::NoneFound;
    patients::SetupDisplayWindow(1, 0, 4, 2, 0, 1, QStringLiteral("  FullName       |  BillingDate  |  AdmDate |  Admission#  "),
                                 QStringLiteral("Up,Down,PgUp & PgDown Keys to Scroll"), QStringLiteral("3500,1000,1000,1000"),
                                 QStringLiteral("600,,,"), QStringLiteral("Registered OPD List"));
    if (printMode)
        core::session().DisplayerForLedger = true;
    ui::screens().showModal(QStringLiteral("frmDisplayOutPatient"), {{QStringLiteral("mode"), 4},
                                                                     {QStringLiteral("PrintMode"), printMode},
                                                                     {QStringLiteral("txtSearchStr"), text}});
    return OpdSearch::Shown;
}

} // namespace backlog

#include "core/frmAddLabUser.h"
#include "core/frmDailyReport.h"
#include "core/frmDateEntry.h"
#include "core/frmInPatientCensus.h"
#include "core/frmLABMain.h"
#include "core/frmLabMenu.h"
#include "core/frmRefNumSearch.h"
#include "core/frmReportViewer.h"
#include "core/frmStandBy.h"
#include "core/frmViewReport.h"
#include "platform/ui/screenhost.h"

namespace core {

// The screens of the application core. Every preview opens a viewer of its
// own; every other screen is one instance for the whole run.
void registerScreens(ui::ScreenRegistry &screens)
{
    screens.add<frmLABMain>();
    screens.add<frmLabMenu>();
    screens.add<frmStandBy>();
    screens.add<frmAddLabUser>();
    screens.add<frmRefNumSearch>();
    screens.add<frmInPatientCensus>();
    screens.add<frmVerification>();
    screens.add<frmReportViewer>(ui::Lifetime::EachShowing);
    screens.add<frmViewReport>();
    screens.add<frmDateEntry>();
    screens.add<frmDailyReport>();
}

} // namespace core

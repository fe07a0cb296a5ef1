/*
 * Adds the backlog screens to the registry, so that they can be opened by name, as the search form
 * opens frmRequestForm through ui::screens().
 */
#include "backlog/frmBackLogEntry.h"
#include "backlog/frmListAssessment.h"
#include "backlog/frmProcPosted.h"
#include "backlog/frmRePrinting.h"
#include "backlog/frmRequestForm.h"
#include "backlog/frmSearchRequestForm.h"
#include "platform/ui/screenhost.h"

namespace backlog {

void registerScreens(ui::ScreenRegistry &screens)
{
    screens.add<frmBackLogEntry>();
    screens.add<frmRequestForm>();
    screens.add<frmSearchRequestForm>();
    screens.add<frmRePrinting>();
    screens.add<frmProcPosted>();
    screens.add<frmListAssessment>();
}

} // namespace backlog

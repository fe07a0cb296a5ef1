#include "masterfiles/frmBuildLabExams.h"
#include "masterfiles/frmBuildLabSection.h"
#include "masterfiles/frmItemsExams.h"
#include "platform/ui/screenhost.h"

namespace masterfiles {

// The screens of the laboratory's master files.
void registerScreens(ui::ScreenRegistry &screens)
{
    screens.add<frmBuildLabExams>();
    screens.add<frmBuildLabSection>();
    screens.add<frmItemsExams>();
}

} // namespace masterfiles

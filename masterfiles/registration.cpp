#include "masterfiles/frmBrowseLabCodes.h"
#include "masterfiles/frmBuildAntibiotic.h"
#include "masterfiles/frmBuildLabExams.h"
#include "masterfiles/frmBuildLabSection.h"
#include "masterfiles/frmBuildSpecimenExam.h"
#include "masterfiles/frmItemsExams.h"
#include "masterfiles/frmLABCodes.h"
#include "platform/ui/screenhost.h"

namespace masterfiles {

// The screens of the laboratory's master files.
void registerScreens(ui::ScreenRegistry &screens)
{
    screens.add<frmBuildLabExams>();
    screens.add<frmBuildLabSection>();
    screens.add<frmItemsExams>();
    screens.add<frmBuildSpecimenExam>();
    screens.add<frmBuildAntibiotic>();
    screens.add<frmLABCodes>();
    screens.add<frmBrowseLabCodes>();
}

} // namespace masterfiles

/*
 * Adds the laboratory's master-file screens to the registry it is handed, one call for each class.
 */
#include "masterfiles/frmBrowseLabCodes.h"
#include "masterfiles/frmBuildAntibiotic.h"
#include "masterfiles/frmBuildLabExams.h"
#include "masterfiles/frmBuildLabProfile.h"
#include "masterfiles/frmBuildLabSection.h"
#include "masterfiles/frmBuildSpecimenExam.h"
#include "masterfiles/frmItemsExams.h"
#include "masterfiles/frmLABCodes.h"
#include "masterfiles/frmLaboratoryProfile.h"
#include "masterfiles/frmSearchExam.h"
#include "platform/ui/screenhost.h"

namespace masterfiles {

// The screens of the laboratory's master files.
void registerScreens(ui::ScreenRegistry &screens)
{
    // The class is passed as a template argument, with no name or object beside it, so a further
    // screen needs its header included above as well as a line of its own here.
    screens.add<frmBuildLabExams>();
    screens.add<frmBuildLabSection>();
    screens.add<frmItemsExams>();
    screens.add<frmBuildSpecimenExam>();
    screens.add<frmBuildAntibiotic>();
    screens.add<frmLABCodes>();
    screens.add<frmBrowseLabCodes>();
    screens.add<frmBuildLabProfile>();
    screens.add<frmLaboratoryProfile>();
    screens.add<frmSearchExam>();
}

} // namespace masterfiles

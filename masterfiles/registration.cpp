#include "masterfiles/frmBuildLabExams.h"
#include "masterfiles/frmBuildLabProfile.h"
#include "masterfiles/frmBuildLabSection.h"
#include "masterfiles/frmItemsExams.h"
#include "masterfiles/frmLaboratoryProfile.h"
#include "masterfiles/frmSearchExam.h"
#include "platform/ui/screenhost.h"

namespace masterfiles {

// The screens of the laboratory's master files.
void registerScreens(ui::ScreenRegistry &screens)
{
    screens.add<frmBuildLabExams>();
    screens.add<frmBuildLabSection>();
    screens.add<frmItemsExams>();
    screens.add<frmBuildLabProfile>();
    screens.add<frmLaboratoryProfile>();
    screens.add<frmSearchExam>();
}

} // namespace masterfiles

#include "formats/frmBuildLabForms.h"
#include "formats/frmBuildLabForms_View.h"
#include "formats/frmBuildInterpretation.h"
#include "formats/frmBuildNormalValues.h"
#include "formats/frmBuildReagentValues.h"
#include "platform/ui/screenhost.h"

namespace formats {

// The screens of the result formats and reference values.
void registerScreens(ui::ScreenRegistry &screens)
{
    screens.add<frmBuildLabForms>();
    screens.add<frmBuildLabForms_View>();
    screens.add<frmBuildReagentValues>();
    screens.add<frmBuildNormalValues>();
    screens.add<frmBuildInterpretation>();
}

} // namespace formats

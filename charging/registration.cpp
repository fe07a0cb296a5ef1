#include "charging/frmInpatientRequestEntry.h"
#include "charging/frmOutpatientRequestEntry.h"
#include "platform/ui/screenhost.h"

namespace charging {

void registerScreens(ui::ScreenRegistry &screens)
{
    screens.add<frmOutpatientRequestEntry>();
    screens.add<frmInpatientRequestEntry>();
}

} // namespace charging

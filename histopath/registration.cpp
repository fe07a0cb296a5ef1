#include "histopath/frmCytology.h"
#include "histopath/frmSearchRequests.h"
#include "platform/ui/screenhost.h"

namespace histopath {

// The screens of the histopathology requests, each one instance for the
// whole run.
void registerScreens(ui::ScreenRegistry &screens)
{
    screens.add<frmCytology>();
    screens.add<frmSearchRequests>();
}

} // namespace histopath

#include "cancellation/frmCancellation.h"
#include "cancellation/frmChangeSpecimen.h"
#include "platform/ui/screenhost.h"

namespace cancellation {

void registerScreens(ui::ScreenRegistry &screens)
{
    screens.add<frmCancellation>();
    screens.add<frmChangeSpecimen>();
}

} // namespace cancellation

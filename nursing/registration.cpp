/*
 * Registers the pending list and the two take-up screens that the list opens by their names.
 */
#include "nursing/frmCommBBK.h"
#include "nursing/frmCommunication.h"
#include "nursing/frmPendingList.h"
#include "platform/ui/screenhost.h"

namespace nursing {

void registerScreens(ui::ScreenRegistry &screens)
{
    screens.add<frmPendingList>();
    screens.add<frmCommunication>();
    screens.add<frmCommBBK>();
}

} // namespace nursing

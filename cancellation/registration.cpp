/*
 * Adds the five screens of this namespace to the registry it is given; a further screen class
 * needs its own include and add line here.
 */
#include "cancellation/frmCancellation.h"
#include "cancellation/frmCashCancellationRequest.h"
#include "cancellation/frmChangeSpecimen.h"
#include "cancellation/frmListCharges.h"
#include "cancellation/frmRefund.h"
#include "platform/ui/screenhost.h"

namespace cancellation {

void registerScreens(ui::ScreenRegistry &screens)
{
    screens.add<frmCancellation>();
    screens.add<frmChangeSpecimen>();
    screens.add<frmRefund>();
    screens.add<frmListCharges>();
    screens.add<frmCashCancellationRequest>();
}

} // namespace cancellation

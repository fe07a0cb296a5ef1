#include "results/frmEditResult.h"
#include "results/frmRandomEntry.h"
#include "results/frmRequestNumEntry.h"
#include "results/frmResultEntry.h"
#include "results/frmResultVerification.h"
#include "platform/ui/screenhost.h"

namespace results {

// The screens of result entry, editing, verification and deletion.
void registerScreens(ui::ScreenRegistry &screens)
{
    screens.add<frmResultEntry>();
    screens.add<frmRandomEntry>();
    screens.add<frmEditResult>();
    screens.add<frmResultVerification>();
    screens.add<frmRequestNumEntry>();
}

} // namespace results

#include "backlog/frmBackLogEntry.h"
#include "platform/ui/screenhost.h"

namespace backlog {

void registerScreens(ui::ScreenRegistry &screens) { screens.add<frmBackLogEntry>(); }

} // namespace backlog

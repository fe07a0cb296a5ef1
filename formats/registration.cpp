#include "platform/ui/screenhost.h"

namespace formats {

// The screens of the result formats and reference values.
void registerScreens(ui::ScreenRegistry &screens)
{
    Q_UNUSED(screens)
}

} // namespace formats

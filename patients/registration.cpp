#include "patients/frmDisplayOutPatient.h"
#include "patients/frmPatientList.h"
#include "patients/frmRegisteredOPD.h"
#include "platform/ui/screenhost.h"

namespace patients {

// The screens of patient lookup and registration, each one instance for the
// whole run.
void registerScreens(ui::ScreenRegistry &screens)
{
    screens.add<frmRegisteredOPD>();
    screens.add<frmPatientList>();
    screens.add<frmDisplayOutPatient>();
}

} // namespace patients

/*
 * Adds the patient screen types to the registry it is given, by type alone and without building
 * any of them here. A new patient screen needs its include and its own add line.
 */
#include "patients/frmAddWalkIn.h"
#include "patients/frmCdfViewing.h"
#include "patients/frmClearPatient.h"
#include "patients/frmDischargeNotice.h"
#include "patients/frmDisplayOutPatient.h"
#include "patients/frmPatientInfo.h"
#include "patients/frmPatientList.h"
#include "patients/frmRegisterOPD.h"
#include "patients/frmRegisteredOPD.h"
#include "patients/frmWalkInUpdate.h"
#include "platform/ui/screenhost.h"

namespace patients {

// The screens of patient lookup and registration, each one instance for the
// whole run.
void registerScreens(ui::ScreenRegistry &screens)
{
    // As this one instance is shown repeatedly, its last choice has to be cleared at each load,
    // through PickList::startLoad.
    screens.add<frmRegisteredOPD>();
    screens.add<frmPatientList>();
    screens.add<frmDisplayOutPatient>();
    screens.add<frmRegisterOPD>();
    screens.add<frmCdfViewing>();
    screens.add<frmWalkInUpdate>();
    screens.add<frmAddWalkIn>();
    screens.add<frmPatientInfo>();
    screens.add<frmDischargeNotice>();
    screens.add<frmClearPatient>();
}

} // namespace patients

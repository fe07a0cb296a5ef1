/*
 * Adds the four charging screens to the registry by their types, so the host can open them without
 * its caller including their headers.
 */
#include "charging/frmAssessmentEntry.h"
#include "charging/frmAssessmentPackage.h"
#include "charging/frmInpatientRequestEntry.h"
#include "charging/frmOutpatientRequestEntry.h"
#include "platform/ui/screenhost.h"

namespace charging {

void registerScreens(ui::ScreenRegistry &screens)
{
    screens.add<frmOutpatientRequestEntry>();
    screens.add<frmAssessmentEntry>();
    screens.add<frmAssessmentPackage>();
    screens.add<frmInpatientRequestEntry>();
}

} // namespace charging

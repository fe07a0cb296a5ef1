/*
 * Puts the process-wide state back to its starting point, on construction, on destruction and
 * whenever the static reset is called, as the session fixture does before its doubles go.
 */
#include "tests/support/app/stateguard.h"

#include "core/clsLoadExam.h"
#include "core/reportengine.h"
#include "core/reportprompts.h"
#include "core/session.h"
#include "patients/clsGetPatientInfo.h"
#include "patients/clsOutpatientSearch.h"
#include "platform/db/connection.h"
#include "platform/ui/screenhost.h"

namespace testsupport {

SharedStateGuard::SharedStateGuard() { reset(); }
SharedStateGuard::~SharedStateGuard() { reset(); }

void SharedStateGuard::reset()
{
    // Screen instances go first, ahead of the report, loaders and session released below.
    ui::ScreenRegistry::instance().releaseInstances();
    core::ReleaseCurrentReport();
    core::ReleaseExamLoader();
    patients::ReleaseOutpatientLookup();
    patients::ReleasePatientInfoLoader();
    core::resetReportPrompt();
    core::resetSession();
    db::setServerClockOverride(std::nullopt);
}

} // namespace testsupport

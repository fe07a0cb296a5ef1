#include "hospitaldb/procedures/registry.h"

namespace hospitaldb::procs::histopath {

void registerRequests(db::ProcedureRegistry &registry);

// The procedures of the histopathology requests.
void registerProcedures(db::ProcedureRegistry &registry) { registerRequests(registry); }

} // namespace hospitaldb::procs::histopath

#include "hospitaldb/procedures/registry.h"

namespace hospitaldb::procs::patients {

void registerSearches(db::ProcedureRegistry &registry);

// The procedures that patient lookup and registration calls.
void registerProcedures(db::ProcedureRegistry &registry) { registerSearches(registry); }

} // namespace hospitaldb::procs::patients

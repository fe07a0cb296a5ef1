#include "hospitaldb/procedures/registry.h"

namespace hospitaldb::procs::patients {

void registerSearches(db::ProcedureRegistry &registry);
void registerWalkIns(db::ProcedureRegistry &registry);
void registerDischarge(db::ProcedureRegistry &registry);

// The procedures that patient lookup and registration calls.
void registerProcedures(db::ProcedureRegistry &registry)
{
    registerSearches(registry);
    registerWalkIns(registry);
    registerDischarge(registry);
}

} // namespace hospitaldb::procs::patients

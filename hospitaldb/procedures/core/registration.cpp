#include "hospitaldb/procedures/registry.h"

namespace hospitaldb::procs {

void registerMainWindow(db::ProcedureRegistry &registry);
void registerCharging(db::ProcedureRegistry &registry);
void registerCore(db::ProcedureRegistry &registry);
void registerRules(db::ProcedureRegistry &registry);
void registerReports(db::ProcedureRegistry &registry);

namespace core {

// The procedures that the application core's screens and classes call.
void registerProcedures(db::ProcedureRegistry &registry)
{
    registerMainWindow(registry);
    registerCharging(registry);
    registerCore(registry);
    registerRules(registry);
    registerReports(registry);
}

} // namespace core
} // namespace hospitaldb::procs

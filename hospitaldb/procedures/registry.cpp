/*
 * Fills one procedure registry by passing it to four registration functions in turn, so that a
 * caller needs just the single entry point registerAll.
 */
#include "hospitaldb/procedures/registry.h"

namespace hospitaldb::procs {

void registerMainWindow(db::ProcedureRegistry &registry);
void registerCharging(db::ProcedureRegistry &registry);
void registerCore(db::ProcedureRegistry &registry);
void registerRules(db::ProcedureRegistry &registry);

void registerAll(db::ProcedureRegistry &registry)
{
    registerMainWindow(registry);
    registerCharging(registry);
    registerCore(registry);
    registerRules(registry);
}

} // namespace hospitaldb::procs

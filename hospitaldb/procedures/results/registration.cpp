#include "hospitaldb/procedures/registry.h"
#include "hospitaldb/procedures/results/results_p.h"

namespace hospitaldb::procs::results {

// The procedures of the result screens and of the result entry.
void registerProcedures(db::ProcedureRegistry &registry)
{
    registerRequestReaders(registry);
    registerResultWriters(registry);
}

} // namespace hospitaldb::procs::results

#include "hospitaldb/procedures/registry.h"

namespace hospitaldb::procs::masterfiles {

void registerExams(db::ProcedureRegistry &registry);
void registerSections(db::ProcedureRegistry &registry);

// The procedures of the laboratory's master files.
void registerProcedures(db::ProcedureRegistry &registry)
{
    registerExams(registry);
    registerSections(registry);
}

} // namespace hospitaldb::procs::masterfiles

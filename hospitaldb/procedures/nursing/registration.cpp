#include "hospitaldb/procedures/registry.h"

namespace hospitaldb::procs::nursing {

void registerRequests(db::ProcedureRegistry &registry);
void registerPrintRows(db::ProcedureRegistry &registry);
void registerBloodBank(db::ProcedureRegistry &registry);

// The take-up of the nursing stations' requests and the per-session print
// rows of the request form and the charge slips.
void registerProcedures(db::ProcedureRegistry &registry)
{
    registerRequests(registry);
    registerPrintRows(registry);
    registerBloodBank(registry);
}

} // namespace hospitaldb::procs::nursing

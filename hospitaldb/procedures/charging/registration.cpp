#include "hospitaldb/procedures/registry.h"

namespace hospitaldb::procs::charging {

void registerExamLines(db::ProcedureRegistry &registry);
void registerChargeSlip(db::ProcedureRegistry &registry);

// The procedures that out-patient and cash-patient charging calls beside the
// postings that every charging screen shares (procedures/core/charging.cpp).
void registerProcedures(db::ProcedureRegistry &registry)
{
    registerExamLines(registry);
    registerChargeSlip(registry);
}

} // namespace hospitaldb::procs::charging

#include "hospitaldb/procedures/registry.h"

namespace hospitaldb::procs::backlog {

void registerChargeDocuments(db::ProcedureRegistry &registry);

// The request forms of charge slips and the lists of a patient's charge
// documents: charge slips, ledger and cash assessments.
void registerProcedures(db::ProcedureRegistry &registry) { registerChargeDocuments(registry); }

} // namespace hospitaldb::procs::backlog

#include "hospitaldb/procedures/registry.h"

namespace hospitaldb::procs::cancellation {

void registerCreditMemo(db::ProcedureRegistry &registry);

// The credit memo of an account's charges and the patient charges picker.
void registerProcedures(db::ProcedureRegistry &registry) { registerCreditMemo(registry); }

} // namespace hospitaldb::procs::cancellation

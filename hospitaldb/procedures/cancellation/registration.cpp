#include "hospitaldb/procedures/registry.h"

namespace hospitaldb::procs::cancellation {

void registerCreditMemo(db::ProcedureRegistry &registry);
void registerRefund(db::ProcedureRegistry &registry);

// The credit memo of an account's charges, the patient charges picker and
// the refund of paid cash lines.
void registerProcedures(db::ProcedureRegistry &registry)
{
    registerCreditMemo(registry);
    registerRefund(registry);
}

} // namespace hospitaldb::procs::cancellation

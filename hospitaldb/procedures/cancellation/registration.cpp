#include "hospitaldb/procedures/registry.h"

namespace hospitaldb::procs::cancellation {

void registerRequests(db::ProcedureRegistry &registry);
void registerCreditMemo(db::ProcedureRegistry &registry);
void registerRefund(db::ProcedureRegistry &registry);

// The charge slip's header and lines as the cancellation screens read them,
// the cancellation of its lines and the change of a line's specimen; the
// credit memo of an account's charges, the patient charges picker and the
// refund of paid cash lines.
void registerProcedures(db::ProcedureRegistry &registry)
{
    registerRequests(registry);
    registerCreditMemo(registry);
    registerRefund(registry);
}

} // namespace hospitaldb::procs::cancellation

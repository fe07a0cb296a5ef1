#include "hospitaldb/procedures/registry.h"

namespace hospitaldb::procs::cancellation {

void registerRequests(db::ProcedureRegistry &registry);
void registerCreditMemo(db::ProcedureRegistry &registry);

// The charge slip's header and lines as the cancellation screens read them,
// the cancellation of its lines and the change of a line's specimen; the
// credit memo of an account's charges and the patient charges picker.
void registerProcedures(db::ProcedureRegistry &registry)
{
    registerRequests(registry);
    registerCreditMemo(registry);
}

} // namespace hospitaldb::procs::cancellation

#include "hospitaldb/procedures/registry.h"

namespace hospitaldb::procs {

void registerAll(db::ProcedureRegistry &registry)
{
    Q_UNUSED(registry);
}

} // namespace hospitaldb::procs

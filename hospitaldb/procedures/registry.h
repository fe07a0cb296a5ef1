#pragma once

#include "platform/db/procedures.h"

namespace hospitaldb::procs {

// One registration function per subsystem that specifies procedures.
void registerAll(db::ProcedureRegistry &registry);

} // namespace hospitaldb::procs

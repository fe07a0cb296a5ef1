#pragma once

#include "platform/db/procedures.h"

namespace hospitaldb::procs {

// Every subsystem's procedures: each folder of hospitaldb/procedures/ holds
// one subsystem's, registered by its NAME::registerProcedures.
void registerAll(db::ProcedureRegistry &registry);

} // namespace hospitaldb::procs

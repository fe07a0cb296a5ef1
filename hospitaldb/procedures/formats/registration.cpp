#include "hospitaldb/procedures/registry.h"

namespace hospitaldb::procs::formats {

void registerFormats(db::ProcedureRegistry &registry);
void registerResultSheets(db::ProcedureRegistry &registry);

// The procedures of the result formats, their assignment to the exams and
// the result sheets.
void registerProcedures(db::ProcedureRegistry &registry)
{
    registerFormats(registry);
    registerResultSheets(registry);
}

} // namespace hospitaldb::procs::formats

#include "hospitaldb/procedures/registry.h"

namespace hospitaldb::procs::formats {

void registerFormats(db::ProcedureRegistry &registry);
void registerResultSheets(db::ProcedureRegistry &registry);
void registerReferenceValues(db::ProcedureRegistry &registry);

// The procedures of the result formats, their assignment to the exams and
// the result sheets, and the exams' reference values.
void registerProcedures(db::ProcedureRegistry &registry)
{
    registerFormats(registry);
    registerResultSheets(registry);
    registerReferenceValues(registry);
}

} // namespace hospitaldb::procs::formats

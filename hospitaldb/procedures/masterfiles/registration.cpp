/*
 * Hands one procedure registry to each master-file group in turn, so a single call adds them all.
 * The group functions are declared here by hand, so each signature must match its definition or
 * the program will not link.
 */
#include "hospitaldb/procedures/registry.h"

namespace hospitaldb::procs::masterfiles {

void registerExams(db::ProcedureRegistry &registry);
void registerSections(db::ProcedureRegistry &registry);
void registerSpecimens(db::ProcedureRegistry &registry);
void registerCodeTables(db::ProcedureRegistry &registry);
void registerProfiles(db::ProcedureRegistry &registry);
void registerExamSearch(db::ProcedureRegistry &registry);

// The procedures of the laboratory's master files.
void registerProcedures(db::ProcedureRegistry &registry)
{
    registerExams(registry);
    registerSections(registry);
    registerSpecimens(registry);
    registerCodeTables(registry);
    registerProfiles(registry);
    registerExamSearch(registry);
}

} // namespace hospitaldb::procs::masterfiles

// The component exams of a package deal, as the package assessment lists
// them.
#include "hospitaldb/procedures/common.h"
#include "hospitaldb/procedures/registry.h"

#include "platform/db/connection.h"

namespace hospitaldb::procs::charging {

void registerPackages(db::ProcedureRegistry &r)
{
    // One row per component of the package, in the order the master file
    // lists them, each with the specimen it is taken on (empty when the
    // package names none).
    r.add(QStringLiteral("LAB_Get_ExamProfiles"), {QStringLiteral("ExamID")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              return ctx.query(QStringLiteral("SELECT CAST(d.ExamID AS TEXT) AS ExamID, "
                                              "COALESCE(CAST(d.SpecimenID AS TEXT), '') AS SpecimenID, "
                                              "COALESCE(p.Specimen, '') AS Specimen "
                                              "FROM Build_File..tbCoLabProfileDetail d "
                                              "LEFT JOIN Build_File..tbCoLabSpecimen p ON p.SpecimenID = d.SpecimenID "
                                              "WHERE d.ProfileID = ? ORDER BY d.Counter"),
                               {examKey(ctx.text(0).trimmed())});
          });
}

} // namespace hospitaldb::procs::charging

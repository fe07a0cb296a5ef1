// What the exam lines of the request-entry screens ask while a line is
// entered: whether an exam may be charged at all. The specimens an exam may
// be taken on (Lab_Get_Specimen) are the exam search's.
#include "hospitaldb/procedures/common.h"
#include "hospitaldb/procedures/registry.h"

#include "platform/db/connection.h"

namespace hospitaldb::procs::charging {

void registerExamLines(db::ProcedureRegistry &r)
{
    // A row when the exam may be requested and charged: every classification
    // but "R", the exams that exist for result entry only (the members of a
    // result profile). No row for an unknown code.
    r.add(QStringLiteral("Lab_CheckClassification"), {QStringLiteral("ExamID")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              return ctx.query(QStringLiteral("SELECT LabExamID FROM Build_File..tbCoLabExam "
                                              "WHERE LabExamID = ? AND COALESCE(Classification, '') <> 'R'"),
                               {numberKey(ctx.text(0).trimmed())});
          });
}

} // namespace hospitaldb::procs::charging

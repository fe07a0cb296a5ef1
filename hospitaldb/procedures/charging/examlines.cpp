// What the exam lines of the request-entry screens ask while a line is
// entered: whether an exam may be charged at all, and the specimens it may
// be taken on.
#include "hospitaldb/procedures/common.h"
#include "hospitaldb/procedures/registry.h"

#include "platform/db/connection.h"
#include "platform/db/dialect.h"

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
                               {examKey(ctx.text(0).trimmed())});
          });

    // The active specimens an exam may be taken on, in the order of their
    // codes. A text narrows them to the specimen of that code, or to those
    // whose name begins with it (in any letter case); an empty text gives all.
    r.add(QStringLiteral("Lab_Get_Specimen"), {QStringLiteral("ExamID"), QStringLiteral("Specimen=''")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              const QVariant exam = examKey(ctx.text(0).trimmed());
              const QString text = ctx.text(1).trimmed();
              const QString select = QStringLiteral(
                  "SELECT p.SpecimenID AS Code, p.Specimen AS Specimen "
                  "FROM Build_File..tbCoLabExamSpecimen x JOIN Build_File..tbCoLabSpecimen p "
                  "ON p.SpecimenID = x.SpecimenID WHERE x.ExamID = ? AND p.Active = 1");
              if (text.isEmpty())
                  return ctx.query(select + QStringLiteral(" ORDER BY p.SpecimenID"), {exam});
              const auto [from, to] = db::dialect::prefixBounds(db::dialect::upperText(text));
              return ctx.query(select
                                   + QStringLiteral(" AND (p.SpecimenID = ? OR (UPPER(p.Specimen) >= ? "
                                                    "AND UPPER(p.Specimen) < ?)) ORDER BY p.SpecimenID"),
                               {exam, examKey(text), from, to});
          });
}

} // namespace hospitaldb::procs::charging

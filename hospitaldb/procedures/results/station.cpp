// The nursing stations' view of the laboratory results, by section: the
// sections that have results, the results of a section, and the values of
// a section's exams by day with their normal values. An empty patient
// number takes every patient; an empty section every section.
#include "hospitaldb/procedures/registry.h"
#include "hospitaldb/procedures/results/results_p.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"

namespace hospitaldb::procs::results {

namespace {

const QString kFrom = QStringLiteral("FROM Laboratory..tbLabMaster l "
                                    "JOIN Build_File..tbCoLabExam e ON e.LabExamID = l.ExamID "
                                    "JOIN Build_File..tbCoLabSection s ON s.LabSectionID = e.SectionID ");

// The resulted lines, of one patient and one section when given; the
// values of the conditions go into args.
QString resulted(db::ProcedureContext &ctx, int patientArg, int sectionArg, QVariantList &args)
{
    QString where = QStringLiteral("WHERE l.Status = 'W' AND l.ResultDate IS NOT NULL ");
    const QString patient = patientArg < 0 ? QString() : ctx.text(patientArg).trimmed();
    const QString section = sectionArg < 0 ? QString() : ctx.text(sectionArg).trimmed();
    if (!patient.isEmpty()) {
        where += QStringLiteral("AND l.IdNum = ? ");
        args << patient;
    }
    if (!section.isEmpty()) {
        where += QStringLiteral("AND s.LabSectionID = ? ");
        args << section;
    }
    return where;
}

// The result lines of the matrix: Section, Exam, NormalValue, Resultdate
// (the day), result; by section, exam and day.
db::Recordset matrixRows(db::ProcedureContext &ctx)
{
    QVariantList args;
    const QString where = resulted(ctx, 0, 1, args);
    return ctx.query(QStringLiteral("SELECT s.LabSection AS Section, COALESCE(NULLIF(r.Item, ''), e.LabExam) AS Exam, "
                                    "r.NormalValues AS NormalValue, l.ResultDate AS Resultdate, r.Result AS result ")
                         + kFrom + QStringLiteral("JOIN Laboratory..tbLabResult r ON r.RequestNum = l.RequestNum ") + where
                         + QStringLiteral("ORDER BY s.LabSection, 2, l.ResultDate, l.RequestNum, r.LineNo"),
                     args);
}

} // namespace

void registerStationReaders(db::ProcedureRegistry &r)
{
    r.add(QStringLiteral("sp_Nurse_Get_LabSection_WithResults"), {QStringLiteral("IdNum=''")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              QVariantList args;
              const QString where = resulted(ctx, 0, -1, args);
              return ctx.query(QStringLiteral("SELECT DISTINCT s.LabSection AS Sections, s.LabSectionID AS SectionID ")
                                   + kFrom + where + QStringLiteral("ORDER BY s.LabSection"),
                               args);
          });

    r.add(QStringLiteral("Nurse_ViewLabResults_Section"), {QStringLiteral("IdNum=''"), QStringLiteral("SectionID=''")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              QVariantList args;
              const QString where = resulted(ctx, 0, 1, args);
              return ctx.query(QStringLiteral("SELECT l.RequestNum, l.ResultDate AS Resultdate, l.ExamID AS LabExamID, "
                                              "e.LabExam, s.LabSection AS SectionName ")
                                   + kFrom + where + QStringLiteral("ORDER BY l.ResultDate DESC, l.RequestNum DESC"),
                               args);
          });

    // The days of the matrix: from the first result day to the last.
    r.add(QStringLiteral("sp_Nurse_GetPatient_LabResult_MaxCol"), {QStringLiteral("IdNum=''"), QStringLiteral("SectionID=''")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              const db::Recordset rows = matrixRows(ctx);
              if (rows.isEmpty())
                  return db::Recordset({QStringLiteral("maxcol"), QStringLiteral("StartDate")}, {});
              // Only the first row's section reaches the matrix.
              const QString section = rows.valueAt(0, 0).toString();
              QDate first, last;
              for (int i = 0; i < rows.recordCount(); ++i) {
                  if (rows.valueAt(i, 0).toString() != section)
                      continue;
                  const QDate d = dates::readDate(rows.valueAt(i, 3));
                  if (!d.isValid())
                      continue;
                  if (!first.isValid() || d < first)
                      first = d;
                  if (!last.isValid() || d > last)
                      last = d;
              }
              return db::Recordset({QStringLiteral("maxcol"), QStringLiteral("StartDate")},
                                   {{int(first.daysTo(last)) + 1, dates::stored(first)}});
          });

    r.add(QStringLiteral("sp_Nurse_GetPatient_LabResult_NormalValues"),
          {QStringLiteral("IdNum=''"), QStringLiteral("SectionID=''")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) { return matrixRows(ctx); });
}

} // namespace hospitaldb::procs::results

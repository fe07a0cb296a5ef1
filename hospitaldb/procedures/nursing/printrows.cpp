// The print rows that a printing screen writes just before its report reads
// them: charge-slip lines and request-form lines, each set kept under the
// key of the workstation session that writes it (print rows key), which the
// screens pass where the user's employee code would go.
#include "hospitaldb/procedures/registry.h"

#include "platform/db/connection.h"
#include "platform/db/value.h"

namespace hospitaldb::procs::nursing {

namespace {

double number(const QVariant &v) { return db::nzNumber(v); }

void insertRequestFormRow(db::ProcedureContext &ctx, const QVariantList &values)
{
    ctx.execute(QStringLiteral("INSERT INTO Laboratory..tbLabRequestForm (DepartmentCode, ExamID, SpecimenID, UserId, "
                               "SectionID, RequestedBy, Priority, Remarks, RequestNum, Extra1, Extra2, Extra3) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                values);
}

} // namespace

void registerPrintRows(db::ProcedureRegistry &r)
{
    r.add(QStringLiteral("lab_savechargeslip2"),
          {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Quantity"), QStringLiteral("Amount"),
           QStringLiteral("Remarks"), QStringLiteral("UserId")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              ctx.execute(QStringLiteral("INSERT INTO Laboratory..tbLabChargeSlip (Code, Description, Quantity, Amount, "
                                         "Remarks, UserId) VALUES (?, ?, ?, ?, ?, ?)"),
                          {ctx.text(u"Code").trimmed(), ctx.text(u"Description"), number(ctx.arg(u"Quantity")),
                           number(ctx.arg(u"Amount")), ctx.text(u"Remarks"), ctx.text(u"UserId")});
              return db::Recordset();
          });

    r.add(QStringLiteral("Lab_CleanUp_tbLabRequestForm"), {QStringLiteral("UserId")}, db::Access::Writes,
          [](db::ProcedureContext &ctx) {
              ctx.execute(QStringLiteral("DELETE FROM Laboratory..tbLabRequestForm WHERE UserId = ?"),
                          {ctx.text(u"UserId")});
              return db::Recordset();
          });

    // The other printing screens' row: the requester, then the remarks and
    // the request number, whose laboratory line is marked printed.
    r.add(QStringLiteral("Lab_SaveRequestForm"),
          {QStringLiteral("DepartmentCode"), QStringLiteral("ExamID"), QStringLiteral("SpecimenID"),
           QStringLiteral("UserId"), QStringLiteral("SectionID"), QStringLiteral("RequestedBy"),
           QStringLiteral("Priority"), QStringLiteral("Remarks"), QStringLiteral("RequestNum"),
           QStringLiteral("Extra1=''"), QStringLiteral("Extra2=''"), QStringLiteral("Extra3=''")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              insertRequestFormRow(ctx, {ctx.text(u"DepartmentCode").trimmed(), ctx.text(u"ExamID").trimmed(),
                                         ctx.text(u"SpecimenID").trimmed(), ctx.text(u"UserId"),
                                         ctx.text(u"SectionID").trimmed(), ctx.text(u"RequestedBy"),
                                         ctx.text(u"Priority").trimmed(), ctx.text(u"Remarks"),
                                         ctx.text(u"RequestNum").trimmed(), ctx.text(u"Extra1"), ctx.text(u"Extra2"),
                                         ctx.text(u"Extra3")});
              // The request line printed: its form reads "printed" after the
              // first copy and "duplicate" after any further one.
              bool isLine = false;
              const qint64 requestNum = ctx.text(u"RequestNum").trimmed().toLongLong(&isLine);
              if (isLine)
                  ctx.execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET PrintStatus = "
                                             "CASE WHEN COALESCE(PrintStatus, '') = '' THEN 'Y' ELSE 'D' END "
                                             "WHERE RequestNum = ?"),
                              {requestNum});
              return db::Recordset();
          });

    // The communication screens' row: the requesting nurse, an unused value,
    // then the request number, the remarks and the request number trimmed.
    r.add(QStringLiteral("Lab_SaveRequestForm_Communication_New"),
          {QStringLiteral("DepartmentCode"), QStringLiteral("ExamID"), QStringLiteral("SpecimenID"),
           QStringLiteral("UserId"), QStringLiteral("SectionID"), QStringLiteral("RequestedBy"),
           QStringLiteral("Priority"), QStringLiteral("Unused"), QStringLiteral("NurseRequestNum"),
           QStringLiteral("Remarks"), QStringLiteral("RequestNum")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              insertRequestFormRow(ctx, {ctx.text(u"DepartmentCode").trimmed(), ctx.text(u"ExamID").trimmed(),
                                         ctx.text(u"SpecimenID").trimmed(), ctx.text(u"UserId"),
                                         ctx.text(u"SectionID").trimmed(), ctx.text(u"RequestedBy"),
                                         ctx.text(u"Priority").trimmed(), ctx.text(u"Remarks"),
                                         ctx.text(u"RequestNum").trimmed(), QString(), QString(), QString()});
              return db::Recordset();
          });

    // The lines of the request form of one print-rows key, as written, with
    // the names of their exams, specimens and sections.
    r.add(QStringLiteral("Lab_Report_RequestForm"), {QStringLiteral("UserId")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              return ctx.query(
                  QStringLiteral(
                      "SELECT f.ExamID AS Code, COALESCE(e.LabExam, '') AS Examination, "
                      "COALESCE(s.Specimen, f.SpecimenID, '') AS Specimen, "
                      "COALESCE(sec.LabSection, f.SectionID, '') AS Section, COALESCE(f.Priority, '') AS Priority, "
                      "COALESCE(f.Remarks, '') AS Remarks, COALESCE(f.RequestNum, '') AS RequestNum, "
                      "COALESCE(f.RequestedBy, '') AS RequestedBy "
                      "FROM Laboratory..tbLabRequestForm f "
                      "LEFT JOIN Build_File..tbCoLabExam e ON CAST(e.LabExamID AS TEXT) = f.ExamID "
                      "LEFT JOIN Build_File..tbCoLabSpecimen s ON CAST(s.SpecimenID AS TEXT) = f.SpecimenID "
                      "LEFT JOIN Build_File..tbCoLabSection sec ON sec.LabSectionID = f.SectionID "
                      "WHERE f.UserId = ? ORDER BY f.LineID"),
                  {ctx.text(0)});
          });
}

} // namespace hospitaldb::procs::nursing

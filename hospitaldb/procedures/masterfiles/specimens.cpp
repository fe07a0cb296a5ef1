// The specimens and the specimens of each exam.
#include "hospitaldb/procedures/masterfiles/numbers.h"
#include "hospitaldb/procedures/registry.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"


namespace hospitaldb::procs::masterfiles {

namespace {


// A code typed or passed as text, as the number the tables key on.

bool exists(db::ProcedureContext &ctx, const QString &sql, qint64 code)
{
    // The statement must have exactly one placeholder, which takes the code. Only the presence of
    // a row counts, so SELECT 1 is enough.
    return !ctx.query(sql, {code}).isEmpty();
}

const QString SpecimenExists = QStringLiteral("SELECT 1 FROM Build_File..tbCoLabSpecimen WHERE SpecimenID = ?");
const QString ExamExists = QStringLiteral("SELECT 1 FROM Build_File..tbCoLabExam WHERE LabExamID = ?");

// The specimen list of a class, narrowed to the descriptions that begin
// with the text; or the specimens of one exam.
db::Recordset searchSpecimen(db::ProcedureContext &ctx)
{
    // Arguments are read here by position, in the order the registration of Lab_SearchSpecimen
    // names them: 0 text, 1 exam, 2 kind, 3 class. Reordering that list means changing these
    // indexes too.
    const QString kind = ctx.text(2).trimmed();
    // Kind "1" looks at the exam alone and ignores the text and the class. Any other kind, an
    // empty one included, falls through to the class list. The inner join leaves out a link whose
    // specimen has no row.
    if (kind == QLatin1String("1"))
        return ctx.query(QStringLiteral("SELECT p.SpecimenID AS Code, p.Specimen FROM Build_File..tbCoLabExamSpecimen x "
                                        "JOIN Build_File..tbCoLabSpecimen p ON p.SpecimenID = x.SpecimenID "
                                        "WHERE x.ExamID = ? ORDER BY UPPER(p.Specimen), p.SpecimenID"),
                         {numberKey(ctx.text(1).trimmed())});
    // The text is upper-cased to match UPPER(Specimen) in the query. The bounds form a half-open
    // range: the lower one is included, the upper one is not.
    const auto [from, to] = db::dialect::prefixBounds(db::dialect::upperText(ctx.text(0).trimmed()));
    // A NULL Active reads as False, since NULL <> 0 is not true in SQL. SpecimenID as second sort
    // key keeps equal descriptions in a fixed order.
    return ctx.query(QStringLiteral("SELECT SpecimenID AS Code, Specimen, ReportGroup AS \"Report Group\", "
                                    "CASE WHEN Active <> 0 THEN 'True' ELSE 'False' END AS Active "
                                    "FROM Build_File..tbCoLabSpecimen WHERE Class = ? "
                                    "AND UPPER(Specimen) >= ? AND UPPER(Specimen) < ? "
                                    "ORDER BY UPPER(Specimen), SpecimenID"),
                     {ctx.text(3).trimmed(), from, to});
}

// Mode "1" adds a specimen under a new code, "2" changes the specimen of
// the code, "0" links the specimen to the exam. A link leaves the
// specimen's own active flag, class and report group as they are.
db::Recordset saveSpecimen(db::ProcedureContext &ctx)
{
    const QString mode = ctx.text(u"Mode").trimmed();
    if (mode == QLatin1String("0")) {
        const QString examText = ctx.text(u"ExamID").trimmed();
        if (examText.isEmpty())
            throw db::DbError(QStringLiteral("Choose the exam first."));
        // The order of the two tests matters: the lookup runs only for text that passed as a whole
        // number. Without the first test, "abc" would convert to 0 and exam 0 would be looked up.
        if (!isWholeNumber(examText) || !exists(ctx, ExamExists, examText.toLongLong()))
            throw db::DbError(QStringLiteral("Exam %1 is not a laboratory exam.").arg(examText));
        const qint64 exam = examText.toLongLong();
        const qint64 specimen = numberedCode(ctx.text(u"SpecimenID"), QStringLiteral("specimen code"));
        // A link needs an existing specimen, because the exam's list joins to the specimen table
        // and would not show the link otherwise.
        if (!exists(ctx, SpecimenExists, specimen))
            throw db::DbError(QStringLiteral("Specimen %1 is not in the list of specimens.").arg(specimen));
        // Linking the same pair again is no error: the row is found, the insert is skipped and the
        // caller gets the same empty answer.
        if (ctx.query(QStringLiteral("SELECT 1 FROM Build_File..tbCoLabExamSpecimen WHERE ExamID = ? AND SpecimenID = ?"),
                      {exam, specimen})
                .isEmpty())
            ctx.execute(QStringLiteral("INSERT INTO Build_File..tbCoLabExamSpecimen (ExamID, SpecimenID) VALUES (?, ?)"),
                        {exam, specimen});
        return db::Recordset();
    }
    // With "0" handled above and other modes refused here, the else branch further down can only
    // mean mode "2".
    if (mode != QLatin1String("1") && mode != QLatin1String("2"))
        throw db::DbError(QStringLiteral("\"%1\" is no way of saving a specimen.").arg(mode));

    const qint64 code = numberedCode(ctx.text(u"SpecimenID"), QStringLiteral("specimen code"));
    // Only the test for blanks trims; the description itself is stored as passed.
    const QString description = ctx.text(u"Specimen");
    if (description.trimmed().isEmpty())
        throw db::DbError(QStringLiteral("The specimen has no description."));
    const QString active = ctx.text(u"Active").trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    const QString specimenClass = ctx.text(u"Class").trimmed();
    // The comparison is case-sensitive, so "a" is refused.
    if (specimenClass != QLatin1String("A") && specimenClass != QLatin1String("B") && specimenClass != QLatin1String("C"))
        throw db::DbError(QStringLiteral("The class \"%1\" is not A, B or C.").arg(specimenClass));
    // One list serves both statements, because each has its placeholders in this order and
    // SpecimenID last: as the fifth inserted column, or in the WHERE of the update. Code 12 in
    // class A, active, binds as description, "A", report group, 1, 12.
    const QVariantList values{description, specimenClass, ctx.text(u"ReportGroup"), active.toInt(), code};
    if (mode == QLatin1String("1")) {
        if (exists(ctx, SpecimenExists, code))
            throw db::DbError(QStringLiteral("The specimen code %1 is already taken.").arg(code));
        ctx.execute(QStringLiteral("INSERT INTO Build_File..tbCoLabSpecimen (Specimen, Class, ReportGroup, Active, "
                                   "SpecimenID) VALUES (?, ?, ?, ?, ?)"),
                    values);
    } else if (ctx.execute(QStringLiteral("UPDATE Build_File..tbCoLabSpecimen SET Specimen = ?, Class = ?, "
                                          "ReportGroup = ?, Active = ? WHERE SpecimenID = ?"),
                           values) == 0) {
        // An update that changed no row means the code has no specimen, so the caller is told
        // instead of the change being lost silently.
        throw db::DbError(QStringLiteral("There is no specimen %1 any more.").arg(code));
    }
    return db::Recordset();
}

} // namespace

void registerSpecimens(db::ProcedureRegistry &r)
{
    r.add(QStringLiteral("Lab_SearchSpecimen"),
          {QStringLiteral("Specimen"), QStringLiteral("ExamID"), QStringLiteral("Kind"), QStringLiteral("Class")},
          db::Access::Reads, searchSpecimen);
    // saveSpecimen reads its arguments by name, and a link uses just Mode, ExamID and SpecimenID.
    r.add(QStringLiteral("Lab_SaveSpecimen"),
          {QStringLiteral("Mode"), QStringLiteral("ExamID"), QStringLiteral("SpecimenID"), QStringLiteral("Specimen"),
           QStringLiteral("Active"), QStringLiteral("Class"), QStringLiteral("ReportGroup")},
          db::Access::Writes, saveSpecimen);
    r.add(QStringLiteral("Lab_DeleteSpecimenExam"), {QStringLiteral("ExamID"), QStringLiteral("SpecimenID")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              const QString exam = ctx.text(u"ExamID").trimmed();
              const QString specimen = ctx.text(u"SpecimenID").trimmed();
              // Unlike saving a link, deleting one does not refuse a bad code: if either text is
              // no whole number, nothing is deleted and the answer is the same empty one. The
              // specimen itself stays in the list.
              if (isWholeNumber(exam) && isWholeNumber(specimen))
                  ctx.execute(QStringLiteral("DELETE FROM Build_File..tbCoLabExamSpecimen WHERE ExamID = ? AND "
                                             "SpecimenID = ?"),
                              {exam.toLongLong(), specimen.toLongLong()});
              return db::Recordset();
          });
}

} // namespace hospitaldb::procs::masterfiles

// The searches of the exam search dialog and of the profile screens: exams
// by code or name, and the specimens of an exam.
#include "hospitaldb/procedures/common.h"
#include "hospitaldb/procedures/registry.h"

#include "platform/db/connection.h"
#include "platform/db/dialect.h"

namespace hospitaldb::procs::masterfiles {

namespace {

// The bounds of a search for the names that begin with the text.
QVariantList namePrefix(const QString &text)
{
    const auto [first, past] = db::dialect::prefixBounds(db::dialect::upperText(text));
    return {first, past};
}

// Kind "0": the exams whose code is the text or whose name begins with it,
// the exam of that code first; every exam for an empty text. Kind "1": the
// specimens of the exam whose code is the text, the ones a request may take;
// kind "2": the active specimens not yet linked to that exam, the ones that
// may be linked to it. With a specimen code only that specimen is listed.
// Columns Code and Exam (the specimen's description for kinds "1" and "2").
db::Recordset searchLabExam(db::ProcedureContext &ctx)
{
    const QString text = ctx.text(0).trimmed();
    const QString specimenCode = ctx.text(1).trimmed();
    const QString kind = ctx.text(2).trimmed();
    if (kind == QLatin1String("1") || kind == QLatin1String("2")) {
        const QString linked = QStringLiteral("EXISTS (SELECT 1 FROM Build_File..tbCoLabExamSpecimen x "
                                              "WHERE x.SpecimenID = s.SpecimenID AND x.ExamID = ?)");
        return ctx.query(QStringLiteral("SELECT s.SpecimenID AS Code, s.Specimen AS Exam FROM Build_File..tbCoLabSpecimen s "
                                        "WHERE %1 AND (? = '' OR s.SpecimenID = ?) ORDER BY s.Specimen, s.SpecimenID")
                             .arg(kind == QLatin1String("1") ? linked
                                                             : QStringLiteral("s.Active <> 0 AND NOT ") + linked),
                         {numberKey(text), specimenCode, numberKey(specimenCode)});
    }
    const QVariant code = numberKey(text);
    const QVariantList name = namePrefix(text);
    return ctx.query(QStringLiteral("SELECT e.LabExamID AS Code, e.LabExam AS Exam FROM Build_File..tbCoLabExam e "
                                    "WHERE e.LabExamID = ? OR (UPPER(e.LabExam) >= ? AND UPPER(e.LabExam) < ?) "
                                    "ORDER BY CASE WHEN e.LabExamID = ? THEN 0 ELSE 1 END, e.LabExam, e.LabExamID"),
                     {code, name.at(0), name.at(1), code});
}

} // namespace

void registerExamSearch(db::ProcedureRegistry &r)
{
    r.add(QStringLiteral("Lab_SearchLabExam"),
          {QStringLiteral("SearchText"), QStringLiteral("SpecimenID=''"), QStringLiteral("Kind='0'")}, db::Access::Reads,
          searchLabExam);

    // The active specimens of an exam whose code is the text or whose name
    // begins with it; every specimen of the exam for an empty text.
    r.add(QStringLiteral("Lab_Get_Specimen"), {QStringLiteral("ExamID"), QStringLiteral("Specimen=''")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              const QString text = ctx.text(1).trimmed();
              QVariantList args{numberKey(ctx.text(0).trimmed()), numberKey(text)};
              args << namePrefix(text);
              return ctx.query(QStringLiteral("SELECT s.SpecimenID AS Code, s.Specimen FROM Build_File..tbCoLabExamSpecimen x "
                                              "JOIN Build_File..tbCoLabSpecimen s ON s.SpecimenID = x.SpecimenID "
                                              "WHERE x.ExamID = ? AND s.Active <> 0 "
                                              "AND (s.SpecimenID = ? OR (UPPER(s.Specimen) >= ? AND UPPER(s.Specimen) < ?)) "
                                              "ORDER BY s.Specimen, s.SpecimenID"),
                               args);
          });
}

} // namespace hospitaldb::procs::masterfiles

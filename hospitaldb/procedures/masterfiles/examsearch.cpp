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
// every exam for an empty text. Kind "1": the active specimens of the exam
// whose code is the text, those whose code is the specimen argument or whose
// name begins with it (all of them for an empty one): the specimens a
// request may take. Kind "2": the active specimens whose code is the text or
// whose name begins with it: the ones the specimen screen may link. Columns
// Code and Exam (the specimen's description for kinds "1" and "2"), by name.
db::Recordset searchLabExam(db::ProcedureContext &ctx)
{
    const QString text = ctx.text(0).trimmed();
    const QString kind = ctx.text(2).trimmed();
    if (kind == QLatin1String("1")) {
        const QString specimen = ctx.text(1).trimmed();
        QVariantList args{numberKey(text), numberKey(specimen)};
        args << namePrefix(specimen);
        return ctx.query(QStringLiteral("SELECT p.SpecimenID AS Code, p.Specimen AS Exam "
                                        "FROM Build_File..tbCoLabExamSpecimen x "
                                        "JOIN Build_File..tbCoLabSpecimen p ON p.SpecimenID = x.SpecimenID "
                                        "WHERE x.ExamID = ? AND p.Active <> 0 AND (p.SpecimenID = ? "
                                        "OR (UPPER(p.Specimen) >= ? AND UPPER(p.Specimen) < ?)) "
                                        "ORDER BY UPPER(p.Specimen), p.SpecimenID"),
                         args);
    }
    QVariantList args{numberKey(text)};
    args << namePrefix(text);
    if (kind == QLatin1String("2"))
        return ctx.query(QStringLiteral("SELECT SpecimenID AS Code, Specimen AS Exam FROM Build_File..tbCoLabSpecimen "
                                        "WHERE Active <> 0 AND (SpecimenID = ? "
                                        "OR (UPPER(Specimen) >= ? AND UPPER(Specimen) < ?)) "
                                        "ORDER BY UPPER(Specimen), SpecimenID"),
                         args);
    return ctx.query(QStringLiteral("SELECT LabExamID AS Code, LabExam AS Exam FROM Build_File..tbCoLabExam "
                                    "WHERE LabExamID = ? OR (UPPER(LabExam) >= ? AND UPPER(LabExam) < ?) "
                                    "ORDER BY UPPER(LabExam), LabExamID"),
                     args);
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

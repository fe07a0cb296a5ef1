// Profiles and packages: an exam that stands for its member exams, each
// member with its specimen. Kept by the two profile screens, read by the
// charging screens.
#include "hospitaldb/procedures/common.h"
#include "hospitaldb/procedures/registry.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"

namespace hospitaldb::procs::masterfiles {

namespace {

// A code sent by a screen that must name a row of its table.
qint64 requiredCode(db::ProcedureContext &ctx, const QString &code, const QString &table, const QString &column,
                    const QString &refusal)
{
    const QVariant key = numberKey(code);
    if (key.isNull()
        || ctx.query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, column), {key}).isEmpty())
        throw db::DbError(refusal.arg(code));
    return key.toLongLong();
}

qint64 profileExam(db::ProcedureContext &ctx, const QString &code)
{
    if (code.isEmpty())
        throw db::DbError(QStringLiteral("No profile is chosen: choose the profile's exam first."));
    return requiredCode(ctx, code, QStringLiteral("Build_File..tbCoLabExam"), QStringLiteral("LabExamID"),
                        QStringLiteral("Exam %1 is not a laboratory exam."));
}

// A specimen code, or Null for none: empty, or "0", which the profiling
// entry writes for an exam without specimens.
QVariant specimen(db::ProcedureContext &ctx, const QString &code)
{
    if (code.isEmpty() || code == QLatin1String("0"))
        return QVariant(QMetaType(QMetaType::LongLong));
    return requiredCode(ctx, code, QStringLiteral("Build_File..tbCoLabSpecimen"), QStringLiteral("SpecimenID"),
                        QStringLiteral("%1 is not a specimen code."));
}

// Adds the header, or replaces the one stored under the code. A header
// specimen or active flag that the caller leaves out (empty, or not sent)
// keeps the stored one: "Profile Exams" sends no specimen, the profiling
// entry no active flag.
db::Recordset addProfile(db::ProcedureContext &ctx)
{
    const QString code = ctx.text(u"ProfileID").trimmed();
    const qint64 exam = profileExam(ctx, code);
    const QVariant headerSpecimen = specimen(ctx, ctx.text(u"SpecimenID").trimmed());
    const QString letter = ctx.text(u"Classification").trimmed();
    if (!letter.isEmpty() && letter != QLatin1String("C") && letter != QLatin1String("P") && letter != QLatin1String("K"))
        throw db::DbError(QStringLiteral("The classification \"%1\" is none of C, P and K.").arg(letter));
    const QVariant activeArg = ctx.arg(u"Active");
    const QVariant active = activeArg.isNull() ? QVariant(QMetaType(QMetaType::Int))
                                               : QVariant(ctx.text(u"Active").trimmed() == QLatin1String("1") ? 1 : 0);
    const int changed =
        ctx.execute(QStringLiteral("UPDATE Build_File..tbCoLabProfile SET Classification = ?, "
                                   "SpecimenID = COALESCE(?, SpecimenID), Active = COALESCE(?, Active) WHERE ExamID = ?"),
                    {letter, headerSpecimen, active, exam});
    if (changed == 0)
        ctx.execute(QStringLiteral("INSERT INTO Build_File..tbCoLabProfile (ExamID, SpecimenID, Classification, Active) "
                                   "VALUES (?, ?, ?, COALESCE(?, 1))"),
                    {exam, headerSpecimen, letter, active});
    return db::Recordset();
}

// Adds one member, or replaces the member stored under its sequence number.
// The fixed-specimen value is the member's own, which neither screen
// changes: they hand back what they read.
db::Recordset addProfileEntry(db::ProcedureContext &ctx)
{
    const QString code = ctx.text(u"ProfileID").trimmed();
    const QVariant profile = numberKey(code);
    if (code.isEmpty())
        throw db::DbError(QStringLiteral("No profile is chosen: choose the profile first."));
    if (profile.isNull()
        || ctx.query(QStringLiteral("SELECT 1 FROM Build_File..tbCoLabProfile WHERE ExamID = ?"), {profile}).isEmpty())
        throw db::DbError(QStringLiteral("Exam %1 is not a profile: save it as a profile first.").arg(code));
    const qint64 member = requiredCode(ctx, ctx.text(u"ExamID").trimmed(), QStringLiteral("Build_File..tbCoLabExam"),
                                       QStringLiteral("LabExamID"), QStringLiteral("Exam %1 is not a laboratory exam."));
    const QString counterText = ctx.text(u"Counter").trimmed();
    const QVariant counter = numberKey(counterText);
    if (counter.isNull() || counter.toLongLong() < 1)
        throw db::DbError(QStringLiteral("The sequence number \"%1\" is not a whole number from 1 up.").arg(counterText));
    const QVariant memberSpecimen = specimen(ctx, ctx.text(u"SpecimenID").trimmed());
    const QString fixed = ctx.text(u"FixedSpecimen").trimmed();
    const QVariantList values{member, memberSpecimen, fixed, ctx.text(u"UserID"), profile, counter};
    const int changed = ctx.execute(QStringLiteral("UPDATE Build_File..tbCoLabProfileDetail SET ExamID = ?, SpecimenID = ?, "
                                                   "FixedSpecimen = ?, EmployeeID = ? WHERE ProfileID = ? AND Counter = ?"),
                                    values);
    if (changed == 0)
        ctx.execute(QStringLiteral("INSERT INTO Build_File..tbCoLabProfileDetail (ExamID, SpecimenID, FixedSpecimen, "
                                   "EmployeeID, ProfileID, Counter) VALUES (?, ?, ?, ?, ?, ?)"),
                    values);
    return db::Recordset();
}

// A reader of one profile's rows: the code bound as its number.
db::ProcedureBody byProfile(const QString &sql)
{
    return [sql](db::ProcedureContext &ctx) { return ctx.query(sql, {numberKey(ctx.text(0).trimmed())}); };
}

} // namespace

void registerProfiles(db::ProcedureRegistry &r)
{
    // Every profile: code, description, header specimen code and name,
    // active ("True" or "False"), classification.
    r.addQuery(QStringLiteral("Lab_BF_SearchProfiles"), {},
               QStringLiteral("SELECT p.ExamID AS Code, COALESCE(e.LabExam, '') AS Description, p.SpecimenID, "
                              "s.Specimen, CASE WHEN p.Active <> 0 THEN 'True' ELSE 'False' END AS Active, "
                              "p.Classification AS Class "
                              "FROM Build_File..tbCoLabProfile p "
                              "LEFT JOIN Build_File..tbCoLabExam e ON e.LabExamID = p.ExamID "
                              "LEFT JOIN Build_File..tbCoLabSpecimen s ON s.SpecimenID = p.SpecimenID "
                              "ORDER BY e.LabExam, p.ExamID"));

    // The members of a profile in their order, with their names.
    r.add(QStringLiteral("Lab_BF_SearchProfileExams"), {QStringLiteral("ProfileID")}, db::Access::Reads,
          byProfile(QStringLiteral(
              "SELECT d.Counter, d.ExamID, COALESCE(e.LabExam, '') AS ExamName, d.SpecimenID, "
              "COALESCE(s.Specimen, '') AS Specimen, d.FixedSpecimen "
              "FROM Build_File..tbCoLabProfileDetail d "
              "LEFT JOIN Build_File..tbCoLabExam e ON e.LabExamID = d.ExamID "
              "LEFT JOIN Build_File..tbCoLabSpecimen s ON s.SpecimenID = d.SpecimenID "
              "WHERE d.ProfileID = ? ORDER BY d.Counter")));

    r.add(QStringLiteral("LAB_AddProfile"),
          {QStringLiteral("ProfileID"), QStringLiteral("SpecimenID"), QStringLiteral("Classification"),
           QStringLiteral("Active=NULL")},
          db::Access::Writes, addProfile);

    r.add(QStringLiteral("Lab_BF_DeleteProfileDetails"), {QStringLiteral("ProfileID")}, db::Access::Writes,
          [](db::ProcedureContext &ctx) {
              ctx.execute(QStringLiteral("DELETE FROM Build_File..tbCoLabProfileDetail WHERE ProfileID = ?"),
                          {numberKey(ctx.text(u"ProfileID").trimmed())});
              return db::Recordset();
          });

    r.add(QStringLiteral("LAB_AddProfileEntry"),
          {QStringLiteral("ProfileID"), QStringLiteral("ExamID"), QStringLiteral("Counter"), QStringLiteral("SpecimenID"),
           QStringLiteral("UserID=''"), QStringLiteral("FixedSpecimen=''")},
          db::Access::Writes, addProfileEntry);

    // A row when the exam is a profile already.
    r.add(QStringLiteral("LAB_CheckProfile"), {QStringLiteral("ExamID")}, db::Access::Reads,
          byProfile(QStringLiteral("SELECT ExamID FROM Build_File..tbCoLabProfile WHERE ExamID = ?")));

    // Every profile for the tree and the list of the profiling entry: name,
    // code, classification, header specimen (a list grid shows them after
    // its fixed column).
    r.addQuery(QStringLiteral("LAB_Get_TreeViewLabExam"), {},
               QStringLiteral("SELECT COALESCE(e.LabExam, '') AS LabExam, p.ExamID AS LabExamID, "
                              "p.Classification, p.SpecimenID, COALESCE(s.Specimen, '') AS Specimen "
                              "FROM Build_File..tbCoLabProfile p "
                              "LEFT JOIN Build_File..tbCoLabExam e ON e.LabExamID = p.ExamID "
                              "LEFT JOIN Build_File..tbCoLabSpecimen s ON s.SpecimenID = p.SpecimenID "
                              "ORDER BY e.LabExam, p.ExamID"));

    // The members of a profile or package in their order.
    r.add(QStringLiteral("LAB_Get_ExamProfiles"), {QStringLiteral("ProfileID")}, db::Access::Reads,
          byProfile(QStringLiteral("SELECT d.ExamID, d.SpecimenID, COALESCE(s.Specimen, '') AS Specimen, d.FixedSpecimen "
                                   "FROM Build_File..tbCoLabProfileDetail d "
                                   "LEFT JOIN Build_File..tbCoLabSpecimen s ON s.SpecimenID = d.SpecimenID "
                                   "WHERE d.ProfileID = ? ORDER BY d.Counter")));

    // The specimen of a member (its first place in the profile).
    r.add(QStringLiteral("Lab_SearchProfileSpecimen"), {QStringLiteral("ProfileID"), QStringLiteral("ExamID")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              return ctx.query(QStringLiteral("SELECT d.SpecimenID, s.Specimen FROM Build_File..tbCoLabProfileDetail d "
                                              "LEFT JOIN Build_File..tbCoLabSpecimen s ON s.SpecimenID = d.SpecimenID "
                                              "WHERE d.ProfileID = ? AND d.ExamID = ? ORDER BY d.Counter LIMIT 1"),
                               {numberKey(ctx.text(0).trimmed()), numberKey(ctx.text(1).trimmed())});
          });
}

} // namespace hospitaldb::procs::masterfiles

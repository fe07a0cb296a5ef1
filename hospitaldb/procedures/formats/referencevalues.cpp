// The reference values of the exams: normal values by reagent and by age,
// and interpretation texts; and what the result entry reads of them.
#include "hospitaldb/procedures/common.h"
#include "hospitaldb/procedures/formats/agespans.h"
#include "hospitaldb/procedures/registry.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"

#include <algorithm>
#include <limits>

namespace hospitaldb::procs::formats {

namespace {

// A code as a key: a whole number, or Null, which matches no row.
QVariant codeKey(const QString &text) { return numberKey(text.trimmed()); }

// A record's code as a writer receives it: a whole number from 1.
qint64 recordCode(db::ProcedureContext &ctx, QStringView param)
{
    const QString text = ctx.text(param).trimmed();
    const qint64 code = codeKey(text).toLongLong();
    if (code < 1 || code > std::numeric_limits<qint32>::max())
        throw db::DbError(QStringLiteral("The code \"%1\" is not a whole number from 1.").arg(text));
    return code;
}

// The exam that a writer's argument names.
QVariant examNamed(db::ProcedureContext &ctx, QStringView param)
{
    const QString text = ctx.text(param).trimmed();
    const QVariant exam = codeKey(text);
    if (ctx.query(QStringLiteral("SELECT 1 FROM Build_File..tbCoLabExam WHERE LabExamID = ?"), {exam}).isEmpty())
        throw db::DbError(QStringLiteral("There is no exam \"%1\".").arg(text));
    return exam;
}

int status(db::ProcedureContext &ctx) { return ctx.text(u"Status").trimmed() == QLatin1String("1") ? 1 : 0; }

// The active flag as the lists show it, which the screens read as a truth value.
const QString StatusColumn = QStringLiteral("CASE WHEN %1.Status = 1 THEN 'True' ELSE 'False' END");

// A save of an exam's records that adds the record when its code is new and
// replaces it otherwise: its arguments are the code, the exam, the texts
// (each stored in the column of its name) and the active flag.
void addExamRecordSave(db::ProcedureRegistry &r, const QString &name, const QString &table, const QString &codeColumn,
                       const QStringList &texts)
{
    r.add(name, QStringList{codeColumn, QStringLiteral("ExamCode")} + texts + QStringList{QStringLiteral("Status")},
          db::Access::Writes, [table, codeColumn, texts](db::ProcedureContext &ctx) {
              const qint64 code = recordCode(ctx, codeColumn);
              QVariantList values{examNamed(ctx, u"ExamCode")};
              for (const QString &column : texts)
                  values << ctx.text(column);
              values << status(ctx) << dates::stored(ctx.now()) << code;
              replaceRecord(ctx, table,
                            QStringList{QStringLiteral("ExamCode")} + texts
                                + QStringList{QStringLiteral("Status"), QStringLiteral("UpdatedDate"), codeColumn},
                            values);
              return db::Recordset();
          });
}

void registerReagentValues(db::ProcedureRegistry &r)
{
    // An exam's reagent normal values. Columns by position: code, exam,
    // reagent code and name, the general, male and female ranges, the SI
    // and conventional units, the factor, the active flag, the format pair
    // (shown, not read back) and the format code.
    r.add(QStringLiteral("Lab_BF_SearchReagentNValues"), {QStringLiteral("ExamCode")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              return ctx.query(
                  QStringLiteral("SELECT v.Code AS \"Code\", v.ExamCode AS \"ExamCode\", v.ReagentCode AS \"ReagentCode\", "
                                 "COALESCE(g.Reagent, '') AS \"Reagent\", v.MinValue AS \"MinValue\", "
                                 "v.MaxValue AS \"MaxValue\", v.MaleMinValue AS \"MaleMinValue\", "
                                 "v.MaleMaxValue AS \"MaleMaxValue\", v.FemaleMinValue AS \"FemaleMinValue\", "
                                 "v.FemaleMaxValue AS \"FemaleMaxValue\", v.SIUnit AS \"SI Unit\", "
                                 "v.ConvUnit AS \"Conv Unit\", v.Factor AS \"Factor\", %1 AS \"Status\", "
                                 "v.FormType AS \"Form Type\", v.ValueType AS \"Value Type\", v.FormCode AS \"Format\" "
                                 "FROM Build_File..tbCoLabReagentValues v "
                                 "LEFT JOIN Build_File..tbCoLabReagent g ON g.ReagentCode = v.ReagentCode "
                                 "WHERE v.ExamCode = ? ORDER BY v.Code")
                      .arg(StatusColumn.arg(QStringLiteral("v"))),
                  {codeKey(ctx.text(0))});
          });

    // Adds the record when its code is new, replaces it otherwise. The exam
    // and the reagent must exist; a format code must name a format, whose
    // own pair is stored with it (the two cannot disagree).
    r.add(QStringLiteral("Lab_BF_SaveReagentNValues"),
          {QStringLiteral("Code"), QStringLiteral("ExamCode"), QStringLiteral("ReagentCode"), QStringLiteral("MinValue"),
           QStringLiteral("MaxValue"), QStringLiteral("MaleMinValue"), QStringLiteral("MaleMaxValue"),
           QStringLiteral("FemaleMinValue"), QStringLiteral("FemaleMaxValue"), QStringLiteral("SIUnit"),
           QStringLiteral("ConvUnit"), QStringLiteral("Factor"), QStringLiteral("Status"), QStringLiteral("FormType"),
           QStringLiteral("ValueType"), QStringLiteral("FormCode"), QStringLiteral("UserID")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              const qint64 code = recordCode(ctx, u"Code");
              const QVariant exam = examNamed(ctx, u"ExamCode");
              const QString reagentText = ctx.text(u"ReagentCode").trimmed();
              const QVariant reagent = codeKey(reagentText);
              if (ctx.query(QStringLiteral("SELECT 1 FROM Build_File..tbCoLabReagent WHERE ReagentCode = ?"), {reagent})
                      .isEmpty())
                  throw db::DbError(QStringLiteral("There is no reagent \"%1\".").arg(reagentText));
              QString formType = oneCharacterCode(ctx, u"FormType", QStringLiteral("form type"), true);
              QString valueType = oneCharacterCode(ctx, u"ValueType", QStringLiteral("value type"), true);
              const QString formText = ctx.text(u"FormCode").trimmed();
              QVariant formCode(QMetaType(QMetaType::LongLong));
              if (!formText.isEmpty()) {
                  const db::Recordset f = ctx.query(QStringLiteral("SELECT FormType, ValueType FROM "
                                                                   "Laboratory..tbLab_BuildFormFormats WHERE FormCode = ?"),
                                                    {codeKey(formText)});
                  if (f.isEmpty())
                      throw db::DbError(QStringLiteral("There is no result form format \"%1\".").arg(formText));
                  formType = f.text(0);
                  valueType = f.text(1);
                  formCode = codeKey(formText);
              }
              replaceRecord(ctx, QStringLiteral("Build_File..tbCoLabReagentValues"),
                            {QStringLiteral("ExamCode"), QStringLiteral("ReagentCode"), QStringLiteral("MinValue"),
                             QStringLiteral("MaxValue"), QStringLiteral("MaleMinValue"), QStringLiteral("MaleMaxValue"),
                             QStringLiteral("FemaleMinValue"), QStringLiteral("FemaleMaxValue"), QStringLiteral("SIUnit"),
                             QStringLiteral("ConvUnit"), QStringLiteral("Factor"), QStringLiteral("Status"),
                             QStringLiteral("FormType"), QStringLiteral("ValueType"), QStringLiteral("FormCode"),
                             QStringLiteral("EmployeeID"), QStringLiteral("UpdatedDate"), QStringLiteral("Code")},
                            {exam, reagent, ctx.text(u"MinValue"), ctx.text(u"MaxValue"), ctx.text(u"MaleMinValue"),
                             ctx.text(u"MaleMaxValue"), ctx.text(u"FemaleMinValue"), ctx.text(u"FemaleMaxValue"),
                             ctx.text(u"SIUnit"), ctx.text(u"ConvUnit"), ctx.text(u"Factor"), status(ctx), formType,
                             valueType, formCode, ctx.text(u"UserID"), dates::stored(ctx.now()), code});
              return db::Recordset();
          });
}

void registerAgeValues(db::ProcedureRegistry &r)
{
    // An exam's normal values by age. Columns by position: code, exam, age,
    // minimum, maximum, the day the record was last saved (carried, not
    // saved back), unit, active flag.
    r.add(QStringLiteral("Lab_BF_SearchAgeNValues"), {QStringLiteral("ExamCode")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              return ctx.query(QStringLiteral("SELECT a.AgeCode AS \"Code\", a.ExamCode AS \"Exam\", a.Age AS \"Age\", "
                                              "a.MinValue AS \"Minimum Value\", a.MaxValue AS \"Maximum Value\", "
                                              "a.UpdatedDate AS \"Updated\", a.Unit AS \"Unit\", %1 AS \"Active\" "
                                              "FROM Laboratory..tbLab_BuildAgeNValues a WHERE a.ExamCode = ? "
                                              "ORDER BY a.AgeCode")
                                   .arg(StatusColumn.arg(QStringLiteral("a"))),
                               {codeKey(ctx.text(0))});
          });

    addExamRecordSave(r, QStringLiteral("Lab_BF_SaveAgeNValues"), QStringLiteral("Laboratory..tbLab_BuildAgeNValues"),
                      QStringLiteral("AgeCode"),
                      {QStringLiteral("Age"), QStringLiteral("MinValue"), QStringLiteral("MaxValue"), QStringLiteral("Unit")});
}

void registerInterpretations(db::ProcedureRegistry &r)
{
    // An exam's interpretations. Columns by position: code, exam, text,
    // active flag.
    r.add(QStringLiteral("Lab_BF_SearchInterpretation"), {QStringLiteral("ExamCode")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              return ctx.query(QStringLiteral("SELECT i.Code AS \"Code\", i.ExamCode AS \"Exam\", "
                                              "i.Interpretation AS \"Interpretation\", %1 AS \"Active\" "
                                              "FROM Laboratory..tbLab_BuildInterpretations i WHERE i.ExamCode = ? "
                                              "ORDER BY i.Code")
                                   .arg(StatusColumn.arg(QStringLiteral("i"))),
                               {codeKey(ctx.text(0))});
          });

    addExamRecordSave(r, QStringLiteral("Lab_BF_SaveInterpretation"),
                      QStringLiteral("Laboratory..tbLab_BuildInterpretations"), QStringLiteral("Code"),
                      {QStringLiteral("Interpretation")});
}

// What the result entry shows beside a value of the exam, for a patient of
// that sex and age: one row per active record.
//   Kind      "R" a reagent's normal values, "A" normal values by age,
//             "I" an interpretation
//   Code      the record's code in its table
//   Label     the reagent's name, or the age as written
//   MinValue, MaxValue
//             R: the range of the patient's sex when the record has one
//             (either bound filled), else the general range; A: its range
//   Unit      R: the conventional unit; A: its unit
//   SIUnit, Factor
//             R only
//   Interpretation
//             I only
//   Applies   "1" the record is for this patient; "0" its age leaves the
//             patient out; "" the age is no span that can be read, or the
//             patient's age is not known: the reader judges
// Rows in that order of kinds; reagents by name, ages from the youngest
// they cover as far as that can be read, interpretations by code.
void registerReading(db::ProcedureRegistry &r)
{
    r.add(QStringLiteral("Lab_GetExamNormalValues"),
          {QStringLiteral("ExamCode"), QStringLiteral("Sex=''"), QStringLiteral("Age=''")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              const QVariant exam = codeKey(ctx.text(0));
              const QString sex = ctx.text(1).trimmed().left(1).toUpper();
              const std::optional<double> age = ageInDays(ctx.text(2));
              QList<QVariantList> rows;

              const db::Recordset reagents = ctx.query(
                  QStringLiteral("SELECT v.Code, COALESCE(g.Reagent, ''), v.MinValue, v.MaxValue, v.MaleMinValue, "
                                 "v.MaleMaxValue, v.FemaleMinValue, v.FemaleMaxValue, v.ConvUnit, v.SIUnit, v.Factor "
                                 "FROM Build_File..tbCoLabReagentValues v "
                                 "LEFT JOIN Build_File..tbCoLabReagent g ON g.ReagentCode = v.ReagentCode "
                                 "WHERE v.ExamCode = ? AND v.Status = 1 ORDER BY UPPER(COALESCE(g.Reagent, '')), v.Code"),
                  {exam});
              for (int i = 0; i < reagents.recordCount(); ++i) {
                  int range = 2; // the general range
                  const int own = sex == QLatin1String("M") ? 4 : sex == QLatin1String("F") ? 6 : 0;
                  if (own > 0 && !(reagents.textAt(i, own).trimmed().isEmpty()
                                   && reagents.textAt(i, own + 1).trimmed().isEmpty()))
                      range = own;
                  rows.append({QStringLiteral("R"), reagents.valueAt(i, 0), reagents.textAt(i, 1),
                               reagents.textAt(i, range), reagents.textAt(i, range + 1), reagents.textAt(i, 8),
                               reagents.textAt(i, 9), reagents.textAt(i, 10), QString(), QStringLiteral("1")});
              }

              const db::Recordset ages =
                  ctx.query(QStringLiteral("SELECT AgeCode, Age, MinValue, MaxValue, Unit FROM "
                                           "Laboratory..tbLab_BuildAgeNValues WHERE ExamCode = ? AND Status = 1 "
                                           "ORDER BY AgeCode"),
                            {exam});
              // Spans that cannot be read go after those that can.
              QList<std::pair<double, QVariantList>> byAge;
              for (int i = 0; i < ages.recordCount(); ++i) {
                  const QString text = ages.textAt(i, 1);
                  const std::optional<AgeSpan> span = readAgeSpan(text);
                  QString applies;
                  if (span && age)
                      applies = span->covers(*age) ? QStringLiteral("1") : QStringLiteral("0");
                  byAge.append({span ? span->from : std::numeric_limits<double>::infinity(),
                                {QStringLiteral("A"), ages.valueAt(i, 0), text, ages.textAt(i, 2), ages.textAt(i, 3),
                                 ages.textAt(i, 4), QString(), QString(), QString(), applies}});
              }
              std::stable_sort(byAge.begin(), byAge.end(),
                               [](const auto &a, const auto &b) { return a.first < b.first; });
              for (const auto &[from, row] : byAge)
                  rows.append(row);

              const db::Recordset texts =
                  ctx.query(QStringLiteral("SELECT Code, Interpretation FROM Laboratory..tbLab_BuildInterpretations "
                                           "WHERE ExamCode = ? AND Status = 1 ORDER BY Code"),
                            {exam});
              for (int i = 0; i < texts.recordCount(); ++i)
                  rows.append({QStringLiteral("I"), texts.valueAt(i, 0), QString(), QString(), QString(), QString(),
                               QString(), QString(), texts.textAt(i, 1), QStringLiteral("1")});

              return db::Recordset({QStringLiteral("Kind"), QStringLiteral("Code"), QStringLiteral("Label"),
                                    QStringLiteral("MinValue"), QStringLiteral("MaxValue"), QStringLiteral("Unit"),
                                    QStringLiteral("SIUnit"), QStringLiteral("Factor"), QStringLiteral("Interpretation"),
                                    QStringLiteral("Applies")},
                                   rows);
          });
}

} // namespace

void registerReferenceValues(db::ProcedureRegistry &r)
{
    registerReagentValues(r);
    registerAgeValues(r);
    registerInterpretations(r);
    registerReading(r);
}

} // namespace hospitaldb::procs::formats

// The result form formats and their assignment to the exams.
#include "hospitaldb/procedures/common.h"
#include "hospitaldb/procedures/registry.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"

#include <cmath>

namespace hospitaldb::procs::formats {

namespace {

// A value sent as decimal text; empty is 0.
double decimal(db::ProcedureContext &ctx, QStringView param, const QString &what)
{
    const QVariant v = ctx.arg(param);
    // Only text is parsed here; a value that arrives with another type is left to the context's
    // own conversion.
    if (v.typeId() != QMetaType::QString)
        return ctx.number(param);
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        throw db::DbError(QStringLiteral("The %1 \"%2\" is not a number.").arg(what, t));
    return d;
}

} // namespace

// Registers the search and save of the formats, and the save that gives an exam its format pair.
// The handlers capture nothing; each works only from the context of its call.
void registerFormats(db::ProcedureRegistry &r)
{
    // The formats, by code: every one (mode "1"), or those whose
    // description begins with the text (mode "0", letter case ignored).
    // Columns by position: code, description, form type, value type, and
    // the active flag as "True" or "False".
    r.add(QStringLiteral("Lab_SearchFormFormats"), {QStringLiteral("Mode"), QStringLiteral("Description=''")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              QString where;
              QVariantList binds;
              // Any mode other than "1", an empty one included, searches by prefix. The condition
              // and its two binds are set together, since the query has placeholders only when the
              // condition is there.
              if (ctx.text(0).trimmed() != QLatin1String("1")) {
                  // The prefix becomes a range with its upper bound excluded. The text is put in
                  // upper case first, to agree with UPPER(Description) in the condition.
                  const auto [first, past] = db::dialect::prefixBounds(db::dialect::upperText(ctx.text(1)));
                  where = QStringLiteral("WHERE UPPER(Description) >= ? AND UPPER(Description) < ? ");
                  binds = {first, past};
              }
              // The %1 stands directly against ORDER BY, so the condition has to bring its own
              // trailing blank.
              return ctx.query(QStringLiteral("SELECT FormCode AS Code, Description, FormType AS \"Form Type\", "
                                              "ValueType AS \"Value Type\", "
                                              "CASE WHEN Active = 1 THEN 'True' ELSE 'False' END AS Active "
                                              "FROM Laboratory..tbLab_BuildFormFormats %1ORDER BY FormCode")
                                   .arg(where),
                               binds);
          });

    // Adds the format when its code is new, replaces it otherwise.
    r.add(QStringLiteral("Lab_SaveFormFormat"),
          {QStringLiteral("FormCode"), QStringLiteral("Description"), QStringLiteral("Active"),
           QStringLiteral("FormType"), QStringLiteral("ValueType")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              bool number = false;
              const QString codeText = ctx.text(u"FormCode").trimmed();
              const int code = codeText.toInt(&number);
              // An empty text or one like "12a" leaves number false and is refused with the same
              // message as a code out of range.
              if (!number || code < 1 || code > 32767)
                  throw db::DbError(QStringLiteral("The format code \"%1\" is not a number from 1 to 32767.").arg(codeText));
              const QString description = ctx.text(u"Description");
              // Trimmed for this test only; the description is stored with its blanks as sent.
              if (description.trimmed().isEmpty())
                  throw db::DbError(QStringLiteral("The format has no description."));
              // Columns and values pair by position, with the code last in both lists, as in the
              // other replaceRecord calls. Only "1" stores an active format: the "True" that the
              // search returns would be stored as 0 if sent back. The reagent values and the exams
              // hold their own copies of a format's pair, and this call does not name their
              // tables.
              replaceRecord(ctx, QStringLiteral("Laboratory..tbLab_BuildFormFormats"),
                            {QStringLiteral("Description"), QStringLiteral("Active"), QStringLiteral("FormType"),
                             QStringLiteral("ValueType"), QStringLiteral("UpdatedDate"), QStringLiteral("FormCode")},
                            {description, ctx.text(u"Active").trimmed() == QLatin1String("1") ? 1 : 0,
                             oneCharacterCode(ctx, u"FormType", QStringLiteral("form type"), true),
                             oneCharacterCode(ctx, u"ValueType", QStringLiteral("value type"), true),
                             dates::stored(ctx.now()), code});
              return db::Recordset();
          });

    // Writes an exam's format pair and its reference fields. An exam code
    // that names no exam writes nothing and fails.
    r.add(QStringLiteral("Lab_BF_SaveFormFormats"),
          {QStringLiteral("ExamID"), QStringLiteral("FormType"), QStringLiteral("ValueType"),
           QStringLiteral("DescriptiveMinValue"), QStringLiteral("DescriptiveMaxValue"),
           QStringLiteral("AdditionalDescription"), QStringLiteral("MaleMinValue"), QStringLiteral("MaleMaxValue"),
           QStringLiteral("FeMaleMinValue"), QStringLiteral("FeMaleMaxValue"), QStringLiteral("cuUnit"),
           QStringLiteral("siUnit"), QStringLiteral("ConversionFactor"), QStringLiteral("PromptData"),
           QStringLiteral("Remarks"), QStringLiteral("PromptData2"), QStringLiteral("DefaultValue"),
           QStringLiteral("Operator"), QStringLiteral("UserID")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              const QString exam = ctx.text(u"ExamID").trimmed();
              bool number = false;
              const qint64 examId = exam.toLongLong(&number);
              // Text that is no number gets the same message as an unknown exam, before any
              // statement runs.
              if (!number)
                  throw db::DbError(QStringLiteral("There is no exam \"%1\".").arg(exam));
              // The values follow the order of the placeholders, with the exam's key last for the
              // WHERE; a new column needs its value at the same place. Every listed column is
              // overwritten, so an empty limit or factor replaces the stored one with 0. The value
              // list is built before the statement runs, so a number refused by decimal leaves the
              // exam untouched. The exam keeps the pair, not the format's code;
              // fn_LabGetFormatCode finds the code again and takes the lowest when formats share a
              // pair, 3 out of 3 and 7.
              const int changed = ctx.execute(
                  QStringLiteral("UPDATE Build_File..tbCoLabExam SET FormType = ?, ValueType = ?, "
                                 "DescriptiveMinValue = ?, DescriptiveMaxValue = ?, AdditionalDescription = ?, "
                                 "MaleMinValue = ?, MaleMaxValue = ?, FeMaleMinValue = ?, FeMaleMaxValue = ?, "
                                 "cuUnit = ?, siUnit = ?, ConversionFactor = ?, PromptData = ?, Remarks = ?, "
                                 "PromptData2 = ?, DefaultValue = ?, Operator = ?, EmployeeID = ?, UpdatedDate = ? "
                                 "WHERE LabExamID = ?"),
                  {oneCharacterCode(ctx, u"FormType", QStringLiteral("form type"), true),
                   oneCharacterCode(ctx, u"ValueType", QStringLiteral("value type"), true), ctx.text(u"DescriptiveMinValue"),
                   ctx.text(u"DescriptiveMaxValue"), ctx.text(u"AdditionalDescription"),
                   decimal(ctx, u"MaleMinValue", QStringLiteral("male minimum")),
                   decimal(ctx, u"MaleMaxValue", QStringLiteral("male maximum")),
                   decimal(ctx, u"FeMaleMinValue", QStringLiteral("female minimum")),
                   decimal(ctx, u"FeMaleMaxValue", QStringLiteral("female maximum")), ctx.text(u"cuUnit"),
                   ctx.text(u"siUnit"), decimal(ctx, u"ConversionFactor", QStringLiteral("conversion factor")),
                   ctx.text(u"PromptData"), ctx.text(u"Remarks"), ctx.text(u"PromptData2"), ctx.text(u"DefaultValue"),
                   ctx.text(u"Operator"), ctx.text(u"UserID"), dates::stored(ctx.now()), examId});
              // The row count of the update serves as the existence check, which spares a query
              // beforehand. With no row matched, nothing has been written when this throws.
              if (changed == 0)
                  throw db::DbError(QStringLiteral("There is no exam \"%1\".").arg(exam));
              return db::Recordset();
          });

}

} // namespace hospitaldb::procs::formats

// The exam master record: its save and the printed list of exams.
#include "hospitaldb/procedures/masterfiles/numbers.h"
#include "hospitaldb/procedures/registry.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"


#include <cmath>
#include <optional>

namespace hospitaldb::procs::masterfiles {

namespace {

// Registers two procedures on the laboratory exam table: one writes a single exam record, the
// other lists exams with their rates for printing. A save reads its arguments by the names listed
// here, turns the text of the screen's boxes into numbers, flags and checked codes, and then
// writes them to the database. The small helpers throw a DbError carrying a readable message as
// soon as a value is unacceptable, and all of them run before the first write, so a refused save
// changes nothing. The values and the column names are two parallel lists and must be kept in the
// same order.
const QStringList examParams = {
    QStringLiteral("ExamID"),        QStringLiteral("Exam"),          QStringLiteral("ShortName"),
    QStringLiteral("SectionID"),     QStringLiteral("RateA"),         QStringLiteral("RateB"),
    QStringLiteral("RateC"),         QStringLiteral("RateD"),         QStringLiteral("RateE"),
    QStringLiteral("ProfFeeA"),      QStringLiteral("ProfFeeB"),      QStringLiteral("ProfFeeC"),
    QStringLiteral("ProfFeeD"),      QStringLiteral("ProfFeeE"),      QStringLiteral("FixRate"),
    QStringLiteral("Status"),        QStringLiteral("MedicareType"),  QStringLiteral("Common"),
    QStringLiteral("Classification"), QStringLiteral("Confidential"), QStringLiteral("ISOFormCode"),
    QStringLiteral("ProcedureType"), QStringLiteral("OpenQuantity"),  QStringLiteral("OpenProfFee"),
    QStringLiteral("IsProcedure"),   QStringLiteral("AutoMarkUp"),    QStringLiteral("Form"),
    QStringLiteral("ProfID1"),       QStringLiteral("LabGroup"),      QStringLiteral("HolidayMarkup"),
    QStringLiteral("WithPF"),        QStringLiteral("SupExamID"),     QStringLiteral("ResultName"),
    QStringLiteral("WithReagent"),   QStringLiteral("Detail"),        QStringLiteral("MarkupPercentage"),
    QStringLiteral("MaxQty"),        QStringLiteral("UserID"),
};


// A number typed into a box; empty is 0, nothing when it is no number.
std::optional<double> parsed(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Unlike amount, this sets no range and strips no commas: "-5" is accepted and "1,000" is refused.
// The what argument is the wording that names the box in the message.
double number(const QString &text, const QString &what)
{
    const std::optional<double> value = parsed(text);
    if (!value)
        throw db::DbError(QStringLiteral("The %1 \"%2\" is not a number.").arg(what, text.trimmed()));
    return *value;
}

// An amount of a rate or fee box; grouping commas are allowed ("1,234.50").
double amount(const QString &text, const QString &what)
{
    const std::optional<double> value = parsed(QString(text).remove(QLatin1Char(',')));
    // Both limits are inclusive, so 0 and 9999999999.99 pass. The message quotes the text as
    // typed, commas included.
    if (!value || *value < 0 || *value > 9999999999.99)
        throw db::DbError(QStringLiteral("The %1 \"%2\" is not an amount.").arg(what, text.trimmed()));
    return *value;
}

// A 1/0 flag as the screen sends it; anything but "1" is off.
int bit(const QString &text) { return text.trimmed() == QLatin1String("1") ? 1 : 0; }

// A code that must name a row of another table, or nothing (Null).
QVariant reference(db::ProcedureContext &ctx, const QString &code, const QString &table, const QString &column,
                   const QString &refusal)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return QVariant(); // Null
    // The column is compared as text, so a code that isn't numeric finds no row and gets the
    // refusal message. The match is exact: for a stored number 7, "07" is refused. Table and
    // column are put into the SQL itself and must come from the code, as they do here; only the
    // user's code is bound.
    if (ctx.query(QStringLiteral("SELECT 1 FROM %1 WHERE CAST(%2 AS TEXT) = ?").arg(table, column), {c}).isEmpty())
        throw db::DbError(refusal.arg(c));
    return c;
}

// Updates the exam's row or inserts it when there is none, then derives its division from the
// section.
db::Recordset saveExam(db::ProcedureContext &ctx)
{
    const QString code = ctx.text(u"ExamID").trimmed();
    // Makes the toLongLong conversion of the code below meaningful; without it, text such as "2A"
    // would become exam 0.
    if (!isWholeNumber(code))
        throw db::DbError(QStringLiteral("The exam code \"%1\" is not a number.").arg(code));
    const QVariant section =
        reference(ctx, ctx.text(u"SectionID"), QStringLiteral("Build_File..tbCoLabSection"),
                  QStringLiteral("LabSectionID"), QStringLiteral("Section %1 is not a laboratory section."));
    const QVariant reader = reference(ctx, ctx.text(u"ProfID1"), QStringLiteral("Build_File..tbCoDoctor"),
                                      QStringLiteral("DoctorID"), QStringLiteral("Reader %1 is not a doctor of the hospital."));
    QVariant supplemental = reference(ctx, ctx.text(u"SupExamID"), QStringLiteral("Build_File..tbCoLabExam"),
                                      QStringLiteral("LabExamID"), QStringLiteral("Exam %1 is not a laboratory exam."));
    // The reference comes back as text and is stored as a number. Null is left alone, because
    // converting it would give 0 in place of "no supplemental exam".
    if (!supplemental.isNull())
        supplemental = supplemental.toString().toLongLong();

    const QString rates = QStringLiteral("ABCDE");
    // The order must match columns below, position by position, with the exam code first. A new
    // property needs an entry at the same place in both lists, and in examParams if the screen
    // sends it.
    QVariantList values{code.toLongLong(),
                        ctx.text(u"Exam"),
                        ctx.text(u"ShortName"),
                        ctx.text(u"ResultName"),
                        section};
    // Each letter completes a parameter name, "Rate" and "A" giving "RateA", and also the wording
    // of a refusal, "rate A". All five rates go before the fees because the columns are listed
    // that way.
    for (const QChar c : rates)
        values << amount(ctx.text(QStringLiteral("Rate") + c), QStringLiteral("rate ") + c);
    for (const QChar c : rates)
        values << amount(ctx.text(QStringLiteral("ProfFee") + c), QStringLiteral("professional fee ") + c);
    // Some values land under another column name: ISOFormCode in ISOCode, LabGroup in LabGrp,
    // UserID in EmployeeID. A fraction in the maximum quantity is cut off, so "2.9" is stored as
    // 2.
    values << ctx.text(u"FixRate").trimmed() << ctx.text(u"Status").trimmed()
           << ctx.text(u"MedicareType").trimmed() << ctx.text(u"Common").trimmed()
           << ctx.text(u"Classification").trimmed() << ctx.text(u"Confidential").trimmed()
           << ctx.text(u"ISOFormCode") << ctx.text(u"ProcedureType").trimmed() << bit(ctx.text(u"OpenQuantity"))
           << bit(ctx.text(u"OpenProfFee")) << bit(ctx.text(u"IsProcedure")) << ctx.text(u"AutoMarkUp").trimmed()
           << ctx.text(u"Form").trimmed() << reader << ctx.text(u"LabGroup").trimmed()
           << bit(ctx.text(u"HolidayMarkup")) << bit(ctx.text(u"WithPF")) << supplemental
           << bit(ctx.text(u"WithReagent")) << bit(ctx.text(u"Detail"))
           << number(ctx.text(u"MarkupPercentage"), QStringLiteral("markup percentage"))
           << qint64(number(ctx.text(u"MaxQty"), QStringLiteral("maximum quantity")))
           << ctx.text(u"UserID") << dates::stored(ctx.now());

    // Every property of the exam; the result format and the reference values
    // are the format assignment's and stay as they are. The division follows
    // the section.
    static const QStringList columns = {
        QStringLiteral("LabExamID"),      QStringLiteral("LabExam"),      QStringLiteral("ShortName"),
        QStringLiteral("ResultName"),     QStringLiteral("SectionID"),    QStringLiteral("RateA"),
        QStringLiteral("RateB"),          QStringLiteral("RateC"),        QStringLiteral("RateD"),
        QStringLiteral("RateE"),          QStringLiteral("ProfFeeA"),     QStringLiteral("ProfFeeB"),
        QStringLiteral("ProfFeeC"),       QStringLiteral("ProfFeeD"),     QStringLiteral("ProfFeeE"),
        QStringLiteral("FixRate"),        QStringLiteral("Status"),       QStringLiteral("MedicareType"),
        QStringLiteral("Common"),         QStringLiteral("Classification"), QStringLiteral("Confidential"),
        QStringLiteral("ISOCode"),        QStringLiteral("ProcedureType"), QStringLiteral("OpenQuantity"),
        QStringLiteral("OpenProfFee"),    QStringLiteral("IsProcedure"),  QStringLiteral("AutoMarkUp"),
        QStringLiteral("Form"),           QStringLiteral("ProfID1"),      QStringLiteral("LabGrp"),
        QStringLiteral("HolidayMarkup"),  QStringLiteral("WithPF"),       QStringLiteral("SupplementalExamID"),
        QStringLiteral("WithReagent"),    QStringLiteral("Detail"),       QStringLiteral("MarkupPercentage"),
        QStringLiteral("MaxQty"),         QStringLiteral("EmployeeID"),   QStringLiteral("UpdatedDate"),
    };
    QStringList sets;
    // Starts at 1 because column 0 is the key, which belongs in the WHERE clause.
    for (int i = 1; i < columns.size(); ++i)
        sets << columns.at(i) + QStringLiteral(" = ?");
    // The UPDATE binds the key last, so the code moves from the front to the end: (12, "CBC", ...)
    // becomes ("CBC", ..., 12).
    QVariantList updateValues = values.mid(1);
    updateValues << values.first();
    const int changed = ctx.execute(QStringLiteral("UPDATE Build_File..tbCoLabExam SET %1 WHERE LabExamID = ?")
                                        .arg(sets.join(QStringLiteral(", "))),
                                    updateValues);
    // No row changed means the code is new. The INSERT names the key as its first column, so it
    // takes values in their original order.
    if (changed == 0) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        ctx.execute(QStringLiteral("INSERT INTO Build_File..tbCoLabExam (%1) VALUES (%2)")
                        .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    values);
    }
    // Runs after the UPDATE or INSERT because the exam's row must exist by now. Without a section
    // this step is skipped and DivisionCode isn't touched.
    if (!section.isNull())
        ctx.execute(QStringLiteral("UPDATE Build_File..tbCoLabExam SET DivisionCode = (SELECT s.DivisionCode FROM "
                                   "Build_File..tbCoLabSection s WHERE s.LabSectionID = ?) WHERE LabExamID = ?"),
                    {section, values.first()});
    return db::Recordset();
}

} // namespace

// In the list, a Mode other than "A" gives every exam. Only status "I" counts as inactive; a Null
// status is turned into '' first, since comparing Null with 'I' would drop the exam from the
// active list. Exams whose section is empty or not found are printed last, under "(NO SECTION)".
void registerExams(db::ProcedureRegistry &r)
{
    // Adds the exam when its code is new, replaces its properties otherwise.
    r.add(QStringLiteral("Lab_BF_Save_ExamProperties"), examParams, db::Access::Writes, saveExam);

    // The rows of the list of items and exams: "A" the active exams, "B" all.
    r.addQuery(QStringLiteral("Lab_Report_ItemsExamsList"), {QStringLiteral("Mode")},
               QStringLiteral(
                   "SELECT COALESCE(s.LabSection, '(NO SECTION)') AS Section, e.LabExamID AS Code, "
                   "e.LabExam AS Exam, e.ShortName, e.RateA, e.RateB, e.RateC, e.RateD, e.RateE, "
                   "CASE WHEN e.Status = 'I' THEN 'Inactive' ELSE 'Active' END AS Status, "
                   "CASE WHEN :Mode = 'A' THEN 'ACTIVE EXAMS ONLY' ELSE 'ALL EXAMS' END AS Listing "
                   "FROM Build_File..tbCoLabExam e "
                   "LEFT JOIN Build_File..tbCoLabSection s ON s.LabSectionID = e.SectionID "
                   "WHERE :Mode <> 'A' OR COALESCE(e.Status, '') <> 'I' "
                   "ORDER BY CASE WHEN s.LabSection IS NULL THEN 1 ELSE 0 END, s.LabSection, e.LabExam, e.LabExamID"));
}

} // namespace hospitaldb::procs::masterfiles

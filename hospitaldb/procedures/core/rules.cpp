// The procedures behind the shared charging rules: the holiday calendar, the
// age and format-code functions, the technologist's name, the closed-account
// and pending checks, the exam record, the server's date parts, the STAT
// nature and the per-patient-type surcharge.
#include "hospitaldb/procedures/common.h"
#include "hospitaldb/procedures/registry.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/value.h"

#include <QDate>
#include <QDateTime>

namespace hospitaldb::procs {

namespace {

db::Recordset oneValue(const QString &column, const QVariant &value)
{
    return db::Recordset(QStringList{column}, QList<QVariantList>{QVariantList{value}});
}

} // namespace

void registerRules(db::ProcedureRegistry &r)
{
    // A row when the server's day is a holiday: a holiday of that date, or a
    // yearly one of that month and day; a dated holiday comes first.
    r.add(QStringLiteral("global_VerifyHoliday"), {}, db::Access::Reads, [](db::ProcedureContext &ctx) {
        const QDate today = ctx.now().date();
        return ctx.query(QStringLiteral("SELECT HolidayGreeting, HolidayName, HolidayDate "
                                        "FROM Build_File..tbCoHoliday "
                                        "WHERE HolidayDate = ? OR (Yearly = 1 AND substr(HolidayDate, 6, 5) = ?) "
                                        "ORDER BY Yearly, HolidayDate"),
                         {dates::stored(today), today.toString(QStringLiteral("MM-dd"))});
    });

    // The format code of a value type and form type; 0 when no format has
    // the pair.
    r.addQuery(QStringLiteral("fn_LabGetFormatCode"), {QStringLiteral("ValueType"), QStringLiteral("FormType")},
               QStringLiteral("SELECT COALESCE(MIN(FormCode), 0) AS Code FROM Laboratory..tbLab_BuildFormFormats "
                              "WHERE ValueType = :ValueType AND FormType = :FormType"));

    // The age on the given date and time of someone born on BirthDate.
    r.add(QStringLiteral("fn_LabComputeAge"), {QStringLiteral("BirthDate"), QStringLiteral("CurrentDate=NULL")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              QDateTime now = db::toDateTime(ctx.arg(1));
              if (!now.isValid())
                  now = ctx.now();
              return oneValue(QStringLiteral("Age"), ageText(db::toDate(ctx.arg(0)), now.date()));
          });

    // The name under which a technologist signs, for an employee code.
    r.addQuery(QStringLiteral("Lab_GetMedTech"), {QStringLiteral("EmployeeID")},
               QStringLiteral("SELECT MedTech AS Medtech FROM Laboratory..tbLabMedTech "
                              "WHERE EmployeeID = :EmployeeID AND Active = 1"));

    // A row when the department has cleared the admission or visit for
    // discharge: its account is then closed to the department's charges.
    r.addQuery(QStringLiteral("Lab_CheckClearance"), {QStringLiteral("IdNum"), QStringLiteral("DepartmentCode=''")},
               QStringLiteral("SELECT IdNum, ClearDate, UserId FROM Laboratory..tbLabDischargeNotice "
                              "WHERE IdNum = :IdNum AND DepartmentCode = :DepartmentCode "
                              "AND ClearDate IS NOT NULL"));

    // What is still pending for an admission: charged request lines waiting
    // ("X") and requests that its nursing station filed for the department
    // and nobody has taken up yet.
    r.addQuery(QStringLiteral("Lab_CheckWithPending"), {QStringLiteral("IdNum"), QStringLiteral("DepartmentCode='LB'")},
               QStringLiteral("SELECT (SELECT COUNT(*) FROM Laboratory..tbLabMaster "
                              "        WHERE IdNum = :IdNum AND Status = 'X') "
                              "     + (SELECT COUNT(*) FROM Laboratory..tbLabNurseRequest "
                              "        WHERE IdNum = :IdNum AND DepartmentCode = :DepartmentCode AND Status = 'X') "
                              "       AS Total"));

    // The exam record: the master row of one exam with its section, division
    // and supplemental exam.
    r.add(QStringLiteral("sp_LabLoadExamEntry"), {QStringLiteral("ExamID")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              return ctx.query(
                  QStringLiteral(
                      "SELECT e.LabExamID AS ExamID, e.LabExam AS Exam, e.RateA, e.RateB, e.RateC, e.RateD, e.RateE, "
                      "e.Status, e.Classification, e.ProfFeeA, e.ProfFeeB, e.ProfFeeC, e.ProfFeeD, e.ProfFeeE, "
                      "e.WithPF, e.OpenProfFee, e.OpenQuantity, e.FixRate, e.IsProcedure, e.ProfID1, e.ShortName, "
                      "e.DivisionCode, d.Division, e.ProcedureType, e.SectionID, s.LabSection AS Section, "
                      "e.AutoMarkUp, e.Form, e.LabGrp, e.Common, e.Confidential, e.MedicareType, e.ISOCode, "
                      "e.HolidayMarkup, e.SupplementalExamID, x.LabExam AS SupplementalExam, e.ConversionFactor, "
                      "e.cuUnit, e.siUnit, e.DescriptiveMaxValue, e.DescriptiveMinValue, e.AdditionalDescription, "
                      "e.MaleMinValue, e.MaleMaxValue, e.FeMaleMinValue, e.FeMaleMaxValue, e.PromptData, "
                      "e.PromptData2, e.Remarks, e.FormType, e.ValueType, e.ResultName, e.WithReagent, "
                      "e.MarkupPercentage, e.DefaultValue, e.Operator, e.MaxQty, e.Detail "
                      "FROM Build_File..tbCoLabExam e "
                      "LEFT JOIN Build_File..tbCoLabSection s ON s.LabSectionID = e.SectionID "
                      "LEFT JOIN Build_File..tbCoLabDivision d ON d.DivisionCode = e.DivisionCode "
                      "LEFT JOIN Build_File..tbCoLabExam x ON x.LabExamID = e.SupplementalExamID "
                      "WHERE e.LabExamID = ?"),
                  {numberKey(ctx.text(0))});
          });

    // A part of the server's date and time: 1 year, 2 month, 3 day, 4 day of
    // the week (1 Sunday), 5 hour (0 to 23), 6 minute, 7 second. No row for
    // any other code.
    r.add(QStringLiteral("Lab_GetDatePart"), {QStringLiteral("DatePart")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              bool ok = false;
              const int code = ctx.text(0).trimmed().toInt(&ok);
              const QDateTime now = ctx.now();
              QVariant part;
              switch (ok ? code : 0) {
              case 1: part = now.date().year(); break;
              case 2: part = now.date().month(); break;
              case 3: part = now.date().day(); break;
              case 4: part = now.date().dayOfWeek() % 7 + 1; break;
              case 5: part = now.time().hour(); break;
              case 6: part = now.time().minute(); break;
              case 7: part = now.time().second(); break;
              default: return db::Recordset(QStringList{QStringLiteral("DatePart")}, {});
              }
              return oneValue(QStringLiteral("DatePart"), part);
          });

    // The STAT nature of an exam: "Y" always STAT, "N" never, "" either.
    r.add(QStringLiteral("Lab_GetExamType"), {QStringLiteral("ExamID")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              return ctx.query(QStringLiteral("SELECT ProcedureType AS Stat FROM Build_File..tbCoLabExam "
                                              "WHERE LabExamID = ?"),
                               {numberKey(ctx.text(0))});
          });

    // Whether an exam carries a surcharge for a patient type ("Y").
    r.add(QStringLiteral("Lab_WithSurcharge"), {QStringLiteral("ExamID"), QStringLiteral("PatientType")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              return ctx.query(QStringLiteral("SELECT WithSurcharge FROM Build_File..tbCoLabSurcharge "
                                              "WHERE ExamID = ? AND PatientType = ?"),
                               {numberKey(ctx.text(0)), ctx.text(1)});
          });
}

} // namespace hospitaldb::procs

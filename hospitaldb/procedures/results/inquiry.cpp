// The readers of the results inquiry and its logbooks: the patients found by
// name, number or charge slip, the requests and results the result viewer
// shows, and the rows of the per-patient and crossmatching logbooks.
#include "hospitaldb/procedures/common.h"
#include "hospitaldb/procedures/registry.h"
#include "hospitaldb/procedures/results/results_p.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"

namespace hospitaldb::procs::results {

namespace {

// The request lines of a patient, with the patient master or the walk-in
// register for the name.
const QString kLines = QStringLiteral("FROM Laboratory..tbLabMaster l "
                                      "JOIN Build_File..tbCoLabExam e ON e.LabExamID = l.ExamID "
                                      "LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = l.HospNum "
                                      "LEFT JOIN Patient_Data..tbCashPatient c ON c.HospNum = l.HospNum ");

// The search values as the inquiry sends them.
struct PatientSearch {
    QString lastName, hospNum, idNum, refNum;
    int type = 0;
    QString orNum;
};

// One row per patient and admission or visit: in-patients are the all-digit
// admission numbers, cash patients the hospital numbers with a T, the
// regular patients the rest; a charge-slip number (type 3) finds the
// slip's patient of any type. Cancelled lines find nobody.
db::Recordset loadPatients(db::ProcedureContext &ctx, const PatientSearch &s, const QString &extraWhere,
                           bool withRequestNum)
{
    QString sql = QStringLiteral("SELECT DISTINCT l.IdNum AS \"Adm. #\", l.HospNum AS \"Hosp. #\", "
                                 "COALESCE(m.LastName, c.LastName, '') AS \"Last Name\", "
                                 "COALESCE(m.FirstName, c.FirstName, '') AS \"First Name\", "
                                 "COALESCE(m.MiddleName, c.MiddleName, '') AS \"Middle Name\"");
    if (withRequestNum)
        sql += QStringLiteral(", l.RequestNum AS \"RequestNum\"");
    sql += QLatin1Char(' ') + kLines + QStringLiteral("WHERE l.Status <> 'R' ") + extraWhere;
    QVariantList args;
    if (!s.refNum.isEmpty()) {
        sql += QStringLiteral("AND l.RefNum = ? ");
        args << s.refNum;
    }
    if (!s.hospNum.isEmpty()) {
        sql += QStringLiteral("AND l.HospNum = ? ");
        args << s.hospNum;
    }
    if (!s.idNum.isEmpty()) {
        sql += QStringLiteral("AND l.IdNum = ? ");
        args << s.idNum;
    }
    if (!s.lastName.isEmpty()) {
        const auto [low, high] = db::dialect::prefixBounds(db::dialect::upperText(s.lastName));
        sql += QStringLiteral("AND UPPER(COALESCE(m.LastName, c.LastName, '')) >= ? "
                              "AND UPPER(COALESCE(m.LastName, c.LastName, '')) < ? ");
        args << low << high;
    }
    if (!s.orNum.isEmpty()) {
        sql += QStringLiteral("AND l.ORNum = ? ");
        args << s.orNum;
    }
    sql += QStringLiteral("ORDER BY 3, 4, 5, 1");
    if (withRequestNum)
        sql += QStringLiteral(", 6");
    const db::Recordset all = ctx.query(sql, args);
    if (s.type == 3)
        return all;
    QList<QVariantList> rows;
    for (int i = 0; i < all.recordCount(); ++i) {
        const QString idNum = all.valueAt(i, 0).toString().trimmed();
        const QString hospNum = all.valueAt(i, 1).toString();
        bool digits = !idNum.isEmpty();
        for (const QChar ch : idNum)
            digits = digits && ch.isDigit();
        const int type = digits ? 0 : hospNum.contains(QLatin1Char('T'), Qt::CaseInsensitive) ? 2 : 1;
        if (type != s.type)
            continue;
        QVariantList row;
        for (int c = 0; c < all.fieldNames().size(); ++c)
            row << all.valueAt(i, c);
        rows << row;
    }
    return db::Recordset(all.fieldNames(), rows);
}

PatientSearch fromFive(db::ProcedureContext &ctx)
{
    return {ctx.text(0).trimmed(), ctx.text(1).trimmed(), ctx.text(2).trimmed(), ctx.text(4).trimmed(),
            ctx.text(3).trimmed().toInt(), QString()};
}

const QStringList kFive = {QStringLiteral("LastName=''"), QStringLiteral("HospNum=''"), QStringLiteral("IdNum=''"),
                           QStringLiteral("PatientType='0'"), QStringLiteral("RefNum=''")};

// A date argument of a report: the first or the last moment of its day.
QVariant dayBound(const QVariant &value, bool end)
{
    const QDate d = dates::readDate(value);
    if (!d.isValid())
        return {};
    return end ? dates::dayEnd(d) : dates::dayStart(d);
}

} // namespace

void registerInquiryReaders(db::ProcedureRegistry &r)
{
    // The patients with laboratory requests.
    r.add(QStringLiteral("sp_LabLoadPatients_WithExam2"), kFive, db::Access::Reads,
          [](db::ProcedureContext &ctx) { return loadPatients(ctx, fromFive(ctx), {}, false); });

    // The crossmatch requests (the exams whose results print on the
    // crossmatch sheet, form type "G"), one row each.
    r.add(QStringLiteral("sp_LabLoadPatients_WithCrossmatch"), kFive, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              return loadPatients(ctx, fromFive(ctx), QStringLiteral("AND e.FormType = 'G' "), true);
          });

    // The patients of the LRA logbook: charge slip and receipt first.
    r.add(QStringLiteral("sp_LabLoadPatients_Logbook"),
          {QStringLiteral("RefNum=''"), QStringLiteral("ORNum=''"), QStringLiteral("LastName=''"),
           QStringLiteral("HospNum=''"), QStringLiteral("IdNum=''"), QStringLiteral("PatientType='0'")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              PatientSearch s{ctx.text(2).trimmed(), ctx.text(3).trimmed(), ctx.text(4).trimmed(),
                              ctx.text(0).trimmed(), ctx.text(5).trimmed().toInt(), ctx.text(1).trimmed()};
              return loadPatients(ctx, s, {}, false);
          });

    // The result viewer: the request lines of an admission or visit (or of
    // one charge slip), newest first, with their result state.
    r.add(QStringLiteral("Lab_ResultViewer_GetRequests"), {QStringLiteral("IdNum"), QStringLiteral("RefNum=''")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              QString sql = QStringLiteral(
                                "SELECT l.RequestNum, l.RefNum, l.RequestDate, e.LabExam, "
                                "COALESCE(s.LabSection, '') AS Section, l.Stat, l.Status, l.ResultDate, "
                                "COALESCE(rb.MedTech, l.ResultBy, '') AS ResultBy, l.VerifiedDate, "
                                "COALESCE(vb.MedTech, l.VerifiedBy, '') AS VerifiedBy, "
                                "COALESCE(l.ResultRemarks, '') AS ResultRemarks, e.FormType, e.ValueType, "
                                "l.HospNum, %1 AS PatientName ")
                                .arg(QStringLiteral("COALESCE(%1, %2, '')")
                                         .arg(patientNameSql(QStringLiteral("m")), patientNameSql(QStringLiteral("c"))))
                  + kLines
                  + QStringLiteral("LEFT JOIN Build_File..tbCoLabSection s ON s.LabSectionID = e.SectionID "
                                   "LEFT JOIN Laboratory..tbLabMedTech rb ON rb.EmployeeID = l.ResultBy "
                                   "LEFT JOIN Laboratory..tbLabMedTech vb ON vb.EmployeeID = l.VerifiedBy "
                                   "WHERE l.IdNum = ? AND l.Status <> 'R' ");
              QVariantList args{ctx.text(0).trimmed()};
              if (!ctx.text(1).trimmed().isEmpty()) {
                  sql += QStringLiteral("AND l.RefNum = ? ");
                  args << ctx.text(1).trimmed();
              }
              sql += QStringLiteral("ORDER BY l.RequestDate DESC, l.RequestNum DESC");
              return ctx.query(sql, args);
          });

    // The saved result lines of one request, in their order.
    r.add(QStringLiteral("Lab_ResultViewer_GetResults"), {QStringLiteral("RequestNum")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              return ctx.query(QStringLiteral("SELECT r.LineNo, COALESCE(NULLIF(r.Item, ''), e.LabExam, '') AS Exam, "
                                              "r.Result, r.Flag, r.NormalValues, r.Unit, r.SIResult, r.ColumnA, "
                                              "r.ColumnB FROM Laboratory..tbLabResult r "
                                              "LEFT JOIN Build_File..tbCoLabExam e ON e.LabExamID = r.ExamID "
                                              "WHERE r.RequestNum = ? ORDER BY r.LineNo"),
                               {ctx.arg(0).toLongLong()});
          });

    // The per-patient LRA logbook: every request line of the patient in the
    // days, with its result and who entered and verified it.
    r.add(QStringLiteral("Lab_Report_Logbook_PerPatient"),
          {QStringLiteral("HospNum"), QStringLiteral("DateFrom"), QStringLiteral("DateTo")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              return ctx.query(
                  QStringLiteral("SELECT l.RequestDate, l.RequestNum, l.RefNum AS ChargeSlip, l.HospNum, l.IdNum, "
                                 "%1 AS PatientName, COALESCE(s.LabSection, '(NO SECTION)') AS SectionName, "
                                 "e.LabExam AS ExamName, CASE WHEN l.Stat = 'Y' THEN 'STAT' ELSE '' END AS Stat, "
                                 "CASE WHEN l.Status = 'R' THEN 'CANCELLED' WHEN l.VerifiedDate IS NOT NULL THEN 'VERIFIED' "
                                 "WHEN l.ResultDate IS NOT NULL THEN 'WITH RESULT' ELSE 'PENDING' END AS ResultStatus, "
                                 "l.ResultDate, COALESCE(rb.MedTech, l.ResultBy, '') AS ResultBy, l.VerifiedDate, "
                                 "COALESCE(vb.MedTech, l.VerifiedBy, '') AS VerifiedBy ")
                          .arg(QStringLiteral("COALESCE(%1, %2, '')")
                                   .arg(patientNameSql(QStringLiteral("m")), patientNameSql(QStringLiteral("c"))))
                      + kLines
                      + QStringLiteral("LEFT JOIN Build_File..tbCoLabSection s ON s.LabSectionID = e.SectionID "
                                       "LEFT JOIN Laboratory..tbLabMedTech rb ON rb.EmployeeID = l.ResultBy "
                                       "LEFT JOIN Laboratory..tbLabMedTech vb ON vb.EmployeeID = l.VerifiedBy "
                                       "WHERE l.HospNum = ? AND l.RequestDate BETWEEN ? AND ? "
                                       "ORDER BY l.RequestDate, l.RequestNum"),
                  {ctx.text(0).trimmed(), dayBound(ctx.arg(1), false), dayBound(ctx.arg(2), true)});
          });

    // The crossmatching logbook of one crossmatch request: the request and
    // its patient, then each result line.
    r.add(QStringLiteral("Lab_Report_LogbookCrossmatch"), {QStringLiteral("RequestNum")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              return ctx.query(
                  QStringLiteral("SELECT l.RequestNum, l.RequestDate, l.RefNum AS ChargeSlip, l.HospNum, l.IdNum, "
                                 "%1 AS PatientName, e.LabExam AS ExamName, l.ResultDate, "
                                 "COALESCE(rb.MedTech, l.ResultBy, '') AS ResultBy, l.VerifiedDate, "
                                 "COALESCE(vb.MedTech, l.VerifiedBy, '') AS VerifiedBy, "
                                 "COALESCE(NULLIF(r.Item, ''), e.LabExam, '') AS Item, COALESCE(r.Result, '') AS Result, "
                                 "COALESCE(l.ResultRemarks, '') AS Remarks ")
                          .arg(QStringLiteral("COALESCE(%1, %2, '')")
                                   .arg(patientNameSql(QStringLiteral("m")), patientNameSql(QStringLiteral("c"))))
                      + kLines
                      + QStringLiteral("LEFT JOIN Laboratory..tbLabResult r ON r.RequestNum = l.RequestNum "
                                       "LEFT JOIN Laboratory..tbLabMedTech rb ON rb.EmployeeID = l.ResultBy "
                                       "LEFT JOIN Laboratory..tbLabMedTech vb ON vb.EmployeeID = l.VerifiedBy "
                                       "WHERE l.RequestNum = ? ORDER BY r.LineNo"),
                  {ctx.arg(0).toLongLong()});
          });
}

} // namespace hospitaldb::procs::results

// A charge slip's request lines after their posting: the header and lines as
// the cancellation screens show them, their charges, the cancellation of a
// line (whole or part of its quantity) and the change of its specimen.
//
// A cancellation reaches every row that carries the line's quantity and
// amount: the laboratory master line (each member line of a profile), the
// account's charge, the ward's log-book line and, for a cash patient, the
// assessment row. A whole cancellation marks the rows "R"; a partial one
// leaves the standing row with what remains and adds beside it a row "R"
// with the cancelled quantity and amount, so that the ledger and the reports
// (which pass over "R") and a second cancellation see what is left.
#include "hospitaldb/procedures/common.h"
#include "hospitaldb/procedures/registry.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"

#include <QRegularExpression>

#include <cmath>

namespace hospitaldb::procs::cancellation {

namespace {

double cents(double amount) { return std::round(amount * 100.0) / 100.0; }

// One kind of row that carries a quantity and an amount.
struct ChargeTable {
    QString table;        // with its database
    QString key;          // the row's own number
    QStringList copied;   // the columns a cancelled part takes over as they are
    bool audit = true;    // CancelledBy and CancelledDate are kept
};

const ChargeTable LabMaster{
    QStringLiteral("Laboratory..tbLabMaster"), QStringLiteral("RequestNum"),
    {QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("ExamID"), QStringLiteral("UserID"),
     QStringLiteral("PatientClass"), QStringLiteral("RoomID"), QStringLiteral("DoctorID"), QStringLiteral("Stat"),
     QStringLiteral("RefNum"), QStringLiteral("RequestDate"), QStringLiteral("Remarks"), QStringLiteral("Transplant"),
     QStringLiteral("Dialysis"), QStringLiteral("SpecimenID"), QStringLiteral("NurseRequestNum"),
     QStringLiteral("ProfileID"), QStringLiteral("ReaderID"), QStringLiteral("ReaderFee"), QStringLiteral("DoctorName"),
     QStringLiteral("OpService"), QStringLiteral("ORNum")}};
const ChargeTable BillingCharge{
    QStringLiteral("Billing..tbBillingCharge"), QStringLiteral("ChargeID"),
    {QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("TransDate"), QStringLiteral("RevenueID"),
     QStringLiteral("ItemID"), QStringLiteral("RefNum"), QStringLiteral("UserID"), QStringLiteral("RoomID"),
     QStringLiteral("PatientClass"), QStringLiteral("DoctorID"), QStringLiteral("Flag"), QStringLiteral("StudyID")}};
const ChargeTable NurseLogBook{
    QStringLiteral("Station..tbNurseLogBook"), QStringLiteral("LogID"),
    {QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("ItemID"), QStringLiteral("RequestDate"),
     QStringLiteral("DepartmentCode"), QStringLiteral("UserID"), QStringLiteral("RefNum"), QStringLiteral("Description"),
     QStringLiteral("PatientClass"), QStringLiteral("Stat"), QStringLiteral("SpecimenID"), QStringLiteral("Transplant"),
     QStringLiteral("Dialysis")}};
const ChargeTable Assessment{
    QStringLiteral("Laboratory..tbLabAssessment"), QStringLiteral("AssessmentID"),
    {QStringLiteral("AssessmentNum"), QStringLiteral("PatientName"), QStringLiteral("ItemID"), QStringLiteral("UserID"),
     QStringLiteral("RequestDate"), QStringLiteral("LineNumber"), QStringLiteral("DoctorID"), QStringLiteral("Reference"),
     QStringLiteral("Discount"), QStringLiteral("SpecimenID"), QStringLiteral("Stat"), QStringLiteral("Transplant"),
     QStringLiteral("Dialysis"), QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("RevenueID"),
     QStringLiteral("DoctorName"), QStringLiteral("ReaderID"), QStringLiteral("ReaderFee"), QStringLiteral("OpService"),
     QStringLiteral("ORNum"), QStringLiteral("PaidDate")},
    false};

struct Cancelling {
    db::ProcedureContext &ctx;
    QString userId;
    QString now; // as stored

    // Cancels `cancel` of the row's quantity: the whole row when nothing
    // would remain, else the standing row keeps the rest (its amount in
    // proportion, to the cent) and a cancelled row takes the difference.
    void cancelPart(const ChargeTable &t, const QVariant &key, double quantity, double amount, double cancel)
    {
        const QString audit = t.audit ? QStringLiteral(", CancelledBy = ?, CancelledDate = ?") : QString();
        QVariantList binds;
        if (cancel >= quantity) {
            if (t.audit)
                binds << userId << now;
            binds << key;
            ctx.execute(QStringLiteral("UPDATE %1 SET Status = 'R'%2 WHERE %3 = ?").arg(t.table, audit, t.key), binds);
            return;
        }
        const double remaining = cents(amount * (quantity - cancel) / quantity);
        const QString columns = t.copied.join(QStringLiteral(", "));
        const QString auditColumns = t.audit ? QStringLiteral(", CancelledBy, CancelledDate") : QString();
        const QString auditValues = t.audit ? QStringLiteral(", CAST(? AS TEXT), CAST(? AS TEXT)") : QString();
        binds << cancel << cents(amount - remaining);
        if (t.audit)
            binds << userId << now;
        binds << key;
        ctx.execute(QStringLiteral("INSERT INTO %1 (%2, Quantity, Amount, Status%3) "
                                   "SELECT %2, CAST(? AS NUMERIC), CAST(? AS NUMERIC), 'R'%4 FROM %1 "
                                   "WHERE %5 = ?")
                        .arg(t.table, columns, auditColumns, auditValues, t.key),
                    binds);
        ctx.execute(QStringLiteral("UPDATE %1 SET Quantity = ?, Amount = ? WHERE %2 = ?").arg(t.table, t.key),
                    {quantity - cancel, remaining, key});
    }

    // The first standing row of a query that returns key, quantity, amount;
    // false when there is none.
    bool cancelFirst(const ChargeTable &t, const QString &where, const QVariantList &binds, double cancel, bool whole)
    {
        const db::Recordset rs = ctx.query(
            QStringLiteral("SELECT %1, Quantity, Amount FROM %2 WHERE %3 ORDER BY %1 LIMIT 1").arg(t.key, t.table, where),
            binds);
        if (rs.isEmpty())
            return false;
        const double quantity = db::nzNumber(rs.valueAt(0, 1));
        cancelPart(t, rs.valueAt(0, 0), quantity, db::nzNumber(rs.valueAt(0, 2)), whole ? quantity : cancel);
        return true;
    }
};

db::Recordset cancelled(bool done, const QString &reason)
{
    return db::Recordset({QStringLiteral("Cancelled"), QStringLiteral("Reason")}, {{done ? 1 : 0, reason}});
}

bool hasResult(const db::Recordset &rs, int row)
{
    const QString status = rs.textAt(row, rs.fieldIndex(QStringLiteral("Status"))).trimmed();
    return status == QLatin1String("W") || !rs.textAt(row, rs.fieldIndex(QStringLiteral("ResultDate"))).isEmpty();
}

// Lab_Cancel_Requests: cash flag, line key, charge slip, user, the line's
// charged item (its profile's code on a profile's member line) and the
// quantity to cancel (0 or missing: the whole line). A profile is charged
// as one item: cancelling one of its member lines cancels the same quantity
// of every member. A line with a result is not cancelled (Cancelled 0,
// Reason "W"), nor one cancelled already ("R").
db::Recordset cancelRequest(db::ProcedureContext &ctx)
{
    const bool cash = ctx.text(u"CashFlag").trimmed() == QLatin1String("Y");
    const QString key = ctx.text(u"RequestNum").trimmed();
    const QString slip = ctx.text(u"RefNum").trimmed().toUpper();
    Cancelling c{ctx, ctx.text(u"UserID").trimmed(), dates::stored(ctx.now())};
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(key).hasMatch())
        throw db::DbError(QStringLiteral("\"%1\" is not a request line.").arg(key));

    const QString lineColumns = QStringLiteral("RequestNum, IdNum, CAST(ExamID AS TEXT) AS ExamID, "
                                               "CAST(ProfileID AS TEXT) AS ProfileID, Quantity, Amount, Status, "
                                               "ResultDate, ReaderID");
    const db::Recordset line = ctx.query(
        QStringLiteral("SELECT %1 FROM Laboratory..tbLabMaster WHERE RequestNum = ? AND RefNum = ?").arg(lineColumns),
        {key.toLongLong(), slip});
    if (line.isEmpty())
        throw db::DbError(QStringLiteral("Request line %1 is not on charge slip %2.").arg(key, slip));
    if (line.textAt(0, line.fieldIndex(QStringLiteral("Status"))).trimmed() == QLatin1String("R"))
        return cancelled(false, QStringLiteral("R"));
    if (hasResult(line, 0))
        return cancelled(false, QStringLiteral("W"));

    const QString idNum = line.textAt(0, 1);
    const QString profile = line.textAt(0, 3).trimmed();
    const double quantity = db::nzNumber(line.valueAt(0, 4));
    const double typed = std::nearbyint(ctx.number(u"CancelQty"));
    if (typed < 0 || typed > quantity)
        throw db::DbError(QStringLiteral("Cannot cancel %1 of the %2 requested on line %3.")
                              .arg(typed)
                              .arg(quantity)
                              .arg(key));
    const double cancel = typed <= 0 ? quantity : typed;
    const bool whole = cancel >= quantity;

    // The lines of the charged item: the line itself, or every standing
    // member line of its profile on this slip.
    const db::Recordset lines =
        profile.isEmpty() ? line
                          : ctx.query(QStringLiteral("SELECT %1 FROM Laboratory..tbLabMaster WHERE RefNum = ? AND IdNum = ? "
                                                     "AND CAST(ProfileID AS TEXT) = ? AND Status <> 'R' ORDER BY RequestNum")
                                          .arg(lineColumns),
                                      {slip, idNum, profile});
    for (int r = 0; r < lines.recordCount(); ++r)
        if (hasResult(lines, r))
            return cancelled(false, QStringLiteral("W"));
    for (int r = 0; r < lines.recordCount(); ++r)
        c.cancelPart(LabMaster, lines.valueAt(r, 0), db::nzNumber(lines.valueAt(r, 4)), db::nzNumber(lines.valueAt(r, 5)),
                     cancel);

    QString item = ctx.text(u"ItemID").trimmed();
    if (item.isEmpty())
        item = profile.isEmpty() ? line.textAt(0, 2) : profile;
    const QString standing = QStringLiteral("RefNum = ? AND IdNum = ? AND ItemID = ? AND Status = ''");
    c.cancelFirst(BillingCharge, standing + QStringLiteral(" AND RevenueID = 'LB' AND CreditOf IS NULL"),
                  {slip, idNum, item}, cancel, whole);
    c.cancelFirst(NurseLogBook, standing, {slip, idNum, item}, cancel, whole);
    // The reader's fee goes with the last of the exam.
    const QString reader = line.textAt(0, line.fieldIndex(QStringLiteral("ReaderID"))).trimmed();
    if (whole && !reader.isEmpty())
        c.cancelFirst(BillingCharge, standing + QStringLiteral(" AND RevenueID = 'MD' AND CreditOf IS NULL"),
                      {slip, idNum, reader}, 1, true);
    if (cash)
        c.cancelFirst(Assessment, QStringLiteral("AssessmentNum = ? AND ItemID = ? AND RevenueID = 'LB' AND Status <> 'R'"),
                      {slip, item}, cancel, whole);
    return cancelled(true, QString());
}

const QString DoctorName = QStringLiteral("TRIM(%1.Title || ' ' || %1.FirstName || ' ' || %1.LastName)");

// Lab_Cancel_GetRequestInfo: the slip's patient and request, from its
// first line; no row for a number that has none.
db::Recordset requestInfo(db::ProcedureContext &ctx)
{
    const QString slip = ctx.text(0).trimmed().toUpper();
    const db::Recordset rs = ctx.query(
        QStringLiteral(
            "SELECT l.IdNum, l.HospNum, l.RequestDate, l.PatientClass, COALESCE(l.RoomID, ''), "
            "COALESCE(NULLIF(l.DoctorName, ''), %1, ''), COALESCE(l.ORNum, ''), l.OpService, "
            "COALESCE(%2, TRIM(c.LastName || ', ' || c.FirstName || ' ' || COALESCE(c.MiddleName, ''))), "
            "COALESCE(m.Sex, c.Sex), COALESCE(m.BirthDate, c.BirthDate), COALESCE(m.CivilStatus, c.CivilStatus), "
            "COALESCE(p.AccountNum, o.AccountNum, m.AccountNum, c.AccountNum, ''), "
            "CASE WHEN m.HospNum IS NULL AND c.HospNum IS NOT NULL THEN 1 ELSE 0 END, "
            "(SELECT COUNT(*) FROM Laboratory..tbLabAssessment a WHERE a.AssessmentNum = l.RefNum) "
            ", CASE WHEN p.OkeyLab = 0 THEN 1 ELSE 0 END "
            "FROM Laboratory..tbLabMaster l "
            "LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = l.HospNum "
            "LEFT JOIN Patient_Data..tbCashPatient c ON c.HospNum = l.HospNum "
            "LEFT JOIN Patient_Data..tbPatient p ON p.IdNum = l.IdNum "
            "LEFT JOIN Patient_Data..tbOutPatient o ON o.IdNum = l.IdNum "
            "LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = l.DoctorID "
            "WHERE l.RefNum = ? ORDER BY l.RequestNum LIMIT 1")
            .arg(DoctorName.arg(QStringLiteral("d")), patientNameSql(QStringLiteral("m"))),
        {slip});
    if (rs.isEmpty())
        return rs;
    const QString patientClass = rs.textAt(0, 3).trimmed();
    // A walk-in, a slip under an assessment, or an admission on cash basis
    // pays at the cashier.
    const bool cash = db::nzInteger(rs.valueAt(0, 13)) != 0 || db::nzInteger(rs.valueAt(0, 14)) != 0
                   || db::nzInteger(rs.valueAt(0, 15)) != 0;
    QString type;
    if (patientClass == QLatin1String("I"))
        type = cash ? QStringLiteral("In Patient - Cash") : QStringLiteral("In Patient");
    else if (cash)
        type = QStringLiteral("Cash Patient");
    else if (patientClass == QLatin1String("O"))
        type = QStringLiteral("Out Patient");
    else
        type = QStringLiteral("Backlog");
    static const QStringList civil = {QStringLiteral("Child"),   QStringLiteral("Single"),    QStringLiteral("Married"),
                                      QStringLiteral("Widow"),   QStringLiteral("Separated"), QStringLiteral("Divorced")};
    const QString code = rs.textAt(0, 11).trimmed();
    const int civilIndex = code.isEmpty() ? 1 : code.toInt();
    const QString civilStatus = code.size() <= 1 && civilIndex >= 0 && civilIndex < civil.size() ? civil.at(civilIndex) : code;
    const QDateTime when = db::toDateTime(rs.valueAt(0, 2));
    return db::Recordset(
        {QStringLiteral("Age"), QStringLiteral("IdNum"), QStringLiteral("PatientName"), QStringLiteral("HospNum"),
         QStringLiteral("Sex"), QStringLiteral("TransDate"), QStringLiteral("PatientType"), QStringLiteral("Doctor"),
         QStringLiteral("Room"), QStringLiteral("ORNum"), QStringLiteral("AccountNum"), QStringLiteral("CivilStatus"),
         QStringLiteral("OpService")},
        {{ageText(db::toDate(rs.valueAt(0, 10)), when.date()), rs.valueAt(0, 0), rs.valueAt(0, 8), rs.valueAt(0, 1),
          rs.valueAt(0, 9), dates::mdyTime(when), type, rs.valueAt(0, 5), rs.valueAt(0, 4), rs.valueAt(0, 6),
          rs.valueAt(0, 12), civilStatus, db::nzInteger(rs.valueAt(0, 7)) != 0}});
}

} // namespace

void registerRequests(db::ProcedureRegistry &r)
{
    r.add(QStringLiteral("Lab_Cancel_GetRequestInfo"), {QStringLiteral("RefNum")}, db::Access::Reads, requestInfo);

    // The slip's lines by position: 1 date, 2 exam code, 3 exam, 4 section,
    // 5 amount, 6 (the status words go there), 7 line key, 8 status code,
    // 9 quantity, 10 specimen, 11 specimen code, 12 the charged item (the
    // profile's code on a member line).
    r.add(QStringLiteral("Lab_Cancel_GetRequests"), {QStringLiteral("RefNum")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              const db::Recordset rs = ctx.query(
               QStringLiteral("SELECT l.RequestDate AS \"Date\", CAST(l.ExamID AS TEXT) AS \"Code\", "
                              "COALESCE(e.LabExam, '') AS \"Examination\", COALESCE(s.LabSection, '') AS \"Section\", "
                              "l.Amount AS \"Amount\", l.Status AS \"Status\", l.RequestNum AS \"Lab #\", "
                              "l.Status AS \"StatusCode\", l.Quantity AS \"Qty\", COALESCE(p.Specimen, '') AS \"Specimen\", "
                              "COALESCE(CAST(l.SpecimenID AS TEXT), '') AS \"SpecimenID\", "
                              "COALESCE(CAST(l.ProfileID AS TEXT), CAST(l.ExamID AS TEXT)) AS \"Item\" "
                              "FROM Laboratory..tbLabMaster l "
                              "LEFT JOIN Build_File..tbCoLabExam e ON e.LabExamID = l.ExamID "
                              "LEFT JOIN Build_File..tbCoLabSection s ON s.LabSectionID = e.SectionID "
                              "LEFT JOIN Build_File..tbCoLabSpecimen p ON p.SpecimenID = l.SpecimenID "
                              "WHERE l.RefNum = ? ORDER BY l.RequestNum"),
               {ctx.text(0).trimmed().toUpper()});
              // The request's day as the workstations write it.
              QList<QVariantList> rows = rs.rows();
              for (QVariantList &row : rows)
                  row[0] = dates::mdyShort(db::toDateTime(row.at(0)).date());
              return db::Recordset(rs.fieldNames(), rows);
          });

    // The admission's or visit's billing date: set once the account is billed.
    r.addQuery(QStringLiteral("Lab_CheckBillingDate"), {QStringLiteral("IdNum")},
               QStringLiteral("SELECT BillingDate FROM Patient_Data..tbPatient WHERE IdNum = TRIM(:IdNum) "
                              "UNION ALL SELECT BillingDate FROM Patient_Data..tbOutPatient WHERE IdNum = UPPER(TRIM(:IdNum))"));

    r.add(QStringLiteral("Lab_Cancel_Requests"),
          {QStringLiteral("CashFlag"), QStringLiteral("RequestNum"), QStringLiteral("RefNum"), QStringLiteral("UserID"),
           QStringLiteral("ItemID"), QStringLiteral("CancelQty=0")},
          db::Access::Writes, cancelRequest);

    // The slip's standing charges, in the order they were posted; no row
    // when every one is cancelled.
    r.addQuery(QStringLiteral("Lab_Cancel_GetCharges"), {QStringLiteral("RefNum")},
               QStringLiteral(
                   "SELECT b.TransDate AS \"trans. date\", b.RefNum AS \"charge slip no.\", '' AS \"Remarks\", "
                   "COALESCE(b.RoomID, '') AS \"Room\", b.HospNum AS \"HospNum\", b.IdNum AS \"IdNum\", "
                   "COALESCE(%1, '') AS \"Doctor\", b.ItemID AS \"Code\", "
                   "CASE WHEN b.RevenueID = 'MD' THEN 'PROFESSIONAL FEE: ' || COALESCE(%2, b.ItemID) "
                   "     ELSE COALESCE(e.LabExam, b.ItemID) END AS \"Examination\", "
                   "b.Quantity AS \"Quantity\", b.Amount AS \"Amount\" "
                   "FROM Billing..tbBillingCharge b "
                   "LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = b.DoctorID "
                   "LEFT JOIN Build_File..tbCoDoctor r ON b.RevenueID = 'MD' AND r.DoctorID = b.ItemID "
                   "LEFT JOIN Build_File..tbCoLabExam e ON b.RevenueID = 'LB' AND CAST(e.LabExamID AS TEXT) = b.ItemID "
                   "WHERE b.RefNum = UPPER(TRIM(:RefNum)) AND b.Status = '' AND b.CreditOf IS NULL "
                   "UNION ALL "
                   "SELECT a.RequestDate, a.AssessmentNum, '', 'CASH', a.HospNum, a.IdNum, COALESCE(a.DoctorName, ''), "
                   "a.ItemID, COALESCE(e.LabExam, a.ItemID), a.Quantity, a.Amount "
                   "FROM Laboratory..tbLabAssessment a "
                   "LEFT JOIN Build_File..tbCoLabExam e ON CAST(e.LabExamID AS TEXT) = a.ItemID "
                   "WHERE a.AssessmentNum = UPPER(TRIM(:RefNum)) AND a.Status <> 'R' "
                   "ORDER BY 1, 8")
                   .arg(DoctorName.arg(QStringLiteral("d")), DoctorName.arg(QStringLiteral("r"))));

    // A line's new specimen: with the exam and the slip for a line without a
    // result (its log-book line follows), by the line key alone for one
    // with a result, whose result stays as entered.
    r.add(QStringLiteral("Lab_UpdateRequestSpecimen"),
          {QStringLiteral("RequestNum"), QStringLiteral("SpecimenID"), QStringLiteral("ExamID=''"),
           QStringLiteral("RefNum=''")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              const QString key = ctx.text(u"RequestNum").trimmed();
              const QVariant specimen = numberKey(ctx.text(u"SpecimenID").trimmed());
              const QString exam = ctx.text(u"ExamID").trimmed();
              const QString slip = ctx.text(u"RefNum").trimmed().toUpper();
              const QVariant line = numberKey(key);
              if (specimen.isNull())
                  throw db::DbError(QStringLiteral("\"%1\" is not a specimen code.").arg(ctx.text(u"SpecimenID")));
              if (ctx.query(QStringLiteral("SELECT 1 FROM Build_File..tbCoLabSpecimen WHERE SpecimenID = ?"), {specimen})
                      .isEmpty())
                  throw db::DbError(QStringLiteral("The specimen %1 is not on file.").arg(specimen.toString()));
              int changed = 0;
              if (exam.isEmpty()) {
                  changed = ctx.execute(
                      QStringLiteral("UPDATE Laboratory..tbLabMaster SET SpecimenID = ? WHERE RequestNum = ?"),
                      {specimen, line});
              } else {
                  changed = ctx.execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET SpecimenID = ? "
                                                       "WHERE RequestNum = ? AND ExamID = ? AND RefNum = ?"),
                                        {specimen, line, numberKey(exam), slip});
                  if (changed > 0)
                      ctx.execute(QStringLiteral("UPDATE Station..tbNurseLogBook SET SpecimenID = ? "
                                                 "WHERE RefNum = ? AND ItemID = ?"),
                                  {specimen.toString(), slip, exam});
              }
              if (changed == 0)
                  throw db::DbError(QStringLiteral("Request line %1 is not on charge slip %2.").arg(key, slip));
              return db::Recordset();
          });
}

} // namespace hospitaldb::procs::cancellation

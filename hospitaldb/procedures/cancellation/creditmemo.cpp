// The credit memo of an admission's or visit's charges: the charge slips and
// charged items that the picker lists, the check that a slip belongs to the
// account, and the credit itself. A credit is a row of its own beside the
// charge it reduces (negative quantity and amount, CreditOf pointing at the
// charge), so the charge stays as it was posted and the account's sum shows
// what is left. Its print rows go to Laboratory..tbLabCreditMemo.
#include "hospitaldb/procedures/registry.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"

#include <cmath>

namespace hospitaldb::procs::cancellation {

namespace {

double cents(double amount) { return std::round(amount * 100.0) / 100.0; }

// A standing charge of the account, not itself a credit.
const QString StandingCharge = QStringLiteral("b.Status = '' AND b.CreditOf IS NULL");

QVariant numberOrNull(const QVariant &value)
{
    const QString text = value.toString().trimmed();
    if (value.isNull() || text.isEmpty())
        return QVariant();
    bool ok = false;
    const double n = text.toDouble(&ok);
    if (!ok)
        throw db::DbError(QStringLiteral("\"%1\" is not a number.").arg(text));
    return n;
}

// Lab_Cancel_CreditMemo: admission or visit, charge slip, item, user, the
// quantity and amount to credit and the quantity charged as the screen saw
// it. Refused: an item the slip does not charge to the account, a closed
// account, a quantity outside 1 to what is left uncredited, an amount above
// what is left.
db::Recordset creditCharge(db::ProcedureContext &ctx)
{
    const QString idNum = ctx.text(u"IdNum").trimmed();
    const QString slip = ctx.text(u"RefNum").trimmed().toUpper();
    const QString item = ctx.text(u"ItemID").trimmed();
    const QString user = ctx.text(u"UserID").trimmed();
    const double typedQuantity = ctx.number(u"Quantity");
    const double amount = cents(ctx.number(u"Amount"));

    const db::Recordset charge = ctx.query(
        QStringLiteral("SELECT b.ChargeID, b.Quantity, b.Amount FROM Billing..tbBillingCharge b "
                       "WHERE b.RefNum = ? AND b.ItemID = ? AND b.IdNum = ? AND %1 ORDER BY b.ChargeID LIMIT 1")
            .arg(StandingCharge),
        {slip, item, idNum});
    if (charge.isEmpty())
        throw db::DbError(QStringLiteral("Item %1 is not charged on charge slip %2 of %3.").arg(item, slip, idNum));

    const db::Recordset billed = ctx.query(
        QStringLiteral("SELECT BillingDate FROM Patient_Data..tbPatient WHERE IdNum = ? AND BillingDate IS NOT NULL "
                       "UNION ALL SELECT BillingDate FROM Patient_Data..tbOutPatient WHERE IdNum = ? "
                       "AND BillingDate IS NOT NULL"),
        {idNum, idNum});
    if (!billed.isEmpty() && !billed.text(0).trimmed().isEmpty())
        throw db::DbError(QStringLiteral("The account of %1 is closed: its bill was made on %2.")
                              .arg(idNum, dates::mdy(db::toDate(billed.value(0)))));

    const QVariant chargeId = charge.valueAt(0, 0);
    const double charged = db::nzNumber(charge.valueAt(0, 1));
    const double chargedAmount = db::nzNumber(charge.valueAt(0, 2));
    const db::Recordset credited = ctx.query(
        QStringLiteral("SELECT COALESCE(SUM(Quantity), 0), COALESCE(SUM(Amount), 0) FROM Billing..tbBillingCharge "
                       "WHERE CreditOf = ?"),
        {chargeId});
    const double leftQuantity = charged + db::nzNumber(credited.valueAt(0, 0));
    const double leftAmount = cents(chargedAmount + db::nzNumber(credited.valueAt(0, 1)));
    const double quantity = std::nearbyint(typedQuantity);
    if (quantity != typedQuantity || quantity < 1 || quantity > leftQuantity)
        throw db::DbError(QStringLiteral("Cannot credit %1 of item %2 on charge slip %3: %4 of %5 charged are left "
                                         "to credit.")
                              .arg(typedQuantity)
                              .arg(item, slip)
                              .arg(qMax(0.0, leftQuantity))
                              .arg(charged));
    if (amount <= 0 || amount > leftAmount + 0.005)
        throw db::DbError(QStringLiteral("Cannot credit %1 of item %2 on charge slip %3: %4 is left to credit.")
                              .arg(QString::number(amount, 'f', 2), item, slip, QString::number(leftAmount, 'f', 2)));

    ctx.execute(QStringLiteral("INSERT INTO Billing..tbBillingCharge (HospNum, IdNum, TransDate, RevenueID, ItemID, "
                               "Quantity, RefNum, Amount, UserID, RoomID, PatientClass, DoctorID, Flag, StudyID, Status, "
                               "CreditOf) "
                               "SELECT HospNum, IdNum, CAST(? AS TEXT), RevenueID, ItemID, CAST(? AS NUMERIC), RefNum, "
                               "CAST(? AS NUMERIC), CAST(? AS TEXT), RoomID, PatientClass, DoctorID, 'CM', StudyID, '', "
                               "ChargeID FROM Billing..tbBillingCharge WHERE ChargeID = ?"),
                {dates::stored(ctx.now()), -quantity, -amount, user, chargeId});
    return db::Recordset();
}

} // namespace

void registerCreditMemo(db::ProcedureRegistry &r)
{
    // Whether the charge slip charges the admission or visit: one row, IsValid
    // 1 or 0.
    r.addQuery(QStringLiteral("fn_LabCheckRefNum"), {QStringLiteral("RefNum"), QStringLiteral("IdNum")},
               QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM Billing..tbBillingCharge b "
                              "WHERE b.RefNum = UPPER(TRIM(:RefNum)) AND b.IdNum = TRIM(:IdNum) AND %1) "
                              "THEN 1 ELSE 0 END AS IsValid")
                   .arg(StandingCharge));

    // The charge slips of an admission or visit, oldest first, by position:
    // 0 the slip, 1 when it was charged, 2 who prepared it. A section code
    // keeps the slips with an exam of that section.
    r.addQuery(QStringLiteral("Lab_Cancel_GetRefNum"), {QStringLiteral("IdNum"), QStringLiteral("SectionID=''")},
               QStringLiteral("SELECT b.RefNum AS \"Charge Slip #\", MIN(b.TransDate) AS \"Transaction Date\", "
                              "MIN(COALESCE(TRIM(u.FirstName || ' ' || u.LastName), b.UserID, '')) AS \"Prepared By\" "
                              "FROM Billing..tbBillingCharge b "
                              "LEFT JOIN Build_File..tbCoEmployee u ON u.EmployeeID = b.UserID "
                              "LEFT JOIN Build_File..tbCoLabExam e ON b.RevenueID = 'LB' "
                              "AND CAST(e.LabExamID AS TEXT) = b.ItemID "
                              "WHERE b.IdNum = TRIM(:IdNum) AND %1 "
                              "AND (TRIM(:SectionID) = '' OR CAST(e.SectionID AS TEXT) = TRIM(:SectionID)) "
                              "GROUP BY b.RefNum ORDER BY MIN(b.TransDate), b.RefNum")
                   .arg(StandingCharge));

    // The charged items of a slip by position: 0 the charge's number, 1 the
    // slip, 2 the item code, 3 its description, 4 the quantity charged, 5 the
    // amount charged, 6 "PF" on a reader's fee, 7 the kind, 8 when charged,
    // 9 the doctor, 10 the admission or visit.
    r.addQuery(QStringLiteral("Lab_Cancel_CreditMemoGetCharges"), {QStringLiteral("RefNum")},
               QStringLiteral("SELECT b.ChargeID AS \"Charge #\", b.RefNum AS \"CS #\", b.ItemID AS \"Code\", "
                              "CASE WHEN b.RevenueID = 'MD' "
                              "     THEN COALESCE('DR. ' || d.FirstName || ' ' || d.LastName, b.ItemID) "
                              "     ELSE COALESCE(e.LabExam, b.ItemID) END AS \"Description\", "
                              "b.Quantity AS \"Qty\", b.Amount AS \"Amount\", "
                              "CASE WHEN b.RevenueID = 'MD' THEN 'PF' ELSE '' END AS \"PF\", "
                              "b.RevenueID AS \"Dept\", b.TransDate AS \"Date\", COALESCE(b.DoctorID, '') AS \"Doctor\", "
                              "b.IdNum AS \"Adm. #\" "
                              "FROM Billing..tbBillingCharge b "
                              "LEFT JOIN Build_File..tbCoLabExam e ON b.RevenueID = 'LB' "
                              "AND CAST(e.LabExamID AS TEXT) = b.ItemID "
                              "LEFT JOIN Build_File..tbCoDoctor d ON b.RevenueID = 'MD' AND d.DoctorID = b.ItemID "
                              "WHERE b.RefNum = UPPER(TRIM(:RefNum)) AND %1 ORDER BY b.ChargeID")
                   .arg(StandingCharge));

    r.add(QStringLiteral("Lab_Cancel_CreditMemo"),
          {QStringLiteral("IdNum"), QStringLiteral("RefNum"), QStringLiteral("ItemID"), QStringLiteral("UserID"),
           QStringLiteral("Quantity"), QStringLiteral("Amount"), QStringLiteral("QtyCharged=0")},
          db::Access::Writes, creditCharge);

    // One print row of the credit memo form under the printing user's key.
    r.add(QStringLiteral("Lab_Cancel_CreditMemoDump"),
          {QStringLiteral("UserID"), QStringLiteral("RefNum"), QStringLiteral("ItemID"), QStringLiteral("Description"),
           QStringLiteral("RevenueID"), QStringLiteral("Amount"), QStringLiteral("Quantity")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              ctx.execute(QStringLiteral("INSERT INTO Laboratory..tbLabCreditMemo (userId, RefNum, ItemID, Description, "
                                         "RevenueID, Amount, Quantity) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {ctx.text(u"UserID"), ctx.text(u"RefNum").trimmed(), ctx.text(u"ItemID").trimmed(),
                           ctx.text(u"Description"), ctx.text(u"RevenueID").trimmed(), numberOrNull(ctx.arg(u"Amount")),
                           numberOrNull(ctx.arg(u"Quantity"))});
              return db::Recordset();
          });
}

} // namespace hospitaldb::procs::cancellation

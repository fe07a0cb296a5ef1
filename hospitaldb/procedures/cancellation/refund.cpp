// The refund of a paid cash line: the line is cancelled as the cancellation
// cancels a cash patient's line (every row that carries it, the assessment
// and the reader's fee included), inside the caller's transaction, and the
// refund form gets a print row for each charge it gives back, as charged.
#include "hospitaldb/procedures/registry.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"

#include <QRegularExpression>

#include <optional>

namespace hospitaldb::procs::cancellation {

namespace {

// A charge as the patient paid it: quantity and amount.
struct Paid {
    QVariant quantity, amount;
};

// The first standing row of the query (quantity, amount), as the
// cancellation takes it.
std::optional<Paid> firstStanding(db::ProcedureContext &ctx, const QString &sql, const QVariantList &binds)
{
    const db::Recordset rs = ctx.query(sql, binds);
    if (rs.isEmpty())
        return std::nullopt;
    return Paid{rs.valueAt(0, 0), rs.valueAt(0, 1)};
}

// Lab_Cancel_ForRefund: line key, user, and the key of the user's print
// rows (the user's code when none is given).
db::Recordset refundLine(db::ProcedureContext &ctx)
{
    const QString key = ctx.text(u"RequestNum").trimmed();
    const QString user = ctx.text(u"UserID").trimmed();
    QString printKey = ctx.text(u"PrintKey").trimmed();
    if (printKey.isEmpty())
        printKey = user;
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(key).hasMatch())
        throw db::DbError(QStringLiteral("\"%1\" is not a request line.").arg(key));
    const db::Recordset line = ctx.query(
        QStringLiteral("SELECT RefNum, IdNum, COALESCE(CAST(ProfileID AS TEXT), CAST(ExamID AS TEXT)), Status, "
                       "COALESCE(ReaderID, ''), Quantity, Amount FROM Laboratory..tbLabMaster WHERE RequestNum = ?"),
        {key.toLongLong()});
    if (line.isEmpty())
        throw db::DbError(QStringLiteral("Request line %1 is not on file.").arg(key));
    // Gone already with an earlier member line of its profile: nothing is
    // left to give back for it.
    if (line.textAt(0, 3).trimmed() == QLatin1String("R"))
        return db::Recordset();
    const QString slip = line.textAt(0, 0).trimmed();
    const QString idNum = line.textAt(0, 1).trimmed();
    const QString item = line.textAt(0, 2).trimmed();
    const QString reader = line.textAt(0, 4).trimmed();

    // What was paid, read before the cancellation marks it.
    const QString standingCharge =
        QStringLiteral("SELECT Quantity, Amount FROM Billing..tbBillingCharge WHERE RefNum = ? AND IdNum = ? "
                       "AND RevenueID = ? AND ItemID = ? AND Status = '' AND CreditOf IS NULL ORDER BY ChargeID LIMIT 1");
    std::optional<Paid> exam = firstStanding(ctx, standingCharge, {slip, idNum, QStringLiteral("LB"), item});
    if (!exam)
        exam = firstStanding(ctx,
                             QStringLiteral("SELECT Quantity, Amount FROM Laboratory..tbLabAssessment "
                                            "WHERE AssessmentNum = ? AND ItemID = ? AND RevenueID = 'LB' "
                                            "AND Status <> 'R' ORDER BY AssessmentID LIMIT 1"),
                             {slip, item});
    if (!exam)
        exam = Paid{line.valueAt(0, 5), line.valueAt(0, 6)};
    const std::optional<Paid> fee =
        reader.isEmpty() ? std::nullopt : firstStanding(ctx, standingCharge, {slip, idNum, QStringLiteral("MD"), reader});

    const db::Recordset done = ctx.connection().call(QStringLiteral("Lab_Cancel_Requests"),
                                                     {QStringLiteral("Y"), key, slip, user, item, 0});
    if (done.isEmpty() || db::nzInteger(done.valueAt(0, 0)) != 1) {
        if (!done.isEmpty() && done.textAt(0, 1) == QLatin1String("R"))
            return db::Recordset();
        throw db::DbError(QStringLiteral("Request line %1 has a result and cannot be refunded.").arg(key));
    }

    const auto printRow = [&](const QString &code, const QString &description, const QString &revenue, const Paid &paid) {
        ctx.execute(QStringLiteral("INSERT INTO Laboratory..tbLabCreditMemo (userId, RefNum, ItemID, Description, "
                                   "RevenueID, Amount, Quantity) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {printKey, slip, code, description, revenue, db::nzNumber(paid.amount), db::nzNumber(paid.quantity)});
    };
    const db::Recordset name = ctx.query(
        QStringLiteral("SELECT LabExam FROM Build_File..tbCoLabExam WHERE CAST(LabExamID AS TEXT) = ?"), {item});
    printRow(item, name.isEmpty() ? item : name.textAt(0, 0), QStringLiteral("LB"), *exam);
    if (fee) {
        const db::Recordset doctor = ctx.query(
            QStringLiteral("SELECT TRIM(COALESCE(Title, '') || ' ' || COALESCE(FirstName, '') || ' ' || COALESCE(LastName, '')) FROM Build_File..tbCoDoctor "
                           "WHERE DoctorID = ?"),
            {reader});
        printRow(reader, QStringLiteral("PROFESSIONAL FEE: ") + (doctor.isEmpty() ? reader : doctor.textAt(0, 0)),
                 QStringLiteral("MD"), *fee);
    }
    return db::Recordset();
}

} // namespace

void registerRefund(db::ProcedureRegistry &r)
{
    r.add(QStringLiteral("Lab_Cancel_ForRefund"),
          {QStringLiteral("RequestNum"), QStringLiteral("UserID"), QStringLiteral("PrintKey=''")}, db::Access::Writes,
          refundLine);
}

} // namespace hospitaldb::procs::cancellation

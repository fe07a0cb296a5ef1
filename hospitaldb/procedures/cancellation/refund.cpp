// The refund of a paid cash line: the line is cancelled as the cancellation
// screen cancels a cash patient's line (every row that carries it, the
// assessment included), inside the caller's transaction, and the refund form
// gets a print row for it.
#include "hospitaldb/procedures/registry.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"

namespace hospitaldb::procs::cancellation {

namespace {

// Lab_Cancel_ForRefund: line key, user, and the key of the user's print
// rows (the user's code when none is given).
db::Recordset refundLine(db::ProcedureContext &ctx)
{
    const QString key = ctx.text(u"RequestNum").trimmed();
    const QString user = ctx.text(u"UserID").trimmed();
    QString printKey = ctx.text(u"PrintKey").trimmed();
    if (printKey.isEmpty())
        printKey = user;
    bool number = false;
    const qlonglong requestNum = key.toLongLong(&number);
    if (!number)
        throw db::DbError(QStringLiteral("\"%1\" is not a request line.").arg(key));
    const db::Recordset line = ctx.query(
        QStringLiteral("SELECT l.RefNum, COALESCE(CAST(l.ProfileID AS TEXT), CAST(l.ExamID AS TEXT)), l.Quantity, l.Amount, "
                       "COALESCE(e.LabExam, CAST(l.ExamID AS TEXT)) "
                       "FROM Laboratory..tbLabMaster l LEFT JOIN Build_File..tbCoLabExam e ON e.LabExamID = l.ExamID "
                       "WHERE l.RequestNum = ?"),
        {requestNum});
    if (line.isEmpty())
        throw db::DbError(QStringLiteral("Request line %1 is not on file.").arg(key));
    const QString slip = line.textAt(0, 0);
    const db::Recordset done = ctx.connection().call(QStringLiteral("Lab_Cancel_Requests"),
                                                     {QStringLiteral("Y"), key, slip, user, line.textAt(0, 1), 0});
    if (done.isEmpty() || db::nzInteger(done.valueAt(0, 0)) != 1) {
        const QString reason = done.isEmpty() ? QString() : done.textAt(0, 1);
        throw db::DbError(reason == QLatin1String("W")
                              ? QStringLiteral("Request line %1 has a result and cannot be refunded.").arg(key)
                              : QStringLiteral("Request line %1 is cancelled already.").arg(key));
    }
    ctx.execute(QStringLiteral("INSERT INTO Laboratory..tbLabCreditMemo (userId, RefNum, ItemID, Description, RevenueID, "
                               "Amount, Quantity) VALUES (?, ?, ?, ?, 'LB', ?, ?)"),
                {printKey, slip, line.textAt(0, 1), line.textAt(0, 4), db::nzNumber(line.valueAt(0, 3)),
                 db::nzNumber(line.valueAt(0, 2))});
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

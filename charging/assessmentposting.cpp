/*
 * Turns exam lines or package components into assessment rows and writes them under one number. A
 * row builder copies the shared header into each row through AssessmentHeader::row and adds the
 * line's own values, without touching the database. The rows leave the builders with number and
 * date still empty; postAssessment stamps both and then hands each row to the procedure. The
 * number has to be drawn before the transaction opens, because takeAssessmentNumber refuses a
 * connection that is already inside one.
 */
#include "charging/assessmentposting.h"

#include "platform/db/connection.h"

#include <stdexcept>

namespace charging {

QString assessmentNumber(qint64 counter) { return QStringLiteral("LB%1").arg(counter); }

QString takeAssessmentNumber(db::Connection &c)
{
    // Checked before the counter is touched, so a refused call uses up no number.
    if (c.inTransaction())
        throw std::logic_error("the assessment number is taken outside the posting's transaction");
    return assessmentNumber(db::takeNextNumber(c, QStringLiteral("Billing..tbAssessmentNum"), QStringLiteral("AssessmentNum")));
}

QVariantList AssessmentRow::args() const
{
    // The values are matched by position, so their order and count must stay those of the
    // procedure. Codes and numbers are trimmed here, which lets the builders pass them on as the
    // grid held them; the ninth value is sent as an empty text.
    return {patientName,   itemCode.trimmed(), amount.toDouble(), userId,      requestDate,
            lineNumber,    quantity,           doctorId.trimmed(), QString(),  discount,
            specimenId,    stat,               QString::number(transplant), QString::number(dialysis),
            hospNum.trimmed(), assessmentNum.trimmed(), idNum.trimmed(), revenueId, doctorName,
            readerId.trimmed(), readerFee, QString::number(opService)};
}

void appendAssessment(db::Connection &c, const AssessmentRow &row)
{
    c.call(QStringLiteral("Laboratory..LAB_AssessmentEntry"), row.args());
}

AssessmentRow AssessmentHeader::row() const
{
    AssessmentRow r;
    r.patientName = patientName;
    r.userId = employeeCode;
    r.doctorId = doctorId;
    r.transplant = transplant;
    r.dialysis = dialysis;
    r.hospNum = hospNum;
    r.idNum = idNum;
    r.doctorName = doctorName;
    r.opService = opService;
    return r;
}

PostedAssessment postAssessment(db::Connection &c, const std::function<QString(db::Connection &)> &takeNumber,
                                const QList<AssessmentRow> &rows)
{
    PostedAssessment posted;
    posted.number = takeNumber(c);
    posted.requestDate = c.serverNow().date();
    db::Transaction t(c);
    // Iterates over copies, since each row is stamped while the caller's list is const. If a call
    // throws, commit is not reached and the rows already written go back with the transaction.
    for (AssessmentRow row : rows) {
        row.assessmentNum = posted.number;
        row.requestDate = posted.requestDate;
        appendAssessment(c, row);
    }
    t.commit();
    return posted;
}

QList<AssessmentRow> cashAssessmentRows(const AssessmentHeader &h, const QList<RequestLine> &lines)
{
    QList<AssessmentRow> rows;
    for (int i = 0; i < lines.size(); ++i) {
        const RequestLine &line = lines.at(i);
        AssessmentRow exam = h.row();
        exam.itemCode = line.examCode;
        exam.amount = line.amount;
        exam.lineNumber = i;
        exam.quantity = line.quantity;
        exam.specimenId = line.specimenId;
        exam.stat = line.stat ? QStringLiteral("Y") : QStringLiteral("N");
        exam.readerId = line.readerId;
        exam.readerFee = line.readerFee.toDouble();
        rows.append(exam);
        if (line.readerId.trimmed().isEmpty())
            continue;
        // Starts as a copy of the exam row, so the fee keeps its line number, STAT flag and
        // patient. Two lines of which the first has a reader give three rows, numbered 0, 0 and 1.
        AssessmentRow fee = exam;
        fee.itemCode = line.readerId;
        fee.amount = line.readerFee;
        fee.quantity = 1;
        fee.specimenId.clear();
        fee.revenueId = QStringLiteral("MD");
        fee.readerId.clear();
        fee.readerFee = QString();
        rows.append(fee);
    }
    return rows;
}

QList<AssessmentRow> packageAssessmentRows(const AssessmentHeader &h, const QList<PackageLine> &lines)
{
    QList<AssessmentRow> rows;
    for (int i = 0; i < lines.size(); ++i) {
        const PackageLine &line = lines.at(i);
        // Skips the component but not its position: amounts 100, 0 and 50 give two rows with line
        // numbers 0 and 2.
        if (line.amount <= core::Money())
            continue;
        AssessmentRow r = h.row();
        r.itemCode = line.examCode;
        r.amount = line.amount;
        r.lineNumber = i;
        r.quantity = 1;
        // Replaces the empty text that a new row holds as its discount, so a package row sends a
        // number here.
        r.discount = 0.0;
        rows.append(r);
    }
    return rows;
}

} // namespace charging

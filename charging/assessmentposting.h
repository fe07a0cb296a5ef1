#pragma once

#include "charging/chargeposting.h"
#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace db {
class Connection;
}

// The assessments that the cashier collects: the rows of
// Laboratory..LAB_AssessmentEntry under one assessment number, written in one
// transaction. The cash-patient screen numbers its assessments "LB" and the
// counter of Billing..tbAssessmentNum; the package screen numbers them with
// the charge-slip counter ("C…L", chargeposting.h). Either number is taken
// and written back before the rows' transaction begins, so a failed posting
// leaves it used. Every row is dated with the server's date, as the charge
// postings are, so that a workstation's wrong clock cannot misdate one.
namespace charging {

QString assessmentNumber(qint64 counter); // 1234 gives LB1234
// Throws db::DbError; refused inside a transaction (std::logic_error).
QString takeAssessmentNumber(db::Connection &connection);

// One row of LAB_AssessmentEntry, its 22 values in the procedure's order.
// Where a screen sends an empty text in place of a number (the discount of a
// cash assessment, the fee of a fee row), the member holds that text.
struct AssessmentRow {
    QString patientName, itemCode;
    core::Money amount;
    QString userId;
    QDate requestDate;
    int lineNumber = 0;
    double quantity = 1;
    QString doctorId;
    QVariant discount = QString();
    QString specimenId;
    QString stat;
    int transplant = 0, dialysis = 0;
    QString hospNum, assessmentNum, idNum;
    QString revenueId = QStringLiteral("LB"); // "MD" a reader's fee
    QString doctorName;
    QString readerId;
    QVariant readerFee = QString();
    int opService = 0;
    QVariantList args() const;
};
void appendAssessment(db::Connection &connection, const AssessmentRow &row);

// What every row of one assessment repeats: the patient, the requesting
// doctor, the categories and the user.
struct AssessmentHeader {
    QString patientName, hospNum, idNum;
    QString doctorId, doctorName;
    int transplant = 0, dialysis = 0, opService = 0;
    QString employeeCode;
    // A row of this assessment with these values, the rest empty.
    AssessmentRow row() const;
};

struct PostedAssessment {
    QString number;
    QDate requestDate;
};
// Takes the number (takeNumber), reads the server's date, then writes the
// rows in one transaction, each stamped with the number and the date.
// Throws what a step throws, after the rollback; the number is then used.
PostedAssessment postAssessment(db::Connection &connection, const std::function<QString(db::Connection &)> &takeNumber,
                                const QList<AssessmentRow> &rows);

// The rows of a cash-patient assessment: per grid line its exam row ("LB",
// line number from 0, the STAT flag "Y"/"N", its specimen, quantity and
// amount, its reader and fee) and, for a line with a reader, its fee row
// ("MD", the reader's code and fee, quantity 1, no specimen), also at a fee
// of 0.
QList<AssessmentRow> cashAssessmentRows(const AssessmentHeader &header, const QList<RequestLine> &lines);

// One component of an exploded package, as its grid line holds it.
struct PackageLine {
    QString examCode, examName, specimenId, specimen;
    core::Money amount;
};
// The rows of a package assessment: one per component priced above 0, its
// line number the component's position from 0 (skipped lines counted),
// quantity 1, discount 0, no specimen, no STAT flag, no reader.
QList<AssessmentRow> packageAssessmentRows(const AssessmentHeader &header, const QList<PackageLine> &lines);

} // namespace charging

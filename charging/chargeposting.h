#pragma once

#include "core/money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <stdexcept>

namespace db {
class Connection;
}
namespace ui {
class GridCells;
}

// The posting of charges under a new charge slip, for every screen that
// posts them: the number, the rows each line writes, and the one transaction
// they are written in.
//
// One posting, whichever screen makes it:
//  1. takeChargeSlipNumber: the counter row of LABORATORY..tbLabSlip is read
//     under the write lock, increased and written back in a short write
//     transaction of its own, committed at once, so that two workstations
//     never draw one number and the posting itself holds no lock on it. The
//     number is "C", the counter and "L" (12345 gives C12346L). It stays used
//     whatever follows.
//  2. the request date-time, read once from the server's clock, for every
//     row of the posting;
//  3. the rows, in one transaction on the connection, committed together or
//     rolled back whole.
// postUnderNewChargeSlip runs the three steps around a screen's own rows:
//
//     const PostedSlip slip = postUnderNewChargeSlip(c, [&](const PostedSlip &s) {
//         appendLabMaster(c, row);      // per line, with s.number and s.requestDate
//         appendBillingCharge(c, charge);
//     });
//
// The request-entry screens (out-patient, in-patient, backlog) post their
// grid lines with postRequestLines and the rules of their screen; the take-up
// screens write their own rows with the same pieces.
namespace charging {

// A line that cannot be posted (its exam is no longer in the exam master);
// the posting is rolled back.
class PostingError : public std::runtime_error {
public:
    explicit PostingError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

QString chargeSlipNumber(qint64 counter);
// Throws db::DbError; a connection already inside a transaction is refused
// (std::logic_error), since the counter would then be held until it ends.
QString takeChargeSlipNumber(db::Connection &connection);

struct PostedSlip {
    QString number;
    QDateTime requestDate;
};
// Steps 1 to 3 above around writeRows. Throws what a step throws, after the
// rollback; the number is then used.
PostedSlip postUnderNewChargeSlip(db::Connection &connection, const std::function<void(const PostedSlip &)> &writeRows);
// Steps 2 and 3 under a reference the caller gives: the requests charged
// elsewhere (the backlog, "M" + the typed charge slip + "L") take no number
// from the counter.
PostedSlip postUnderReference(db::Connection &connection, const QString &reference,
                              const std::function<void(const PostedSlip &)> &writeRows);

// laboratory..lab_appendlabmaster: one laboratory request line, its values
// in the procedure's order.
struct LabMasterRow {
    QString hospNum, idNum, examId;
    core::Money amount;
    QString userId, patientClass, room, doctorId;
    bool stat = false;
    QString refNum;
    double quantity = 1;
    QDateTime requestDate;
    QString remarks;
    int transplant = 0, dialysis = 0;
    QString specimenId, nurseRequestNum, profileId, readerId;
    core::Money readerFee;
    QString doctorName;
    int opService = 0;
    QString orNum;
    QVariantList args(int count = 24) const; // 21, 24 or 25 values
};
void appendLabMaster(db::Connection &connection, const LabMasterRow &row, int argCount = 24);

// laboratory..lab_appendnurselogbook: the ward's log-book line of an exam.
struct NurseLogBookRow {
    QString hospNum, idNum, itemId;
    core::Money amount;
    double quantity = 1;
    QDateTime requestDate;
    QString departmentCode = QStringLiteral("LB"), userId, refNum, description, patientClass;
    bool stat = false;
    QString specimenId;
    int transplant = 0, dialysis = 0;
    QVariantList args() const;
};
void appendNurseLogBook(db::Connection &connection, const NurseLogBookRow &row);

// laboratory..lab_appendbillingcharge_new: a charge of the patient's
// account, the exam ("LB") or a reader's fee ("MD").
struct BillingChargeRow {
    QString hospNum, idNum;
    QDateTime transDate;
    QString revenueId = QStringLiteral("LB"), itemId;
    double quantity = 1;
    QString refNum;
    core::Money amount;
    QString userId, room, patientClass, doctorId;
    QString flag = QStringLiteral("False"); // FalseText: every posting sends it
    QString studyId;
    QVariantList args() const;
};
void appendBillingCharge(db::Connection &connection, const BillingChargeRow &row);

// The members of a charging profile (laboratory..lab_getprofile), in order,
// up to the first row without an exam code.
struct ProfileMember {
    QString examId;
    QString specimenId;
    bool fixedSpecimen = false;
};
QList<ProfileMember> profileMembers(db::Connection &connection, const QString &profileCode);

// What the request-entry screens post: the patient and the requesting
// doctor, and per grid line the exam with its type, specimen, quantity,
// amount, reader and fee.
struct RequestHeader {
    QString hospNum, idNum;
    QString patientClass = QStringLiteral("O");
    QString room = QStringLiteral("OPD");
    QString doctorId, doctorName, studyId;
    int transplant = 0, dialysis = 0, opService = 0;
    QString employeeCode;
    QString orNum; // the receipt of requests paid at the cashier (the backlog)
};
struct RequestLine {
    QString examCode, description;
    bool stat = false; // the type reads exactly "STAT"
    QString specimenId;
    double quantity = 1;
    core::Money amount;
    QString readerId;
    core::Money readerFee; // an empty fee cell is 0
    QString remarks;
    QString nurseRequestNum; // the nursing request a take-up line charges
};
// The lines of an exam grid (columns 1 Code, 2 Exam, 3 Type, 4 Sp.ID, 6 Qty,
// 9 Amount, 10 reader, 12 Fee), from line 1 to the first without a code.
QList<RequestLine> requestLinesOf(const ui::GridCells &grid);

// Where the request-entry postings differ. The defaults are the out-patient
// posting's; the in-patient screen posts its profile members at their
// class-E fee, quantity 1 and their own specimens, and its log-book lines at
// 0 and quantity 1 for every line, profiles included.
struct RequestPostingRules {
    int labMasterArgs = 24;
    enum class MemberAmount { RateE, ProfFeeE };
    MemberAmount memberAmount = MemberAmount::RateE;
    bool memberQuantityOne = false;        // else the line's quantity as a whole number
    bool memberSpecimenAlwaysOwn = false;  // else its own when fixed, the line's otherwise
    bool logBookForProfiles = false;
    bool logBookAtZero = false;            // amount 0, quantity 1
    bool logBook = true;                   // the take-up screens write no log-book line
    bool readerChargeNeedsFee = false;     // else an "MD" charge for every line with a reader
    // Runs after each line's charges, inside the posting's transaction (the
    // take-up screens mark the line's nursing request there).
    std::function<void(db::Connection &, const RequestLine &, const PostedSlip &)> afterLine;
    // Requests charged elsewhere (the backlog): the laboratory master lines
    // alone, no log-book line, no charge, nothing after the line.
    bool labMasterOnly = false;
};

// Posts every line under a new charge slip. Per line: the exam is loaded
// into the shared exam record; a single exam writes its laboratory master
// line and its log-book line; a charging profile (Form "C") writes one
// laboratory master line per member (AppendProfileExams) and no log-book
// line of its own (unless the rules say so); then the line's "LB" charge,
// and an "MD" charge for a line with a reader, also at a fee of 0. An exam
// that the exam record does not find ends the posting (PostingError).
// Throws db::DbError, PostingError; nothing of the posting is then left.
PostedSlip postRequestLines(db::Connection &connection, const RequestHeader &header, const QList<RequestLine> &lines,
                            const RequestPostingRules &rules = {});
// The same under a reference the caller gives (postUnderReference).
PostedSlip postRequestLinesUnder(db::Connection &connection, const QString &reference, const RequestHeader &header,
                                 const QList<RequestLine> &lines, const RequestPostingRules &rules = {});

// The laboratory master lines of one profile line's members, inside the
// posting's transaction.
void AppendProfileExams(db::Connection &connection, const RequestHeader &header, const RequestLine &line,
                        const PostedSlip &slip, const RequestPostingRules &rules = {});

// What the screens show when a posting failed: "Error encountered while
// saving data!", or the screen's own text, (title "Save Error", critical),
// with the cause below it.
void reportSaveError(const std::exception &error,
                     const QString &text = QStringLiteral("Error encountered while saving data!"));

} // namespace charging

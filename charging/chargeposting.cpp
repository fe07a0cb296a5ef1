/*
 * Writes the charges of a slip: laboratory master lines, log-book lines and billing charges, in
 * one transaction under one reference. postRequestLines draws a number and passes it to
 * postRequestLinesUnder, which runs postLine for each line inside postUnderReference; the rules
 * decide which rows a line writes. The row structs only arrange values for their procedures, and
 * each append function makes one call. Everything in a posting shares the PostedSlip, so number
 * and time are the same on all its rows. Errors travel up as exceptions, past the commit, and a
 * screen can show them with reportSaveError.
 */
#include "charging/chargeposting.h"

#include "charging/examlinerules.h"
#include "core/clsLoadExam.h"
#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"
#include "platform/ui/grids/gridcells.h"
#include "platform/ui/messages.h"

#include <cmath>
#include <optional>

namespace charging {

using core::Money;

namespace {

// The exam record of the posting's own connection: the shared one when the
// posting runs on the session's connection, as the screens' postings do.
class ExamRecord {
public:
    // A connection other than the session's gets an exam record of its own, so exams are read over
    // the connection that posts. shared_from_this requires that connection to be owned by a
    // shared_ptr already. m_exam may point into m_own, so an ExamRecord is used where it was built
    // and not copied.
    explicit ExamRecord(db::Connection &c)
    {
        if (core::session().LabConnection.get() == &c) {
            m_exam = &core::ExamLoader();
        } else {
            m_own.emplace(c.shared_from_this());
            m_exam = &*m_own;
        }
    }
    // The exam, or PostingError when the exam master does not hold it.
    const core::clsLoadExam &load(const QString &code)
    {
        // The reference returned is to the one record that the next load fills again; take what is
        // needed from it before loading another exam.
        m_exam->LoadExam(code);
        if (!m_exam->Found())
            throw PostingError(QStringLiteral("The exam %1 is not in the exam master file.").arg(code));
        return *m_exam;
    }

private:
    std::optional<core::clsLoadExam> m_own;
    core::clsLoadExam *m_exam = nullptr;
};

QString yesNo(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }

// The laboratory master line of a grid line as it stands.
LabMasterRow labMasterRowOf(const RequestHeader &h, const RequestLine &line, const PostedSlip &slip)
{
    // profileId stays empty here, which marks a line that belongs to no profile;
    // AppendProfileExams fills it for members.
    LabMasterRow m;
    m.hospNum = h.hospNum;
    m.idNum = h.idNum;
    m.examId = line.examCode;
    m.amount = line.amount;
    m.userId = h.employeeCode;
    m.patientClass = h.patientClass;
    m.room = h.room;
    m.doctorId = h.doctorId;
    m.stat = line.stat;
    m.refNum = slip.number;
    m.quantity = line.quantity;
    m.requestDate = slip.requestDate;
    m.remarks = line.remarks;
    m.transplant = h.transplant;
    m.dialysis = h.dialysis;
    m.specimenId = line.specimenId;
    m.nurseRequestNum = line.nurseRequestNum;
    m.readerId = line.readerId;
    m.readerFee = line.readerFee;
    m.doctorName = h.doctorName;
    m.opService = h.opService;
    m.orNum = h.orNum;
    return m;
}

// Writes everything one line causes, in a fixed order: master lines, log book, exam charge, reader
// charge, then the screen's own step. It relies on the caller's open transaction, so an exception
// at any point takes back the rows of earlier lines too.
void postLine(db::Connection &c, ExamRecord &exams, const RequestHeader &h, const RequestLine &line,
              const PostedSlip &slip, const RequestPostingRules &rules)
{
    const core::clsLoadExam &exam = exams.load(line.examCode);
    // Form is read into a bool at once because AppendProfileExams loads the members' exams, on the
    // session's connection into this same record, after which exam would describe the last member.
    const bool profile = exam.Form() == QLatin1String("C");
    if (profile)
        AppendProfileExams(c, h, line, slip, rules);
    else
        appendLabMaster(c, labMasterRowOf(h, line, slip), rules.labMasterArgs);
    // Leaves after the master lines, so afterLine is not run for such postings even when it is
    // set.
    if (rules.labMasterOnly)
        return;
    if (rules.logBook && (!profile || rules.logBookForProfiles)) {
        NurseLogBookRow n;
        n.hospNum = h.hospNum;
        n.idNum = h.idNum;
        n.itemId = line.examCode;
        // With logBookAtZero, a line of quantity 3 at 150 is logged as quantity 1 at 0, while its
        // billing charge below still carries 3 and 150.
        n.amount = rules.logBookAtZero ? Money() : line.amount;
        n.quantity = rules.logBookAtZero ? 1 : line.quantity;
        n.requestDate = slip.requestDate;
        n.userId = h.employeeCode;
        n.refNum = slip.number;
        n.description = line.description;
        n.patientClass = h.patientClass;
        n.stat = line.stat;
        n.specimenId = line.specimenId;
        n.transplant = h.transplant;
        n.dialysis = h.dialysis;
        appendNurseLogBook(c, n);
    }
    BillingChargeRow b;
    b.hospNum = h.hospNum;
    b.idNum = h.idNum;
    b.transDate = slip.requestDate;
    // A profile is charged as one item under its own code and amount; its members appear in the
    // laboratory master but add no charge of their own.
    b.itemId = line.examCode;
    b.quantity = line.quantity;
    b.refNum = slip.number;
    b.amount = line.amount;
    b.userId = h.employeeCode;
    b.room = h.room;
    b.patientClass = h.patientClass;
    b.doctorId = h.doctorId;
    b.studyId = h.studyId;
    appendBillingCharge(c, b);
    // The reader's charge reuses the exam's row and replaces revenue, item, quantity and amount,
    // so patient, slip number, date and doctor stay equal. A reader with a fee of 0 is charged by
    // default and skipped under readerChargeNeedsFee.
    if (!line.readerId.trimmed().isEmpty() && (!rules.readerChargeNeedsFee || line.readerFee > Money())) {
        b.revenueId = QStringLiteral("MD");
        b.itemId = line.readerId.trimmed();
        b.quantity = 1;
        b.amount = line.readerFee;
        appendBillingCharge(c, b);
    }
    if (rules.afterLine)
        rules.afterLine(c, line, slip);
}

} // namespace

QString chargeSlipNumber(qint64 counter) { return QStringLiteral("C%1L").arg(counter); }

QString takeChargeSlipNumber(db::Connection &c)
{
    // Thrown before the counter is read, so a refusal leaves it unchanged.
    if (c.inTransaction())
        throw std::logic_error("the charge-slip number is taken outside the posting's transaction");
    return chargeSlipNumber(db::takeNextNumber(c, QStringLiteral("LABORATORY..tbLabSlip"), QStringLiteral("ChargeSlip")));
}

PostedSlip postUnderNewChargeSlip(db::Connection &c, const std::function<void(const PostedSlip &)> &writeRows)
{
    // The number is an argument, so it is drawn and committed before postUnderReference opens its
    // transaction.
    return postUnderReference(c, takeChargeSlipNumber(c), writeRows);
}

PostedSlip postUnderReference(db::Connection &c, const QString &reference,
                              const std::function<void(const PostedSlip &)> &writeRows)
{
    PostedSlip slip;
    slip.number = reference;
    // Read before the transaction starts and passed to writeRows in the slip; rows should take
    // their time from there and not ask the clock again.
    slip.requestDate = c.serverNow();
    db::Transaction t(c);
    // An exception from writeRows skips the commit, and the Transaction rolls back as it goes out
    // of scope.
    writeRows(slip);
    t.commit();
    return slip;
}

QVariantList LabMasterRow::args(int count) const
{
    // Holds the full 25 values, of which the first count are sent. Cutting from the end works
    // because the optional ones come last: 21 ends with the doctor's name, 24 adds two empty texts
    // and opService, 25 adds the receipt number. A new value placed in the middle would shift the
    // rest for every caller.
    QVariantList a{hospNum.trimmed(), idNum.trimmed(), examId.trimmed(), amount.toDouble(), userId, patientClass,
                   room.trimmed(), doctorId.trimmed(), yesNo(stat), refNum.trimmed(), quantity, requestDate, remarks,
                   transplant, dialysis, specimenId, nurseRequestNum, profileId, readerId, readerFee.toDouble(),
                   doctorName, QString(), QString(), opService, orNum};
    return a.mid(0, count);
}

void appendLabMaster(db::Connection &c, const LabMasterRow &row, int argCount)
{
    c.call(QStringLiteral("laboratory..lab_appendlabmaster"), row.args(argCount));
}

QVariantList NurseLogBookRow::args() const
{
    return {hospNum, idNum, itemId, amount.toDouble(), quantity, requestDate, departmentCode, userId, refNum,
            description, patientClass, yesNo(stat), specimenId, transplant, dialysis};
}

void appendNurseLogBook(db::Connection &c, const NurseLogBookRow &row)
{
    c.call(QStringLiteral("laboratory..lab_appendnurselogbook"), row.args());
}

QVariantList BillingChargeRow::args() const
{
    // The order is the procedure's. Only the doctor and study codes are trimmed here; the other
    // texts go as the row holds them, which is why postLine trims the reader's code itself.
    return {hospNum, idNum,   transDate, revenueId,   itemId,       quantity, refNum,
            amount.toDouble(), userId, room,      patientClass, doctorId.trimmed(), flag, studyId.trimmed()};
}

void appendBillingCharge(db::Connection &c, const BillingChargeRow &row)
{
    c.call(QStringLiteral("laboratory..lab_appendbillingcharge_new"), row.args());
}

QList<ProfileMember> profileMembers(db::Connection &c, const QString &profileCode)
{
    const db::Recordset rs = c.call(QStringLiteral("laboratory..lab_getprofile"), {profileCode.trimmed()});
    QList<ProfileMember> members;
    // The columns are looked up by name once, so the loop does not depend on their order in the
    // procedure's result.
    const int fixed = rs.fieldIndex(QStringLiteral("FixedSpecimen"));
    const int specimen = rs.fieldIndex(QStringLiteral("SpecimenID"));
    const int exam = rs.fieldIndex(QStringLiteral("ExamID"));
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QString code = rs.textAt(i, exam).trimmed();
        if (code.isEmpty())
            break;
        // The member counts as fixed only at exactly 1; nzNumber stands between a null flag and
        // the comparison.
        members.append({code, rs.textAt(i, specimen), db::nzNumber(rs.valueAt(i, fixed)) == 1});
    }
    return members;
}

QList<RequestLine> requestLinesOf(const ui::GridCells &grid)
{
    QList<RequestLine> out;
    // Row 0 is the heading. The first row without a code ends the list, so lines below a gap are
    // not posted.
    for (int row = 1; row < grid.Rows(); ++row) {
        RequestLine l;
        l.examCode = grid.Get_CellText(row, 1).trimmed();
        if (l.examCode.isEmpty())
            break;
        l.description = grid.Get_CellText(row, 2);
        l.stat = grid.Get_CellText(row, 3) == QLatin1String("STAT");
        l.specimenId = grid.Get_CellText(row, 4).trimmed();
        // A quantity cell that yields no number counts as 1, while an amount or fee cell that
        // yields none counts as 0.
        l.quantity = lines::cellNumber(grid.Get_CellText(row, 6)).value_or(1);
        l.amount = lines::cellMoney(grid.Get_CellText(row, 9)).value_or(Money());
        l.readerId = grid.Get_CellText(row, 10).trimmed();
        l.readerFee = lines::cellMoney(grid.Get_CellText(row, 12)).value_or(Money());
        out.append(l);
    }
    return out;
}

// Writes one master line per member, with the patient, doctor, reader and fee of the profile's
// line but the member's exam and price. A profile without members writes nothing here. A member
// missing from the exam master throws PostingError and so ends the whole posting.
void AppendProfileExams(db::Connection &c, const RequestHeader &h, const RequestLine &line, const PostedSlip &slip,
                        const RequestPostingRules &rules)
{
    ExamRecord exams(c);
    // nearbyint rounds halves to the even number in the default rounding mode: 1.5 and 2.5 both
    // give 2.
    const double quantity = rules.memberQuantityOne ? 1.0 : std::nearbyint(line.quantity);
    for (const ProfileMember &member : profileMembers(c, line.examCode)) {
        const core::clsLoadExam &exam = exams.load(member.examId);
        // The member's own exam, price and specimen, under the profile's line.
        LabMasterRow m = labMasterRowOf(h, line, slip);
        m.examId = exam.ExamID();
        m.amount = rules.memberAmount == RequestPostingRules::MemberAmount::RateE ? exam.RateE() : exam.ProfFeeEAmount();
        m.quantity = quantity;
        // The condition reads as fixed or always-own. A member that is not fixed, under default
        // rules, takes the specimen chosen on the profile's line.
        m.specimenId = member.fixedSpecimen || rules.memberSpecimenAlwaysOwn ? member.specimenId : line.specimenId;
        m.profileId = line.examCode;
        appendLabMaster(c, m, rules.labMasterArgs);
    }
}

PostedSlip postRequestLines(db::Connection &c, const RequestHeader &header, const QList<RequestLine> &lines,
                            const RequestPostingRules &rules)
{
    return postRequestLinesUnder(c, takeChargeSlipNumber(c), header, lines, rules);
}

PostedSlip postRequestLinesUnder(db::Connection &c, const QString &reference, const RequestHeader &header,
                                 const QList<RequestLine> &lines, const RequestPostingRules &rules)
{
    // One exam record serves all lines. The lambda may hold it and the arguments by reference
    // because postUnderReference calls it before returning.
    ExamRecord exams(c);
    return postUnderReference(c, reference, [&](const PostedSlip &slip) {
        for (const RequestLine &line : lines)
            postLine(c, exams, header, line, slip, rules);
    });
}

void reportSaveError(const std::exception &error, const QString &message)
{
    QString cause;
    // Each kind of error keeps its cause elsewhere: a database error in the provider's text, a
    // PostingError in its own QString, any other in what(). A blank cause leaves the message
    // alone, without the empty lines.
    if (const auto *e = dynamic_cast<const db::DbError *>(&error))
        cause = e->providerText();
    else if (const auto *e = dynamic_cast<const PostingError *>(&error))
        cause = e->text();
    else
        cause = QString::fromStdString(error.what());
    QString text = message;
    if (!cause.trimmed().isEmpty())
        text += QStringLiteral("\n\n") + cause.trimmed();
    ui::critical(text, QStringLiteral("Save Error"));
}

} // namespace charging

// The postings that every charging screen shares: the laboratory master
// line, the nurses' log-book line, the billing charge, the assessment row,
// and the members of a charging profile.
#include "hospitaldb/procedures/registry.h"

#include "platform/db/connection.h"
#include "platform/db/value.h"

namespace hospitaldb::procs {

namespace {

// Empty text stands for "none" in the codes the screens send.
QVariant orNull(const QVariant &v)
{
    // The text is trimmed before the test, so a code of spaces alone counts as none, while "0" is
    // kept as a code. What comes back is always text, even when the argument was a number: " 12 "
    // gives "12".
    const QString t = db::nzText(v).trimmed();
    // A null here matters to the readers of these rows. The slip's lines and the refund take
    // COALESCE(ProfileID, ExamID) as the charged item, so an empty text stored in ProfileID would
    // win over the exam and leave the line with a blank item.
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// Used for quantities and amounts as they are, and inside qint64() for flags and counters, where a
// fraction is cut off: 1.9 is stored as 1.
double number(const QVariant &v) { return db::nzNumber(v); }

} // namespace

// Registers four procedures that each insert one row, and a query that lists a profile's members.
// The inserts do not call one another, so whoever posts a charge must call each one it needs with
// the same slip number, account and item code: the cancellation finds the matching rows by those
// values. The handlers read their arguments by position, so a parameter list and the indexes in
// its handler must change together.
void registerCharging(db::ProcedureRegistry &r)
{
    // Unused1 and Unused2 are never read but hold positions 21 and 22. Taking them out would move
    // OpService and ORNum away from the indexes 23 and 24 that the handler uses.
    r.add(QStringLiteral("lab_appendlabmaster"),
          {QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("ExamID"), QStringLiteral("Amount"),
           QStringLiteral("UserID"), QStringLiteral("PatientClass"), QStringLiteral("RoomID"), QStringLiteral("DoctorID"),
           QStringLiteral("Stat"), QStringLiteral("RefNum"), QStringLiteral("Quantity"), QStringLiteral("RequestDate"),
           QStringLiteral("Remarks"), QStringLiteral("Transplant"), QStringLiteral("Dialysis"), QStringLiteral("SpecimenID"),
           QStringLiteral("NurseRequestNum"), QStringLiteral("ProfileID"), QStringLiteral("ReaderID"),
           QStringLiteral("ReaderFee"), QStringLiteral("DoctorName"), QStringLiteral("Unused1=''"),
           QStringLiteral("Unused2=''"), QStringLiteral("OpService=0"), QStringLiteral("ORNum=''")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              // The binds follow the column list, not the parameter numbers, and Status comes
              // last, worked out from ORNum: with " 123 " the line gets ORNum "123" and Status
              // "1", with blanks ORNum is null. Stat is "Y" only for exactly that letter after
              // trimming; anything else, a small "y" included, is stored as "N".
              ctx.execute(
                  QStringLiteral("INSERT INTO Laboratory..tbLabMaster (HospNum, IdNum, ExamID, Amount, UserID, "
                                 "PatientClass, RoomID, DoctorID, Stat, RefNum, Quantity, RequestDate, Remarks, Transplant, "
                                 "Dialysis, SpecimenID, NurseRequestNum, ProfileID, ReaderID, ReaderFee, DoctorName, "
                                 "OpService, ORNum, Status) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {ctx.text(0).trimmed(), ctx.text(1).trimmed(), ctx.text(2).trimmed(), number(ctx.arg(3)),
                   ctx.text(4), ctx.text(5).trimmed(), ctx.text(6).trimmed(), orNull(ctx.arg(7)),
                   ctx.text(8).trimmed() == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N"),
                   ctx.text(9).trimmed(), number(ctx.arg(10)), ctx.arg(11), ctx.text(12),
                   qint64(number(ctx.arg(13))), qint64(number(ctx.arg(14))), orNull(ctx.arg(15)), orNull(ctx.arg(16)),
                   orNull(ctx.arg(17)), orNull(ctx.arg(18)), number(ctx.arg(19)), ctx.text(20),
                   qint64(number(ctx.arg(23))), orNull(ctx.arg(24)),
                   // A line paid at the cashier comes with its receipt.
                   orNull(ctx.arg(24)).isNull() ? QString() : QStringLiteral("1")});
              // The new line's RequestNum is not handed back; a caller that needs it has to read
              // it by the slip number.
              return db::Recordset();
          });

    // For a member of a profile, ItemID decides whether a cancellation reaches this row:
    // cancelRequest looks for the charged item, which is by default the profile's code and not the
    // exam's.
    r.add(QStringLiteral("lab_appendnurselogbook"),
          {QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("ItemID"), QStringLiteral("Amount"),
           QStringLiteral("Quantity"), QStringLiteral("RequestDate"), QStringLiteral("DepartmentCode"),
           QStringLiteral("UserID"), QStringLiteral("RefNum"), QStringLiteral("Description"),
           QStringLiteral("PatientClass"), QStringLiteral("Stat"), QStringLiteral("SpecimenID"),
           QStringLiteral("Transplant"), QStringLiteral("Dialysis")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              // Status is left to the column's default, and the cancellation takes only rows where
              // it is ''. Stat is stored as sent apart from trimming, unlike on the master line,
              // where it is forced to "Y" or "N".
              ctx.execute(QStringLiteral("INSERT INTO Station..tbNurseLogBook (HospNum, IdNum, ItemID, Amount, Quantity, "
                                         "RequestDate, DepartmentCode, UserID, RefNum, Description, PatientClass, Stat, "
                                         "SpecimenID, Transplant, Dialysis) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {ctx.text(0).trimmed(), ctx.text(1).trimmed(), ctx.text(2).trimmed(), number(ctx.arg(3)),
                           number(ctx.arg(4)), ctx.arg(5), ctx.text(6).trimmed(), ctx.text(7), ctx.text(8).trimmed(),
                           ctx.text(9), ctx.text(10).trimmed(), ctx.text(11).trimmed(), orNull(ctx.arg(12)),
                           qint64(number(ctx.arg(13))), qint64(number(ctx.arg(14)))});
              return db::Recordset();
          });

    // RevenueID tells what ItemID holds: the cancellation looks for the exam or profile code under
    // "LB" and for the reader's code under "MD". A profile is looked up as a single charge, though
    // it has a master line for each member.
    r.add(QStringLiteral("lab_appendbillingcharge_new"),
          {QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("TransDate"), QStringLiteral("RevenueID"),
           QStringLiteral("ItemID"), QStringLiteral("Quantity"), QStringLiteral("RefNum"), QStringLiteral("Amount"),
           QStringLiteral("UserID"), QStringLiteral("RoomID"), QStringLiteral("PatientClass"), QStringLiteral("DoctorID"),
           QStringLiteral("Flag"), QStringLiteral("StudyID")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              // Quantity is argument 5 and Amount argument 7, with RefNum between them; the
              // log-book procedure takes Amount before Quantity. CreditOf is not set here, and the
              // cancellation and refund pass over a charge where it is not null.
              ctx.execute(QStringLiteral("INSERT INTO Billing..tbBillingCharge (HospNum, IdNum, TransDate, RevenueID, "
                                         "ItemID, Quantity, RefNum, Amount, UserID, RoomID, PatientClass, DoctorID, "
                                         "Flag, StudyID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {ctx.text(0).trimmed(), ctx.text(1).trimmed(), ctx.arg(2), ctx.text(3).trimmed(),
                           ctx.text(4).trimmed(), number(ctx.arg(5)), ctx.text(6).trimmed(), number(ctx.arg(7)),
                           ctx.text(8), ctx.text(9).trimmed(), ctx.text(10).trimmed(), orNull(ctx.arg(11)), ctx.text(12),
                           orNull(ctx.arg(13))});
              return db::Recordset();
          });

    // AssessmentNum carries the charge slip's number. One row under it is enough for
    // Lab_Cancel_GetRequestInfo to show the slip as cash, whatever the row's status.
    r.add(QStringLiteral("LAB_AssessmentEntry"),
          {QStringLiteral("PatientName"), QStringLiteral("ItemID"), QStringLiteral("Amount"), QStringLiteral("UserID"),
           QStringLiteral("RequestDate"), QStringLiteral("LineNumber"), QStringLiteral("Quantity"),
           QStringLiteral("DoctorID"), QStringLiteral("Reference"), QStringLiteral("Discount"),
           QStringLiteral("SpecimenID"), QStringLiteral("Stat"), QStringLiteral("Transplant"), QStringLiteral("Dialysis"),
           QStringLiteral("HospNum"), QStringLiteral("AssessmentNum"), QStringLiteral("IdNum"),
           QStringLiteral("RevenueID"), QStringLiteral("DoctorName"), QStringLiteral("ReaderID"),
           QStringLiteral("ReaderFee"), QStringLiteral("OpService")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              // ItemID, AssessmentNum and RevenueID are trimmed because the cancellation and the
              // refund match them by equality, RevenueID against "LB". LineNumber, Transplant,
              // Dialysis and OpService are cut to whole numbers, while Quantity, Amount, Discount
              // and ReaderFee keep their fractions.
              ctx.execute(QStringLiteral("INSERT INTO Laboratory..tbLabAssessment (PatientName, ItemID, Amount, UserID, "
                                         "RequestDate, LineNumber, Quantity, DoctorID, Reference, Discount, SpecimenID, "
                                         "Stat, Transplant, Dialysis, HospNum, AssessmentNum, IdNum, RevenueID, DoctorName, "
                                         "ReaderID, ReaderFee, OpService) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {ctx.text(0).trimmed(), ctx.text(1).trimmed(), number(ctx.arg(2)), ctx.text(3), ctx.arg(4),
                           qint64(number(ctx.arg(5))), number(ctx.arg(6)), orNull(ctx.arg(7)), ctx.text(8),
                           number(ctx.arg(9)), orNull(ctx.arg(10)), ctx.text(11).trimmed(),
                           qint64(number(ctx.arg(12))), qint64(number(ctx.arg(13))), ctx.text(14).trimmed(),
                           ctx.text(15).trimmed(), ctx.text(16).trimmed(), ctx.text(17).trimmed(), ctx.text(18),
                           orNull(ctx.arg(19)), number(ctx.arg(20)), qint64(number(ctx.arg(21)))});
              return db::Recordset();
          });

    // The members of a charging profile, in order: each with its specimen
    // and whether it is always run on that specimen.
    r.addQuery(QStringLiteral("lab_getprofile"), {QStringLiteral("ProfileID")},
               QStringLiteral("SELECT CASE WHEN d.FixedSpecimen = '1' THEN 1 ELSE 0 END AS FixedSpecimen, "
                              "d.SpecimenID AS SpecimenID, d.ExamID AS ExamID "
                              "FROM Build_File..tbCoLabProfileDetail d WHERE d.ProfileID = :ProfileID "
                              "ORDER BY d.Counter"));
}

} // namespace hospitaldb::procs

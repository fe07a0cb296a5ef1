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
    // Text of blanks only counts as empty, and other text is stored trimmed: " 12 " becomes "12",
    // "  " becomes null. Queries on these columns can therefore test for null, as the charge-slip
    // search does with ORNum IS NOT NULL.
    const QString t = db::nzText(v).trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

double number(const QVariant &v) { return db::nzNumber(v); }

} // namespace

// Each of the four writers inserts one row into one table and answers an empty recordset. None of
// them looks for an earlier row, so calling one twice posts the line twice. A complete charge
// takes several calls, and it is the caller who must give them the same RefNum and IdNum:
// Lab_Report_ChargeSlip finds the laboratory lines of a billing charge by exactly those two
// values.
void registerCharging(db::ProcedureRegistry &r)
{
    // One line of the laboratory master per call. The entries written with "=" carry their default
    // in the declaration. Unused1 and Unused2 are accepted but not stored; they hold their place
    // in the argument list, so OpService and ORNum would move up if they were removed.
    r.add(QStringLiteral("lab_appendlabmaster"),
          {QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("ExamID"), QStringLiteral("Amount"),
           QStringLiteral("UserID"), QStringLiteral("PatientClass"), QStringLiteral("RoomID"), QStringLiteral("DoctorID"),
           QStringLiteral("Stat"), QStringLiteral("RefNum"), QStringLiteral("Quantity"), QStringLiteral("RequestDate"),
           QStringLiteral("Remarks"), QStringLiteral("Transplant"), QStringLiteral("Dialysis"), QStringLiteral("SpecimenID"),
           QStringLiteral("NurseRequestNum"), QStringLiteral("ProfileID"), QStringLiteral("ReaderID"),
           QStringLiteral("ReaderFee"), QStringLiteral("DoctorName"), QStringLiteral("Unused1=''"),
           QStringLiteral("Unused2=''"), QStringLiteral("OpService=0"), QStringLiteral("ORNum=''")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              // Columns, placeholders and values run in the same order, 24 of each, and a new
              // column has to be added at the same position in all three. Status is the one column
              // without a parameter of its own; it is derived from ORNum at the end of the list.
              // Stat is narrowed to "Y" or "N", so anything but a "Y" is stored as "N", and the
              // STAT mark of the charge slip tests for that "Y". Transplant, Dialysis and
              // OpService are cut to whole numbers.
              ctx.execute(
                  QStringLiteral("INSERT INTO Laboratory..tbLabMaster (HospNum, IdNum, ExamID, Amount, UserID, "
                                 "PatientClass, RoomID, DoctorID, Stat, RefNum, Quantity, RequestDate, Remarks, Transplant, "
                                 "Dialysis, SpecimenID, NurseRequestNum, ProfileID, ReaderID, ReaderFee, DoctorName, "
                                 "OpService, ORNum, Status) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {ctx.text(u"HospNum").trimmed(), ctx.text(u"IdNum").trimmed(), ctx.text(u"ExamID").trimmed(),
                   number(ctx.arg(u"Amount")), ctx.text(u"UserID"), ctx.text(u"PatientClass").trimmed(),
                   ctx.text(u"RoomID").trimmed(), orNull(ctx.arg(u"DoctorID")),
                   ctx.text(u"Stat").trimmed() == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N"),
                   ctx.text(u"RefNum").trimmed(), number(ctx.arg(u"Quantity")), ctx.arg(u"RequestDate"),
                   ctx.text(u"Remarks"), qint64(number(ctx.arg(u"Transplant"))), qint64(number(ctx.arg(u"Dialysis"))),
                   orNull(ctx.arg(u"SpecimenID")), orNull(ctx.arg(u"NurseRequestNum")), orNull(ctx.arg(u"ProfileID")),
                   orNull(ctx.arg(u"ReaderID")), number(ctx.arg(u"ReaderFee")), ctx.text(u"DoctorName"),
                   qint64(number(ctx.arg(u"OpService"))), orNull(ctx.arg(u"ORNum")),
                   // A line paid at the cashier comes with its receipt.
                   orNull(ctx.arg(u"ORNum")).isNull() ? QString() : QStringLiteral("1")});
              return db::Recordset();
          });

    // The nurses' copy of a request. It names the item by ItemID and carries its own Description,
    // so the line can be read without a look-up of the exam.
    r.add(QStringLiteral("lab_appendnurselogbook"),
          {QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("ItemID"), QStringLiteral("Amount"),
           QStringLiteral("Quantity"), QStringLiteral("RequestDate"), QStringLiteral("DepartmentCode"),
           QStringLiteral("UserID"), QStringLiteral("RefNum"), QStringLiteral("Description"),
           QStringLiteral("PatientClass"), QStringLiteral("Stat"), QStringLiteral("SpecimenID"),
           QStringLiteral("Transplant"), QStringLiteral("Dialysis")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              // Stat is stored here as it was sent, only trimmed, while lab_appendlabmaster turns
              // it into "Y" or "N". An empty specimen is stored as null.
              ctx.execute(QStringLiteral("INSERT INTO Station..tbNurseLogBook (HospNum, IdNum, ItemID, Amount, Quantity, "
                                         "RequestDate, DepartmentCode, UserID, RefNum, Description, PatientClass, Stat, "
                                         "SpecimenID, Transplant, Dialysis) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {ctx.text(u"HospNum").trimmed(), ctx.text(u"IdNum").trimmed(), ctx.text(u"ItemID").trimmed(),
                           number(ctx.arg(u"Amount")), number(ctx.arg(u"Quantity")), ctx.arg(u"RequestDate"),
                           ctx.text(u"DepartmentCode").trimmed(), ctx.text(u"UserID"), ctx.text(u"RefNum").trimmed(),
                           ctx.text(u"Description"), ctx.text(u"PatientClass").trimmed(), ctx.text(u"Stat").trimmed(),
                           orNull(ctx.arg(u"SpecimenID")), qint64(number(ctx.arg(u"Transplant"))),
                           qint64(number(ctx.arg(u"Dialysis")))});
              return db::Recordset();
          });

    // RevenueID decides how ItemID is read later: with "LB" it is the number of an exam, with "MD"
    // the code of the doctor whose fee is charged. The charge slip and the look-up of a single
    // charged item both choose their join by it.
    r.add(QStringLiteral("lab_appendbillingcharge_new"),
          {QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("TransDate"), QStringLiteral("RevenueID"),
           QStringLiteral("ItemID"), QStringLiteral("Quantity"), QStringLiteral("RefNum"), QStringLiteral("Amount"),
           QStringLiteral("UserID"), QStringLiteral("RoomID"), QStringLiteral("PatientClass"), QStringLiteral("DoctorID"),
           QStringLiteral("Flag"), QStringLiteral("StudyID")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              // Status and CreditOf are not named, so a new charge takes the defaults of the table
              // for them. The queries that list standing charges depend on those: they want
              // CreditOf null, and a Status other than "R" or, in Lab_Cancel_GetCharges_PerItem,
              // an empty one.
              ctx.execute(QStringLiteral("INSERT INTO Billing..tbBillingCharge (HospNum, IdNum, TransDate, RevenueID, "
                                         "ItemID, Quantity, RefNum, Amount, UserID, RoomID, PatientClass, DoctorID, "
                                         "Flag, StudyID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {ctx.text(u"HospNum").trimmed(), ctx.text(u"IdNum").trimmed(), ctx.arg(u"TransDate"),
                           ctx.text(u"RevenueID").trimmed(), ctx.text(u"ItemID").trimmed(),
                           number(ctx.arg(u"Quantity")), ctx.text(u"RefNum").trimmed(), number(ctx.arg(u"Amount")),
                           ctx.text(u"UserID"), ctx.text(u"RoomID").trimmed(), ctx.text(u"PatientClass").trimmed(),
                           orNull(ctx.arg(u"DoctorID")), ctx.text(u"Flag"), orNull(ctx.arg(u"StudyID"))});
              return db::Recordset();
          });

    // One row of an assessment per call. Rows of the same assessment share AssessmentNum and
    // IdNum, and the charge slip prints them by LineNumber, so the caller has to number the lines
    // in the order wanted.
    r.add(QStringLiteral("LAB_AssessmentEntry"),
          {QStringLiteral("PatientName"), QStringLiteral("ItemID"), QStringLiteral("Amount"), QStringLiteral("UserID"),
           QStringLiteral("RequestDate"), QStringLiteral("LineNumber"), QStringLiteral("Quantity"),
           QStringLiteral("DoctorID"), QStringLiteral("Reference"), QStringLiteral("Discount"),
           QStringLiteral("SpecimenID"), QStringLiteral("Stat"), QStringLiteral("Transplant"), QStringLiteral("Dialysis"),
           QStringLiteral("HospNum"), QStringLiteral("AssessmentNum"), QStringLiteral("IdNum"),
           QStringLiteral("RevenueID"), QStringLiteral("DoctorName"), QStringLiteral("ReaderID"),
           QStringLiteral("ReaderFee"), QStringLiteral("OpService")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              // The patient's name and the doctor's are stored as text in the row itself, and the
              // slips print them from here without a look-up by code. RevenueID has the same
              // meaning as in a billing charge. As there, Status is left to the default of the
              // table, and the slips leave out rows where it is "R".
              ctx.execute(QStringLiteral("INSERT INTO Laboratory..tbLabAssessment (PatientName, ItemID, Amount, UserID, "
                                         "RequestDate, LineNumber, Quantity, DoctorID, Reference, Discount, SpecimenID, "
                                         "Stat, Transplant, Dialysis, HospNum, AssessmentNum, IdNum, RevenueID, DoctorName, "
                                         "ReaderID, ReaderFee, OpService) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {ctx.text(u"PatientName").trimmed(), ctx.text(u"ItemID").trimmed(),
                           number(ctx.arg(u"Amount")), ctx.text(u"UserID"), ctx.arg(u"RequestDate"),
                           qint64(number(ctx.arg(u"LineNumber"))), number(ctx.arg(u"Quantity")),
                           orNull(ctx.arg(u"DoctorID")), ctx.text(u"Reference"), number(ctx.arg(u"Discount")),
                           orNull(ctx.arg(u"SpecimenID")), ctx.text(u"Stat").trimmed(),
                           qint64(number(ctx.arg(u"Transplant"))), qint64(number(ctx.arg(u"Dialysis"))),
                           ctx.text(u"HospNum").trimmed(), ctx.text(u"AssessmentNum").trimmed(),
                           ctx.text(u"IdNum").trimmed(), ctx.text(u"RevenueID").trimmed(), ctx.text(u"DoctorName"),
                           orNull(ctx.arg(u"ReaderID")), number(ctx.arg(u"ReaderFee")),
                           qint64(number(ctx.arg(u"OpService")))});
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

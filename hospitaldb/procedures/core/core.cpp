// The application core's own look-ups: laboratory users, the charge-slip
// number search, a charged item, the census, the cost-centre check and the
// discounts kept by the radiology department.
#include "hospitaldb/procedures/common.h"
#include "hospitaldb/procedures/registry.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/paging.h"
#include "platform/db/value.h"

namespace hospitaldb::procs {

namespace {

// Only the middle name may be null; a null last or first name would make the whole text null. TRIM
// takes off the blank that an empty middle name leaves at the end. The text expects the employee
// row under the alias e.
const QString employeeNameSql =
    QStringLiteral("TRIM(e.LastName || ', ' || e.FirstName || ' ' || COALESCE(e.MiddleName, ''))");

// The bounds of a prefix search on an upper-cased name.
QVariantList prefix(const QString &text)
{
    // The first bound is inclusive and the second exclusive, and the callers compare with >= and <
    // in that order. They put the column in upper case, so the search ignores the case of what was
    // typed.
    const auto [first, past] = db::dialect::prefixBounds(db::dialect::upperText(text.trimmed()));
    return {first, past};
}

bool isInteger(const QString &text)
{
    // The whole text must be a number that fits 64 bits: "12" and "-3" pass, while "12a", "1.5"
    // and the empty text fail. Callers test with this before toLongLong, which would answer 0 for
    // a bad text, and 0 could be taken for a real code.
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok;
}

// The first argument chooses the question and the second is its search text. The kinds differ in
// their columns as well as in their rows, so a caller has to read the result by the kind it asked
// for.
db::Recordset labUsers(db::ProcedureContext &ctx)
{
    const QString kind = ctx.text(0).trimmed();
    const QString text = ctx.text(1).trimmed();
    // The list of laboratory users ignores the text. Users are joined to their employee record for
    // the name, so one without such a record is not listed. Inactive users are listed and shown as
    // "False".
    if (kind == QLatin1String("0"))
        return ctx.query(QStringLiteral(
            "SELECT u.EmployeeID AS \"Employee ID\", %1 AS \"Employee Name\", u.RightsCode AS \"Rights\", "
            "CASE WHEN u.Active = 1 THEN 'True' ELSE 'False' END AS \"Active\", u.TimeStart AS \"Time Start\", "
            "u.TimeExpire AS \"Time Expire\" "
            "FROM Laboratory..tbLabUser u JOIN Build_File..tbCoEmployee e ON e.EmployeeID = u.EmployeeID "
            "ORDER BY e.LastName, e.FirstName, u.EmployeeID")
                             .arg(employeeNameSql));
    if (kind == QLatin1String("1")) {
        // Employees of the hospital whose last name begins with the text.
        const QVariantList range = prefix(text);
        return ctx.query(QStringLiteral("SELECT e.EmployeeID AS \"Employee ID\", %1 AS \"Employee Name\" "
                                        "FROM Build_File..tbCoEmployee e WHERE e.Active = 1 "
                                        "AND UPPER(e.LastName) >= ? AND UPPER(e.LastName) < ? "
                                        "ORDER BY e.LastName, e.FirstName, e.EmployeeID")
                             .arg(employeeNameSql),
                         range);
    }
    // One employee by exact code, whatever its case. Unlike the name search above, this one finds
    // inactive employees too.
    if (kind == QLatin1String("2"))
        return ctx.query(QStringLiteral("SELECT e.EmployeeID AS EmployeeID, %1 AS EmployeeName "
                                        "FROM Build_File..tbCoEmployee e WHERE UPPER(e.EmployeeID) = ?")
                             .arg(employeeNameSql),
                         {text.toUpper()});
    // The rights behind a rights code. A text that is no number can match no code, so it is
    // answered without asking the database.
    if (kind == QLatin1String("4")) {
        if (!isInteger(text))
            return db::Recordset({QStringLiteral("Rights")}, {});
        return ctx.query(QStringLiteral("SELECT Rights, TimeWindow FROM Laboratory..tbLabRights WHERE RightsCode = ?"),
                         {text.toLongLong()});
    }
    // A kind not handled above gives an empty result, not an error.
    return db::Recordset({QStringLiteral("EmployeeID")}, {});
}

// Adds or updates a laboratory user. Answers how many rows it changed, so
// that a save that wrote nothing is not reported as saved.
db::Recordset saveLabUser(db::ProcedureContext &ctx)
{
    // Codes are compared in upper case on both sides, so "ab12" finds an employee stored as
    // "Ab12".
    const QString employee = ctx.text(u"EmployeeID").trimmed().toUpper();
    const QString rights = ctx.text(u"RightsCode").trimmed();
    const db::Recordset known = ctx.query(
        QStringLiteral("SELECT e.EmployeeID FROM Build_File..tbCoEmployee e WHERE UPPER(e.EmployeeID) = ?"), {employee});
    // The rights code must exist in tbLabRights. A text that is no number gets an empty recordset
    // and so fails the same test below as an unknown code.
    const db::Recordset code = isInteger(rights)
        ? ctx.query(QStringLiteral("SELECT RightsCode FROM Laboratory..tbLabRights WHERE RightsCode = ?"),
                    {rights.toLongLong()})
        : db::Recordset({QStringLiteral("RightsCode")}, {});
    // Stays 0 when the employee or the rights code is unknown. The caller learns of a refused save
    // only from this count, since no error is thrown.
    int changed = 0;
    if (!known.isEmpty() && !code.isEmpty()) {
        // The employee code is taken from the row found and not from the argument, so that it has
        // the spelling of the employee file. The UPDATE compares it exactly; with the typed
        // spelling it could miss an existing user and the INSERT would then add a second row.
        const QVariantList values{known.text(0), rights.toLongLong(), db::nzBool(ctx.arg(u"Active")) ? 1 : 0,
                                  ctx.text(u"TimeStart").trimmed(), ctx.text(u"TimeExpire").trimmed(), ctx.now()};
        // The values are listed in the order of the INSERT, with the employee code first. Here the
        // code belongs to the WHERE at the end, so they are picked one by one.
        changed = ctx.execute(QStringLiteral("UPDATE Laboratory..tbLabUser SET RightsCode = ?, Active = ?, TimeStart = ?, "
                                             "TimeExpire = ?, UpdatedDate = ? WHERE EmployeeID = ?"),
                              {values[1], values[2], values[3], values[4], values[5], values[0]});
        // No row updated means that the employee is not yet a laboratory user.
        if (changed == 0)
            changed = ctx.execute(QStringLiteral("INSERT INTO Laboratory..tbLabUser (EmployeeID, RightsCode, Active, "
                                                 "TimeStart, TimeExpire, UpdatedDate) VALUES (?, ?, ?, ?, ?, ?)"),
                                  values);
    }
    return db::Recordset({QStringLiteral("RowsAffected")}, {{changed}});
}

// Every out-patient and emergency-room visit of the patients whose surname
// begins with the text, a page at a time: a short surname matches a good
// part of the hospital. The patients are walked in the order of the name
// index (CROSS JOIN keeps SQLite to it), each one's visits latest first.
db::Recordset visitsByName(db::ProcedureContext &ctx, const QString &surname)
{
    // The statement is handed over in parts, not as finished text, so that pagedQuery can build
    // the pages from its columns, conditions and sort keys.
    db::PagedSelect s;
    s.columns = {{QStringLiteral("Visit #"), QStringLiteral("o.IdNum")},
                 {QStringLiteral("Type"), QStringLiteral("CASE WHEN o.ERVisit = 1 THEN 'ER' ELSE 'OPD' END")},
                 {QStringLiteral("Patient Name"), patientNameSql(QStringLiteral("m"))},
                 {QStringLiteral("Hosp. #"), QStringLiteral("o.HospNum")},
                 {QStringLiteral("Visit Date"), QStringLiteral("o.AdmDate")}};
    // A CROSS JOIN has no ON clause, so the link between patient and visit is the first condition
    // of the WHERE below. Without it every patient would be paired with every visit.
    s.from = QStringLiteral("Patient_Data..tbMaster m CROSS JOIN Patient_Data..tbOutPatient o");
    s.where = {{QStringLiteral("o.HospNum = m.HospNum"), {}},
               db::startsWith(QStringLiteral("UPPER(m.LastName)"), db::dialect::upperText(surname))};
    // The hospital number keeps the visits of two patients of the same name apart, and the visit
    // number settles visits of the same date. Ties left open could let a row appear on two pages
    // or on none. The flag on AdmDate turns that key to descending.
    s.order = {{QStringLiteral("UPPER(m.LastName)")},
               {QStringLiteral("UPPER(m.FirstName)")},
               {QStringLiteral("m.HospNum")},
               {QStringLiteral("o.AdmDate"), true},
               {QStringLiteral("o.IdNum")}};
    return db::pagedQuery(ctx.connection(), s);
}

// The charge-slip number search. Number kinds answer whether the document
// exists ("4" a charge slip, "7" an in-patient admission, "8" a charge
// patient's visit); the other kinds list by the patient's last name, the
// number the caller wants in the first column.
db::Recordset refNum(db::ProcedureContext &ctx)
{
    // The kinds that look for one exact number come first and return at once; the rest take the
    // value as the beginning of a last name. The test order matters only at the end, where any
    // kind not named before falls to the plain list of charge slips.
    const QString kind = ctx.text(0).trimmed();
    const QString value = ctx.text(1).trimmed();
    const QString name = patientNameSql(QStringLiteral("m"));
    // The number may belong to a charge slip or to an assessment, so both tables are asked. A
    // document has one row per exam, and the grouping brings that down to one row per table; UNION
    // then drops the second row if both are equal. Numbers are compared in upper case.
    if (kind == QLatin1String("4"))
        return ctx.query(QStringLiteral("SELECT l.RefNum, MIN(l.IdNum) AS IdNum FROM Laboratory..tbLabMaster l "
                                        "WHERE l.RefNum = ? GROUP BY l.RefNum "
                                        "UNION SELECT a.AssessmentNum, MIN(a.IdNum) FROM Laboratory..tbLabAssessment a "
                                        "WHERE a.AssessmentNum = ? GROUP BY a.AssessmentNum"),
                         {value.toUpper(), value.toUpper()});
    if (kind == QLatin1String("7"))
        return ctx.query(QStringLiteral("SELECT p.IdNum FROM Patient_Data..tbPatient p WHERE p.IdNum = ?"), {value});
    if (kind == QLatin1String("8"))
        return ctx.query(QStringLiteral("SELECT o.IdNum FROM Patient_Data..tbOutPatient o WHERE o.IdNum = ?"),
                         {value.toUpper()});

    const QVariantList range = prefix(value);
    // Admissions, each patient's latest first. The inner join leaves out an admission whose
    // patient has no master record.
    if (kind == QLatin1String("5"))
        return ctx.query(QStringLiteral("SELECT p.IdNum AS \"Adm. #\", p.RoomID AS \"Room\", %1 AS \"Patient Name\", "
                                        "p.RoomClass AS \"Class\", p.AdmDate AS \"Adm. Date\" "
                                        "FROM Patient_Data..tbPatient p JOIN Patient_Data..tbMaster m ON m.HospNum = p.HospNum "
                                        "WHERE UPPER(m.LastName) >= ? AND UPPER(m.LastName) < ? "
                                        "ORDER BY m.LastName, m.FirstName, p.AdmDate DESC")
                             .arg(name),
                         range);
    // Visits can be very many, so this kind goes through the paged select, which makes its own
    // bounds from the value.
    if (kind == QLatin1String("6"))
        return visitsByName(ctx, value);
    // The charge slips of the patients of that name.
    const QString slipName = QStringLiteral("COALESCE(%1, TRIM(c.LastName || ', ' || c.FirstName || ' ' || c.MiddleName), '')")
                                 .arg(name);
    // Shared by the three lists of charge slips. A patient is looked for in the master file and
    // among the cash patients, and the master file wins where both have the number; the name shown
    // follows the same order. The text ends inside the WHERE clause, so a list can add a condition
    // with AND before its GROUP BY.
    const QString from = QStringLiteral(
        "FROM Laboratory..tbLabMaster l "
        "LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = l.HospNum "
        "LEFT JOIN Patient_Data..tbCashPatient c ON c.HospNum = l.HospNum "
        "LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = l.DoctorID "
        "WHERE UPPER(COALESCE(m.LastName, c.LastName)) >= ? AND UPPER(COALESCE(m.LastName, c.LastName)) < ? ");
    // A slip has one master row per exam, so the rows are grouped by slip number: COUNT(*) gives
    // the number of exams, and MIN picks one value for the columns that the grouping does not fix.
    // The requesting doctor comes from the doctor file, else from the name typed on the line.
    if (kind == QLatin1String("3"))
        return ctx.query(QStringLiteral("SELECT l.RefNum AS \"CS #\", MIN(%1) AS \"Patient Name\", "
                                        "COALESCE(MIN(d.LastName || ', ' || d.FirstName), MIN(l.DoctorName), '') "
                                        "AS \"Requesting Doctor\", MIN(l.PatientClass) AS \"Class\", COUNT(*) AS \"Items\", "
                                        "MIN(l.RequestDate) AS \"Date\" %2 GROUP BY l.RefNum "
                                        "ORDER BY MIN(l.RequestDate) DESC, l.RefNum")
                             .arg(slipName, from),
                         range);
    // Only lines with a receipt are listed and counted. lab_appendlabmaster stores an empty
    // receipt number as null, which is what makes this test work.
    if (kind == QLatin1String("9"))
        return ctx.query(QStringLiteral("SELECT l.RefNum AS \"CS #\", MIN(%1) AS \"Patient Name\", "
                                        "MIN(l.ORNum) AS \"OR #\", COUNT(*) AS \"Items\", MIN(l.RequestDate) AS \"Date\" "
                                        "%2 AND l.ORNum IS NOT NULL GROUP BY l.RefNum "
                                        "ORDER BY MIN(l.RequestDate) DESC, l.RefNum")
                             .arg(slipName, from),
                         range);
    // The plain list, for any other kind: like that of kind "3", but without the requesting
    // doctor.
    return ctx.query(QStringLiteral("SELECT l.RefNum AS \"CS #\", MIN(%1) AS \"Patient Name\", "
                                    "MIN(l.PatientClass) AS \"Class\", COUNT(*) AS \"Items\", "
                                    "MIN(l.RequestDate) AS \"Date\" %2 GROUP BY l.RefNum "
                                    "ORDER BY MIN(l.RequestDate) DESC, l.RefNum")
                         .arg(slipName, from),
                     range);
}

// The census of the patients admitted at the end of a day ("yyyy/mm/dd").
db::Recordset census(db::ProcedureContext &ctx, const QString &kind)
{
    // The date is read and checked before anything is deleted, so a bad date leaves the stored
    // census as it was.
    const QDate day = dates::readDate(ctx.text(u"CensusDate"));
    if (!day.isValid())
        throw db::DbError(QStringLiteral("The census date %1 is not a valid date.").arg(ctx.text(u"CensusDate")));
    const QString date = dates::stored(day);
    // Rows of the same day and kind are cleared first, so running the census again replaces it and
    // does not double it. The kind is part of the condition because both census procedures keep
    // their rows in this table.
    ctx.execute(QStringLiteral("DELETE FROM Patient_Data..tbCensus WHERE CensusDate = ? AND CensusKind = ?"), {date, kind});
    // A patient counts when admitted by the end of the day and not discharged by then. Admitted on
    // the 5th and discharged that evening, the patient is not in the census of the 5th; discharged
    // on the 6th, the patient is. The inner join needs a master record, while a missing room,
    // station, doctor or company only leaves its text empty.
    ctx.execute(QStringLiteral(
                    "INSERT INTO Patient_Data..tbCensus (CensusDate, CensusKind, StationID, Station, RoomID, RoomClass, "
                    "IdNum, HospNum, PatientName, Sex, Age, AdmDate, Doctor, Company) "
                    "SELECT ?, ?, COALESCE(r.StationID, ''), COALESCE(s.Station, ''), p.RoomID, p.RoomClass, p.IdNum, "
                    "p.HospNum, %1, m.Sex, '', p.AdmDate, "
                    "COALESCE(d.LastName || ', ' || d.FirstName, ''), COALESCE(c.Company, '') "
                    "FROM Patient_Data..tbPatient p JOIN Patient_Data..tbMaster m ON m.HospNum = p.HospNum "
                    "LEFT JOIN Build_File..tbCoRoom r ON r.RoomID = p.RoomID "
                    "LEFT JOIN Build_File..tbCoStation s ON s.StationID = r.StationID "
                    "LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = p.AttendingDoctor "
                    "LEFT JOIN Build_File..tbCoCompany c ON c.AccountNum = p.AccountNum "
                    "WHERE p.AdmDate <= ? AND (p.DcrDate IS NULL OR p.DcrDate > ?)")
                    .arg(patientNameSql(QStringLiteral("m"))),
                {date, kind, dates::dayEnd(day), dates::dayEnd(day)});
    // The procedure answers no rows; the census is read from tbCensus under its date and kind.
    return db::Recordset();
}

} // namespace

// Longer procedures are the functions above, short ones are written in place. Those that change
// tables are registered with Access::Writes, the two censuses included, since they rebuild their
// rows on each call.
void registerCore(db::ProcedureRegistry &r)
{
    r.add(QStringLiteral("Lab_GetLabUsers"), {QStringLiteral("Kind"), QStringLiteral("Text")}, db::Access::Reads, labUsers);
    r.add(QStringLiteral("Lab_LabUserSave"),
          {QStringLiteral("EmployeeID"), QStringLiteral("RightsCode"), QStringLiteral("Active"),
           QStringLiteral("TimeStart"), QStringLiteral("TimeExpire")},
          db::Access::Writes, saveLabUser);

    r.add(QStringLiteral("sp_Lab_Get_RefNum"), {QStringLiteral("Kind"), QStringLiteral("Value"), QStringLiteral("SectionID=''")},
          db::Access::Reads, refNum);

    // One charged item of a slip: an exam ("LB") or a reader's fee ("MD").
    r.addQuery(QStringLiteral("Lab_Cancel_GetCharges_PerItem"), {QStringLiteral("RefNum"), QStringLiteral("ItemID")},
               QStringLiteral("SELECT b.Quantity AS Quantity, "
                              "CASE WHEN b.RevenueID = 'MD' THEN COALESCE('DR. ' || d.FirstName || ' ' || d.LastName, b.ItemID) "
                              "ELSE COALESCE(e.LabExam, b.ItemID) END AS Examination, b.Amount AS Amount, "
                              "b.RevenueID AS RevenueID "
                              "FROM Billing..tbBillingCharge b "
                              "LEFT JOIN Build_File..tbCoLabExam e ON b.RevenueID = 'LB' AND CAST(e.LabExamID AS TEXT) = b.ItemID "
                              "LEFT JOIN Build_File..tbCoDoctor d ON b.RevenueID = 'MD' AND d.DoctorID = b.ItemID "
                              "WHERE b.RefNum = :RefNum AND b.ItemID = :ItemID AND b.Status = '' AND b.CreditOf IS NULL "
                              "ORDER BY b.ChargeID"));

    // Both censuses select the same patients; the letter only keeps their stored rows apart, so
    // that rebuilding one does not delete the other.
    r.add(QStringLiteral("sp_adm_censusbystation"), {QStringLiteral("CensusDate"), QStringLiteral("StationID=''")},
          db::Access::Writes, [](db::ProcedureContext &ctx) { return census(ctx, QStringLiteral("S")); });
    r.add(QStringLiteral("sp_adm_censusallpatient"), {QStringLiteral("CensusDate"), QStringLiteral("StationID=''")},
          db::Access::Writes, [](db::ProcedureContext &ctx) { return census(ctx, QStringLiteral("A")); });

    // A laboratory document: a charge slip or an assessment.
    r.add(QStringLiteral("LAB_GET_COSTCENTERNUMBER"), {QStringLiteral("DocumentNum")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              // UNION drops repeated rows, so a slip of five exams answers one row, and an unknown
              // number answers none. The column takes its name from the first SELECT.
              const QString doc = ctx.text(0).trimmed();
              return ctx.query(QStringLiteral("SELECT RefNum AS DocumentNum FROM Laboratory..tbLabMaster WHERE RefNum = ? "
                                              "UNION SELECT AssessmentNum FROM Laboratory..tbLabAssessment "
                                              "WHERE AssessmentNum = ?"),
                               {doc, doc});
          });

    // The lines of a laboratory document, for its cost-centre slip.
    r.add(QStringLiteral("Lab_Report_CostCenterSlip"), {QStringLiteral("DocumentNum")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              // UNION ALL is needed here: two equal lines, the same exam charged twice, must both
              // print. The two halves have to keep the same columns in the same order, and ORDER
              // BY 8 sorts by the eighth, Examination, so a column added before it would change
              // the sorting. Assessment rows show "CASH" as their room, and a reader's fee prints
              // without the reader's name.
              const QString doc = ctx.text(0).trimmed();
              const QString name = patientNameSql(QStringLiteral("m"));
              return ctx.query(
                  QStringLiteral(
                      "SELECT l.RefNum AS DocumentNum, l.RequestDate AS DocumentDate, l.HospNum, l.IdNum, "
                      "COALESCE(%1, '') AS PatientName, l.RoomID AS Room, CAST(l.ExamID AS TEXT) AS Code, "
                      "COALESCE(e.LabExam, '') AS Examination, COALESCE(s.LabSection, '') AS Section, "
                      "l.Quantity, l.Amount "
                      "FROM Laboratory..tbLabMaster l "
                      "LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = l.HospNum "
                      "LEFT JOIN Build_File..tbCoLabExam e ON e.LabExamID = l.ExamID "
                      "LEFT JOIN Build_File..tbCoLabSection s ON s.LabSectionID = e.SectionID "
                      "WHERE l.RefNum = ? AND l.Status <> 'R' "
                      "UNION ALL "
                      "SELECT a.AssessmentNum, a.RequestDate, a.HospNum, a.IdNum, a.PatientName, 'CASH', a.ItemID, "
                      "CASE WHEN a.RevenueID = 'MD' THEN 'PROFESSIONAL FEE' ELSE COALESCE(e.LabExam, '') END, "
                      "COALESCE(s.LabSection, ''), a.Quantity, a.Amount "
                      "FROM Laboratory..tbLabAssessment a "
                      "LEFT JOIN Build_File..tbCoLabExam e ON a.RevenueID = 'LB' AND CAST(e.LabExamID AS TEXT) = a.ItemID "
                      "LEFT JOIN Build_File..tbCoLabSection s ON s.LabSectionID = e.SectionID "
                      "WHERE a.AssessmentNum = ? AND a.Status <> 'R' "
                      "ORDER BY 8")
                      .arg(name),
                  {doc, doc});
          });

    // The discount type of a stay, or the patient's standing one.
    r.add(QStringLiteral("spRadio_GetDiscountType"), {QStringLiteral("HospNum"), QStringLiteral("IdNum")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              // An empty IdNum marks the standing discount of the patient. The row of the stay is
              // sorted before it, so a caller that reads the first row gets the stay's own type
              // when there is one and the standing type otherwise.
              return ctx.query(QStringLiteral("SELECT DiscType FROM Radiology..tbDiscountPatient "
                                              "WHERE HospNum = ? AND (IdNum = ? OR IdNum = '') "
                                              "ORDER BY CASE WHEN IdNum = '' THEN 1 ELSE 0 END"),
                               {ctx.text(0).trimmed(), ctx.text(1).trimmed()});
          });

    // The price of an item (the exam's cash rate) and its discount.
    r.add(QStringLiteral("spRadio_GetDiscount"),
          {QStringLiteral("RevenueID"), QStringLiteral("ItemID"), QStringLiteral("DiscountType"),
           QStringLiteral("MSSClassification")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              // The revenue code plays no part in finding the price; it only helps to choose the
              // discount rate.
              const QString revenue = ctx.text(0).trimmed();
              const db::Recordset item = ctx.query(
                  QStringLiteral("SELECT RateE FROM Build_File..tbCoLabExam WHERE CAST(LabExamID AS TEXT) = ?"),
                  {ctx.text(1).trimmed()});
              // An unknown item gives the columns without a row, which the caller can tell from an
              // item whose price is 0.
              if (item.isEmpty())
                  return db::Recordset({QStringLiteral("NetAmount"), QStringLiteral("Discount"), QStringLiteral("Price")}, {});
              const double price = item.number(0);
              // A rate for the given classification is sorted before the general one, whose
              // classification is empty, and only the first row is used.
              const db::Recordset rate = ctx.query(
                  QStringLiteral("SELECT Percentage FROM Radiology..tbDiscountRate WHERE DiscType = ? AND RevenueID = ? "
                                 "AND (MSSClassification = ? OR MSSClassification = '') "
                                 "ORDER BY CASE WHEN MSSClassification = '' THEN 1 ELSE 0 END"),
                  {ctx.text(2), revenue, ctx.text(3)});
              // With no rate on file the discount is 0 and the net amount equals the price.
              const double percent = rate.isEmpty() ? 0.0 : rate.number(0);
              // The percentage is a whole-number one, 15 for 15%, so price times percentage is the
              // discount in hundredths, which is rounded before the division. For a price of
              // 123.45 at 15: 1851.75 rounds to 1852, the discount is 18.52 and the net amount
              // 104.93.
              const double discount = qRound64(price * percent) / 100.0;
              return db::Recordset({QStringLiteral("NetAmount"), QStringLiteral("Discount"), QStringLiteral("Price")},
                                   {{price - discount, discount, price}});
          });
}

} // namespace hospitaldb::procs

// The request form of a charge slip, the charge slips and the laboratory
// ledger of one stay, and the cash assessments.
#include "hospitaldb/procedures/common.h"
#include "hospitaldb/procedures/registry.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/value.h"

namespace hospitaldb::procs::backlog {

namespace {

// The requesting doctor of a laboratory line aliased l, joined as d.
const QString kLineDoctor = QStringLiteral(
    "COALESCE(TRIM(d.Title || ' ' || d.FirstName || ' ' || d.LastName), l.DoctorName, '')");

// The lines of a charge slip that are printed, listed and billed: neither
// cancelled nor a reader's fee line.
const QString kChargedLine = QStringLiteral("l.Status NOT IN ('R', 'P')");

// An argument by its position in the registered parameter list, trimmed and in capitals. Most
// queries here compare it with the bare column, so only the typed side is normalised; the receipt
// number is the exception and is folded on both sides.
QString key(db::ProcedureContext &ctx, int index) { return ctx.text(index).trimmed().toUpper(); }

// Stored date-times in a column shown as "mm/dd/yyyy hh:mm:ss AM/PM" (or
// shorter, as the caller writes them).
db::Recordset showStamps(const db::Recordset &rs, const QStringList &columns,
                         QString (*show)(const QDateTime &) = dates::mdyTime)
{
    // Works on a copy of the rows and builds a new recordset under the same field names. The query
    // has already sorted by the stored values, so the order stays chronological; as shown text,
    // "12/31/2023" would sort after "01/02/2024".
    QList<QVariantList> rows = rs.rows();
    for (const QString &column : columns) {
        // The index is used unchecked, so each name passed in must be spelled exactly as the
        // query's alias.
        const int at = rs.fieldIndex(column);
        for (QVariantList &row : rows) {
            // A null or unreadable date becomes an empty text, so the column holds only text
            // afterwards.
            const QDateTime when = db::toDateTime(row.at(at));
            row[at] = when.isValid() ? show(when) : QString();
        }
    }
    return db::Recordset(rs.fieldNames(), rows);
}

// Has the signature that showStamps() takes as its formatter; the ledger uses it to leave out the
// seconds.
QString dayAndMinute(const QDateTime &when) { return dates::mdy(when.date()) + QLatin1Char(' ') + dates::hourMinute12(when.time()); }

// Mode "0": the charge slips of a stay with their receipts. Mode "1": the
// lines of one charge slip that have no result yet, in the order charged.
db::Recordset requestFormInfo(db::ProcedureContext &ctx)
{
    const QString idNum = key(ctx, 0);
    const QString mode = ctx.text(2).trimmed();
    // This list covers the whole stay, so the RefNum argument is not looked at.
    if (mode == QLatin1String("0")) {
        // Grouping turns the lines of a slip into one row. MAX finds the receipt even when some
        // lines have none, and the outer COALESCE gives an empty text when no line has one. Slips
        // follow the number of their first charged line.
        return showStamps(
            ctx.query(QStringLiteral("SELECT l.RefNum AS \"Charge Slip #\", COALESCE(MAX(l.ORNum), '') AS \"O.R. #\", "
                                     "MIN(l.RequestDate) AS \"Date Requested\", COUNT(*) AS \"Exams\" "
                                     "FROM Laboratory..tbLabMaster l WHERE l.IdNum = ? AND %1 "
                                     "GROUP BY l.RefNum ORDER BY MIN(l.RequestNum)")
                          .arg(kChargedLine),
                      {idNum}),
            {QStringLiteral("Date Requested")});
    }
    // Any other mode, an empty one included, is refused before a query runs.
    if (mode != QLatin1String("1"))
        throw db::DbError(QStringLiteral("The request form has no list of kind \"%1\".").arg(mode));
    // A result shows either as status 'W' or as a result date, so both are tested before a line
    // counts as open. The slip must also belong to the stay: a slip number of another stay gives
    // no rows. The left joins keep a line whose exam, specimen or doctor is not on file, and the
    // doctor then falls back to the name written on the line.
    return ctx.query(
        QStringLiteral("SELECT COALESCE(e.SectionID, '') AS Section, CAST(l.ExamID AS TEXT) AS Code, "
                       "COALESCE(e.LabExam, '') AS Examination, "
                       "CASE WHEN l.Stat = 'Y' THEN 'STAT' ELSE 'ROUTINE' END AS RequestType, "
                       "COALESCE(CAST(l.SpecimenID AS TEXT), '') AS SpecimenID, COALESCE(s.Specimen, '') AS Specimen, "
                       "l.Dialysis AS Dialysis, l.Transplant AS Transplant, %1 AS RequestedBy, "
                       "COALESCE(l.Remarks, '') AS Remarks, CAST(l.RequestNum AS TEXT) AS RequestNum, "
                       "COALESCE(l.PrintStatus, '') AS PrintStatus "
                       "FROM Laboratory..tbLabMaster l "
                       "LEFT JOIN Build_File..tbCoLabExam e ON e.LabExamID = l.ExamID "
                       "LEFT JOIN Build_File..tbCoLabSpecimen s ON s.SpecimenID = l.SpecimenID "
                       "LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = l.DoctorID "
                       "WHERE l.IdNum = ? AND l.RefNum = ? AND %2 AND l.Status <> 'W' AND l.ResultDate IS NULL "
                       "ORDER BY l.RequestNum")
            .arg(kLineDoctor, kChargedLine),
        {idNum, key(ctx, 1)});
}

// The patient of a charge slip, of a receipt or of both: the first line
// that matches, with the stay's room (an in-patient's) or the line's source.
db::Recordset patientOfRequestForm(db::ProcedureContext &ctx)
{
    const QString refNum = key(ctx, 0);
    const QString orNum = key(ctx, 1);
    QStringList where;
    QVariantList binds;
    if (!refNum.isEmpty()) {
        where << QStringLiteral("l.RefNum = ?");
        // The placeholders are positional, so each value is added together with its condition.
        // With both numbers given, the conditions are joined by AND and one line must carry both.
        binds << refNum;
    }
    if (!orNum.isEmpty()) {
        where << QStringLiteral("UPPER(l.ORNum) = ?");
        binds << orNum;
    }
    // Without either number the WHERE clause would have no condition. This one is false for every
    // row, so the caller gets an empty recordset that still has its columns.
    if (where.isEmpty())
        where << QStringLiteral("1 = 0");
    // The cash patient is joined only when the hospital number has no row in tbMaster, so the two
    // sources are never mixed: a gap in the master record stays a gap. Age carries the birth date
    // at this point, and KeptAge must stay the last column because the code below strips it by
    // position.
    db::Recordset rs = ctx.query(
        QStringLiteral(
            "SELECT l.IdNum AS IdNum, l.RefNum AS RefNum, COALESCE(l.ORNum, '') AS ORNum, l.HospNum AS HospNum, "
            "COALESCE(%1, TRIM(c.LastName || ', ' || c.FirstName || ' ' || c.MiddleName), '') AS PatientName, "
            "COALESCE(m.BirthDate, c.BirthDate) AS Age, COALESCE(m.Sex, c.Sex, '') AS Sex, "
            "COALESCE(p.RoomID, l.RoomID, '') AS RoomID, COALESCE(p.RoomClass, '') AS RoomClass, "
            "COALESCE(m.HouseStreet, c.HouseStreet, '') AS HouseStreet, COALESCE(m.Barangay, c.Barangay, '') AS Barangay, "
            "COALESCE(m.ZipCode, c.ZipCode, '') AS ZipCode, COALESCE(z.Province, '') AS Province, "
            "%2 AS Physician, COALESCE(c.Age, '') AS KeptAge "
            "FROM Laboratory..tbLabMaster l "
            "LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = l.HospNum "
            "LEFT JOIN Patient_Data..tbCashPatient c ON m.HospNum IS NULL AND c.HospNum = l.HospNum "
            "LEFT JOIN Patient_Data..tbPatient p ON p.IdNum = l.IdNum "
            "LEFT JOIN Build_File..tbCoAddress z ON z.ZipCode = COALESCE(m.ZipCode, c.ZipCode) "
            "LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = l.DoctorID "
            "WHERE %3 ORDER BY l.RequestNum LIMIT 1")
            .arg(patientNameSql(QStringLiteral("m")), kLineDoctor, where.join(QStringLiteral(" AND "))),
        binds);
    QStringList names = rs.fieldNames();
    names.removeLast();
    QList<QVariantList> rows;
    // The loop edits a copy of each row. Taking KeptAge off the end leaves the index of Age
    // unchanged, since Age stands before it.
    for (QVariantList row : rs.rows()) {
        const QVariant kept = row.takeLast();
        const int age = rs.fieldIndex(QStringLiteral("Age"));
        const QDate born = db::toDate(row.at(age));
        // The age is worked out for the current day from a valid birth date. Otherwise the age
        // written on the cash record is used: with no birth date and a kept age of "34", the row
        // shows "34". A patient from tbMaster has no kept age to fall back on.
        row[age] = born.isValid() ? db::nzText(ageText(born, ctx.now().date())) : db::nzText(kept);
        rows << row;
    }
    return db::Recordset(names, rows);
}

// The charge slips of a stay: date, number (second), items, requesting
// doctor, amount and receipt.
db::Recordset chargeSlipsOfStay(db::ProcedureContext &ctx)
{
    // Only charged lines are counted and summed: lines of 150 and 200 with a cancelled one of 80
    // give 2 items and 350, and a slip whose lines are all cancelled is not listed. MIN over the
    // doctor is there because of the grouping; if the lines name different doctors, the first in
    // text order is shown.
    return showStamps(
        ctx.query(QStringLiteral("SELECT MIN(l.RequestDate) AS \"Trans. Date\", l.RefNum AS \"Charge Slip No.\", "
                                 "COUNT(*) AS \"Items\", MIN(%1) AS \"Requesting Doctor\", "
                                 "SUM(l.Amount) AS \"Amount\", COALESCE(MAX(l.ORNum), '') AS \"O.R. #\" "
                                 "FROM Laboratory..tbLabMaster l "
                                 "LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = l.DoctorID "
                                 "WHERE l.IdNum = ? AND %2 GROUP BY l.RefNum ORDER BY MIN(l.RequestNum)")
                      .arg(kLineDoctor, kChargedLine),
                  {key(ctx, 0)}),
        {QStringLiteral("Trans. Date")});
}

// The charged lines of one charge slip, each with the slip's header.
db::Recordset chargeSlipLines(db::ProcedureContext &ctx)
{
    // The slip number alone selects the lines, whatever the stay. The date is handed over as
    // stored, not turned into text as in the other lists.
    return ctx.query(QStringLiteral("SELECT l.RequestDate AS \"trans. date\", l.RefNum AS \"charge slip no.\", "
                                    "l.Remarks AS Remarks, COALESCE(l.RoomID, '') AS Room, l.HospNum AS HospNum, "
                                    "l.IdNum AS IdNum, %1 AS Doctor, CAST(l.ExamID AS TEXT) AS Code, "
                                    "COALESCE(e.LabExam, '') AS Examination, l.Quantity AS Quantity, l.Amount AS Amount "
                                    "FROM Laboratory..tbLabMaster l "
                                    "LEFT JOIN Build_File..tbCoLabExam e ON e.LabExamID = l.ExamID "
                                    "LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = l.DoctorID "
                                    "WHERE l.RefNum = ? AND %2 ORDER BY l.RequestNum")
                         .arg(kLineDoctor, kChargedLine),
                     {key(ctx, 0)});
}

// The laboratory ledger of one stay: every charged line, cancelled ones
// marked, oldest first.
db::Recordset ledgerLines(db::ProcedureContext &ctx)
{
    // Cancelled lines must appear here, so the shared charged-line condition is not used and only
    // status 'P' is left out. The cancelled case is tested first: a line cancelled after its
    // result came still reads CANCELLED, and its amount of 0 keeps it out of a total. The stay is
    // bound before the patient class, the reverse of the parameter order.
    return showStamps(ctx.query(QStringLiteral("SELECT l.RequestDate AS RequestDate, l.RefNum AS RefNum, "
                                    "CAST(l.ExamID AS TEXT) AS Code, COALESCE(e.LabExam, '') AS Examination, "
                                    "l.Quantity AS Quantity, CASE WHEN l.Status = 'R' THEN 0 ELSE l.Amount END AS Amount, "
                                    "CASE WHEN l.Status = 'R' THEN 'CANCELLED' "
                                    "     WHEN l.Status = 'W' OR l.ResultDate IS NOT NULL THEN 'WITH RESULT' "
                                    "     ELSE 'PENDING' END AS Status, COALESCE(l.ORNum, '') AS ORNum "
                                    "FROM Laboratory..tbLabMaster l "
                                    "LEFT JOIN Build_File..tbCoLabExam e ON e.LabExamID = l.ExamID "
                                    "WHERE l.IdNum = ? AND l.PatientClass = ? AND l.Status <> 'P' "
                                    "ORDER BY l.RequestDate, l.RequestNum"),
                     {key(ctx, 1), key(ctx, 0)}),
                      {QStringLiteral("RequestDate")}, dayAndMinute);
}

// One row per assessment: the name (first), hospital number (second),
// date, number (fourth), amount and payment state (sixth: "OR …" once
// paid, "REVOKED" once cancelled, "UNPAID" before).
QString assessmentList(const QString &where)
{
    // The condition is inserted as SQL text, so it must use the alias a and leave values to
    // placeholders. It filters lines before they are grouped, and the amount sums only the lines
    // that pass. Revocation is tested before payment; a receipt on one line is enough, so receipts
    // '' and '1234' give "OR 1234".
    return QStringLiteral(
               "SELECT MIN(a.PatientName) AS \"Patient Name\", MIN(a.HospNum) AS \"Hospital #\", "
               "MIN(a.RequestDate) AS \"Date Assessed\", a.AssessmentNum AS \"Assessment #\", "
               "SUM(a.Amount) AS \"Amount\", "
               "CASE WHEN MAX(a.Status) = 'R' THEN 'REVOKED' "
               "     WHEN MAX(COALESCE(a.ORNum, '')) <> '' THEN 'OR ' || MAX(a.ORNum) ELSE 'UNPAID' END AS \"Payment\" "
               "FROM Laboratory..tbLabAssessment a WHERE %1 "
               "GROUP BY a.AssessmentNum ORDER BY MIN(a.RequestDate) DESC, a.AssessmentNum")
        .arg(where);
}

// Both assessment lists go through here and so share columns and order; the values in binds must
// match the placeholders of where, in order.
db::Recordset assessments(db::ProcedureContext &ctx, const QString &where, const QVariantList &binds)
{
    return showStamps(ctx.query(assessmentList(where), binds), {QStringLiteral("Date Assessed")});
}

} // namespace

// The handlers above read their arguments by position, so the order of the names in each list is
// part of their contract: swapping two names here would swap the values they receive.
void registerChargeDocuments(db::ProcedureRegistry &r)
{
    r.add(QStringLiteral("Lab_Get_RequestFormInfo"),
          {QStringLiteral("IdNum"), QStringLiteral("RefNum"), QStringLiteral("Mode")}, db::Access::Reads,
          requestFormInfo);
    r.add(QStringLiteral("Lab_Get_PatientInfo_RequestForm"), {QStringLiteral("RefNum"), QStringLiteral("ORNum")},
          db::Access::Reads, patientOfRequestForm);

    r.add(QStringLiteral("lab_getchargeslip"), {QStringLiteral("IdNum")}, db::Access::Reads, chargeSlipsOfStay);
    r.add(QStringLiteral("lab_getchargeslipbyrefnum2"), {QStringLiteral("RefNum")}, db::Access::Reads, chargeSlipLines);

    // An out-patient or emergency-room visit and where it was seen.
    r.addQuery(QStringLiteral("sp_getoutpatient"), {QStringLiteral("IdNum")},
               QStringLiteral("SELECT o.IdNum AS IdNum, o.HospNum AS HospNum, "
                              "CASE WHEN o.ERVisit = 1 THEN 'ER' ELSE 'OPD' END AS Room "
                              "FROM Patient_Data..tbOutPatient o WHERE o.IdNum = UPPER(TRIM(:IdNum))"));
    // PatientClass is argument 0 and IdNum argument 1, unlike the procedures above that start with
    // the stay.
    r.add(QStringLiteral("Lab_Report_PatientLedger"), {QStringLiteral("PatientClass"), QStringLiteral("IdNum")},
          db::Access::Reads, ledgerLines);

    // Today's assessments, by the server's day.
    r.add(QStringLiteral("lab_get_assessment"), {}, db::Access::Reads, [](db::ProcedureContext &ctx) {
        // The clock is read once, so both bounds belong to the same day even around midnight.
        // BETWEEN includes both ends.
        const QDate today = ctx.now().date();
        return assessments(ctx, QStringLiteral("a.RequestDate BETWEEN ? AND ?"),
                           {dates::dayStart(today), dates::dayEnd(today)});
    });
    // The assessments of the names that begin with the text, any day.
    r.add(QStringLiteral("lab_get_assessmentbyname"), {QStringLiteral("PatientName")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              const QString typed = db::dialect::upperText(ctx.text(0).trimmed());
              // An empty text is the beginning of every name, so it would list all assessments; it
              // gives an empty list with the usual columns instead.
              if (typed.isEmpty())
                  return assessments(ctx, QStringLiteral("1 = 0"), {});
              // The range includes its lower bound and excludes its upper one. Because this is a
              // comparison and not a LIKE pattern, a typed "%" or "_" stands for itself.
              const auto [from, to] = db::dialect::prefixBounds(typed);
              return assessments(ctx, QStringLiteral("UPPER(a.PatientName) >= ? AND UPPER(a.PatientName) < ?"),
                                 {from, to});
          });

    // The exam lines of an assessment for its slip, with the package it
    // was assessed under (empty for a plain cash assessment).
    r.addQuery(QStringLiteral("Lab_GetAssessment_Reprint"), {QStringLiteral("AssessmentNum")},
               QStringLiteral("SELECT a.ItemID AS Code, "
                              "CASE WHEN a.RevenueID = 'MD' THEN 'PROFESSIONAL FEE' ELSE COALESCE(e.LabExam, '') END "
                              "AS Exam, a.Quantity AS Quantity, a.Amount AS Amount, k.LabExam AS Package "
                              "FROM Laboratory..tbLabAssessment a "
                              "LEFT JOIN Build_File..tbCoLabExam e ON a.RevenueID = 'LB' AND CAST(e.LabExamID AS TEXT) = a.ItemID "
                              "LEFT JOIN Build_File..tbCoLabExam k ON k.Form = 'K' AND CAST(k.LabExamID AS TEXT) = a.Reference "
                              "WHERE a.AssessmentNum = UPPER(TRIM(:AssessmentNum)) AND a.Status <> 'R' "
                              "ORDER BY a.LineNumber, a.AssessmentID"));

    // Revokes an unpaid assessment of the patient; a paid one stays.
    r.add(QStringLiteral("Lab_CancelAssessment"), {QStringLiteral("AssessmentNum"), QStringLiteral("HospNum")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              // The lines are marked, not deleted: the lists then show REVOKED and the reprint
              // leaves them out. Testing the receipt inside the UPDATE leaves no gap between check
              // and change, and COALESCE makes a null receipt count as unpaid. The hospital number
              // must match too.
              ctx.execute(QStringLiteral("UPDATE Laboratory..tbLabAssessment SET Status = 'R' "
                                         "WHERE AssessmentNum = ? AND HospNum = ? AND COALESCE(ORNum, '') = ''"),
                          {ctx.text(u"AssessmentNum").trimmed().toUpper(), ctx.text(u"HospNum").trimmed()});
              // The result is empty whether or not a line matched; the new state shows when the
              // assessments are listed again.
              return db::Recordset();
          });
}

} // namespace hospitaldb::procs::backlog

// The report procedures of the laboratory's operational and statistical
// reports. A report's tables all point to the one database its launcher
// names, so what a report reads across databases comes from one of these.
//
// Every report counts the request lines of the laboratory master that were
// not cancelled, by the day they were requested, and splits them into three
// kinds of patient: in-patients ("I"), cash patients (an out-patient line
// charged under an assessment "LB…") and the other out-patients ("O").
// Income is the amount charged on the line.
#include "hospitaldb/procedures/common.h"
#include "hospitaldb/procedures/registry.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/db/value.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QMap>

#include <functional>

namespace hospitaldb::procs {

namespace {

// Answers the laboratory's report requests: a handler turns the call's arguments into positional
// SQL values, runs a statement and returns its rows, either as they come or reshaped in C++. The
// statements are put together from shared fragments that rely on the same table aliases, m for the
// request line, e for its exam and s for its section. The yearly reports instead start from
// tallies(), which fetches monthly sums that each of them then regroups. Value lists must follow
// the order of the question marks in the finished text. This first expression gives the patient
// kind as a code.
const QString PatientKind = QStringLiteral(
    "CASE WHEN m.PatientClass = 'I' THEN 'I' WHEN m.RefNum LIKE 'LB%' THEN 'C' ELSE 'O' END");
// Makes the same tests in the same order as PatientKind, so the printed kind agrees with the
// counted one; change both together. The in-patient test comes first: a line of class 'I' whose
// RefNum starts with 'LB' is an in-patient, not a cash patient.
const QString PatientKindName = QStringLiteral(
    "CASE WHEN m.PatientClass = 'I' THEN 'IN-PATIENT' WHEN m.RefNum LIKE 'LB%' THEN 'CASH PATIENT' "
    "ELSE 'OUT-PATIENT' END");

// The request lines with their exam and section.
const QString Lines = QStringLiteral(
    "FROM Laboratory..tbLabMaster m "
    "JOIN Build_File..tbCoLabExam e ON e.LabExamID = m.ExamID "
    "LEFT JOIN Build_File..tbCoLabSection s ON s.LabSectionID = e.SectionID ");

// The printed name of the patient of line m: the registered patient's, else
// the walk-in's.
QString patientName()
{
    // The aliases pm and cp are defined in PatientJoins, so a statement that uses this expression
    // must include those joins too. The hospital number comes last, which leaves a line without
    // any patient record still identifiable.
    return QStringLiteral("COALESCE(%1, TRIM(cp.LastName || ', ' || cp.FirstName || ' ' || cp.MiddleName), m.HospNum)")
        .arg(patientNameSql(QStringLiteral("pm")));
}
// Both are left joins, so a request line stays in the report when neither register knows its
// hospital number. They refer to m and therefore have to follow Lines in the statement.
const QString PatientJoins = QStringLiteral(
    "LEFT JOIN Patient_Data..tbMaster pm ON pm.HospNum = m.HospNum "
    "LEFT JOIN Patient_Data..tbCashPatient cp ON cp.HospNum = m.HospNum ");

// The rows of the days from DateFrom to DateTo, both whole.
QVariantList days(db::ProcedureContext &ctx, QStringView from = u"DateFrom", QStringView to = u"DateTo")
{
    // The parameter names can be replaced by the caller, which lets a report with a single date
    // argument pass the same name for both ends.
    const QDate first = dates::readDate(ctx.arg(from));
    // A DateTo that is missing or unreadable falls back to DateFrom, which makes it a one-day
    // report. For example, DateFrom 5 March without a DateTo covers 5 March from its start to its
    // end.
    QDate last = dates::readDate(ctx.arg(to));
    if (!last.isValid())
        last = first;
    // The two values fill the pair of question marks of one BETWEEN. The upper one is the end of
    // the day, since a plain date would lose the lines requested later on the last day.
    return {dates::dayStart(first), dates::dayEnd(last)};
}

// The arguments of the logbooks: the days, the patient class ("I", "O",
// "" all) and the filter ("U" the urinalyses alone), for LogbookLines.
QVariantList logbookArgs(db::ProcedureContext &ctx)
{
    // The result holds five values in the order of LogbookLines: first moment, last moment, class,
    // class, filter.
    QVariantList args = days(ctx);
    const QString cls = ctx.text(u"PatientClass").trimmed();
    // The class is bound twice because LogbookLines asks about it twice, once to see whether it is
    // blank and once to compare it with the line. Dropping one would shift the filter into its
    // place.
    args << cls << cls << ctx.text(u"Filter").trimmed();
    return args;
}
// A blank class switches the class condition off, and any filter other than a capital "U" does the
// same for the urinalysis condition. Urinalyses are recognised by the exam's name in any case, not
// by a code. The fragment holds five question marks, so statements using it with logbookArgs()
// must not put another one before it.
const QString LogbookLines = QStringLiteral(
    "m.RequestDate BETWEEN ? AND ? AND (? = '' OR m.PatientClass = ?) "
    "AND (? <> 'U' OR UPPER(e.LabExam) LIKE '%URINALYSIS%') ");

// The whole years from first to last.
QVariantList years(int first, int last)
{
    // Both years are included in full: years(2023, 2024) runs from the start of 1 January 2023 to
    // the end of 31 December 2024.
    return {dates::dayStart(QDate(first, 1, 1)), dates::dayEnd(QDate(last, 12, 31))};
}

// Every yearly report takes its year from here, so they agree on what a missing year means.
int yearOf(db::ProcedureContext &ctx)
{
    // toInt() gives 0 for blank or non-numeric text, and that, like a negative number, selects the
    // current year of the context's clock.
    const int y = ctx.text(u"ReportYear").trimmed().toInt();
    return y > 0 ? y : ctx.now().date().year();
}

// The months of a semester: "1" January to June, "2" July to December, any
// other the whole year.
std::pair<int, int> semesterMonths(const QString &semester)
{
    // Both months of the pair are inclusive, so callers test with >= and <= and count the months
    // as last - first + 1.
    if (semester.trimmed() == QLatin1String("1"))
        return {1, 6};
    if (semester.trimmed() == QLatin1String("2"))
        return {7, 12};
    return {1, 12};
}

// Tests the semester in the same way as semesterMonths(), so that the printed period matches the
// months that were counted. A new period has to be added to both.
QString periodName(const QString &semester)
{
    if (semester.trimmed() == QLatin1String("1"))
        return QStringLiteral("FIRST SEMESTER");
    if (semester.trimmed() == QLatin1String("2"))
        return QStringLiteral("SECOND SEMESTER");
    return QStringLiteral("JANUARY TO DECEMBER");
}

// The locale is fixed to English, so the printed names do not change with the language of the
// machine. Months run from 1 to 12; for other numbers QLocale returns an empty name.
QString monthName(int month) { return QLocale(QLocale::English).standaloneMonthName(month, QLocale::LongFormat).toUpper(); }

// A line's patient kind, written out.
QString kindName(const QString &kind)
{
    // Turns the codes of PatientKind into the words of PatientKindName, for rows that are
    // assembled in C++. The last return mirrors the ELSE branch of the SQL.
    if (kind == QLatin1String("I"))
        return QStringLiteral("IN-PATIENT");
    if (kind == QLatin1String("C"))
        return QStringLiteral("CASH PATIENT");
    return QStringLiteral("OUT-PATIENT");
}

// Gives the printing order of the kinds: in-patients, out-patients, then cash patients. Sorting on
// the codes themselves would put "C" first.
int kindOrder(const QString &kind) { return kind == QLatin1String("I") ? 1 : kind == QLatin1String("O") ? 2 : 3; }

// A zero whole gives 0 and avoids a division by zero. Callers that want an empty cell in that case
// test for zero themselves before calling. For example, 30 of 120 is 25.
double percentOf(double part, double whole) { return whole == 0 ? 0 : part * 100.0 / whole; }

// Minutes from one stored time to another; Null when either is missing.
QVariant minutesBetween(const QVariant &from, const QVariant &to)
{
    // The difference is taken in whole seconds and divided as a double, so 90 seconds are 1.5
    // minutes. It is negative when the second time lies before the first.
    const QDateTime a = dates::readDateTime(from);
    const QDateTime b = dates::readDateTime(to);
    // An invalid time gives an empty value and not 0, so a step that has not happened yet cannot
    // be mistaken for one that took no time.
    if (!a.isValid() || !b.isValid())
        return {};
    return double(a.secsTo(b)) / 60.0;
}

// Counts and income of the years first to last of a division ("" all), by
// year, month, section and patient kind: the ground of the yearly reports.
struct Tally {
    // tallies() fills this struct by position from its query's columns, so the order of the fields
    // has to stay that of the SELECT list.
    int year = 0;
    int month = 0;
    // Empty for exams that have no section; the name below then reads "(NO SECTION)".
    QString sectionId;
    QString section;
    // One of the codes of PatientKind: "I", "O" or "C".
    QString kind;
    // Number of request lines, held as a double so that it goes into sums and percentages without
    // conversion.
    double count = 0;
    double amount = 0;
};

// Returns one element for each combination of year, month, section and patient kind that has
// lines. A month without requests is simply absent, so reports that must show it have to supply
// the zero themselves. Cancelled lines are left out here, once for all the callers.
QList<Tally> tallies(db::ProcedureContext &ctx, int first, int last, const QString &division)
{
    // The inner query cuts the request date to its first seven characters and the outer one splits
    // those, so 2024-03-15 becomes "2024-03" and then "2024" and "03". This needs dates stored as
    // text that starts with year and month.
    QVariantList args = years(first, last);
    // The division is bound twice, for the blank test and for the comparison. A line whose exam
    // has no section has no division either, so it counts only when the division is blank.
    args << division.trimmed() << division.trimmed();
    // The lines are summed by month, exam and patient kind first: the few
    // sums then meet the catalogue, not the many lines.
    db::Recordset rs = ctx.query(
        QStringLiteral("SELECT substr(g.YM, 1, 4) AS Y, substr(g.YM, 6, 2) AS M, COALESCE(s.LabSectionID, '') AS SectionID, "
                       "COALESCE(s.LabSection, '(NO SECTION)') AS Section, g.Kind, SUM(g.N) AS Examinations, "
                       "SUM(g.A) AS Income FROM ("
                       "SELECT substr(m.RequestDate, 1, 7) AS YM, m.ExamID, %1 AS Kind, COUNT(*) AS N, SUM(m.Amount) AS A "
                       "FROM Laboratory..tbLabMaster m WHERE m.Status <> 'R' AND m.RequestDate BETWEEN ? AND ? "
                       "GROUP BY substr(m.RequestDate, 1, 7), m.ExamID, %1) g "
                       "JOIN Build_File..tbCoLabExam e ON e.LabExamID = g.ExamID "
                       "LEFT JOIN Build_File..tbCoLabSection s ON s.LabSectionID = e.SectionID "
                       "WHERE (? = '' OR s.DivisionCode = ?) "
                       "GROUP BY substr(g.YM, 1, 4), substr(g.YM, 6, 2), s.LabSectionID, s.LabSection, g.Kind")
            .arg(PatientKind),
        args);
    // The columns are read by position: year and month as numbers, the section's code and name,
    // the kind, then the two sums.
    QList<Tally> out;
    for (int i = 0; i < rs.recordCount(); ++i)
        out.append({rs.textAt(i, 0).toInt(), rs.textAt(i, 1).toInt(), rs.textAt(i, 2), rs.textAt(i, 3), rs.textAt(i, 4),
                    db::nzNumber(rs.valueAt(i, 5)), db::nzNumber(rs.valueAt(i, 6))});
    return out;
}

QString divisionName(db::ProcedureContext &ctx, const QString &division)
{
    // A blank division stands for all of them and needs no query.
    if (division.trimmed().isEmpty())
        return QStringLiteral("ALL DIVISIONS");
    db::Recordset rs = ctx.query(QStringLiteral("SELECT Division FROM Build_File..tbCoLabDivision WHERE DivisionCode = ?"),
                                 {division.trimmed()});
    // A code that is not in the division table is printed as it was given, so the report heading
    // still shows what was asked for.
    return rs.isEmpty() ? division.trimmed() : rs.text(0);
}

// Rows of a comparison of the report year with the year before, summed by
// the key that the grouping makes of a tally.
struct Compared {
    QVariantList key; // the leading columns
    // Index 0 is the report year and index 1 the year before, here and in the amounts below.
    double count[2] = {0, 0};
    double amount[2] = {0, 0};
};

// Merges the tallies into one row per key, with both years side by side. keyOf chooses the leading
// columns and within, which may be empty, drops tallies outside the period. The caller must keep
// keyColumns in step with what keyOf returns, and trailerColumns in step with trailer, since
// nothing here checks their lengths.
db::Recordset comparison(const QStringList &keyColumns, const QList<Tally> &rows, int year,
                         const std::function<QVariantList(const Tally &)> &keyOf,
                         const std::function<bool(const Tally &)> &within, const QVariantList &trailer,
                         const QStringList &trailerColumns)
{
    QList<Compared> out;
    // Maps the joined key to a position in out. Positions stay right while the list grows, whereas
    // pointers to its elements would not.
    QHash<QString, qsizetype> index;
    for (const Tally &t : rows) {
        if (within && !within(t))
            continue;
        // With report year 2024, a tally of 2024 goes to slot 0 and one of 2023 to slot 1; any
        // other year gets -1 and is skipped.
        const int which = t.year == year ? 0 : t.year == year - 1 ? 1 : -1;
        if (which < 0)
            continue;
        const QVariantList key = keyOf(t);
        // The key values are joined with a control character after each one. Without it the pairs
        // "A", "BC" and "AB", "C" would both read "ABC" and be merged into one row.
        QString k;
        for (const QVariant &v : key)
            k += v.toString() + QChar(0x1f);
        auto it = index.constFind(k);
        // A new key takes the current size as its position, so the index entry must be made before
        // the append that fills that position.
        if (it == index.constEnd()) {
            it = index.insert(k, out.size());
            out.append({key});
        }
        // The reference is taken after the possible append, because an append can move the list's
        // elements in memory.
        Compared &c = out[*it];
        // Several tallies can share a key, for instance the sections of one month, so the values
        // are added and not assigned. A year without lines keeps its zero.
        c.count[which] += t.count;
        c.amount[which] += t.amount;
    }
    // The rows are ordered by their key columns from left to right, compared as text. Numbers used
    // for sorting must therefore be padded: "03" comes before "10", but "3" would come after it.
    // The positions kept in index no longer hold after this step, and it is not used again.
    std::stable_sort(out.begin(), out.end(), [](const Compared &a, const Compared &b) {
        for (qsizetype i = 0; i < a.key.size(); ++i) {
            const QString x = a.key.at(i).toString();
            const QString y = b.key.at(i).toString();
            if (x != y)
                return x < y;
        }
        return false;
    });
    // The column names have to follow the order in which the row below is filled: key, exams,
    // income, trailer.
    QStringList columns = keyColumns;
    columns << QStringLiteral("ThisYearExams") << QStringLiteral("LastYearExams") << QStringLiteral("ExamsChange")
            << QStringLiteral("ThisYearIncome") << QStringLiteral("LastYearIncome") << QStringLiteral("IncomeChange")
            << trailerColumns;
    QList<QVariantList> data;
    for (const Compared &c : out) {
        QVariantList row = c.key;
        // The change is the difference in percent of last year's figure: 120 after 100 gives 20,
        // and 80 after 100 gives -20. When last year is zero there is no base to compare with, so
        // the cell stays empty and does not show 0.
        row << c.count[0] << c.count[1] << QVariant(c.count[1] == 0 ? QVariant() : QVariant(percentOf(c.count[0] - c.count[1], c.count[1])))
            << c.amount[0] << c.amount[1]
            << QVariant(c.amount[1] == 0 ? QVariant() : QVariant(percentOf(c.amount[0] - c.amount[1], c.amount[1])));
        // The trailer repeats the same values on each row, which puts the report's headings within
        // reach of any row.
        row << trailer;
        data.append(row);
    }
    return db::Recordset(columns, data);
}

// A key column that sorts as its number ("03") and one that prints.
QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

// Adds each report under its own name; nothing is queried until a report is called. The handlers
// take what they need from their context at that moment, so they hold no state between calls.
void registerReports(db::ProcedureRegistry &r)
{
    // A statement over the request lines of the days from DateFrom to
    // DateTo, its two "?" the first and the last moment.
    const auto overDays = [&r](const QString &name, const QString &sql) {
        // The statement is captured by value because the handler runs after this function has
        // returned. The registry is captured by reference in overDays, which is used only while
        // registering.
        r.add(name, {QStringLiteral("DateFrom"), QStringLiteral("DateTo")}, db::Access::Reads,
              [sql](db::ProcedureContext &ctx) { return ctx.query(sql, days(ctx)); });
    };

    // The request lines of the days, of in-patients ("I"), out-patients
    // ("O") or all (""), each section's in the order they were requested;
    // Filter "U" keeps the urinalyses alone.
    r.add(QStringLiteral("Lab_Report_Logbook"),
          {QStringLiteral("DateFrom"), QStringLiteral("DateTo"), QStringLiteral("PatientClass=''"), QStringLiteral("Filter=''")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              // Cancelled lines stay in the logbook and are marked as such. The order of the
              // status tests matters: cancellation outranks everything else, and verification is
              // tested before the result date because a verified line with a result would
              // otherwise read 'WITH RESULT'.
              return ctx.query(
                  QStringLiteral("SELECT m.RequestDate, m.RequestNum, m.RefNum AS ChargeSlip, m.HospNum, m.IdNum, "
                                 "%1 AS PatientName, COALESCE(m.RoomID, '') AS Room, "
                                 "COALESCE(s.LabSection, '(NO SECTION)') AS SectionName, e.LabExam AS ExamName, "
                                 "COALESCE(sp.Specimen, '') AS Specimen, "
                                 "COALESCE(d.LastName || ', ' || d.FirstName, m.DoctorName, '') AS Doctor, "
                                 "CASE WHEN m.Stat = 'Y' THEN 'STAT' ELSE '' END AS Stat, "
                                 "CASE WHEN m.Status = 'R' THEN 'CANCELLED' WHEN m.VerifiedDate IS NOT NULL THEN 'VERIFIED' "
                                 "WHEN m.ResultDate IS NOT NULL THEN 'WITH RESULT' ELSE 'PENDING' END AS ResultStatus, "
                                 "m.ResultDate, m.VerifiedDate, m.Amount, %2 AS PatientType ")
                          .arg(patientName(), PatientKindName)
                      + Lines + PatientJoins
                      + QStringLiteral("LEFT JOIN Build_File..tbCoLabSpecimen sp ON sp.SpecimenID = m.SpecimenID "
                                       "LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = m.DoctorID "
                                       "WHERE ")
                      + LogbookLines + QStringLiteral("ORDER BY s.LabSection, m.RequestDate, m.RequestNum"),
                  logbookArgs(ctx));
          });

    // The lines of the days by section and exam: requests, STAT requests,
    // results, and their amount; cancelled lines left out.
    r.add(QStringLiteral("Lab_Report_SectionSummary"),
          {QStringLiteral("DateFrom"), QStringLiteral("DateTo"), QStringLiteral("PatientClass=''"), QStringLiteral("Filter=''")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              // Takes the logbook's condition and arguments, but leaves out cancelled lines, so
              // its totals can be lower than the number of logbook lines. The counts of STAT
              // requests and results are sums of 1 and 0 over the group. No patient is named, so
              // PatientJoins is not needed.
              return ctx.query(
                  QStringLiteral("SELECT COALESCE(s.LabSection, '(NO SECTION)') AS SectionName, e.LabExam AS ExamName, "
                                 "COUNT(*) AS Requests, SUM(CASE WHEN m.Stat = 'Y' THEN 1 ELSE 0 END) AS StatRequests, "
                                 "SUM(CASE WHEN m.ResultDate IS NOT NULL THEN 1 ELSE 0 END) AS Results, "
                                 "SUM(m.Amount) AS Amount ")
                      + Lines
                      + QStringLiteral("WHERE m.Status <> 'R' AND ") + LogbookLines
                      + QStringLiteral("GROUP BY s.LabSection, e.LabExam ORDER BY s.LabSection, e.LabExam"),
                  logbookArgs(ctx));
          });

    // Request to result and result to verification, in minutes, of each
    // resulted line of a section ("" all) requested in the days, STAT ("1")
    // or routine (anything else).
    r.add(QStringLiteral("Lab_Report_TurnaroundTime"),
          {QStringLiteral("SectionID"), QStringLiteral("DateFrom"), QStringLiteral("DateTo"), QStringLiteral("Stat")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              // A blank section is bound all the same, and the statement treats it as no
              // restriction.
              const QString section = ctx.text(u"SectionID").trimmed();
              // This report expects "1" for STAT, while the census below expects "Y".
              const bool stat = ctx.text(u"Stat").trimmed() == QLatin1String("1");
              QVariantList args = days(ctx);
              // The values follow the two dates in the statement's order: section twice, then the
              // priority. The statement reduces the line's flag to 'Y' or 'N' before comparing, so
              // a line with an empty flag counts as routine.
              args << section << section << (stat ? QStringLiteral("Y") : QStringLiteral("N"));
              // The loop below reads the request, result and verification dates as columns 4, 5
              // and 6. A column added before them would shift the minutes to the wrong dates.
              db::Recordset rs = ctx.query(
                  QStringLiteral("SELECT COALESCE(s.LabSection, '(NO SECTION)') AS SectionName, e.LabExam AS ExamName, "
                                 "m.RequestNum, %1 AS PatientName, m.RequestDate, m.ResultDate, m.VerifiedDate ")
                          .arg(patientName())
                      + Lines + PatientJoins
                      + QStringLiteral("WHERE m.Status <> 'R' AND m.ResultDate IS NOT NULL "
                                       "AND m.RequestDate BETWEEN ? AND ? AND (? = '' OR e.SectionID = ?) "
                                       "AND (CASE WHEN m.Stat = 'Y' THEN 'Y' ELSE 'N' END) = ? "
                                       "ORDER BY s.LabSection, e.LabExam, m.RequestDate, m.RequestNum"),
                  args);
              // The query's own columns are kept and the computed ones follow, in the same order
              // in which the loop appends their values.
              QStringList columns = rs.fieldNames();
              columns << QStringLiteral("ResultMinutes") << QStringLiteral("VerifyMinutes") << QStringLiteral("Priority");
              QList<QVariantList> rows;
              for (int i = 0; i < rs.recordCount(); ++i) {
                  QVariantList row;
                  for (int c = 0; c < rs.fieldNames().size(); ++c)
                      row << rs.valueAt(i, c);
                  // Requested at 08:00, resulted at 09:30 and verified at 09:45 gives 90 and 15
                  // minutes. A result that has not been verified leaves VerifyMinutes empty.
                  row << minutesBetween(rs.valueAt(i, 4), rs.valueAt(i, 5)) << minutesBetween(rs.valueAt(i, 5), rs.valueAt(i, 6))
                      << (stat ? QStringLiteral("STAT") : QStringLiteral("ROUTINE"));
                  rows << row;
              }
              return db::Recordset(columns, rows);
          });

    // The census of a section's ("" all) STAT ("Y") or routine ("N")
    // procedures in the days: each exam's lines by patient kind.
    r.add(QStringLiteral("Lab_Report_Census"),
          {QStringLiteral("DateFrom"), QStringLiteral("DateTo"), QStringLiteral("SectionID"), QStringLiteral("Stat")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              const QString section = ctx.text(u"SectionID").trimmed();
              QVariantList args = days(ctx);
              // Anything other than "Y" is taken as routine, so this report covers one of the two
              // priorities and never both together.
              args << section << section << (ctx.text(u"Stat").trimmed() == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N"));
              // PatientKind puts a line into exactly one kind, so the three counts add up to
              // Total. The single arg() call fills all three places of %1.
              return ctx.query(
                  QStringLiteral("SELECT COALESCE(s.LabSection, '(NO SECTION)') AS SectionName, e.LabExam AS ExamName, "
                                 "SUM(CASE WHEN %1 = 'I' THEN 1 ELSE 0 END) AS InPatients, "
                                 "SUM(CASE WHEN %1 = 'O' THEN 1 ELSE 0 END) AS OutPatients, "
                                 "SUM(CASE WHEN %1 = 'C' THEN 1 ELSE 0 END) AS CashPatients, COUNT(*) AS Total ")
                          .arg(PatientKind)
                      + Lines
                      + QStringLiteral("WHERE m.Status <> 'R' AND m.RequestDate BETWEEN ? AND ? "
                                       "AND (? = '' OR e.SectionID = ?) "
                                       "AND (CASE WHEN m.Stat = 'Y' THEN 'Y' ELSE 'N' END) = ? "
                                       "GROUP BY s.LabSection, e.LabExam ORDER BY s.LabSection, e.LabExam"),
                  args);
          });

    // Finished results ("F": a result entered in the days) or the lines
    // still waiting for one ("P", any day), by section.
    r.add(QStringLiteral("Lab_Report_Results"),
          {QStringLiteral("Kind"), QStringLiteral("DateFrom=NULL"), QStringLiteral("DateTo=NULL")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              // Any kind other than "F" gives the waiting lines, and the dates are then not read
              // at all.
              const bool finished = ctx.text(u"Kind").trimmed() == QLatin1String("F");
              // Both variants share these columns, so the report can use one layout for them. The
              // text ends after the joins, and each branch adds its own WHERE and ORDER BY.
              const QString select =
                  QStringLiteral("SELECT COALESCE(s.LabSection, '(NO SECTION)') AS SectionName, m.RequestNum, "
                                 "m.RequestDate, m.HospNum, m.IdNum, %1 AS PatientName, COALESCE(m.RoomID, '') AS Room, "
                                 "e.LabExam AS ExamName, CASE WHEN m.Stat = 'Y' THEN 'STAT' ELSE '' END AS Stat, "
                                 "m.ResultDate, COALESCE(m.ResultBy, '') AS ResultBy, m.VerifiedDate, "
                                 "COALESCE(m.VerifiedBy, '') AS VerifiedBy, %2 AS PatientType ")
                      .arg(patientName(), PatientKindName)
                  + Lines + PatientJoins;
              // Finished lines are chosen and sorted by the date of the result, not of the
              // request: a request of 30 April with its result on 2 May belongs to May.
              if (finished)
                  return ctx.query(select
                                       + QStringLiteral("WHERE m.Status <> 'R' AND m.ResultDate BETWEEN ? AND ? "
                                                        "ORDER BY s.LabSection, m.ResultDate, m.RequestNum"),
                                   days(ctx));
              // This condition has no question marks, so no values are passed. Lines come oldest
              // request first within a section.
              return ctx.query(select
                               + QStringLiteral("WHERE m.Status <> 'R' AND m.ResultDate IS NULL "
                                                "ORDER BY s.LabSection, m.RequestDate, m.RequestNum"));
          });

    // The profiles and packages with their members and each member's
    // specimen.
    r.addQuery(QStringLiteral("Lab_Report_ProfileExams"), {},
               QStringLiteral(
                   "SELECT p.ExamID AS ProfileCode, e.LabExam AS Profile, "
                   "CASE p.Classification WHEN 'K' THEN 'PACKAGE' WHEN 'P' THEN 'RESULT PROFILE' ELSE 'CHARGING PROFILE' END "
                   "AS Kind, COALESCE(ps.Specimen, '') AS ProfileSpecimen, d.Counter, d.ExamID AS MemberCode, "
                   "me.LabExam AS Member, COALESCE(ms.Specimen, '') AS Specimen, "
                   "COALESCE(sec.LabSection, '') AS SectionName "
                   "FROM Build_File..tbCoLabProfile p "
                   "JOIN Build_File..tbCoLabExam e ON e.LabExamID = p.ExamID "
                   "JOIN Build_File..tbCoLabProfileDetail d ON d.ProfileID = p.ExamID "
                   "JOIN Build_File..tbCoLabExam me ON me.LabExamID = d.ExamID "
                   "LEFT JOIN Build_File..tbCoLabSpecimen ps ON ps.SpecimenID = p.SpecimenID "
                   "LEFT JOIN Build_File..tbCoLabSpecimen ms ON ms.SpecimenID = d.SpecimenID "
                   "LEFT JOIN Build_File..tbCoLabSection sec ON sec.LabSectionID = me.SectionID "
                   "WHERE p.Active = 1 ORDER BY e.LabExam, p.ExamID, d.Counter"));

    // The active exams by section, each with the specimens it may be run on.
    r.addQuery(QStringLiteral("Lab_Report_ExamsWithSpecimen"), {},
               QStringLiteral("SELECT COALESCE(s.LabSection, '(NO SECTION)') AS SectionName, e.LabExamID AS ExamCode, "
                              "e.LabExam AS ExamName, COALESCE(sp.Specimen, '') AS Specimen "
                              "FROM Build_File..tbCoLabExam e "
                              "LEFT JOIN Build_File..tbCoLabSection s ON s.LabSectionID = e.SectionID "
                              "LEFT JOIN Build_File..tbCoLabExamSpecimen x ON x.ExamID = e.LabExamID "
                              "LEFT JOIN Build_File..tbCoLabSpecimen sp ON sp.SpecimenID = x.SpecimenID "
                              "WHERE e.Status <> 'I' AND e.Form = '' "
                              "ORDER BY s.LabSection, e.LabExam, e.LabExamID, sp.Specimen"));

    // The in-patients' lines posted in the days, by nursing station.
    overDays(QStringLiteral("Lab_Report_StationRequests"),
                  QStringLiteral("SELECT COALESCE(st.Station, '(NO STATION)') AS Station, m.RequestDate, m.RefNum AS ChargeSlip, "
                                 "m.IdNum, %1 AS PatientName, COALESCE(m.RoomID, '') AS Room, e.LabExam AS ExamName, "
                                 "CASE WHEN m.Stat = 'Y' THEN 'STAT' ELSE '' END AS Stat, COALESCE(m.UserID, '') AS PostedBy, "
                                 "m.Amount ")
                          .arg(patientName())
                      + Lines + PatientJoins
                      + QStringLiteral("LEFT JOIN Build_File..tbCoRoom rm ON rm.RoomID = m.RoomID "
                                       "LEFT JOIN Build_File..tbCoStation st ON st.StationID = rm.StationID "
                                       "WHERE m.Status <> 'R' AND m.PatientClass = 'I' AND m.RequestDate BETWEEN ? AND ? "
                                       "ORDER BY st.Station, m.RequestDate, m.RequestNum"));

    // The nursing stations' requests to the laboratory: those still pending
    // ("X", any day) or those processed ("D") in the days, by station.
    r.add(QStringLiteral("Lab_Report_NursingRequests"),
          {QStringLiteral("Status"), QStringLiteral("DateFrom=NULL"), QStringLiteral("DateTo=NULL")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              // Any status other than "D" lists the pending requests, whatever dates were given.
              const bool processed = ctx.text(u"Status").trimmed() == QLatin1String("D");
              // The requested item is stored as text, so the exam's number is cast before the two
              // are compared. An item that matches no exam is still listed, under its own code.
              // The name comes from patientNameSql() directly, since patientName() would also need
              // the walk-in join.
              QString sql = QStringLiteral(
                  "SELECT COALESCE(st.Station, r.StationID, '') AS Station, r.RequestNum, r.RequestDate, r.IdNum, "
                  "%1 AS PatientName, COALESCE(r.RoomID, '') AS Room, COALESCE(e.LabExam, r.ItemID) AS ExamName, "
                  "CASE WHEN r.Stat = 'Y' THEN 'STAT' ELSE '' END AS Stat, COALESCE(r.RequestedBy, '') AS RequestedBy, "
                  "COALESCE(r.ChargeSlip, '') AS ChargeSlip, r.ProcessedDate, COALESCE(r.ProcessedBy, '') AS ProcessedBy "
                  "FROM Laboratory..tbLabNurseRequest r "
                  "LEFT JOIN Patient_Data..tbMaster pm ON pm.HospNum = r.HospNum "
                  "LEFT JOIN Build_File..tbCoLabExam e ON CAST(e.LabExamID AS TEXT) = r.ItemID "
                  "LEFT JOIN Build_File..tbCoStation st ON st.StationID = r.StationID "
                  "WHERE r.DepartmentCode = 'LB' ")
                                .arg(patientNameSql(QStringLiteral("pm")));
              if (!processed)
                  return ctx.query(sql + QStringLiteral("AND r.Status = 'X' ORDER BY st.Station, r.RequestDate, r.RequestNum"));
              // Processed requests are selected by the day they were processed, so one made on the
              // evening before the period still appears when it was handled within it.
              return ctx.query(sql
                                   + QStringLiteral("AND r.Status = 'D' AND r.ProcessedDate BETWEEN ? AND ? "
                                                    "ORDER BY st.Station, r.ProcessedDate, r.RequestNum"),
                               days(ctx));
          });

    // The cash patients' assessments of one day, each line with whether
    // the cashier has been paid; revoked lines left out.
    r.add(QStringLiteral("Lab_Report_Assessments"), {QStringLiteral("AssessmentDate")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              // The same parameter name is passed for both ends, which makes the range one whole
              // day. A line is paid as soon as it carries a non-empty ORNum. The net amount is the
              // amount less the discount, so 500 with a discount of 50 gives 450.
              return ctx.query(
                  QStringLiteral("SELECT a.AssessmentNum, a.RequestDate, a.PatientName, a.HospNum, a.LineNumber, "
                                 "COALESCE(e.LabExam, a.ItemID) AS ExamName, a.Quantity, a.Amount, a.Discount, "
                                 "a.Amount - a.Discount AS NetAmount, COALESCE(a.ORNum, '') AS ORNum, "
                                 "CASE WHEN a.ORNum IS NULL OR a.ORNum = '' THEN 'UNPAID' ELSE 'PAID' END AS Payment, "
                                 "COALESCE(a.UserID, '') AS AssessedBy "
                                 "FROM Laboratory..tbLabAssessment a "
                                 "LEFT JOIN Build_File..tbCoLabExam e ON CAST(e.LabExamID AS TEXT) = a.ItemID "
                                 "WHERE a.Status <> 'R' AND a.RequestDate BETWEEN ? AND ? "
                                 "ORDER BY a.AssessmentNum, a.LineNumber, a.AssessmentID"),
                  days(ctx, u"AssessmentDate", u"AssessmentDate"));
          });

    // Who posted and who cancelled what in the days, by user.
    r.add(QStringLiteral("Lab_Report_Audit"), {QStringLiteral("DateFrom"), QStringLiteral("DateTo")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              QVariantList args = days(ctx);
              // Doubles the list to first, last, first, last, because each half of the UNION has
              // its own BETWEEN.
              args << args;
              // A cancelled line appears twice: as posted on its request date and as cancelled on
              // its cancellation date. If both fall in the days, its net amounts cancel out, 300
              // and -300. The first half must therefore not exclude cancelled lines, or only the
              // negative amount would remain. When user, time and request are the same, the
              // descending order of the action puts 'POSTED' before 'CANCELLED'.
              return ctx.query(
                  QStringLiteral("SELECT u.UserID, u.Action, u.ActionDate, u.RefNum, u.RequestNum, u.PatientName, "
                                 "u.ExamName, u.Amount, "
                                 "CASE WHEN u.Action = 'CANCELLED' THEN -u.Amount ELSE u.Amount END AS NetAmount FROM ("
                                 "SELECT COALESCE(m.UserID, '') AS UserID, 'POSTED' AS Action, m.RequestDate AS ActionDate, "
                                 "m.RefNum, m.RequestNum, %1 AS PatientName, e.LabExam AS ExamName, m.Amount ")
                          .arg(patientName())
                      + Lines + PatientJoins
                      + QStringLiteral("WHERE m.RequestDate BETWEEN ? AND ? "
                                       "UNION ALL "
                                       "SELECT COALESCE(m.CancelledBy, ''), 'CANCELLED', m.CancelledDate, m.RefNum, "
                                       "m.RequestNum, %1, e.LabExam, m.Amount ")
                            .arg(patientName())
                      + Lines + PatientJoins
                      + QStringLiteral("WHERE m.Status = 'R' AND m.CancelledDate BETWEEN ? AND ?) u "
                                       "ORDER BY u.UserID, u.ActionDate, u.RequestNum, u.Action DESC"),
                  args);
          });

    // The income of the histopathology and cytology section in the days,
    // each line with its patient kind.
    overDays(QStringLiteral("Lab_Report_HistopathIncome"),
                  QStringLiteral("SELECT %1 AS PatientType, m.RequestDate, m.RefNum AS ChargeSlip, %2 AS PatientName, "
                                 "e.LabExam AS ExamName, m.Amount, m.ReaderFee, m.Amount + m.ReaderFee AS Total ")
                          .arg(PatientKindName, patientName())
                      + Lines + PatientJoins
                      + QStringLiteral("WHERE m.Status <> 'R' AND m.RequestDate BETWEEN ? AND ? "
                                       "AND UPPER(s.LabSection) LIKE '%HISTOPATH%' "
                                       "ORDER BY 1, m.RequestDate, m.RequestNum"));

    // What each requesting doctor sent the laboratory in the days.
    overDays(QStringLiteral("Lab_Report_DoctorsContribution"),
                  QStringLiteral("SELECT COALESCE(d.LastName || ', ' || d.FirstName, NULLIF(m.DoctorName, ''), "
                                 "'(NO DOCTOR)') AS Doctor, COALESCE(s.LabSection, '(NO SECTION)') AS SectionName, "
                                 "COUNT(*) AS Requests, SUM(CASE WHEN m.PatientClass = 'I' THEN 1 ELSE 0 END) AS InPatients, "
                                 "SUM(CASE WHEN m.PatientClass = 'I' THEN 0 ELSE 1 END) AS OutPatients, SUM(m.Amount) AS Amount ")
                      + Lines
                      + QStringLiteral("LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = m.DoctorID "
                                       "WHERE m.Status <> 'R' AND m.RequestDate BETWEEN ? AND ? "
                                       "GROUP BY COALESCE(d.LastName || ', ' || d.FirstName, NULLIF(m.DoctorName, ''), "
                                       "'(NO DOCTOR)'), s.LabSection ORDER BY 1, 2"));

    // Each exam's lines and amount in the days by patient kind, by section.
    overDays(QStringLiteral("Lab_Report_DailyStatistics"),
             QStringLiteral("SELECT COALESCE(s.LabSection, '(NO SECTION)') AS SectionName, e.LabExam AS ExamName, "
                            "SUM(g.InPatients) AS InPatients, SUM(g.OutPatients) AS OutPatients, "
                            "SUM(g.CashPatients) AS CashPatients, SUM(g.Total) AS Total, SUM(g.Amount) AS Amount FROM ("
                            "SELECT m.ExamID, SUM(CASE WHEN %1 = 'I' THEN 1 ELSE 0 END) AS InPatients, "
                            "SUM(CASE WHEN %1 = 'O' THEN 1 ELSE 0 END) AS OutPatients, "
                            "SUM(CASE WHEN %1 = 'C' THEN 1 ELSE 0 END) AS CashPatients, "
                            "COUNT(*) AS Total, SUM(m.Amount) AS Amount FROM Laboratory..tbLabMaster m "
                            "WHERE m.Status <> 'R' AND m.RequestDate BETWEEN ? AND ? GROUP BY m.ExamID) g "
                            "JOIN Build_File..tbCoLabExam e ON e.LabExamID = g.ExamID "
                            "LEFT JOIN Build_File..tbCoLabSection s ON s.LabSectionID = e.SectionID "
                            "GROUP BY s.LabSection, e.LabExam ORDER BY s.LabSection, e.LabExam")
                 .arg(PatientKind));

    // The lines of the days of in-patients ("0"), out-patients ("1"), cash
    // patients ("2") or all ("3"), by section.
    r.add(QStringLiteral("Lab_Report_Transactions"),
          {QStringLiteral("DateFrom"), QStringLiteral("DateTo"), QStringLiteral("PatientType")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              const QString t = ctx.text(u"PatientType").trimmed();
              // Translates the caller's digit into the code that PatientKind produces in the
              // statement. A digit outside "0" to "2" leaves the kind empty.
              const QString kind = t == QLatin1String("0") ? QStringLiteral("I")
                  : t == QLatin1String("1")                ? QStringLiteral("O")
                  : t == QLatin1String("2")                ? QStringLiteral("C")
                                                           : QString();
              QVariantList args = days(ctx);
              // Bound twice, after the two dates, for the blank test and for the comparison.
              args << kind << kind;
              // The two text pieces get their arguments separately, so %1 is the patient's name in
              // the SELECT list but the kind code in the WHERE clause. Joining them before the
              // arg() calls would put the same text in both.
              return ctx.query(
                  QStringLiteral("SELECT COALESCE(s.LabSection, '(NO SECTION)') AS SectionName, m.RequestDate, "
                                 "m.RefNum AS ChargeSlip, m.HospNum, m.IdNum, %1 AS PatientName, e.LabExam AS ExamName, "
                                 "m.Quantity, m.Amount, CASE WHEN m.Stat = 'Y' THEN 'STAT' ELSE '' END AS Stat, "
                                 "%2 AS PatientType ")
                          .arg(patientName(), PatientKindName)
                      + Lines + PatientJoins
                      + QStringLiteral("WHERE m.Status <> 'R' AND m.RequestDate BETWEEN ? AND ? AND (? = '' OR %1 = ?) "
                                       "ORDER BY s.LabSection, m.RequestDate, m.RequestNum")
                            .arg(PatientKind),
                  args);
          });

    // The report year against the year before, for a division ("" all) and
    // a semester ("1", "2"; any other the whole year), grouped by "M"
    // month, "MP" month and patient kind, "SM" section and month, "SP"
    // section and patient kind, "S" section.
    r.add(QStringLiteral("Lab_Report_YearComparison"),
          {QStringLiteral("ReportYear"), QStringLiteral("Division=''"), QStringLiteral("Grouping='M'"),
           QStringLiteral("Semester='0'")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              const int year = yearOf(ctx);
              const QString division = ctx.text(u"Division").trimmed();
              // Upper case lets the letter tests below accept "sm" as well as "SM".
              const QString grouping = ctx.text(u"Grouping").trimmed().toUpper();
              const auto [firstMonth, lastMonth] = semesterMonths(ctx.text(u"Semester"));
              // One call fetches both years in full; the months outside the semester are dropped
              // later, by the condition given to comparison().
              const QList<Tally> rows = tallies(ctx, year - 1, year, division);
              // The letters are tested separately: "SM" sets section and month, "MP" month and
              // kind, and "S" the section alone. The section counts only as the first letter. A
              // grouping with none of these letters has no key columns, and all tallies then fall
              // into one row.
              const bool bySection = grouping.startsWith(QLatin1Char('S'));
              const bool byMonth = grouping.contains(QLatin1Char('M'));
              const bool byKind = grouping.contains(QLatin1Char('P'));
              // These names must be added in the same order, and under the same conditions, as the
              // values in keyOf below.
              QStringList keys;
              if (bySection)
                  keys << QStringLiteral("SectionName");
              if (byMonth)
                  keys << QStringLiteral("MonthNo") << QStringLiteral("MonthName");
              if (byKind)
                  keys << QStringLiteral("KindNo") << QStringLiteral("PatientType");
              // Month and kind each give two columns, one to sort by and one to print. March
              // becomes "03" and "MARCH", so the rows follow the calendar and not the alphabet.
              // The flags are captured by value.
              const auto keyOf = [=](const Tally &t) {
                  QVariantList k;
                  if (bySection)
                      k << t.section;
                  if (byMonth)
                      k << two(t.month) << monthName(t.month);
                  if (byKind)
                      k << QString::number(kindOrder(t.kind)) << kindName(t.kind);
                  return k;
              };
              // The bounds are copied into ordinary variables because lambdas cannot capture
              // structured bindings before C++20.
              const int first = firstMonth;
              const int last = lastMonth;
              // The four trailer values match the four names in the last list: both years, the
              // division and the period. The months are compared inclusively at both ends.
              return comparison(keys, rows, year, keyOf, [first, last](const Tally &t) { return t.month >= first && t.month <= last; },
                                {QString::number(year), QString::number(year - 1), divisionName(ctx, division),
                                 periodName(ctx.text(u"Semester"))},
                                {QStringLiteral("ThisYear"), QStringLiteral("LastYear"), QStringLiteral("DivisionName"),
                                 QStringLiteral("Period")});
          });

    // The ten years up to the report year, of a division ("" all): one row
    // per month with the examinations (Exams1..Exams10) and income
    // (Income1..Income10) of each year, oldest first, and the years' labels
    // (Year1..Year10).
    r.add(QStringLiteral("Lab_Report_TenYears"), {QStringLiteral("ReportYear"), QStringLiteral("Division=''")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              const int year = yearOf(ctx);
              const QString division = ctx.text(u"Division").trimmed();
              // The first index is the month from 0 and the second the year from 0, oldest first.
              // The arrays start at zero, so months and years without requests print 0.
              double exams[12][10] = {};
              double income[12][10] = {};
              for (const Tally &t : tallies(ctx, year - 9, year, division)) {
                  // For report year 2024 the ten years are 2015 to 2024, so 2015 gets index 0 and
                  // 2024 index 9.
                  const int y = t.year - (year - 9);
                  // Keeps the indexes inside the arrays. A month that could not be read as a
                  // number is 0 and would otherwise write in front of the first row.
                  if (y < 0 || y > 9 || t.month < 1 || t.month > 12)
                      continue;
                  // A month has several tallies, one per section and patient kind, so they are
                  // added up.
                  exams[t.month - 1][y] += t.count;
                  income[t.month - 1][y] += t.amount;
              }
              QStringList columns{QStringLiteral("MonthNo"), QStringLiteral("MonthName")};
              // Each year takes three columns in the order label, examinations, income; the inner
              // loop below fills them in that same order.
              for (int y = 1; y <= 10; ++y)
                  columns << QStringLiteral("Year%1").arg(y) << QStringLiteral("Exams%1").arg(y) << QStringLiteral("Income%1").arg(y);
              columns << QStringLiteral("DivisionName");
              // Looked up once before the loop, since the name is the same on all twelve rows and
              // may take a query.
              const QString divName = divisionName(ctx, division);
              QList<QVariantList> rows;
              for (int m = 0; m < 12; ++m) {
                  QVariantList row{two(m + 1), monthName(m + 1)};
                  // The years' labels are repeated on each row as data, because the column names
                  // carry only the numbers 1 to 10.
                  for (int y = 0; y < 10; ++y)
                      row << QString::number(year - 9 + y) << exams[m][y] << income[m][y];
                  row << divName;
                  rows << row;
              }
              return db::Recordset(columns, rows);
          });

    // The totals of each of the ten years up to the report year, or of each
    // month ("M") or section ("S") of the report year alone, of a division
    // ("" all).
    r.add(QStringLiteral("Lab_Report_Totals"),
          {QStringLiteral("ReportYear"), QStringLiteral("Division=''"), QStringLiteral("Grouping='Y'")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              const int year = yearOf(ctx);
              const QString division = ctx.text(u"Division").trimmed();
              const QString grouping = ctx.text(u"Grouping").trimmed().toUpper();
              // Ten years are read only for "Y". Anything else, including an unknown grouping,
              // reads the report year alone, and what is not "M" is summed by section.
              const bool tenYears = grouping == QLatin1String("Y");
              QList<Tally> rows = tallies(ctx, tenYears ? year - 9 : year, year, division);
              // Maps a sort key to its label and its pair of examinations and income. QMap is
              // walked in the order of its keys, which gives the rows their order without a
              // separate sort.
              QMap<QString, std::pair<QString, std::pair<double, double>>> sums;
              // Years and months are entered with zeros first, so periods without requests still
              // get a row. Sections are not entered in advance, so only those with lines appear.
              if (tenYears)
                  for (int y = year - 9; y <= year; ++y)
                      sums[QString::number(y)] = {QString::number(y), {0, 0}};
              else if (grouping == QLatin1String("M"))
                  for (int m = 1; m <= 12; ++m)
                      sums[two(m)] = {monthName(m).left(3), {0, 0}};
              for (const Tally &t : rows) {
                  // The key must be written exactly as it was when the zeros were entered, "03"
                  // for March, or the amounts would land in a second row.
                  const QString key = tenYears ? QString::number(t.year) : grouping == QLatin1String("M") ? two(t.month) : t.section;
                  auto &s = sums[key];
                  // A section met for the first time has just been created with an empty label,
                  // and its key, the section's name, serves as the label. Years and months already
                  // have theirs.
                  if (s.first.isEmpty())
                      s.first = key;
                  s.second.first += t.count;
                  s.second.second += t.amount;
              }
              QList<QVariantList> out;
              const QString divName = divisionName(ctx, division);
              // The map's key goes out as SortKey, so a report can restore this order after
              // regrouping. Months carry a short label, such as "JAN" beside "01".
              for (auto it = sums.cbegin(); it != sums.cend(); ++it)
                  out << QVariantList{it.key(), it.value().first, it.value().second.first, it.value().second.second,
                                      QString::number(year), divName};
              return db::Recordset({QStringLiteral("SortKey"), QStringLiteral("Label"), QStringLiteral("Examinations"),
                                    QStringLiteral("Income"), QStringLiteral("ReportYear"), QStringLiteral("DivisionName")},
                                   out);
          });

    // The readers' professional services of the report year, of a division
    // ("" all): by section and exam ("E") or section and patient kind ("P").
    r.add(QStringLiteral("Lab_Report_ProfessionalServices"),
          {QStringLiteral("ReportYear"), QStringLiteral("Division=''"), QStringLiteral("Grouping='E'")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              const int year = yearOf(ctx);
              const QString division = ctx.text(u"Division").trimmed();
              // Anything other than "P" groups by exam.
              const bool byExam = ctx.text(u"Grouping").trimmed().toUpper() != QLatin1String("P");
              // The one report year is passed as both ends, and the division follows twice for its
              // blank test and comparison.
              QVariantList args = years(year, year);
              args << division << division;
              // This is one of two fixed SQL expressions, never text from the caller, so it can be
              // placed directly into the statement.
              const QString item = byExam ? QStringLiteral("e.LabExam") : PatientKindName;
              // The same expression stands in SELECT, GROUP BY and ORDER BY and has to stay the
              // same in all three. Only lines with a reader's fee above zero count as services, so
              // Income here is the income of those lines and not of the whole section.
              return ctx.query(
                  QStringLiteral("SELECT COALESCE(s.LabSection, '(NO SECTION)') AS SectionName, %1 AS Item, "
                                 "COUNT(*) AS Services, SUM(m.ReaderFee) AS ProfessionalFees, SUM(m.Amount) AS Income ")
                          .arg(item)
                      + Lines
                      + QStringLiteral("WHERE m.Status <> 'R' AND m.ReaderFee > 0 AND m.RequestDate BETWEEN ? AND ? "
                                       "AND (? = '' OR s.DivisionCode = ?) "
                                       "GROUP BY s.LabSection, %1 ORDER BY s.LabSection, %1")
                            .arg(item),
                  args);
          });

    // Each section's examinations and income of the report year (or of a
    // semester, "1" or "2") against its targets, of a division ("" all).
    r.add(QStringLiteral("Lab_Report_Performance"),
          {QStringLiteral("ReportYear"), QStringLiteral("Division=''"), QStringLiteral("Semester='0'")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              const int year = yearOf(ctx);
              const QString division = ctx.text(u"Division").trimmed();
              const auto [first, last] = semesterMonths(ctx.text(u"Semester"));
              // The targets are kept by the year, so a semester takes its part of them: 6 of 12
              // months is 0.5, and a yearly target of 1200 examinations becomes 600.
              const double share = double(last - first + 1) / 12.0;
              // The loop over the targets fills this struct by position, so the order of its
              // fields matters there.
              struct Row {
                  QString sectionId;
                  QString section;
                  QString divisionName;
                  double targetExams = 0, targetIncome = 0, exams = 0, income = 0;
              };
              // Keyed by the section's name, which both the targets and the tallies carry; it also
              // puts the report in order of the names.
              QMap<QString, Row> rows;
              // The year is tested in the join and not in the WHERE clause, which keeps active
              // sections that have no target for that year. The year is therefore the first
              // question mark, ahead of the two for the division.
              db::Recordset targets = ctx.query(
                  QStringLiteral("SELECT s.LabSectionID, s.LabSection, COALESCE(dv.Division, ''), t.Examinations, t.Income "
                                 "FROM Build_File..tbCoLabSection s "
                                 "LEFT JOIN Build_File..tbCoLabDivision dv ON dv.DivisionCode = s.DivisionCode "
                                 "LEFT JOIN Laboratory..tbLabPerformanceTarget t ON t.SectionID = s.LabSectionID "
                                 "AND t.TargetYear = ? "
                                 "WHERE s.Active = 1 AND (? = '' OR s.DivisionCode = ?)"),
                  {year, division, division});
              // Each active section gets its row before any work is counted, so a section without
              // requests is still shown against its target.
              for (int i = 0; i < targets.recordCount(); ++i)
                  rows[targets.textAt(i, 1)] = {targets.textAt(i, 0), targets.textAt(i, 1), targets.textAt(i, 2),
                                                db::nzNumber(targets.valueAt(i, 3)) * share,
                                                db::nzNumber(targets.valueAt(i, 4)) * share, 0, 0};
              for (const Tally &t : tallies(ctx, year, year, division)) {
                  // The tallies cover the whole year, so the months outside the semester are left
                  // out here, in line with the reduced targets.
                  if (t.month < first || t.month > last)
                      continue;
                  // A section that the targets query did not return, such as an inactive one or
                  // "(NO SECTION)", gets a new row here. Its targets are zero and its division is
                  // blank, but its work is not lost from the report.
                  Row &r = rows[t.section];
                  r.sectionId = t.sectionId;
                  r.section = t.section;
                  r.exams += t.count;
                  r.income += t.amount;
              }
              const QString period = periodName(ctx.text(u"Semester"));
              QList<QVariantList> out;
              // With a target of 600, 450 examinations give 75 percent and 150 to go, while 660
              // give 110 percent and 0 to go, as the remainder never drops below zero. Without a
              // target the percentage stays empty. Division is the section's own, whereas
              // DivisionName names the division the report was asked for.
              for (const Row &r : rows)
                  out << QVariantList{r.sectionId, r.section, r.divisionName, r.targetExams, r.exams,
                                      r.targetExams == 0 ? QVariant() : QVariant(percentOf(r.exams, r.targetExams)),
                                      r.targetIncome, r.income,
                                      r.targetIncome == 0 ? QVariant() : QVariant(percentOf(r.income, r.targetIncome)),
                                      QString::number(year), divisionName(ctx, division), period,
                                      qMax(0.0, r.targetExams - r.exams), qMax(0.0, r.targetIncome - r.income)};
              // The names follow the order of the values put into each row above; a column added
              // to one list needs its partner at the same place in the other.
              return db::Recordset({QStringLiteral("SectionID"), QStringLiteral("SectionName"), QStringLiteral("Division"),
                                    QStringLiteral("TargetExams"), QStringLiteral("ActualExams"),
                                    QStringLiteral("ExamsAchieved"), QStringLiteral("TargetIncome"),
                                    QStringLiteral("ActualIncome"), QStringLiteral("IncomeAchieved"),
                                    QStringLiteral("ReportYear"), QStringLiteral("DivisionName"), QStringLiteral("Period"),
                                    QStringLiteral("ExamsToGo"), QStringLiteral("IncomeToGo")},
                                   out);
          });
}

} // namespace hospitaldb::procs

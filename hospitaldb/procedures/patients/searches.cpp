// The patient look-ups of the charging screens: registered out-patient and
// emergency-room visits, walk-in (cash) patients, regular patients of the
// patient master, the details of an admission or visit, and the lists of the
// incremental-search window.
//
// The lists are read a page at a time (db::pagedQuery): a pick list shows
// its first page at once however many patients match, and reads on as it is
// scrolled. What is typed reaches a statement only as a bound value.
//
// Matching, the same in every list:
// - by number: the number itself when it is on file, otherwise the numbers
//   that begin with the text;
// - by name: "LAST", "LAST, FIRST" or "LAST, FIRST, MIDDLE", without letter
//   case; a part followed by a comma is the whole name, the last part its
//   beginning; empty text lists everybody in name order.
#include "hospitaldb/procedures/common.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/paging.h"
#include "platform/db/procedures.h"
#include "platform/db/value.h"

#include <QDate>
#include <QRegularExpression>

namespace hospitaldb::procs::patients {

namespace {

using Column = db::PagedSelect::Column;

enum class By { Name, Number };

// What one kind of patient list reads and how it is ordered.
struct PatientList {
    QList<Column> columns;
    QString from;
    // For a name order over a join: the tables with the one whose name
    // index gives the order first, which the server then walks in that
    // order instead of sorting every match (CROSS JOIN keeps SQLite to that
    // order), and the join's condition. Empty: from serves.
    QString nameFrom;
    QString nameJoin;
    QString numberExpr;
    QList<db::PageOrder> numberOrder;
    QStringList nameExprs; // last, first, middle: upper-cased expressions
    QList<db::PageOrder> nameOrder;
};

QString typedText(const QString &text) { return db::dialect::upperText(text.simplified()); }

int columnOf(const QList<Column> &columns, const QString &name)
{
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns.at(i).name == name)
            return int(i);
    return -1;
}

// The age of each row from its birth date on the server's day; a walk-in's
// age as written at registration stays when no birth date was given.
std::function<void(QVariantList &)> agesOf(const QList<Column> &columns, const QDate &today)
{
    const int birth = columnOf(columns, QStringLiteral("BirthDate"));
    const int age = columnOf(columns, QStringLiteral("Age"));
    return [birth, age, today](QVariantList &row) {
        if (birth < 0 || age < 0)
            return;
        const QDate born = db::toDate(row.at(birth));
        if (born.isValid() || db::nzText(row.at(age)).trimmed().isEmpty())
            row[age] = ageText(born, today);
    };
}

QList<db::Condition> nameConditions(const QStringList &exprs, const QString &text)
{
    QList<db::Condition> out;
    const QStringList parts = text.split(QLatin1Char(','));
    for (qsizetype i = 0; i < parts.size() && i < exprs.size(); ++i) {
        const QString part = parts.at(i).trimmed();
        if (part.isEmpty())
            continue;
        if (i < parts.size() - 1)
            out << db::Condition{exprs.at(i) + QStringLiteral(" = ?"), {part}};
        else
            out << db::startsWith(exprs.at(i), part);
    }
    return out;
}

db::Recordset readList(db::ProcedureContext &ctx, const PatientList &list, const QList<db::Condition> &filters,
                       By by, const QString &typed)
{
    const QString text = typedText(typed);
    db::PagedSelect s;
    s.columns = list.columns;
    s.from = list.from;
    s.where = filters;
    s.finish = agesOf(list.columns, ctx.now().date());
    if (by == By::Number) {
        s.order = list.numberOrder;
        if (!text.isEmpty()) {
            db::PagedSelect exact = s;
            exact.where << db::Condition{list.numberExpr + QStringLiteral(" = ?"), {text}};
            db::Recordset found = db::pagedQuery(ctx.connection(), exact);
            if (!found.isEmpty())
                return found;
            s.where << db::startsWith(list.numberExpr, text);
        }
    } else {
        s.order = list.nameOrder;
        s.where << nameConditions(list.nameExprs, text);
        if (!list.nameFrom.isEmpty()) {
            s.from = list.nameFrom;
            s.where << db::Condition{list.nameJoin, {}};
            // Always true, but it tells the planner that the name index
            // orders the rows, so that the first page of everybody is
            // walked, not sorted in full.
            if (text.isEmpty())
                s.where << db::Condition{list.nameOrder.first().expr + QStringLiteral(" >= ?"), {QStringLiteral("")}};
        }
    }
    return db::pagedQuery(ctx.connection(), s);
}

// A visit or hospital number begins with a digit, or with a letter and a
// digit ("O2000001", "W1001"); a name never does.
bool looksLikeNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[A-Za-z]?[0-9]"));
    return number.match(text.trimmed()).hasMatch();
}

const QString kVisitCodes = QStringLiteral("LEFT JOIN Build_File..tbCoCompany k ON k.AccountNum = o.AccountNum "
                                           "LEFT JOIN Build_File..tbCoAddress z ON z.ZipCode = m.ZipCode");
const QString kVisitFrom =
    QStringLiteral("Patient_Data..tbOutPatient o JOIN Patient_Data..tbMaster m ON m.HospNum = o.HospNum ") + kVisitCodes;
const QString kVisitByName =
    QStringLiteral("Patient_Data..tbMaster m CROSS JOIN Patient_Data..tbOutPatient o ") + kVisitCodes;
const QList<db::PageOrder> kVisitNameOrder = {
    {QStringLiteral("UPPER(m.LastName)")}, {QStringLiteral("UPPER(m.FirstName)")}, {QStringLiteral("m.HospNum")},
    {QStringLiteral("o.IdNum"), true}}; // a patient's latest visit first
const QStringList kMasterNames = {QStringLiteral("UPPER(m.LastName)"), QStringLiteral("UPPER(m.FirstName)"),
                                  QStringLiteral("UPPER(m.MiddleName)")};

// Visits in the patient's name order are found by walking the patients in
// that order: the visits wanted are a small part of all (the current ones),
// but fill a page within a few thousand patients.
PatientList visitList(QList<Column> columns)
{
    return {std::move(columns),      kVisitFrom,   kVisitByName, QStringLiteral("o.HospNum = m.HospNum"),
            QStringLiteral("o.IdNum"), {{QStringLiteral("o.IdNum")}}, kMasterNames, kVisitNameOrder};
}

// Registered out-patient and emergency-room visits. The pick list binds the
// first six columns by position; the look-up reads the rest by name.
PatientList registeredVisits()
{
    return visitList({{"ER", "CASE WHEN o.ERVisit = 1 THEN '*' ELSE '' END"},
                      {"IdNum", "o.IdNum"},
                      {"LastName", "m.LastName"},
                      {"FirstName", "m.FirstName"},
                      {"MiddleName", "m.MiddleName"},
                      {"AdmDate", "o.AdmDate"},
                      {"HospNum", "o.HospNum"},
                      {"AccountNum", "o.AccountNum"},
                      {"Company", "k.Company"},
                      {"DcrDate", "o.DcrDate"},
                      {"BillingDate", "o.BillingDate"},
                      {"CivilStatus", "m.CivilStatus"},
                      {"Sex", "m.Sex"},
                      {"BirthDate", "m.BirthDate"},
                      {"Age", "NULL"},
                      {"HouseStreet", "m.HouseStreet"},
                      {"Barangay", "m.Barangay"},
                      {"Town", "z.Town"},
                      {"Province", "z.Province"},
                      {"PatientType", "o.PatientType"}});
}

// The patient columns of the walk-in and regular lists: the pick list shows
// the first five under their own names.
QList<Column> patientColumns(const QString &t, const QString &age)
{
    return {{"HospNum", t + ".HospNum"},         {"LastName", t + ".LastName"},
            {"FirstName", t + ".FirstName"},     {"MiddleName", t + ".MiddleName"},
            {"BirthDate", t + ".BirthDate"},     {"CivilStatus", t + ".CivilStatus"},
            {"Sex", t + ".Sex"},                 {"Age", age},
            {"HouseStreet", t + ".HouseStreet"}, {"Barangay", t + ".Barangay"},
            {"Town", "z.Town"},                  {"Province", "z.Province"},
            {"ZipCode", t + ".ZipCode"},         {"AccountNum", t + ".AccountNum"}};
}

PatientList walkIns(QList<Column> columns)
{
    return {std::move(columns),
            QStringLiteral("Patient_Data..tbCashPatient c LEFT JOIN Build_File..tbCoAddress z ON z.ZipCode = c.ZipCode"),
            QString(),
            QString(),
            QStringLiteral("c.HospNum"),
            {{QStringLiteral("c.HospNum")}},
            {QStringLiteral("UPPER(c.LastName)"), QStringLiteral("UPPER(c.FirstName)"), QStringLiteral("UPPER(c.MiddleName)")},
            {{QStringLiteral("UPPER(c.LastName)")}, {QStringLiteral("UPPER(c.FirstName)")}, {QStringLiteral("c.HospNum")}}};
}

PatientList regularPatients()
{
    return {patientColumns(QStringLiteral("m"), QStringLiteral("NULL")),
            QStringLiteral("Patient_Data..tbMaster m LEFT JOIN Build_File..tbCoAddress z ON z.ZipCode = m.ZipCode"),
            QString(),
            QString(),
            QStringLiteral("m.HospNum"),
            {{QStringLiteral("m.HospNum")}},
            kMasterNames,
            {{QStringLiteral("UPPER(m.LastName)")}, {QStringLiteral("UPPER(m.FirstName)")}, {QStringLiteral("m.HospNum")}}};
}

// Arguments of the three-argument searches: the current flag, the search
// type ("0" by last name, "1" by number) and the text.
By searchType(db::ProcedureContext &ctx) { return ctx.text(1).trimmed() == QLatin1String("1") ? By::Number : By::Name; }
bool currentOnly(db::ProcedureContext &ctx) { return ctx.text(0).trimmed() == QLatin1String("1"); }

// Out-patient and emergency-room visits; "current" keeps the registrations
// that are still current. The condition is literal so that the index of
// current visits serves it.
db::Recordset visits(db::ProcedureContext &ctx, bool emergencyOnly)
{
    QList<db::Condition> filters;
    if (currentOnly(ctx))
        filters << db::Condition{QStringLiteral("o.CurrentVisit = 1"), {}};
    PatientList list = registeredVisits();
    if (emergencyOnly) {
        filters << db::Condition{QStringLiteral("o.ERVisit = 1"), {}};
        // Too few among the patients to walk them: the server sorts them.
        list.nameFrom.clear();
    }
    return readList(ctx, list, filters, searchType(ctx), ctx.text(2));
}

// Every walk-in and every patient of the master is on file for good: the
// current flag narrows neither list.
db::Recordset cashPatients(db::ProcedureContext &ctx)
{
    return readList(ctx, walkIns(patientColumns(QStringLiteral("c"), QStringLiteral("c.Age"))), {}, searchType(ctx),
                    ctx.text(2));
}

// The walk-in master file's list: the number and the three names, by
// search type ("0" last name, "1" number) and text.
db::Recordset walkInFile(db::ProcedureContext &ctx)
{
    const By by = ctx.text(0).trimmed() == QLatin1String("1") ? By::Number : By::Name;
    const PatientList list = walkIns({{"HospNum", "c.HospNum"},
                                      {"LastName", "c.LastName"},
                                      {"FirstName", "c.FirstName"},
                                      {"MiddleName", "c.MiddleName"}});
    return readList(ctx, list, {}, by, ctx.text(1));
}

db::Recordset regulars(db::ProcedureContext &ctx) { return readList(ctx, regularPatients(), {}, searchType(ctx), ctx.text(2)); }

// The lists of the incremental-search window: the display text first, the
// key of the row second.
db::Recordset visitsForLookup(db::ProcedureContext &ctx)
{
    const QString text = ctx.text(0);
    const PatientList list = visitList({{"FullName", patientNameSql(QStringLiteral("m"))},
                                        {"IdNum", "o.IdNum"},
                                        {"AdmDate", "o.AdmDate"},
                                        {"BillingDate", "o.BillingDate"},
                                        {"HospNum", "o.HospNum"}});
    return readList(ctx, list, {}, looksLikeNumber(text) ? By::Number : By::Name, text);
}

db::Recordset cashPatientsForLookup(db::ProcedureContext &ctx)
{
    const QString text = ctx.text(0);
    const PatientList list = walkIns({{"FullName", patientNameSql(QStringLiteral("c"))},
                                      {"HospNum", "c.HospNum"},
                                      {"IDNum", "c.HospNum"}});
    return readList(ctx, list, {}, looksLikeNumber(text) ? By::Number : By::Name, text);
}

// The name of a package: a laboratory exam of the package kind.
QString packageName(db::ProcedureContext &ctx, const QString &packageId)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    if (!digits.match(packageId).hasMatch())
        return {};
    const db::Recordset rs = ctx.query(QStringLiteral("SELECT LabExam FROM Build_File..tbCoLabExam WHERE LabExamID = ?"),
                                       {packageId.toLongLong()});
    return rs.isEmpty() ? QString() : rs.text(0);
}

// An admission (all digits) or a visit: the patient, room, station,
// attending physician, paying company, package and the latest laboratory
// charge slip of the stay.
db::Recordset patientInfo(db::ProcedureContext &ctx)
{
    const QString number = ctx.text(0).trimmed().toUpper();
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const bool admission = digits.match(number).hasMatch();
    const QString stay = admission ? QStringLiteral("Patient_Data..tbPatient s "
                                                    "LEFT JOIN Build_File..tbCoRoom r ON r.RoomID = s.RoomID")
                                   : QStringLiteral("Patient_Data..tbOutPatient s");
    const QString room = admission ? QStringLiteral("s.RoomID AS RoomID, s.RoomClass AS RoomClass, r.StationID AS StationID")
                                   : QStringLiteral("NULL AS RoomID, NULL AS RoomClass, NULL AS StationID");
    db::Recordset rs = ctx.query(
        QStringLiteral(
            "SELECT s.IdNum AS IdNum, s.HospNum AS HospNum, %1 AS PatientName, m.Sex AS Sex, m.BirthDate AS Age, "
            "m.CivilStatus AS CivilStatus, %2, m.HouseStreet AS HouseStreet, m.Barangay AS Barangay, "
            "m.ZipCode AS ZipCode, z.Town AS Town, z.Province AS Province, "
            "TRIM(d.Title || ' ' || d.FirstName || ' ' || d.LastName) AS Physician, s.AttendingDoctor AS PhysicianID, "
            "k.Company AS Company, s.AccountNum AS AccountNum, COALESCE(s.PackageID, '') AS PackageID, "
            "'' AS Package, "
            "(SELECT l.RefNum FROM Laboratory..tbLabMaster l WHERE l.IdNum = s.IdNum "
            " ORDER BY l.RequestNum DESC LIMIT 1) AS RefNum, "
            "(SELECT l.ORNum FROM Laboratory..tbLabMaster l WHERE l.IdNum = s.IdNum "
            " ORDER BY l.RequestNum DESC LIMIT 1) AS ORNum "
            "FROM %3 JOIN Patient_Data..tbMaster m ON m.HospNum = s.HospNum "
            "LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = s.AttendingDoctor "
            "LEFT JOIN Build_File..tbCoCompany k ON k.AccountNum = s.AccountNum "
            "LEFT JOIN Build_File..tbCoAddress z ON z.ZipCode = m.ZipCode "
            "WHERE s.IdNum = ?")
            .arg(patientNameSql(QStringLiteral("m")), room, stay),
        {number});
    if (rs.isEmpty())
        return rs;
    QList<QVariantList> rows = rs.rows();
    QVariantList &row = rows.first();
    const int age = rs.fieldIndex(QStringLiteral("Age"));
    row[age] = ageText(db::toDate(row.at(age)), ctx.now().date());
    const QString package = db::nzText(row.at(rs.fieldIndex(QStringLiteral("PackageID")))).trimmed();
    row[rs.fieldIndex(QStringLiteral("Package"))] = packageName(ctx, package);
    return db::Recordset(rs.fieldNames(), rows);
}

} // namespace

void registerSearches(db::ProcedureRegistry &r)
{
    const QStringList searchArgs = {QStringLiteral("Current"), QStringLiteral("SearchType"), QStringLiteral("SearchText")};
    r.add(QStringLiteral("spGlobal_RegisteredOPD"), searchArgs, db::Access::Reads,
          [](db::ProcedureContext &ctx) { return visits(ctx, false); });
    r.add(QStringLiteral("spGlobal_RegisteredER"), searchArgs, db::Access::Reads,
          [](db::ProcedureContext &ctx) { return visits(ctx, true); });
    r.add(QStringLiteral("Lab_SearchCashPatients"), searchArgs, db::Access::Reads, cashPatients);
    r.add(QStringLiteral("spGlobal_RegularPatients"), searchArgs, db::Access::Reads, regulars);
    r.add(QStringLiteral("spGlobal_ListWalkIn"), {QStringLiteral("SearchType"), QStringLiteral("SearchText")},
          db::Access::Reads, walkInFile);
    r.add(QStringLiteral("Lab_Get_PatientInfo"), {QStringLiteral("IdNum")}, db::Access::Reads, patientInfo);

    r.add(QStringLiteral("sp_Search_SubRegisteredOPD"), {QStringLiteral("SearchText")}, db::Access::Reads,
          visitsForLookup);
    r.addQuery(QStringLiteral("sp_Search_FullRegisteredOPD"), {QStringLiteral("IdNum")},
               QStringLiteral("SELECT o.IdNum, o.HospNum, o.DcrDate, o.AdmDate, o.AccountNum, m.Sex, m.BirthDate, "
                              "%1 AS FullName, m.LastName, m.FirstName, m.MiddleName "
                              "FROM Patient_Data..tbOutPatient o JOIN Patient_Data..tbMaster m ON m.HospNum = o.HospNum "
                              "WHERE o.IdNum = UPPER(TRIM(:IdNum))")
                   .arg(patientNameSql(QStringLiteral("m"))));
    r.add(QStringLiteral("sp_Search_CashPatient"), {QStringLiteral("SearchText")}, db::Access::Reads,
          cashPatientsForLookup);
    r.addQuery(QStringLiteral("sp_Search_FullCashPatient"), {QStringLiteral("HospNum")},
               QStringLiteral("SELECT c.HospNum, c.AccountNum, c.Sex, c.BirthDate, c.LastName, c.FirstName, c.MiddleName "
                              "FROM Patient_Data..tbCashPatient c WHERE c.HospNum = UPPER(TRIM(:HospNum))"));

    // Cash link entries: the laboratory lines of the day's walk-in
    // assessments that the cashier has been paid for. Column 5 is the
    // amount, column 7 the priority of the line.
    r.add(QStringLiteral("LAB_Get_CommunicationEntries"), {}, db::Access::Reads, [](db::ProcedureContext &ctx) {
        const QDate today = ctx.now().date();
        return ctx.query(QStringLiteral(
                             "SELECT a.PatientName AS FullName, a.ItemID AS ItemID, a.RequestDate AS RequestDate, "
                             "a.UserID AS UserID, a.Quantity AS Quantity, a.Amount AS Amount, a.HospNum AS HospNum, "
                             "CASE WHEN a.Stat = 'Y' THEN 'STAT' ELSE 'ROUTINE' END AS Priority "
                             "FROM Laboratory..tbLabAssessment a "
                             "WHERE a.RevenueID = 'LB' AND a.Status <> 'R' AND COALESCE(a.ORNum, '') <> '' "
                             "AND a.RequestDate BETWEEN ? AND ? ORDER BY a.PatientName, a.AssessmentNum, a.LineNumber"),
                         {dates::dayStart(today), dates::dayEnd(today)});
    });
}

} // namespace hospitaldb::procs::patients

// A 20-line charge slip posted three ways, each in one transaction on the
// same attached database files: (a) through the posting procedures, as the
// charging screens call them; (b) as raw QtSql statements prepared once;
// (c) through SQLite's own C interface, prepared once. Each posting takes
// the charge-slip and the assessment counters, then writes per line the
// laboratory master line, the nurses' log-book line, the billing charge and
// the assessment row. The disk's sync is as the application runs it, and
// then off.
//
// Beside them, a 20-line out-patient slip as out-patient request entry posts
// it (SaveRequests: the counter in a short transaction of its own, the
// server's time, then per line the exam record, the laboratory master line,
// the nurses' log-book line and the billing charge in one transaction) and
// the raw inserts of the same rows, QtSql prepared once.
//
// --verify posts one slip each way into three new hospitals and shows that
// all three write the same rows.
#include "bench/medians.h"
#include "charging/chargeposting.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlite.h"
#include "platform/db/value.h"
#include "platform/hospital/passwords.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

// --verify expects four rows for each of these lines, 80 in all.
constexpr int kLines = 20;
const QString kUser = QStringLiteral("E0103");
// A fixed time rather than the clock, so the slips posted in different ways can be compared value
// for value.
const QDateTime kWhen(QDate(2026, 3, 14), QTime(9, 30, 0));

// The placeholders are filled by position. The column order here, the value order in rowsOf and
// requestRowsOf, and the position of RefNum (the tenth column, so kLabMasterRef is 9) must change
// together; the same holds for the three inserts below.
const char *const kLabMaster =
    "INSERT INTO Laboratory.tbLabMaster (HospNum, IdNum, ExamID, Amount, UserID, PatientClass, RoomID, DoctorID, "
    "Stat, RefNum, Quantity, RequestDate, Remarks, Transplant, Dialysis, SpecimenID, NurseRequestNum, ProfileID, "
    "ReaderID, ReaderFee, DoctorName, OpService, ORNum, Status) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char *const kLogBook =
    "INSERT INTO Station.tbNurseLogBook (HospNum, IdNum, ItemID, Amount, Quantity, RequestDate, DepartmentCode, "
    "UserID, RefNum, Description, PatientClass, Stat, SpecimenID, Transplant, Dialysis) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char *const kCharge =
    "INSERT INTO Billing.tbBillingCharge (HospNum, IdNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, "
    "UserID, RoomID, PatientClass, DoctorID, Flag, StudyID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char *const kAssessment =
    "INSERT INTO Laboratory.tbLabAssessment (PatientName, ItemID, Amount, UserID, RequestDate, LineNumber, Quantity, "
    "DoctorID, Reference, Discount, SpecimenID, Stat, Transplant, Dialysis, HospNum, AssessmentNum, IdNum, RevenueID, "
    "DoctorName, ReaderID, ReaderFee, OpService) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char *const kReadSlip = "SELECT ChargeSlip FROM Laboratory.tbLabSlip";
// The exam record that the posting reads per line, as the exam loader asks
// for it.
const char *const kExamRecord =
    "SELECT e.LabExamID AS ExamID, e.LabExam AS Exam, e.RateA, e.RateB, e.RateC, e.RateD, e.RateE, "
    "e.Status, e.Classification, e.ProfFeeA, e.ProfFeeB, e.ProfFeeC, e.ProfFeeD, e.ProfFeeE, "
    "e.WithPF, e.OpenProfFee, e.OpenQuantity, e.FixRate, e.IsProcedure, e.ProfID1, e.ShortName, "
    "e.DivisionCode, d.Division, e.ProcedureType, e.SectionID, s.LabSection AS Section, "
    "e.AutoMarkUp, e.Form, e.LabGrp, e.Common, e.Confidential, e.MedicareType, e.ISOCode, "
    "e.HolidayMarkup, e.SupplementalExamID, x.LabExam AS SupplementalExam, e.ConversionFactor, "
    "e.cuUnit, e.siUnit, e.DescriptiveMaxValue, e.DescriptiveMinValue, e.AdditionalDescription, "
    "e.MaleMinValue, e.MaleMaxValue, e.FeMaleMinValue, e.FeMaleMaxValue, e.PromptData, "
    "e.PromptData2, e.Remarks, e.FormType, e.ValueType, e.ResultName, e.WithReagent, "
    "e.MarkupPercentage, e.DefaultValue, e.Operator, e.MaxQty, e.Detail "
    "FROM Build_File.tbCoLabExam e "
    "LEFT JOIN Build_File.tbCoLabSection s ON s.LabSectionID = e.SectionID "
    "LEFT JOIN Build_File.tbCoLabDivision d ON d.DivisionCode = e.DivisionCode "
    "LEFT JOIN Build_File.tbCoLabExam x ON x.LabExamID = e.SupplementalExamID "
    "WHERE e.LabExamID = ?";
// Without a WHERE clause this sets every row, so the counter table is taken to hold a single one.
// The assessment counter works the same way.
const char *const kWriteSlip = "UPDATE Laboratory.tbLabSlip SET ChargeSlip = ?";
const char *const kReadAssessment = "SELECT AssessmentNum FROM Billing.tbAssessmentNum";
const char *const kWriteAssessment = "UPDATE Billing.tbAssessmentNum SET AssessmentNum = ?";

// Where a slip's own number goes in the rows below.
constexpr int kLabMasterRef = 9, kLogBookRef = 8, kChargeRef = 6, kAssessmentRef = 15;

// One exam of the slip; the out-patient rows are built from the same lines as the in-patient ones.
struct Line {
    QString exam;
    QString description;
    double amount = 0;
};

struct Slip {
    QString hospNum, idNum, room, doctor, patientName;
    QList<Line> lines;
};

// The rows the posting procedures write for one line, value for value, in
// the order of the statements above; the slip's numbers are filled in per
// posting.
struct Rows {
    QVariantList labMaster, logBook, charge, assessment;
};

// The C++ types matter as much as the values: 1.0 binds as a real and qint64(0) as an integer, and
// --verify compares types too. The line number counts from 0, like the index the procedures are
// given.
Rows rowsOf(const Slip &s, const Line &l, int lineNumber)
{
    const QString when = kWhen.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // An empty text is not the same as a null QString, which QtSql binds as NULL. The QString()
    // entries below only hold the place of the slip's numbers, which are filled in before the row
    // is bound.
    const QString empty = QStringLiteral("");
    const QVariant null;
    Rows r;
    r.labMaster = {s.hospNum, s.idNum, l.exam, l.amount, kUser, QStringLiteral("I"), s.room, s.doctor,
                   QStringLiteral("N"), QString(), 1.0, when, empty, qint64(0), qint64(0), null, null, null,
                   null, 0.0, empty, qint64(0), null, empty};
    // The log-book line of an in-patient carries the amount 0, as in the call to
    // lab_appendnurselogbook; the exam's price is in the other three rows.
    r.logBook = {s.hospNum, s.idNum, l.exam, 0.0, 1.0, when, QStringLiteral("LB"), kUser, QString(),
                 l.description, QStringLiteral("I"), QStringLiteral("N"), null, qint64(0), qint64(0)};
    r.charge = {s.hospNum, s.idNum, when, QStringLiteral("LB"), l.exam, 1.0, QString(), l.amount, kUser, s.room,
                QStringLiteral("I"), s.doctor, QStringLiteral("False"), null};
    r.assessment = {s.patientName, l.exam, l.amount, kUser, kWhen.date().toString(Qt::ISODate), qint64(lineNumber), 1.0,
                    QStringLiteral("0"), empty, 0.0, QStringLiteral("0"), QStringLiteral("N"), qint64(0), qint64(0),
                    s.hospNum, QString(), s.idNum, QStringLiteral("LB"), empty, null, 0.0, qint64(0)};
    return r;
}

// With the counter at 41, the next slip is C42L and the next assessment, counted separately, would
// be LB42.
QString slipNumber(qint64 n) { return QStringLiteral("C%1L").arg(n); }
QString assessmentNumber(qint64 n) { return QStringLiteral("LB%1").arg(n); }

// (a) As the charging screens post it.
void postThroughProcedures(db::Connection &c, const Slip &s)
{
    // One transaction spans both counters and all the lines, so the numbers and the rows that
    // carry them are committed together.
    db::Transaction t(c);
    const QString slip = slipNumber(db::takeNextNumber(c, QStringLiteral("LABORATORY..tbLabSlip"), QStringLiteral("ChargeSlip")));
    // The assessment counter is stepped by hand: read through the counter row, raised by one,
    // written back, and then the same number is used for every line.
    db::CounterRow counter(c, QStringLiteral("Billing..tbAssessmentNum"));
    const qint64 next = db::nzInteger(counter.field(QStringLiteral("AssessmentNum"))) + 1;
    counter.setField(QStringLiteral("AssessmentNum"), next);
    counter.update();
    const QString assessment = assessmentNumber(next);
    // The index goes to LAB_AssessmentEntry as the line number and must stay zero-based to match
    // rowsOf.
    for (int i = 0; i < s.lines.size(); ++i) {
        const Line &l = s.lines.at(i);
        c.call(QStringLiteral("lab_appendlabmaster"),
               {s.hospNum, s.idNum, l.exam, l.amount, kUser, QStringLiteral("I"), s.room, s.doctor, QStringLiteral("N"),
                slip, 1, kWhen, QString(), 0, 0, QString(), QString(), QString(), QString(), 0, QString()});
        c.call(QStringLiteral("lab_appendnurselogbook"),
               {s.hospNum, s.idNum, l.exam, 0.0, 1, kWhen, QStringLiteral("LB"), kUser, slip, l.description,
                QStringLiteral("I"), QStringLiteral("N"), QString(), 0, 0});
        c.call(QStringLiteral("lab_appendbillingcharge_new"),
               {s.hospNum, s.idNum, kWhen, QStringLiteral("LB"), l.exam, 1, slip, l.amount, kUser, s.room,
                QStringLiteral("I"), s.doctor, QStringLiteral("False"), QString()});
        c.call(QStringLiteral("LAB_AssessmentEntry"),
               {s.patientName, l.exam, l.amount, kUser, kWhen.date(), i, 1, QStringLiteral("0"), QString(), QString(),
                QStringLiteral("0"), QStringLiteral("N"), 0, 0, s.hospNum, assessment, s.idNum, QStringLiteral("LB"),
                QString(), QString(), 0, 0});
    }
    t.commit();
}

// The statements of the raw postings, in this order.
enum RawStatement { LabMaster, LogBook, Charge, Assessment, ReadSlip, WriteSlip, ReadAssessment, WriteAssessment,
                    Begin, Commit, Rollback };
// Both raw classes index their prepared statements by RawStatement, so the entries must keep the
// order of the enum: ReadSlip is 4 and so is the place of kReadSlip. BEGIN IMMEDIATE takes the
// write lock at once, so no other writer can change a counter between its reading and its writing.
const char *const kRawStatements[] = {kLabMaster,     kLogBook,         kCharge,           kAssessment,
                                      kReadSlip,      kWriteSlip,       kReadAssessment,   kWriteAssessment,
                                      "BEGIN IMMEDIATE", "COMMIT",      "ROLLBACK"};

// What the raw postings share: both counters, then the four rows of each
// line, in one transaction. A side runs a statement with its values and
// takes a counter's next number.
template <typename Side>
void postRaw(Side &side, QList<Rows> &rows)
{
    // Outside the try block, because a BEGIN that fails leaves no transaction to roll back.
    side.run(Begin);
    try {
        // The counters are taken inside the transaction, so a rollback gives the numbers back
        // together with the rows.
        const QString slip = slipNumber(side.counter(ReadSlip, WriteSlip));
        const QString assessment = assessmentNumber(side.counter(ReadAssessment, WriteAssessment));
        for (Rows &r : rows) {
            // The rows are built once and posted again and again; only the slip and assessment
            // numbers are overwritten, which is why the list is not const.
            r.labMaster[kLabMasterRef] = slip;
            r.logBook[kLogBookRef] = slip;
            r.charge[kChargeRef] = slip;
            r.assessment[kAssessmentRef] = assessment;
            side.run(LabMaster, r.labMaster);
            side.run(LogBook, r.logBook);
            side.run(Charge, r.charge);
            side.run(Assessment, r.assessment);
        }
        side.run(Commit);
    } catch (...) {
        // Ends the transaction before the error is passed on, so neither the counters nor a part
        // of the slip are kept.
        side.run(Rollback);
        throw;
    }
}

// (b) Raw QtSql, every statement prepared once.
class QtSqlPosting {
public:
    // Prepares in the order of kRawStatements, so a statement's index in m_q is its RawStatement
    // value. A statement that cannot be prepared throws here, before anything is posted.
    explicit QtSqlPosting(const QSqlDatabase &db)
    {
        for (const char *sql : kRawStatements) {
            m_q.emplace_back(db);
            m_q.back().setForwardOnly(true);
            if (!m_q.back().prepare(QString::fromLatin1(sql)))
                throw std::runtime_error(m_q.back().lastError().text().toStdString());
        }
    }

    void post(QList<Rows> &rows) { postRaw(*this, rows); }

    // Values are bound in list order and their count must equal the statement's placeholders. A
    // failure throws, which is what sends postRaw into its rollback.
    void run(int statement, const QVariantList &values = {})
    {
        QSqlQuery &q = m_q[statement];
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    }
    // Reads the counter, writes it raised by one and returns the new value: 41 stored gives 42. An
    // empty table gives 1, though the UPDATE then has no row to change.
    qint64 counter(int read, int write)
    {
        run(read);
        const qint64 next = m_q[read].next() ? m_q[read].value(0).toLongLong() + 1 : 1;
        // Releases the SELECT once its value is read, so it is not left open across the writes and
        // the commit.
        m_q[read].finish();
        run(write, {next});
        return next;
    }

private:
    std::vector<QSqlQuery> m_q;
};

// (c) SQLite's C interface on a connection of its own to the same files.
class SqlitePosting {
public:
    // The order of the steps counts: the case functions must be registered and the databases
    // attached before the statements are prepared, because preparing resolves names such as
    // Laboratory.tbLabMaster.
    explicit SqlitePosting(const QString &folder)
    {
        // Opened without the create flag, so a wrong folder is an error here and not a new, empty
        // database.
        check(sqlite3_open_v2(QDir(folder).filePath(QStringLiteral("master.db")).toUtf8().constData(), &m_db,
                              SQLITE_OPEN_READWRITE, nullptr));
        // The application's connection is open on the same files; a lock it holds is waited for,
        // up to 15 seconds, before the call fails as busy.
        sqlite3_busy_timeout(m_db, 15000);
        db::sqlite::addCaseFunctions(m_db); // the name indexes use them
        for (const QString &name : db::hospitalDatabases())
            exec(QStringLiteral("ATTACH DATABASE '%1' AS %2")
                     .arg(QDir(folder).filePath(name + QStringLiteral(".db")), name)
                     .toUtf8()
                     .constData());
        // SQLite keeps this setting per connection, so it has to be made here as well for the
        // inserts to be checked against their foreign keys.
        exec("PRAGMA foreign_keys = ON");
        for (const char *sql : kRawStatements) {
            sqlite3_stmt *s = nullptr;
            // The length -1 reads the text up to its terminating zero. The persistent flag tells
            // SQLite that the statement will be kept and reused many times.
            check(sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr));
            m_s.push_back(s);
        }
    }
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    ~SqlitePosting()
    {
        for (sqlite3_stmt *s : m_s)
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    // The object owns raw handles, and a copy would finalize and close them a second time.
    SqlitePosting(const SqlitePosting &) = delete;
    SqlitePosting &operator=(const SqlitePosting &) = delete;

    void exec(const char *sql) { check(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr)); }

    void post(QList<Rows> &rows) { postRaw(*this, rows); }

    // Throws on failure, like the QtSql side. step has already reset a statement that ran to its
    // end; the reset here is for one that stopped on a row, which could not be bound again
    // otherwise.
    void run(int statement, const QVariantList &values = {})
    {
        step(m_s[statement], values);
        sqlite3_reset(m_s[statement]);
    }
    // The column must be read before the reset, which ends the row. As on the QtSql side, no row
    // counts as 0, so the first number is 1.
    qint64 counter(int read, int write)
    {
        const qint64 next = (step(m_s[read]) == SQLITE_ROW ? sqlite3_column_int64(m_s[read], 0) : 0) + 1;
        sqlite3_reset(m_s[read]);
        run(write, {next});
        return next;
    }

private:
    // A row and a finished statement are results, not errors. The text comes from the connection
    // if there is one, and from the bare code if opening did not even produce a handle.
    void check(int rc) const
    {
        if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw std::runtime_error(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
    }
    // The values stay alive in rows while the statement runs.
    void bind(sqlite3_stmt *s, int i, const QVariant &v) const
    {
        // Knows only text, double and the two integer types; any other type falls to the default
        // and is stored as NULL. A date must therefore be turned into text first, as rowsOf does.
        switch (v.typeId()) {
        case QMetaType::QString: {
            const QString &t = *static_cast<const QString *>(v.constData());
            // SQLite binds NULL for a null pointer, so a null QString is pointed at an empty
            // literal and stays a text of length zero.
            const void *text = t.isNull() ? static_cast<const void *>(u"") : static_cast<const void *>(t.constData());
            // The length is in bytes, two for each UTF-16 unit: C123L has 5 characters and is
            // passed as 10.
            check(sqlite3_bind_text16(s, i, text, int(t.size() * 2), SQLITE_STATIC));
            break;
        }
        case QMetaType::Double:
            check(sqlite3_bind_double(s, i, v.toDouble()));
            break;
        case QMetaType::LongLong:
        case QMetaType::Int:
            check(sqlite3_bind_int64(s, i, v.toLongLong()));
            break;
        default:
            check(sqlite3_bind_null(s, i));
        }
    }
    // SQLite numbers parameters from 1 and the list counts from 0, hence i + 1.
    int step(sqlite3_stmt *s, const QVariantList &values = {})
    {
        for (int i = 0; i < values.size(); ++i)
            bind(s, i + 1, values.at(i));
        const int rc = sqlite3_step(s);
        // On a row the statement is left open for the caller to read its columns and reset it.
        // Otherwise it is reset before the check, so that it can be used again even if the check
        // throws.
        if (rc != SQLITE_ROW) {
            sqlite3_reset(s);
            check(rc);
        }
        return rc;
    }

    sqlite3 *m_db = nullptr;
    // In the order of kRawStatements, indexed by RawStatement.
    std::vector<sqlite3_stmt *> m_s;
};

// The out-patient slip's rows, value for value as the posting procedures
// write them.
struct RequestRows {
    // No assessment row, unlike Rows: an out-patient slip consists of three rows per line.
    QVariantList labMaster, logBook, charge;
};

// Where it departs from rowsOf: patient class O, the room OPD, specimen 2, the real amount in the
// log-book line as well, and the patient's name in the DoctorName column. The last two values
// match what requestLines and requestHeader send, so a change there belongs here too.
RequestRows requestRowsOf(const Slip &s, const Line &l)
{
    const QString when = kWhen.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString empty = QStringLiteral("");
    const QVariant null;
    RequestRows r;
    r.labMaster = {s.hospNum, s.idNum, l.exam, l.amount, kUser, QStringLiteral("O"), QStringLiteral("OPD"), s.doctor,
                   QStringLiteral("N"), QString(), 1.0, when, empty, qint64(0), qint64(0), QStringLiteral("2"), null,
                   null, null, 0.0, s.patientName, qint64(0), null, empty};
    r.logBook = {s.hospNum, s.idNum, l.exam, l.amount, 1.0, when, QStringLiteral("LB"), kUser, QString(),
                 l.description, QStringLiteral("O"), QStringLiteral("N"), QStringLiteral("2"), qint64(0), qint64(0)};
    r.charge = {s.hospNum, s.idNum, when, QStringLiteral("LB"), l.exam, 1.0, QString(), l.amount, kUser,
                QStringLiteral("OPD"), QStringLiteral("O"), s.doctor, QStringLiteral("False"), null};
    return r;
}

charging::RequestHeader requestHeader(const Slip &s)
{
    charging::RequestHeader h;
    h.hospNum = s.hospNum;
    h.idNum = s.idNum;
    h.doctorId = s.doctor;
    h.doctorName = s.patientName; // any text of the same length
    h.employeeCode = kUser;
    return h;
}

// Carries the same exams and amounts as the raw rows, with the amount converted to Money and the
// specimen code that requestRowsOf also writes.
QList<charging::RequestLine> requestLines(const Slip &s)
{
    QList<charging::RequestLine> out;
    for (const Line &l : s.lines) {
        charging::RequestLine r;
        r.examCode = l.exam;
        r.description = l.description;
        r.specimenId = QStringLiteral("2");
        r.amount = core::Money::fromDouble(l.amount);
        out << r;
    }
    return out;
}

// (d) As out-patient request entry posts it.
void postThroughSaveRequests(db::Connection &c, const Slip &s)
{
    // The header and lines are built for each posting and so fall inside the time, whereas the raw
    // side gets its rows ready-made.
    charging::postRequestLines(c, requestHeader(s), requestLines(s));
}

// (e) The same rows raw, QtSql prepared once: the counter in a write
// transaction of its own, then the rows in another; with examReads, each
// line's exam record read first, every column of it, as the posting must.
class QtSqlRequestPosting {
public:
    QtSqlRequestPosting(const QSqlDatabase &db, bool examReads) : m_examReads(examReads)
    {
        // Prepared in the order of the private enum below, not of RawStatement: with no assessment
        // statements here, ReadSlip is 3 instead of 4.
        for (const char *sql : {kLabMaster, kLogBook, kCharge, kReadSlip, kWriteSlip, "BEGIN IMMEDIATE", "COMMIT",
                                "ROLLBACK", kExamRecord}) {
            m_q.emplace_back(db);
            m_q.back().setForwardOnly(true);
            if (!m_q.back().prepare(QString::fromLatin1(sql)))
                throw std::runtime_error(m_q.back().lastError().text().toStdString());
        }
    }
    // The number is committed before the lines are begun. If a line then fails, its rows are
    // rolled back but the number stays used, and the next slip takes the one after it.
    void post(QList<RequestRows> &rows)
    {
        run(Begin);
        run(ReadSlip);
        const qint64 next = m_q[ReadSlip].next() ? m_q[ReadSlip].value(0).toLongLong() + 1 : 1;
        m_q[ReadSlip].finish();
        run(WriteSlip, {next});
        run(Commit);
        const QString slip = slipNumber(next);
        // A second transaction for the rows; the write lock is free for a moment between the two.
        run(Begin);
        try {
            for (RequestRows &r : rows) {
                if (m_examReads) {
                    QSqlQuery &q = m_q[ExamRecord];
                    // The exam code is the third value of the laboratory master row, hence index
                    // 2, and is passed as a number.
                    run(ExamRecord, {r.labMaster.at(2).toLongLong()});
                    if (!q.next())
                        throw std::runtime_error("exam record missing");
                    // Counted on the first record only, since record() builds a whole description
                    // of the columns each time; -1 means not counted yet.
                    if (m_examColumns < 0)
                        m_examColumns = q.record().count();
                    // The values are not used. Copying every column out makes this side pay for
                    // reading the full exam record.
                    QVariantList record;
                    record.reserve(m_examColumns);
                    for (int c = 0; c < m_examColumns; ++c)
                        record << q.value(c);
                    q.finish();
                }
                r.labMaster[kLabMasterRef] = slip;
                r.logBook[kLogBookRef] = slip;
                r.charge[kChargeRef] = slip;
                run(LabMaster, r.labMaster);
                run(LogBook, r.logBook);
                run(Charge, r.charge);
            }
            run(Commit);
        } catch (...) {
            run(Rollback);
            throw;
        }
    }

private:
    // Inside this class these names hide those of RawStatement, so an index from the one enum must
    // not be used with the other's list.
    enum { LabMaster, LogBook, Charge, ReadSlip, WriteSlip, Begin, Commit, Rollback, ExamRecord };
    void run(int statement, const QVariantList &values = {})
    {
        QSqlQuery &q = m_q[statement];
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    }
    std::vector<QSqlQuery> m_q;
    bool m_examReads;
    int m_examColumns = -1;
};

// A hospital of its own with the slip to post: an in-patient and 20 exams.
struct Hospital {
    // Declared before the connection and so destroyed after it: the files are closed by the time
    // the folder is removed.
    QTemporaryDir dir;
    db::ConnectionPtr c;
    Slip slip;

    // In the build folder's file system, where a sync reaches the disk.
    Hospital() : dir(QDir::current().filePath(QStringLiteral("bench_posting-XXXXXX")))
    {
        hospital::setMinimalHashCost(true);
        hospitaldb::SetupOptions options;
        options.demoPassword = QStringLiteral("bench");
        hospitaldb::setupEmbedded(dir.path(), options);
        c = db::Connection::open(hospitaldb::embeddedSettings(dir.path()), hospitaldb::procedures());
        // The fixed order with LIMIT 1 picks the same admission in each newly set up hospital, and
        // --verify depends on that to compare three of them. The stay must have an attending
        // doctor, whose code goes into the rows.
        const db::Recordset stay = c->query(QStringLiteral(
            "SELECT a.IdNum, a.HospNum, a.RoomID, COALESCE(a.AttendingDoctor, ''), "
            "m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName "
            "FROM Patient_Data..tbPatient a JOIN Patient_Data..tbMaster m ON m.HospNum = a.HospNum "
            "WHERE a.OkeyLab = 1 AND a.AttendingDoctor IS NOT NULL ORDER BY a.IdNum LIMIT 1"));
        const db::Recordset exams = c->query(QStringLiteral(
            "SELECT LabExamID, LabExam, RateB FROM Build_File..tbCoLabExam WHERE Status = 'A' ORDER BY LabExamID LIMIT ?"),
                                             {kLines});
        if (stay.isEmpty() || exams.isEmpty())
            throw std::runtime_error("the demo hospital has no admission or no exam");
        // The query returns IdNum before HospNum, while Slip starts with hospNum; hence columns 1
        // and 0 in that order.
        slip = {stay.text(1), stay.text(0), stay.text(2), stay.text(3), stay.text(4), {}};
        for (int i = 0; i < kLines; ++i) {
            // Starts over when the hospital has fewer exams than lines: with 8 exams, the ninth
            // line takes the first exam again. The slip has 20 lines either way.
            const int row = i % exams.recordCount();
            slip.lines.append({exams.textAt(row, 0), exams.textAt(row, 1), db::nzNumber(exams.valueAt(row, 2))});
        }
    }

    QList<RequestRows> requestRows() const
    {
        QList<RequestRows> out;
        for (const Line &l : slip.lines)
            out << requestRowsOf(slip, l);
        return out;
    }

    // Passes the position in the slip as the line number, the same index postThroughProcedures
    // uses.
    QList<Rows> rows() const
    {
        QList<Rows> out;
        for (int i = 0; i < slip.lines.size(); ++i)
            out << rowsOf(slip, slip.lines.at(i), i);
        return out;
    }
};

// The benchmarks share this one hospital, and what they post is not deleted between them, so the
// tables grow during a run.
Hospital &hospitalDb()
{
    static Hospital h;
    return h;
}

// main comes first, then the attached databases; the lists in Durability are read by the same
// positions.
QStringList schemaNames()
{
    QStringList names{QStringLiteral("main")};
    names << db::hospitalDatabases();
    return names;
}

// The journal and sync of every database as the application's connection
// has them, for the C interface's connection to run the same way.
struct Durability {
    QStringList journal;
    QStringList sync;
};

// Read once and kept. The first call has to come before a sync is switched off, or the wrong
// setting would be remembered as the application's; setSync therefore asks for it before it
// changes anything.
const Durability &applicationDurability()
{
    static const Durability d = [] {
        Durability out;
        for (const QString &name : schemaNames()) {
            out.journal << hospitalDb().c->query(QStringLiteral("PRAGMA %1.journal_mode").arg(name)).text(0);
            out.sync << hospitalDb().c->query(QStringLiteral("PRAGMA %1.synchronous").arg(name)).text(0);
        }
        return out;
    }();
    return d;
}

// The sync as the application runs, or off.
void setSync(bool on, db::Connection *c, SqlitePosting *s)
{
    const Durability &d = applicationDurability();
    const QStringList names = schemaNames();
    // The setting belongs to one connection and one database, so it is made for each name on
    // whichever connection was passed; 0 switches the sync off.
    for (int i = 0; i < names.size(); ++i) {
        const QString sql =
            QStringLiteral("PRAGMA %1.synchronous = %2").arg(names.at(i), on ? d.sync.at(i) : QStringLiteral("0"));
        if (c)
            c->execute(sql);
        if (s)
            s->exec(sql.toUtf8().constData());
    }
}

// Opened on the first call, and the second static sets the journal modes just once after that.
// Being constructed after the Hospital, it is destroyed before it, so its files are closed before
// the folder goes.
SqlitePosting &sqlitePosting()
{
    static SqlitePosting s(hospitalDb().dir.path());
    static const bool sameJournal = [] {
        const QStringList names = schemaNames();
        for (int i = 0; i < names.size(); ++i)
            s.exec(QStringLiteral("PRAGMA %1.journal_mode = %2")
                       .arg(names.at(i), applicationDurability().journal.at(i))
                       .toUtf8()
                       .constData());
        return true;
    }();
    Q_UNUSED(sameJournal);
    return s;
}

// The benchmarks on this connection share its settings, so each one sets the sync itself and does
// not rely on what the one before left behind.
void BM_Procedures(benchmark::State &state, bool sync)
{
    Hospital &h = hospitalDb();
    setSync(sync, h.c.get(), nullptr);
    for (auto _ : state)
        postThroughProcedures(*h.c, h.slip);
}

void BM_SaveRequests(benchmark::State &state, bool sync)
{
    Hospital &h = hospitalDb();
    setSync(sync, h.c.get(), nullptr);
    for (auto _ : state)
        postThroughSaveRequests(*h.c, h.slip);
}

// Preparing the statements and building the rows come before the loop, so only the posting is
// timed.
void BM_RequestRowsRaw(benchmark::State &state, bool sync, bool examReads)
{
    Hospital &h = hospitalDb();
    setSync(sync, h.c.get(), nullptr);
    QtSqlRequestPosting posting(h.c->handle(), examReads);
    QList<RequestRows> rows = h.requestRows();
    for (auto _ : state)
        posting.post(rows);
}

void BM_QtSql(benchmark::State &state, bool sync)
{
    Hospital &h = hospitalDb();
    setSync(sync, h.c.get(), nullptr);
    QtSqlPosting posting(h.c->handle());
    QList<Rows> rows = h.rows();
    for (auto _ : state)
        posting.post(rows);
}

// Posts through its own connection, so the sync is set there and the application's connection is
// left as it is.
void BM_Sqlite(benchmark::State &state, bool sync)
{
    Hospital &h = hospitalDb();
    setSync(sync, nullptr, &sqlitePosting());
    QList<Rows> rows = h.rows();
    for (auto _ : state)
        sqlitePosting().post(rows);
}

// Every row the posting writes, with its storage type, for --verify.
QStringList dump(const QString &folder)
{
    // A new connection sees only what has been committed, so a posting that left its transaction
    // open would show no rows.
    db::ConnectionPtr c = db::Connection::open(hospitaldb::embeddedSettings(folder), hospitaldb::procedures());
    QStringList out;
    for (const char *table : {"Laboratory.tbLabMaster", "Station.tbNurseLogBook", "Billing.tbBillingCharge",
                              "Laboratory.tbLabAssessment", "Laboratory.tbLabSlip", "Billing.tbAssessmentNum"}) {
        QSqlQuery q(c->handle());
        if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table))))
            throw std::runtime_error(q.lastError().text().toStdString());
        // Each value is written with its type, as in Quantity=double:1, so a 1 stored as an
        // integer by one way and as a real by another shows up as a difference.
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.record().fieldName(i) + QLatin1Char('=')
                        + (q.value(i).isNull() ? QStringLiteral("NULL")
                                               : QLatin1String(q.value(i).metaType().name()) + QLatin1Char(':')
                                   + q.value(i).toString());
            out << QLatin1String(table) + QStringLiteral(" ") + values.join(QStringLiteral(", "));
        }
    }
    return out;
}

int verify()
{
    QStringList dumps[3];
    const char *names[3] = {"procedures", "QtSql prepared once", "SQLite C interface"};
    for (int way = 0; way < 3; ++way) {
        // A new hospital for each way, so that all three start from the same data and the same
        // counters.
        Hospital h;
        // The demo data may already hold rows in these tables; only rows missing from this first
        // dump count as written.
        const QStringList before = dump(h.dir.path());
        if (way == 0) {
            postThroughProcedures(*h.c, h.slip);
        } else if (way == 1) {
            QList<Rows> rows = h.rows();
            QtSqlPosting(h.c->handle()).post(rows);
        } else {
            QList<Rows> rows = h.rows();
            SqlitePosting(h.dir.path()).post(rows);
        }
        const QStringList after = dump(h.dir.path());
        // Counter rows are kept even if they did not change, so a way that failed to raise a
        // counter differs from the others instead of dropping out of the comparison.
        for (const QString &row : after)
            if (!before.contains(row) || row.contains(QLatin1String("tbLabSlip")) || row.contains(QLatin1String("tbAssessmentNum")))
                dumps[way] << row;
    }
    // Counts the rows of the procedures' way without the two counters; the others need no count,
    // since they are compared with it row by row.
    int written = 0;
    for (const QString &row : dumps[0])
        written += row.contains(QLatin1String("tbLabSlip")) || row.contains(QLatin1String("tbAssessmentNum")) ? 0 : 1;
    bool same = true;
    for (int way = 1; way < 3; ++way) {
        if (dumps[way] == dumps[0])
            continue;
        same = false;
        std::printf("%s and %s differ:\n", names[0], names[way]);
        // value(i) gives an empty string past the end of a list, so the surplus rows of the longer
        // one are printed against blanks.
        for (int i = 0; i < qMax(dumps[0].size(), dumps[way].size()); ++i)
            if (dumps[0].value(i) != dumps[way].value(i))
                std::printf("  %s\n  %s\n", qPrintable(dumps[0].value(i)), qPrintable(dumps[way].value(i)));
    }
    if (same)
        std::printf("the three postings write the same %d rows and leave the same counters:\n  %s\n", written,
                    qPrintable(dumps[0].filter(QStringLiteral("tbLabSlip"))
                                   .join(QStringLiteral("; "))
                                   .append(QStringLiteral("; "))
                                   .append(dumps[0].filter(QStringLiteral("tbAssessmentNum")).join(QStringLiteral("; ")))));
    // Agreement alone is not enough, as three ways that wrote nothing would agree too; the count
    // must also be 4 times 20, that is 80.
    return same && written == 4 * kLines ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Handled before the benchmark library sees the arguments, and returns without running a
    // benchmark.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--verify") == 0)
            return verify();

    bench::Arguments args(argc, argv, 12);
    benchmark::Initialize(&args.argc(), args.argv());
    const auto timed = [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMicrosecond)->MinTime(0.2); };
    // The mode becomes the end of the name, as in Slip/procedures/no-sync. The ratios below find
    // their results by these exact names, so a rename has to be made in both places.
    for (const bool sync : {true, false}) {
        const std::string mode = sync ? "/sync" : "/no-sync";
        timed(benchmark::RegisterBenchmark(("Slip/procedures" + mode).c_str(), BM_Procedures, sync));
        timed(benchmark::RegisterBenchmark(("Slip/qtsql-prepared-once" + mode).c_str(), BM_QtSql, sync));
        timed(benchmark::RegisterBenchmark(("Slip/sqlite-c" + mode).c_str(), BM_Sqlite, sync));
        timed(benchmark::RegisterBenchmark(("OutpatientSlip/SaveRequests" + mode).c_str(), BM_SaveRequests, sync));
        timed(benchmark::RegisterBenchmark(("OutpatientSlip/raw-qtsql-prepared-once" + mode).c_str(), BM_RequestRowsRaw,
                                           sync, false));
        timed(benchmark::RegisterBenchmark(("OutpatientSlip/raw-qtsql-with-exam-reads" + mode).c_str(),
                                           BM_RequestRowsRaw, sync, true));
    }
    // Both are built here so that setting up the hospital and opening the second connection do not
    // fall into the first benchmark that needs them.
    hospitalDb();
    sqlitePosting();
    const Durability &d = applicationDurability();
    std::printf("journal %s, sync %s (main, then each attached database)\n", qPrintable(d.journal.join(QLatin1Char(','))),
                qPrintable(d.sync.join(QLatin1Char(','))));
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratios of the medians, a 20-line slip:\n");
    bool ok = true;
    // &= always calls ratio, so every ratio is printed even after one has failed; && would skip
    // the rest. Only the ratios with a limit, all with the sync off, count towards the exit code.
    ok &= reporter.ratio("procedures / QtSql prepared once, sync off", "Slip/procedures/no-sync",
                         "Slip/qtsql-prepared-once/no-sync", 1.3);
    ok &= reporter.ratio("procedures / SQLite C interface, sync off", "Slip/procedures/no-sync", "Slip/sqlite-c/no-sync", 1.5);
    // Given no limit and left out of ok: with the sync on, these times also depend on the disk.
    reporter.ratio("procedures / QtSql prepared once, sync as the application runs", "Slip/procedures/sync",
                   "Slip/qtsql-prepared-once/sync");
    reporter.ratio("procedures / SQLite C interface, sync as the application runs", "Slip/procedures/sync",
                   "Slip/sqlite-c/sync");
    std::printf("\nratios of the medians, a 20-line out-patient slip:\n");
    ok &= reporter.ratio("SaveRequests / raw inserts of the same rows, QtSql prepared once, sync off",
                         "OutpatientSlip/SaveRequests/no-sync", "OutpatientSlip/raw-qtsql-prepared-once/no-sync", 1.3);
    reporter.ratio("SaveRequests / raw inserts of the same rows, sync as the application runs",
                   "OutpatientSlip/SaveRequests/sync", "OutpatientSlip/raw-qtsql-prepared-once/sync");
    reporter.ratio("SaveRequests / the same exam reads and inserts raw, sync off",
                   "OutpatientSlip/SaveRequests/no-sync", "OutpatientSlip/raw-qtsql-with-exam-reads/no-sync");
    // Closes the application's connection while app still exists, because the static Hospital
    // outlives main.
    hospitalDb().c.reset();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}

/*
 * Tests the assessment posting by calling its functions directly, with no screen. Small builders
 * make a header and request lines, the row functions turn them into AssessmentRow values, and
 * postAssessment() takes a number and writes the rows. One connection serves all tests and is also
 * set as the session's laboratory connection. Tests that depend on the counter set it or read it
 * first, because the database is kept between tests.
 */
#include "charging/assessmentposting.h"
#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "tests/support/app/stateguard.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"
#include "tests/support/workers.h"

#include <QSet>

using namespace testsupport;
using charging::AssessmentRow;
using charging::RequestLine;
using core::Money;

namespace {

// Give it a valid amount only: the result of fromText() is dereferenced without a check.
Money pesos(const char *text) { return *Money::fromText(QString::fromLatin1(text)); }

// A walk-in has the same value as hospital number and ID number, which is why W1001 appears twice
// in the expected rows. Fields not set here keep their defaults.
charging::AssessmentHeader walkIn()
{
    charging::AssessmentHeader h;
    h.patientName = QStringLiteral("AGONCILLO, BENJAMIN FLORES");
    h.hospNum = h.idNum = QStringLiteral("W1001");
    h.doctorId = QStringLiteral("0");
    h.doctorName = QStringLiteral("DR. LIM");
    h.employeeCode = QStringLiteral("E0102");
    return h;
}

// An empty reader means no fee row. The specimen is fixed at 2, which shows in the exam rows.
RequestLine line(const char *code, const char *amount, const char *reader = "", const char *fee = "0")
{
    RequestLine l;
    l.examCode = QString::fromLatin1(code);
    l.amount = pesos(amount);
    l.specimenId = QStringLiteral("2");
    l.readerId = QString::fromLatin1(reader);
    l.readerFee = pesos(fee);
    return l;
}

// The values of a row as text, in the procedure's order; "<>" for an
// empty text.
QString valuesOf(const AssessmentRow &row)
{
    // Only an empty value of text type becomes "<>". Another value with no text, such as a null,
    // leaves nothing between the bars, as in "E0102||0", so the two cannot be mistaken for each
    // other.
    QStringList out;
    for (const QVariant &v : row.args())
        out << (v.typeId() == QMetaType::QString && v.toString().isEmpty() ? QStringLiteral("<>") : v.toString());
    return out.join(QLatin1Char('|'));
}

} // namespace

// The assessment posting: its two numbers, the rows a cash line and a
// package line give, one transaction dated by the server, and two cash
// counters numbering at once.
class tst_AssessmentPosting : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Opened once from m_db and declared after it, so that it is released before the database.
    db::ConnectionPtr m_c;
    // Taken in init() before the session's connection is replaced, and dropped in cleanup() after
    // each test.
    std::unique_ptr<SharedStateGuard> m_guard;

    qint64 counter() { return m_c->query(QStringLiteral("SELECT AssessmentNum FROM Billing..tbAssessmentNum")).number(0); }
    void setCounter(qint64 n) { m_c->execute(QStringLiteral("UPDATE Billing..tbAssessmentNum SET AssessmentNum = ?"), {n}); }
    int rowsUnder(const QString &number)
    {
        return int(m_c->query(QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbLabAssessment WHERE AssessmentNum = ?"),
                              {number})
                       .number(0));
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_c = m_db->open();
    }
    void init()
    {
        m_guard = std::make_unique<SharedStateGuard>();
        core::session().LabConnection = m_c;
    }
    void cleanup()
    {
        m_guard.reset();
    }

    void theNumberIsLBAndTheCounterPlusOne()
    {
        setCounter(0);
        QCOMPARE(charging::takeAssessmentNumber(*m_c), QStringLiteral("LB1"));
        setCounter(1233);
        QCOMPARE(charging::takeAssessmentNumber(*m_c), QStringLiteral("LB1234"));
        QCOMPARE(counter(), 1234);
        // Taking a number while a transaction is open on the same connection is refused with a
        // logic_error, so callers must draw the number before they begin their own.
        db::Transaction t(*m_c);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, charging::takeAssessmentNumber(*m_c));
    }

    // Each line its exam row; a line with a reader a fee row beside it, also
    // at a fee of 0, repeating the line's number, type and patient.
    void aCashLineGivesItsExamRowAndItsFeeRow()
    {
        // Quantity 2, STAT and a reader at fee 0 on one line show what the fee row copies. It
        // repeats line number 1 and the Y, but has quantity 1, the reader's code as its item and
        // MD in place of LB. The two lines thus give three rows.
        RequestLine stat = line("105", "650.00", "1001", "0");
        stat.stat = true;
        stat.quantity = 2;
        const QList<AssessmentRow> rows = charging::cashAssessmentRows(walkIn(), {line("201", "195.00"), stat});
        QCOMPARE(rows.size(), 3);
        const QString patient = QStringLiteral("AGONCILLO, BENJAMIN FLORES");
        const QString tail = QStringLiteral("|0|0|W1001|<>|W1001|");
        QCOMPARE(valuesOf(rows.at(0)),
                 patient + QStringLiteral("|201|195|E0102||0|1|0|<>|<>|2|N") + tail + QStringLiteral("LB|DR. LIM|<>|0|0"));
        QCOMPARE(valuesOf(rows.at(1)),
                 patient + QStringLiteral("|105|650|E0102||1|2|0|<>|<>|2|Y") + tail + QStringLiteral("LB|DR. LIM|1001|0|0"));
        QCOMPARE(valuesOf(rows.at(2)),
                 patient + QStringLiteral("|1001|0|E0102||1|1|0|<>|<>|<>|Y") + tail + QStringLiteral("MD|DR. LIM|<>|<>|0"));
    }

    // Only components priced above 0 are posted; their line numbers count
    // every component.
    void aPackageLineIsPostedOnlyWhenPriced()
    {
        QList<charging::PackageLine> lines(3);
        lines[0] = {QStringLiteral("101"), QStringLiteral("CBC"), QStringLiteral("1"), QStringLiteral("WHOLE BLOOD"), pesos("455")};
        // A default Money is zero, so this component is left out, and the row after it still
        // carries line number 2.
        lines[1] = {QStringLiteral("501"), QStringLiteral("URINALYSIS"), QStringLiteral("8"), QStringLiteral("URINE"), Money()};
        lines[2] = {QStringLiteral("502"), QStringLiteral("FECALYSIS"), QStringLiteral("11"), QStringLiteral("STOOL"), pesos("155")};
        charging::AssessmentHeader h = walkIn();
        // The two flags set here are the two 1s in the expected row where the cash rows have 0.
        h.transplant = 1;
        h.opService = 1;
        const QList<AssessmentRow> rows = charging::packageAssessmentRows(h, lines);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(valuesOf(rows.at(1)), QStringLiteral("AGONCILLO, BENJAMIN FLORES|502|155|E0102||2|1|0|<>|0|<>|<>|1|0|"
                                                      "W1001|<>|W1001|LB|DR. LIM|<>|<>|1"));
    }

    void anAssessmentIsWrittenWholeAndDatedByTheServer()
    {
        // A fixed server date, so that rows dated by the workstation's own clock would be noticed.
        db::setServerClockOverride(QDateTime(QDate(2026, 2, 27), QTime(23, 50)));
        const charging::PostedAssessment posted = charging::postAssessment(
            *m_c, charging::takeAssessmentNumber,
            charging::cashAssessmentRows(walkIn(), {line("201", "195.00"), line("105", "520.00", "1001", "325")}));
        QCOMPARE(posted.requestDate, QDate(2026, 2, 27));
        const db::Recordset rs = m_c->query(
            QStringLiteral("SELECT DISTINCT substr(RequestDate, 1, 10) FROM Laboratory..tbLabAssessment WHERE AssessmentNum = ?"),
            {posted.number});
        QCOMPARE(columnTexts(rs, 0), QStringList{QStringLiteral("2026-02-27")});
        // One row for exam 201, one for exam 105 and one for the reader's fee.
        QCOMPARE(rowsUnder(posted.number), 3);

        // A row refused on the way: nothing of that assessment stays; its
        // number stays used.
        FailingInsert failing(*m_c, QStringLiteral("Laboratory..tbLabAssessment"), QStringLiteral("RevenueID"),
                              QStringLiteral("MD"), QStringLiteral("the disk is full"));
        // The fee row is the last of three, so the failing insert comes after both exam rows. The
        // number was drawn before the posting's transaction, which is why the counter stays one
        // higher while the rows are gone.
        const qint64 before = counter();
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 charging::postAssessment(*m_c, charging::takeAssessmentNumber,
                                                          charging::cashAssessmentRows(
                                                              walkIn(), {line("201", "195.00"), line("105", "520.00", "1001")})));
        QCOMPARE(counter(), before + 1);
        QCOMPARE(rowsUnder(charging::assessmentNumber(before + 1)), 0);
        // The connection is shared with later tests, and an open transaction would make their next
        // takeAssessmentNumber() throw.
        QVERIFY(!m_c->inTransaction());
        db::setServerClockOverride(std::nullopt);
    }

    void twoCashCountersNumberingAtOnceGetDifferentNumbers()
    {
        constexpr int count = 15;
        setCounter(7000);
        QString error;
        const QMap<QString, QStringList> printed =
            runTwoWorkers(QStringLiteral("helper_assessmentposter"), m_db->locator(), count, error);
        // Checked first, because a worker that failed would also make the counts below wrong and
        // hide the cause.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QSet<QString> numbers;
        for (const QStringList &worker : printed) {
            QCOMPARE(worker.size(), count);
            for (const QString &n : worker)
                numbers << n;
        }
        // The set drops duplicates, so 30 entries from two workers of 15 mean that no number was
        // given twice. The counter must then stand at 7030, with no number skipped.
        QCOMPARE(numbers.size(), 2 * count);
        QCOMPARE(counter(), 7000 + 2 * count);
        for (const QString &n : numbers)
            QCOMPARE(rowsUnder(n), 3);
    }
};

LAB_TEST_MAIN(tst_AssessmentPosting)
#include "tst_assessmentposting.moc"

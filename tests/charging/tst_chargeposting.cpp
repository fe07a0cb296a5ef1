/*
 * Tests the posting of a charge slip: request lines go in, a number is drawn, and rows appear in
 * the laboratory, nurse log book and billing tables. Most tests set the slip counter to a known
 * value, post, and read the rows back by slip number. Failing inserts and unknown exams show that
 * a slip is posted whole or not at all. A small in-memory grid feeds the reading of request lines,
 * and two helper processes post against one database to test the numbering under competition.
 */
#include "charging/chargeposting.h"
#include "core/session.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/grids/gridcells.h"
#include "tests/support/app/stateguard.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

#include <QProcess>
#include <QSet>

using namespace testsupport;
using charging::RequestLine;
using core::Money;

namespace {

// Give it a valid amount only: the result of fromText() is dereferenced without a check.
Money pesos(const char *text) { return *Money::fromText(QString::fromLatin1(text)); }

RequestLine line(const char *code, const char *amount, const char *specimen = "2", bool stat = false)
{
    RequestLine l;
    l.examCode = QString::fromLatin1(code);
    l.description = QStringLiteral("EXAM ") + l.examCode;
    l.amount = pesos(amount);
    l.specimenId = QString::fromLatin1(specimen);
    l.stat = stat;
    return l;
}

// Sets neither a patient class nor a room, yet the posted rows are expected to show O and OPD.
charging::RequestHeader outpatient()
{
    charging::RequestHeader h;
    h.hospNum = QStringLiteral("100901");
    h.idNum = QStringLiteral("O2900001");
    h.doctorId = QStringLiteral("1011");
    h.doctorName = QStringLiteral("DR. MARIA LOURDES SANTIAGO");
    h.employeeCode = QStringLiteral("E0102");
    return h;
}

// A grid's cells as a plain table, row 0 the headings.
class Table : public ui::GridCells {
public:
    explicit Table(QList<QStringList> rows) : m_rows(std::move(rows)) {}
    int Rows() const override { return int(m_rows.size()); }
    int Row() const override { return m_row; }
    void setRow(int row) override { m_row = row; }
    // QList::value() gives an empty result for a row or column out of range, so the test rows may
    // be shorter than a real grid's and the cells left out read as empty.
    QString Get_CellText(int row, int col) const override { return m_rows.value(row).value(col); }

private:
    QList<QStringList> m_rows;
    // Starts on the first line under the headings.
    int m_row = 1;
};

} // namespace

// The posting under a new charge slip: the counter, the rows of each kind of
// line, one transaction, and two workstations at once.
class tst_ChargePosting : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Opened once and shared by the tests. It is declared after m_db so that it is released first.
    db::ConnectionPtr m_c;
    std::unique_ptr<SharedStateGuard> m_guard;

    qint64 counter() { return m_c->query(QStringLiteral("SELECT ChargeSlip FROM Laboratory..tbLabSlip")).number(0); }
    void setCounter(qint64 n) { m_c->execute(QStringLiteral("UPDATE Laboratory..tbLabSlip SET ChargeSlip = ?"), {n}); }
    // "table: rows" of a charge slip in each table the posting writes.
    QStringList rowsOf(const QString &slip, const QString &table, const QString &columns)
    {
        // Column and table names cannot be bound as parameters, so they are put into the text;
        // only the slip number is bound. The rows are sorted by the first column asked for, not by
        // the order of posting.
        const db::Recordset rs = m_c->query(
            QStringLiteral("SELECT %1 FROM %2 WHERE RefNum = ? ORDER BY 1").arg(columns, table), {slip});
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList values;
            for (int c = 0; c < rs.fieldCount(); ++c)
                values << rs.textAt(r, c);
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }
    int rowsUnder(const QString &slip)
    {
        // Adds up the three tables, so 0 means that a slip left nothing in any of them.
        int n = 0;
        for (const char *table : {"Laboratory..tbLabMaster", "Station..tbNurseLogBook", "Billing..tbBillingCharge"})
            n += int(m_c->query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RefNum = ?").arg(QLatin1String(table)), {slip})
                         .number(0));
        return n;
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

    void theNumberIsTheCounterPlusOneBetweenCAndL()
    {
        // With the counter at 12345 the slip is C12346L, and the counter keeps the number just
        // given.
        setCounter(12345);
        QCOMPARE(charging::takeChargeSlipNumber(*m_c), QStringLiteral("C12346L"));
        QCOMPARE(counter(), 12346);
        // Inside another transaction it would be held until that one ends.
        db::Transaction t(*m_c);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, charging::takeChargeSlipNumber(*m_c));
    }

    void aSlipPostsSingleExamsProfilesAndReaders()
    {
        // Of the lipid profile's members, HDL cholesterol is always run on
        // plasma; the others on the profile line's specimen.
        m_c->execute(QStringLiteral("UPDATE Build_File..tbCoLabProfileDetail SET FixedSpecimen = '1', SpecimenID = 4 "
                                    "WHERE ProfileID = 901 AND ExamID = 209"));
        RequestLine fbs = line("201", "195.00");
        // The one profile line. STAT and quantity 2 are set so that the test can see both passed
        // on to its four members.
        RequestLine lipid = line("901", "1105.00", "2", true);
        lipid.quantity = 2;
        RequestLine smear = line("105", "520.00", "1");
        smear.readerId = QStringLiteral("1001");
        smear.readerFee = pesos("325");
        RequestLine pap = line("703", "585.00", "21");
        // The space after the code does not appear in the expected rows, neither as the reader in
        // tbLabMaster nor as the item of the MD charge.
        pap.readerId = QStringLiteral("1003 "); // a fee cell left empty: an "MD" charge of 0
        setCounter(60000);
        // Taken before the posting. The check below allows the request time to be at most one
        // second earlier than this, which leaves room for rounding.
        const QDateTime before = m_c->serverNow();
        const charging::PostedSlip slip = charging::postRequestLines(*m_c, outpatient(), {fbs, lipid, smear, pap});
        QCOMPARE(slip.number, QStringLiteral("C60001L"));
        QVERIFY(slip.requestDate.isValid() && slip.requestDate.secsTo(before) <= 1);

        // The members at their class-E rates, quantity whole, the parent's
        // code, STAT and specimen; the profile line itself writes none.
        QCOMPARE(rowsOf(slip.number, QStringLiteral("Laboratory..tbLabMaster"),
                        QStringLiteral("ExamID, Amount, Quantity, Stat, SpecimenID, COALESCE(CAST(ProfileID AS TEXT), ''), "
                                       "COALESCE(ReaderID, ''), ReaderFee, PatientClass, RoomID, DoctorID, DoctorName")),
                 (QStringList{
                     "105|520|1|N|1||1001|325|O|OPD|1011|DR. MARIA LOURDES SANTIAGO",
                     "201|195|1|N|2|||0|O|OPD|1011|DR. MARIA LOURDES SANTIAGO",
                     "207|180|2|Y|2|901||0|O|OPD|1011|DR. MARIA LOURDES SANTIAGO",
                     "208|225|2|Y|2|901||0|O|OPD|1011|DR. MARIA LOURDES SANTIAGO",
                     "209|270|2|Y|4|901||0|O|OPD|1011|DR. MARIA LOURDES SANTIAGO",
                     "210|225|2|Y|2|901||0|O|OPD|1011|DR. MARIA LOURDES SANTIAGO",
                     "703|585|1|N|21||1003|0|O|OPD|1011|DR. MARIA LOURDES SANTIAGO",
                 }));
        // The log book gets the three single exams only; neither the profile nor its members are
        // written there.
        QCOMPARE(rowsOf(slip.number, QStringLiteral("Station..tbNurseLogBook"),
                        QStringLiteral("ItemID, Amount, Quantity, Stat, SpecimenID, DepartmentCode, PatientClass")),
                 (QStringList{"105|520|1|N|1|LB|O", "201|195|1|N|2|LB|O", "703|585|1|N|21|LB|O"}));
        // Billing gets one LB row for each of the four request lines, the profile whole at 1105
        // and not by member, plus one MD row for each of the two readers. A reader's row has
        // quantity 1 and is written even at a fee of 0.
        QCOMPARE(rowsOf(slip.number, QStringLiteral("Billing..tbBillingCharge"),
                        QStringLiteral("RevenueID, ItemID, Quantity, Amount, RoomID, PatientClass, DoctorID, Flag")),
                 (QStringList{"LB|105|1|520|OPD|O|1011|False", "LB|201|1|195|OPD|O|1011|False",
                              "LB|703|1|585|OPD|O|1011|False", "LB|901|2|1105|OPD|O|1011|False",
                              "MD|1001|1|325|OPD|O|1011|False", "MD|1003|1|0|OPD|O|1011|False"}));
        // Every row carries the one request time.
        QCOMPARE(m_c->query(QStringLiteral("SELECT COUNT(DISTINCT RequestDate) FROM Laboratory..tbLabMaster WHERE RefNum = ?"),
                            {slip.number})
                     .number(0),
                 1.0);
    }

    void aFailedPostingLeavesNoRowAndItsNumberUsed()
    {
        // The third line's charge fails, as a full disk or a broken link would.
        FailingInsert failing(*m_c, QStringLiteral("Billing..tbBillingCharge"), QStringLiteral("ItemID"),
                              QStringLiteral("205"), QStringLiteral("the disk is full"));
        // The failed slip will be C501L.
        setCounter(500);
        try {
            charging::postRequestLines(*m_c, outpatient(), {line("201", "195"), line("204", "235"), line("205", "235")});
            // Reached only if no exception came. Without it the test would go on as if the posting
            // had failed.
            QFAIL("the posting went through");
        } catch (const db::DbError &e) {
            QVERIFY(e.providerText().contains(QStringLiteral("the disk is full")));
        }
        // No row of exams 201 and 204 may stay either, although nothing was wrong with those
        // lines.
        QCOMPARE(rowsUnder(QStringLiteral("C501L")), 0);
        QCOMPARE(counter(), 501);
        QVERIFY(!m_c->inTransaction());
        failing.remove();
        // The number after the failed one is used: 501 is not given out again, so the slips show a
        // gap there.
        QCOMPARE(charging::postRequestLines(*m_c, outpatient(), {line("201", "195")}).number, QStringLiteral("C502L"));
    }

    void anExamNoLongerInTheMasterIsNeverPosted()
    {
        setCounter(700);
        try {
            // The first line is valid and the second is not in the exam table. The error must name
            // the code 9999, and the valid line must not be posted without it.
            charging::postRequestLines(*m_c, outpatient(), {line("201", "195"), line("9999", "100")});
            QFAIL("the posting went through");
        } catch (const charging::PostingError &e) {
            QVERIFY(e.text().contains(QStringLiteral("9999")));
        }
        QCOMPARE(rowsUnder(QStringLiteral("C701L")), 0);
    }

    void theGridLinesAreReadUpToTheFirstWithoutACode()
    {
        // Column 1 is the code, 3 the STAT mark, 4 the specimen, 6 the quantity, 9 the amount, 10
        // the reader and 12 the fee. The row with an empty code ends the reading, so exam 301
        // below it is not taken and two lines result.
        const Table grid({{},
                          {"", "201", "FASTING BLOOD SUGAR (FBS)", "STAT", "2", "SERUM", "1", "195.00", "195.00", "195.00"},
                          {"", "105", "PERIPHERAL BLOOD SMEAR", "stat", "1", "WHOLE BLOOD", "2", "520.00", "520.00",
                           "1,040.00", "1001", "REYES,ANA", "325.455"},
                          {"", "", "", "", "", "", "", "", "", ""},
                          {"", "301", "GRAM STAIN"}});
        const QList<RequestLine> lines = charging::requestLinesOf(grid);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(0).stat);
        QVERIFY(!lines.at(1).stat); // only the exact text "STAT"
        QCOMPARE(lines.at(0).readerFee, Money());
        // Taken from column 9, the line's total, and not from the 520.00 beside it; the thousands
        // comma is accepted.
        QCOMPARE(lines.at(1).amount, pesos("1040"));
        QCOMPARE(lines.at(1).quantity, 2.0);
        // 325.455 is rounded to two decimals, half upwards, giving 325.46. The first line has no
        // fee cell and so gets zero.
        QCOMPARE(lines.at(1).readerFee, pesos("325.46"));
    }

    void twoWorkstationsPostingAtOnceGetDifferentNumbers()
    {
        constexpr int slips = 15;
        setCounter(9000);
        QProcess posters[2];
        // Each helper reports "ready" and then waits. Neither may begin until both have started;
        // otherwise the first could finish its slips before the second was running, and the two
        // would not compete.
        for (QProcess &p : posters) {
            p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/helper_chargeposter"),
                    {m_db->locator(), QString::number(slips)});
            QVERIFY(p.waitForReadyRead(20000));
            QCOMPARE(p.readLine().trimmed(), QByteArray("ready"));
        }
        // Releases both helpers one right after the other, so that their postings overlap.
        for (QProcess &p : posters)
            p.write("go\n");
        QSet<QString> numbers;
        for (QProcess &p : posters) {
            QVERIFY(p.waitForFinished(60000));
            // One slip number per line. The end is trimmed before splitting, or the last line
            // break would add an empty entry to the count.
            const QList<QByteArray> out = p.readAllStandardOutput().trimmed().split('\n');
            QCOMPARE(p.exitCode(), 0);
            QCOMPARE(out.size(), slips);
            for (const QByteArray &n : out)
                numbers << QString::fromLatin1(n.trimmed());
        }
        // Duplicates fall together in the set, so 30 entries show that the two processes shared no
        // number. The counter at 9030 shows that none was skipped.
        QCOMPARE(numbers.size(), 2 * slips);
        QCOMPARE(counter(), 9000 + 2 * slips);
        for (const QString &n : numbers)
            QCOMPARE(rowsUnder(n), 9); // three lines of three rows each
    }
};

LAB_TEST_MAIN(tst_ChargePosting)
#include "tst_chargeposting.moc"

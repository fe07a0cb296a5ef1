/*
 * Runs the numbering functions against a database that initTestCase opens once and all the tests
 * here share. Tests that depend on the rows of tbCodes call fill first, which replaces them, so
 * what an earlier test left there does not count. nextCode is called with no transaction open,
 * while takeNextCode and codeTaken need a db::Transaction on the same connection and throw without
 * one. The last test adds a second connection to the same database to show two saves meeting.
 */
#include "platform/db/codes.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

using namespace testsupport;

// The numbering of the master files: the highest code plus one, codes
// compared as numbers, taken under a lock that keeps a second workstation out
// until the first one's save ends.
class tst_MasterCodes : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Each Transaction on this connection must end with its test: onlyInsideASave expects that
    // none is open.
    db::ConnectionPtr m_c;

    const QString table = QStringLiteral("Laboratory..tbCodes");

    // Empties the table first, so it holds exactly the given codes; an empty list leaves it empty,
    // as the "empty table" row needs. The codes are bound as values, so blanks and empty text
    // arrive as written.
    void fill(const QStringList &codes)
    {
        m_c->execute(QStringLiteral("DELETE FROM Laboratory..tbCodes"));
        for (const QString &code : codes)
            m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbCodes (Code) VALUES (?)"), {code});
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(false);
        m_c = m_db->open();
        // The column is text, where "9" sorts after "10": a maximum taken by text would give 10 as
        // the next code instead of 11.
        m_c->execute(QStringLiteral("CREATE TABLE Laboratory.tbCodes (Code TEXT)"));
    }
    void cleanupTestCase() { m_c.reset(); }

    void codesCountAsNumbers_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<qint64>("next");
        QTest::newRow("ten after nine") << QStringList{"9", "10", "2"} << qint64(11);
        QTest::newRow("empty table") << QStringList{} << qint64(1);
        // "7B" does not count as 7: only "4" is a number here, so the next code is 5.
        QTest::newRow("letters take no part") << QStringList{"A", "7B", "Z9", "4"} << qint64(5);
        QTest::newRow("only letters") << QStringList{"A", "B"} << qint64(1);
        // Blanks around a code are ignored: " 12 " counts as 12, more than 7, and gives 13.
        QTest::newRow("leading zeros and blanks") << QStringList{"007", " 12 "} << qint64(13);
        QTest::newRow("empty and negative codes") << QStringList{"", "-5", "3"} << qint64(4);
    }
    void codesCountAsNumbers()
    {
        QFETCH(QStringList, codes);
        QFETCH(qint64, next);
        fill(codes);
        QCOMPARE(db::nextCode(*m_c, table, QStringLiteral("Code")), next);
        // Taking the code must agree with the plain look above. The transaction is not committed,
        // and the code taken is not written.
        db::Transaction t(*m_c);
        QCOMPARE(db::takeNextCode(*m_c, table, QStringLiteral("Code")), next);
    }

    // The same functions on a numeric key. The first check needs tbCoLabExam to be still empty, so
    // no test that runs earlier may fill it. codeTaken gets its code as text here too, and "10"
    // must match the number 10.
    void aWholeNumberColumn()
    {
        QCOMPARE(db::nextCode(*m_c, QStringLiteral("Build_File..tbCoLabExam"), QStringLiteral("LabExamID")), qint64(1));
        m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoLabExam (LabExamID, LabExam) VALUES (9, 'A'), (10, 'B')"));
        QCOMPARE(db::nextCode(*m_c, QStringLiteral("Build_File..tbCoLabExam"), QStringLiteral("LabExamID")), qint64(11));
        db::Transaction t(*m_c);
        QVERIFY(db::codeTaken(*m_c, QStringLiteral("Build_File..tbCoLabExam"), QStringLiteral("LabExamID"), QStringLiteral("10")));
        QVERIFY(!db::codeTaken(*m_c, QStringLiteral("Build_File..tbCoLabExam"), QStringLiteral("LabExamID"), QStringLiteral("11")));
    }

    // Blanks around the code are ignored in the comparison, but letter case counts: with "A"
    // stored, "a" is still free.
    void takenCodes()
    {
        fill({"7", "A"});
        db::Transaction t(*m_c);
        QVERIFY(db::codeTaken(*m_c, table, QStringLiteral("Code"), QStringLiteral("7")));
        QVERIFY(db::codeTaken(*m_c, table, QStringLiteral("Code"), QStringLiteral(" 7 ")));
        QVERIFY(db::codeTaken(*m_c, table, QStringLiteral("Code"), QStringLiteral("A")));
        QVERIFY(!db::codeTaken(*m_c, table, QStringLiteral("Code"), QStringLiteral("8")));
        QVERIFY(!db::codeTaken(*m_c, table, QStringLiteral("Code"), QStringLiteral("a")));
    }

    void onlyInsideASave()
    {
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::takeNextCode(*m_c, table, QStringLiteral("Code")));
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::codeTaken(*m_c, table, QStringLiteral("Code"), QStringLiteral("1")));
        // The refused calls must not have begun a transaction of their own and left it open.
        QVERIFY(!m_c->inTransaction());
    }

    void namesAreNamesOnly()
    {
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::nextCode(*m_c, table, QStringLiteral("Code) FROM x; --")));
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::nextCode(*m_c, QStringLiteral("tbCodes; DROP TABLE x"), QStringLiteral("Code")));
    }

    // A second workstation cannot number while the first one's save is open:
    // it waits, and gives up with "busy" and nothing written, or takes the
    // next code once the first one has committed.
    void aSecondWorkstationWaitsForTheFirst()
    {
        fill({"1", "2"});
        db::ConnectionSettings quick = m_db->settings();
        // Both connections run in this one thread, so the first cannot commit while the second
        // waits. The wait must run out, and 200 ms keeps that short.
        quick.busyTimeoutMs = 200;
        db::ConnectionPtr other = db::Connection::open(quick, m_c->sharedProcedures());
        {
            db::Transaction first(*m_c);
            QCOMPARE(db::takeNextCode(*m_c, table, QStringLiteral("Code")), qint64(3));
            m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbCodes (Code) VALUES ('3')"));
            // Beginning the transaction or taking the code may be what throws; either will do, as
            // long as the error says busy.
            try {
                db::Transaction second(*other);
                db::takeNextCode(*other, table, QStringLiteral("Code"));
                QFAIL("the second workstation numbered inside the first one's save");
            } catch (const db::DbError &e) {
                QVERIFY(e.busy());
            }
            // The insert of '3' becomes visible to the other connection only now, which is why it
            // gets 4 below.
            first.commit();
        }
        db::Transaction second(*other);
        QCOMPARE(db::takeNextCode(*other, table, QStringLiteral("Code")), qint64(4));
    }
};

LAB_TEST_MAIN(tst_MasterCodes)
#include "tst_mastercodes.moc"

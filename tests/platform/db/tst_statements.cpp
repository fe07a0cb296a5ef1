/*
 * Checks how a connection keeps its prepared statements and runs them again, for queries,
 * procedure calls and cursors. init gives each test a fresh database with the rows A to E, amounts
 * 1 to 5, so a test may change rows and schema freely. Several tests read the counters of
 * m_c->statements() around a step: if prepared() has not moved, a kept statement served. main runs
 * the whole class once for each interface, and the flag reaches every connection through
 * settings().
 */
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace testsupport;

namespace {

// Queries, cursors and the procedure share this one text, so that they compete for the same kept
// statement. With the test rows, an amount of 4 gives D and E; the ORDER BY makes the order of the
// codes certain.
const QString kFrom = QStringLiteral("SELECT Code, Amount FROM Laboratory..tbScratch WHERE Amount >= ? ORDER BY Code");

// A procedure that walks a cursor and, for every row, calls a procedure
// that runs the very statement the cursor is still reading.
std::shared_ptr<const db::ProcedureRegistry> nestingProcedures()
{
    auto r = std::make_shared<db::ProcedureRegistry>();
    r->addQuery(QStringLiteral("Lab_ScratchFrom"), {QStringLiteral("amount")}, kFrom);
    r->add(QStringLiteral("Lab_WalkScratch"), {}, db::Access::Reads, [](db::ProcedureContext &ctx) {
        // An amount of 0 is below every test row, so the walk covers all five.
        db::Cursor walk = ctx.connection().openCursor(kFrom, {0});
        QList<QVariantList> rows;
        QVariantList row;
        while (walk.next(row)) {
            // Runs while walk stands in the middle of its rows. If both used one statement, this
            // call would start it again and walk would lose its place. For row C, with amount 3,
            // it finds C, D and E: a count of 3 and C as the first code.
            const db::Recordset from = ctx.connection().call(QStringLiteral("Lab_ScratchFrom"), {row.at(1)});
            rows.append({row.at(0), from.recordCount(), from.text(0)});
        }
        return db::Recordset({QStringLiteral("Code"), QStringLiteral("AtOrAbove"), QStringLiteral("First")}, rows);
    });
    return r;
}

// Reads up to howMany codes, or to the end with the default: -1 only counts further down and does
// not meet zero. The count is tested before next is called, so after two codes the cursor stands
// right behind the second row and no third one has been fetched. Tests that leave a cursor half
// read rely on this.
QStringList codesOf(db::Cursor &cursor, int howMany = -1)
{
    QStringList out;
    QVariantList row;
    while (howMany-- != 0 && cursor.next(row))
        out << row.at(0).toString();
    return out;
}

QStringList codesOf(const db::Recordset &rs)
{
    QStringList out;
    for (const QVariantList &row : rs.rows())
        out << row.at(0).toString();
    return out;
}

} // namespace

// Run twice on the embedded database: with its statements through SQLite's
// own interface, and through QtSql; once on the server.
class tst_Statements : public QObject {
    Q_OBJECT

public:
    explicit tst_Statements(bool sqliteInterface) : m_sqliteInterface(sqliteInterface) {}

private:
    const bool m_sqliteInterface;
    std::unique_ptr<TestDatabase> m_db;
    db::ConnectionPtr m_c;
    // Tests compare this with an earlier reading and not with a fixed number, so that statements
    // run before the step do not matter.
    qint64 prepared() const { return m_c->statements().prepared(); }
    // Second connections are opened with these settings too; taken straight from m_db they would
    // miss the interface under test.
    db::ConnectionSettings settings() const
    {
        db::ConnectionSettings s = m_db->settings();
        s.sqliteInterface = m_sqliteInterface;
        return s;
    }

private slots:
    // Qt Test calls this before every test function and again for every data row. The procedures
    // are handed over when the connection opens, so they must be ready by then.
    void init()
    {
        m_db = std::make_unique<TestDatabase>(false);
        m_c = db::Connection::open(settings(), nestingProcedures());
        m_c->execute(QStringLiteral("CREATE TABLE Laboratory.tbScratch (Code TEXT PRIMARY KEY, Amount NUMERIC)"));
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code, Amount) VALUES ('A', 1), ('B', 2), "
                                    "('C', 3), ('D', 4), ('E', 5)"));
    }
    // The connection is released before the database it is open on.
    void cleanup()
    {
        m_c.reset();
        m_db.reset();
    }

    void aStatementRunAgainIsPreparedOnce()
    {
        qint64 afterFirst = 0;
        for (int i = 1; i <= 5; ++i) {
            // Amount i and above leaves 6 - i rows: for i = 2 these are B to E, four rows, and the
            // procedure below finds B first.
            QCOMPARE(m_c->query(kFrom, {i}).recordCount(), 6 - i);
            QCOMPARE(m_c->call(QStringLiteral("Lab_ScratchFrom"), {i}).text(0), QString(QChar(u'A' + i - 1)));
            // The amount 0 keeps the new rows out of the results of kFrom, so the counts above
            // hold on each pass.
            m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code, Amount) VALUES (?, 0)"),
                         {QStringLiteral("N%1").arg(i)});
            // The first pass may prepare each of the texts once; only the later passes must add
            // nothing.
            if (i == 1)
                afterFirst = prepared();
        }
        QCOMPARE(prepared(), afterFirst); // the query, the procedure and the insert ran again as prepared
        // Five rows from init and five inserted here.
        QCOMPARE(m_c->query(QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbScratch")).number(0), 10.0);
    }

    // A report's forward cursor still reading while the same statement runs
    // again, as a whole result and as a second cursor.
    void aStatementRunWhileItsCursorIsOpen()
    {
        // This cursor stops between B and C and must go on from there, whatever else runs the same
        // text meanwhile.
        db::Cursor first = m_c->openCursor(kFrom, {1});
        QCOMPARE(codesOf(first, 2), QStringList({"A", "B"}));
        // The kept statement is busy with the first cursor, so this result has to come from
        // another one.
        QCOMPARE(codesOf(m_c->query(kFrom, {4})), QStringList({"D", "E"}));
        db::Cursor second = m_c->openCursor(kFrom, {3});
        QCOMPARE(codesOf(second, 1), QStringList({"C"}));
        // The first cursor goes on with C, as if neither the query nor the second cursor had run.
        QCOMPARE(codesOf(first, 1), QStringList({"C"}));
        QCOMPARE(codesOf(second), QStringList({"D", "E"}));
        // Reading without a count goes on until next returns false, which is what ends a cursor's
        // use of its statement here.
        QCOMPARE(codesOf(first), QStringList({"D", "E"}));
        // Both read to their end: the kept statement serves again.
        const qint64 before = prepared();
        QCOMPARE(codesOf(m_c->query(kFrom, {5})), QStringList({"E"}));
        QCOMPARE(prepared(), before);
    }

    void aNestedProcedureCallOfTheSameStatement()
    {
        const db::Recordset rs = m_c->call(QStringLiteral("Lab_WalkScratch"));
        QCOMPARE(rs.recordCount(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(rs.textAt(i, 0), QString(QChar(u'A' + i)));
            // Row i has the amount i + 1, so 5 - i rows are at or above it: five for A, one for E.
            // The first of them is the row itself, so the third column repeats the code.
            QCOMPARE(rs.valueAt(i, 1).toInt(), 5 - i);
            QCOMPARE(rs.textAt(i, 2), QString(QChar(u'A' + i)));
        }
    }

    // A kept statement remembers the values of its last run: a call with
    // fewer must fail as it would on a new statement, not take them.
    void aCallWithAnotherNumberOfValuesIsNotFilledFromTheLast_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("fewer") << QVariantList{7};
        QTest::newRow("none") << QVariantList{};
        QTest::newRow("more") << QVariantList{7, 8, 9};
    }
    void aCallWithAnotherNumberOfValuesIsNotFilledFromTheLast()
    {
        QFETCH(QVariantList, values);
        const QString sql = QStringLiteral("SELECT ? AS One, ? AS Two");
        // Leaves 1 and 2 as the last values of the kept statement. If those were reused, the call
        // with the single value 7 would quietly return 7 and 2 instead of failing.
        QCOMPARE(m_c->query(sql, {1, 2}).text(1), QStringLiteral("2"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, m_c->query(sql, values));
        // Read after the refused call, so only the good call that follows is measured: it must
        // find the statement still kept.
        const qint64 before = prepared();
        const db::Recordset rs = m_c->query(sql, {3, 4});
        QCOMPARE(rs.text(0), QStringLiteral("3"));
        QCOMPARE(rs.text(1), QStringLiteral("4"));
        QCOMPARE(prepared(), before); // the kept statement was left as it was
    }

    void aStatementThatFailedRunsAgain()
    {
        const QString insert = QStringLiteral("INSERT INTO Laboratory..tbScratch (Code, Amount) VALUES (?, 9)");
        // Code is the primary key and A exists, so the very first run of this statement fails.
        // Further down it fails again after a success, with F; both times the next run must work.
        QVERIFY_THROWS_EXCEPTION(db::DbError, m_c->execute(insert, {QStringLiteral("A")}));
        QCOMPARE(m_c->execute(insert, {QStringLiteral("F")}), 1);
        QVERIFY_THROWS_EXCEPTION(db::DbError, m_c->execute(insert, {QStringLiteral("F")}));
        QCOMPARE(m_c->execute(insert, {QStringLiteral("G")}), 1);
        // Only the two accepted inserts have the amount 9, so the refused ones left no row.
        QCOMPARE(codesOf(m_c->query(kFrom, {9})), QStringList({"F", "G"}));
    }

    void aSchemaChangeIsSeen()
    {
        // What the star stands for depends on the schema: a statement still holding the old shape
        // would show too few columns after the change.
        const QString all = QStringLiteral("SELECT * FROM Laboratory..tbScratch");
        QCOMPARE(m_c->query(all).fieldCount(), 2);
        QCOMPARE(m_c->query(kFrom, {1}).recordCount(), 5);
        QVERIFY(m_c->statements().kept() > 0);
        m_c->execute(QStringLiteral("ALTER TABLE Laboratory.tbScratch ADD COLUMN Note TEXT"));
        // The server prepares again by itself what the change touched.
        if (!onServer())
            QCOMPARE(m_c->statements().kept(), 0);
        QCOMPARE(m_c->query(all).fieldNames(), QStringList({"Code", "Amount", "Note"}));
        QCOMPARE(m_c->query(kFrom, {1}).recordCount(), 5);
        // Changed by another workstation: what read the old shape reads the
        // new (the server spells a name that no schema file of this build
        // gives in small letters; names are read without letter case).
        db::ConnectionPtr other = db::Connection::open(settings(), nestingProcedures());
        // This change does not pass through m_c, which therefore cannot drop its statements
        // beforehand and has to notice the new shape when it next runs the query.
        other->execute(QStringLiteral("ALTER TABLE Laboratory.tbScratch ADD COLUMN Extra TEXT DEFAULT 'x'"));
        const db::Recordset rs = m_c->query(all);
        QCOMPARE(rs.fieldNames().join(QLatin1Char(',')).toLower(), QStringLiteral("code,amount,note,extra"));
        // The default also fills rows that existed before the column, so the first row already
        // reads x.
        QCOMPARE(rs.text(QStringLiteral("Extra")), QStringLiteral("x"));
    }

    void theKeptStatementsAreBounded()
    {
        // The number is part of the text, so every pass needs a statement of its own. Were the
        // capacity 100, the loop would run 0 to 119 and the statements for 20 to 119 would remain:
        // 119 is then served again, while 0 has to be prepared anew.
        const int capacity = m_c->statements().capacity();
        for (int i = 0; i < capacity + 20; ++i)
            QCOMPARE(m_c->query(QStringLiteral("SELECT %1 AS N").arg(i)).number(0), double(i));
        QCOMPARE(m_c->statements().kept(), capacity);
        const qint64 before = prepared();
        m_c->query(QStringLiteral("SELECT %1 AS N").arg(capacity + 19)); // recently used: still kept
        QCOMPARE(prepared(), before);
        m_c->query(QStringLiteral("SELECT 0 AS N")); // the oldest went first
        QCOMPARE(prepared(), before + 1);
    }

    // Another workstation can write as soon as this one has read: nothing
    // kept for the next call holds the database.
    void aKeptStatementHoldsNoLock()
    {
        db::ConnectionSettings quick = settings();
        // If a finished read still held the database, the update below would fail as busy after
        // 200 ms instead of stalling the test.
        quick.busyTimeoutMs = 200;
        db::ConnectionPtr other = db::Connection::open(quick, nestingProcedures());
        m_c->query(kFrom, {1});
        db::Cursor read = m_c->openCursor(kFrom, {1});
        // Reads to the end, so the cursor is finished although the object lives on through the
        // other connection's write.
        QCOMPARE(codesOf(read).size(), 5);
        db::Transaction t(*other);
        other->execute(QStringLiteral("UPDATE Laboratory..tbScratch SET Amount = Amount + 1"));
        t.commit();
        // The amounts are now 2 to 6, so only E reaches 6; the kept statement must show the
        // committed change and not the old rows.
        QCOMPARE(m_c->query(kFrom, {6}).recordCount(), 1);
    }

    void closingDropsTheKeptStatements()
    {
        // QtSql only warns when a connection is removed while queries still use it, so any warning
        // has to fail this test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        m_c->query(kFrom, {1});
        // Stays open across the close without having read a row; its first next must then throw
        // and not touch the closed database.
        db::Cursor unread = m_c->openCursor(kFrom, {1});
        QVERIFY(m_c->statements().kept() > 0);
        m_c->close();
        QCOMPARE(m_c->statements().kept(), 0);
        QVERIFY(!m_c->isOpen());
        QVERIFY_THROWS_EXCEPTION(db::DbError, m_c->query(kFrom, {1}));
        QVariantList row;
        QVERIFY_THROWS_EXCEPTION(db::DbError, unread.next(row));
    }

    // Rows read the same on both databases, and through SQLite itself as
    // through QtSql: the same types, the same Nulls, the same column names.
    void rowsReadTheSameEveryWay()
    {
        // Makes sure that this pass really uses the interface it was started for; on the server
        // the flag has no effect.
        QCOMPARE(m_c->statements().usesSqlite(), m_sqliteInterface && !onServer());
        const QString sql = QStringLiteral("SELECT 7 AS Whole, 2.5 AS Part, 'text' AS Words, NULL AS Missing, Code, "
                                           "Amount * 2 AS Twice, Amount / 4.0 AS Quarter, '' AS Empty "
                                           "FROM Laboratory..tbScratch WHERE Code = ?");
        const db::Recordset rs = m_c->query(sql, {QStringLiteral("B")});
        // Row B has the amount 2, so Twice is the whole number 4 and Quarter is 0.5. Missing is a
        // null that still has the type of a string, while Empty is a string that is not null.
        const QVariantList expected{qint64(7), 2.5, QStringLiteral("text"), QVariant(QMetaType::fromType<QString>()),
                                    QStringLiteral("B"), qint64(4), 0.5, QStringLiteral("")};
        QCOMPARE(rs.fieldNames(), QStringList({"Whole", "Part", "Words", "Missing", "Code", "Twice", "Quarter", "Empty"}));
        for (int i = 0; i < rs.fieldCount(); ++i) {
            // Types and nulls are compared separately because QVariant's equality converts between
            // number types: a whole 4 and a 4.0 would pass as equal.
            QCOMPARE(rs.value(i).metaType(), expected.at(i).metaType());
            QCOMPARE(rs.value(i).isNull(), expected.at(i).isNull());
            QCOMPARE(rs.value(i), expected.at(i));
        }
        if (onServer())
            return;
        // Only for the embedded database: x'00ff' is a blob in SQLite but a bit string in
        // PostgreSQL. The product has no alias, so its column name is also whatever the database
        // gives it.
        const QString embedded = QStringLiteral(
            "SELECT 7 AS Whole, 2.5 AS Part, 'text' AS Words, NULL AS Missing, x'00ff' AS Bytes, "
            "\"Code\", Amount * 2, '' AS Empty FROM Laboratory..tbScratch WHERE Code = ?");
        const db::Recordset own = m_c->query(embedded, {QStringLiteral("B")});
        // The same statement through a plain QSqlQuery on the connection's handle serves as the
        // measure. It does not pass through m_c->query, so the text is translated by hand first.
        QSqlQuery q(m_c->handle());
        QVERIFY(q.prepare(db::dialect::translate(embedded, db::Dialect::SQLite)));
        q.addBindValue(QStringLiteral("B"));
        QVERIFY(q.exec());
        QVERIFY(q.next());
        QCOMPARE(own.fieldCount(), q.record().count());
        for (int i = 0; i < own.fieldCount(); ++i) {
            QCOMPARE(own.fieldName(i), q.record().fieldName(i));
            QCOMPARE(own.value(i).metaType(), q.value(i).metaType());
            QCOMPARE(own.value(i).isNull(), q.value(i).isNull());
            QCOMPARE(own.value(i), q.value(i));
        }
    }

    // The server prepares only queries and changes of rows; the rest is sent
    // as it stands, and a schema change is never kept.
    void whatIsKeptPrepared_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("hasArgs");
        QTest::addColumn<int>("expected");
        // The choices travel through the data table as int, and the test converts the answer in
        // the same way.
        const int keep = int(db::dialect::Preparing::Keep);
        const int once = int(db::dialect::Preparing::Once);
        const int direct = int(db::dialect::Preparing::Direct);
        QTest::newRow("embedded select") << false << "SELECT 1" << false << keep;
        QTest::newRow("embedded transaction") << false << "BEGIN IMMEDIATE" << false << keep;
        // In small letters, so the keyword has to be recognised without regard to case.
        QTest::newRow("embedded create") << false << "create table x (a)" << false << direct;
        // A star that stands for columns is prepared but not kept, also behind a table name or in
        // RETURNING.
        QTest::newRow("embedded every column") << false << "SELECT * FROM t WHERE a = ?" << true << once;
        QTest::newRow("embedded columns of one table") << false << "SELECT x.a, y.* FROM x JOIN y" << false << once;
        QTest::newRow("embedded returning") << false << "INSERT INTO t (a) VALUES (?) RETURNING *" << true << once;
        // These stars are a count and a multiplication, and those in the next row stand inside
        // quotes; none of them names columns, so the statements are kept.
        QTest::newRow("embedded count") << false << "SELECT COUNT(*), a * 2 FROM t" << false << keep;
        QTest::newRow("embedded quoted star") << false << "SELECT 'SELECT *' || \"a,*\"" << false << keep;
        // Not kept, but it has a value to bind, so it is prepared once and not sent directly like
        // the create above.
        QTest::newRow("embedded attach") << false << "ATTACH DATABASE ? AS Billing" << true << once;
        // Blanks and an opening bracket before the first keyword must not hide it.
        QTest::newRow("server select") << true << "  (SELECT 1)" << true << keep;
        QTest::newRow("server with") << true << "WITH a AS (SELECT 1 AS x) SELECT x FROM a" << false << keep;
        QTest::newRow("server update") << true << "UPDATE t SET a = ?" << true << keep;
        QTest::newRow("server transaction") << true << "BEGIN" << false << direct;
        QTest::newRow("server savepoint") << true << "SAVEPOINT lab_level_1" << false << direct;
        QTest::newRow("server setting") << true << "SET search_path TO laboratory, public" << false << direct;
        QTest::newRow("server alter") << true << "ALTER TABLE t ADD COLUMN b TEXT" << false << direct;
    }
    // Asks only the function that decides and runs none of the statements, so the server rows are
    // checked on the embedded database too.
    void whatIsKeptPrepared()
    {
        QFETCH(bool, server);
        QFETCH(QString, sql);
        QFETCH(bool, hasArgs);
        QFETCH(int, expected);
        const db::Dialect d = server ? db::Dialect::PostgreSQL : db::Dialect::SQLite;
        QCOMPARE(int(db::dialect::preparing(d, sql, hasArgs)), expected);
    }
};

// Written out because the class needs a constructor argument and runs more than once. The exit
// code is the sum of the failures of all passes, so a failure in the first pass still counts after
// a good second one.
int main(int argc, char *argv[])
{
    // Must happen before QApplication is made, which picks its platform then. A platform already
    // set from outside is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::prepareTestRun();
    QTEST_SET_MAIN_SOURCE_PATH
    int failed = 0;
    // The server has one way.
    for (const bool sqliteInterface : {true, false}) {
        tst_Statements tc(sqliteInterface);
        failed += QTest::qExec(&tc, argc, argv);
        if (testsupport::onServer())
            break;
    }
    return failed;
}
#include "tst_statements.moc"

/*
 * Tests the database layer against a real test database: translation of statements, result sets,
 * the procedure registry, transactions, the counter and the connection settings. Before each test,
 * init makes a TestDatabase, opens a connection with the scratch procedures and creates tbScratch;
 * cleanup takes them down again, so no test relies on rows left by another. Tests of saves write
 * through m_c, let the save end or fail, and then count the rows that remain. The counter test
 * instead gives up its connection and lets two helper processes work on the same database.
 */
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

#include <QFileInfo>
#include <QProcess>
#include <QSet>

using namespace testsupport;

namespace {

// A registry of procedures over a scratch table, to watch arguments travel.
std::shared_ptr<const db::ProcedureRegistry> scratchProcedures()
{
    // A new registry is built on every call, so a test may change the one it gets without touching
    // the one the open connection uses.
    auto r = std::make_shared<db::ProcedureRegistry>();
    // A bare name is a required parameter; a name with an equals sign carries a default for calls
    // that leave it out. The quotes belong to the notation: third='x' supplies the text x, while
    // fourth=NULL supplies a Null.
    r->add(QStringLiteral("Lab_EchoArgs"), {QStringLiteral("first"), QStringLiteral("second"),
                                            QStringLiteral("third='x'"), QStringLiteral("fourth=NULL")},
           db::Access::Reads, [](db::ProcedureContext &ctx) {
               // Hands the arguments back as one row, in order, so a test sees what reached the
               // body after the defaults were filled in.
               return ctx.query(QStringLiteral("SELECT ? AS First, ? AS Second, ? AS Third, ? AS Fourth"), ctx.args());
           });
    // Adds the rows code and code-2. With failSecond set to 1 it fails between the two, when one
    // row is already written, which is the moment a rollback has to undo.
    r->add(QStringLiteral("Lab_AddTwoRows"), {QStringLiteral("code"), QStringLiteral("failSecond")},
           db::Access::Writes, [](db::ProcedureContext &ctx) {
               ctx.execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code, Amount) VALUES (?, 1)"),
                           {ctx.text(u"code")});
               if (ctx.text(u"failSecond") == QLatin1String("1"))
                   ctx.execute(QStringLiteral("INSERT INTO Laboratory..tbNoSuchTable (Code) VALUES (?)"),
                               {ctx.text(u"code")});
               ctx.execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code, Amount) VALUES (?, 2)"),
                           {ctx.text(u"code") + QStringLiteral("-2")});
               return db::Recordset();
           });
    // Two wrong declarations.
    r->add(QStringLiteral("Lab_WriterByPosition"), {QStringLiteral("code")}, db::Access::Writes,
           [](db::ProcedureContext &ctx) {
               // Asking for argument 0 by position is the wrong part here; the declaration as a
               // writer fits what the body does.
               ctx.execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code) VALUES (?)"), {ctx.text(0)});
               return db::Recordset();
           });
    r->add(QStringLiteral("Lab_ReaderThatWrites"), {QStringLiteral("code")}, db::Access::Reads,
           [](db::ProcedureContext &ctx) {
               // Here the position is not what gets refused, since the expected message speaks of
               // the declaration as a reader: it is the execute that may not run.
               ctx.execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code) VALUES (?)"), {ctx.text(0)});
               return db::Recordset();
           });
    // The name :code stands twice in the statement but is declared once, so the single argument
    // has to be bound in both places.
    r->addQuery(QStringLiteral("Lab_ScratchByCode"), {QStringLiteral("code")},
                QStringLiteral("SELECT Code, Amount, Note FROM Laboratory..tbScratch WHERE Code = :code OR Note = :code"));
    return r;
}

} // namespace

class tst_Connection : public QObject {
    Q_OBJECT

private:
    // Declared before m_c on purpose: members are destroyed in reverse order, so the connection
    // goes before the database it was opened on.
    std::unique_ptr<TestDatabase> m_db;
    db::ConnectionPtr m_c;
    // Counts through m_c itself, so rows written in a transaction still open on that connection
    // are included. To see only what was committed, a test needs a second connection.
    int scratchCount() { return int(m_c->query(QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbScratch")).number(0)); }

private slots:
    // Qt Test runs init and cleanup around each test and, where there is a table, around each of
    // its rows.
    void init()
    {
        m_db = std::make_unique<TestDatabase>(false);
        m_c = db::Connection::open(m_db->settings(), scratchProcedures());
        m_c->execute(QStringLiteral("CREATE TABLE Laboratory.tbScratch (Code TEXT, Amount NUMERIC, Note TEXT)"));
    }
    void cleanup()
    {
        // The connection has to be closed before its TestDatabase goes away.
        m_c.reset();
        m_db.reset();
    }

    void everyDatabaseIsReachableByName()
    {
        for (const QString &name : db::hospitalDatabases()) {
            // COUNT(*) gives one row whatever the table holds, so the check is really that the
            // name resolves; a database out of reach would throw here.
            const db::Recordset rs = m_c->query(QStringLiteral("SELECT COUNT(*) FROM %1..tbSchemaMigration").arg(name));
            QCOMPARE(rs.recordCount(), 1);
        }
        // Unqualified names are the Laboratory's, the connection's default.
        QCOMPARE(m_c->query(QStringLiteral("SELECT COUNT(*) FROM tbLabSlip")).recordCount(), 1);
    }

    // The two dots and the .dbo. between database and object both shrink to a single dot; names
    // with one dot already and quoted texts pass through unchanged.
    void translate_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two dots") << "SELECT * FROM Patient_Data..tbHospitalInfo"
                                  << "SELECT * FROM Patient_Data.tbHospitalInfo";
        QTest::newRow("dbo") << "SELECT Laboratory.dbo.fn_X(1)" << "SELECT Laboratory.fn_X(1)";
        QTest::newRow("upper case") << "select ChargeSlip from LABORATORY..tbLabSlip"
                                    << "select ChargeSlip from LABORATORY.tbLabSlip";
        QTest::newRow("quoted text untouched") << "SELECT 'a..b' FROM x..y" << "SELECT 'a..b' FROM x.y";
        QTest::newRow("one dot untouched") << "SELECT t.Code FROM tbX t" << "SELECT t.Code FROM tbX t";
        // A doubled quote does not end the text. If the translator took it for the end, it would
        // lose track of what is quoted and change a..b, or miss c..d after the real end.
        QTest::newRow("escaped quote") << "SELECT 'it''s a..b', c..d" << "SELECT 'it''s a..b', c.d";
    }
    void translate()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(db::dialect::translate(sql), expected);
    }

    // The server's UPPER and LOWER follow the database's locale, its LIKE
    // minds letter case: statements for it take the application's own case
    // functions and a LIKE that does not.
    void translateForTheServer_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("upper") << "SELECT UPPER(m.LastName) FROM a..b m" << "SELECT master.lab_upper(m.LastName) FROM a.b m";
        // A blank between the function's name and its bracket must not hide the call; the
        // rewritten call closes the gap.
        QTest::newRow("lower") << "where lower (y) = 'x'" << "where master.lab_lower(y) = 'x'";
        // A function already qualified with a schema is left alone, so a statement can still ask
        // for the server's own version.
        QTest::newRow("schema named") << "SELECT pg_catalog.upper(x)" << "SELECT pg_catalog.upper(x)";
        QTest::newRow("like") << "WHERE a LIKE ? AND b NOT like 'LIKE%'" << "WHERE a ILIKE ? AND b NOT ILIKE 'LIKE%'";
        QTest::newRow("ifnull") << "SELECT IFNULL(a, '')" << "SELECT COALESCE(a, '')";
        // Only whole words count: LIKED, UNLIKE and IFNULLS contain a rewritten word but are names
        // of their own.
        QTest::newRow("other names untouched") << "SELECT LIKED, UNLIKE(x), IFNULLS FROM t" << "SELECT LIKED, UNLIKE(x), IFNULLS FROM t";
    }
    void translateForTheServer()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(db::dialect::translate(sql, db::Dialect::PostgreSQL), expected);
    }

    // SQLite's UPPER and LOWER change ASCII letters only: statements for it
    // take the connection's own, outside quoted texts.
    void translateForSQLite_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // SQLite gets the functions without the master schema that the PostgreSQL rows expect.
        QTest::newRow("upper") << "SELECT UPPER(m.LastName) FROM a..b m" << "SELECT lab_upper(m.LastName) FROM a.b m";
        QTest::newRow("any case, blank") << "where Upper (x) = lower(y)" << "where lab_upper(x) = lab_lower(y)";
        QTest::newRow("quoted text untouched") << "SELECT 'UPPER(x)'" << "SELECT 'UPPER(x)'";
        QTest::newRow("other names untouched") << "SELECT SUPPER(x), UPPERCASE FROM t" << "SELECT SUPPER(x), UPPERCASE FROM t";
    }
    void translateForSQLite()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(db::dialect::translate(sql, db::Dialect::SQLite), expected);
    }
    void upperAndLowerChangeEveryLetter()
    {
        // Runs the replaced functions for real. The letter ñ lies outside ASCII, so SQLite's
        // built-in versions would leave it as it was; a Null must stay Null and not turn into
        // empty text.
        const db::Recordset rs = m_c->query(QStringLiteral("SELECT UPPER('zuñiga'), LOWER('PEÑA'), UPPER(NULL) IS NULL"));
        QCOMPARE(rs.textAt(0, 0), QStringLiteral("ZUÑIGA"));
        QCOMPARE(rs.textAt(0, 1), QStringLiteral("peña"));
        QCOMPARE(rs.number(2), 1.0);
    }

    void prefixBounds_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("past");
        // The upper bound raises the last character by one, so SANT gives SANU, and the bound
        // itself is not part of the range.
        QTest::newRow("letters") << "SANT" << "SANU";
        QTest::newRow("empty takes all") << "" << QString(QChar(0xFFFF));
        // 0xFFFF cannot be raised any further, so the bound grows by another such character
        // instead.
        QTest::newRow("last code point") << QString(QStringLiteral("A") + QChar(0xFFFF))
                                         << QString(QStringLiteral("A") + QChar(0xFFFF) + QChar(0xFFFF));
    }
    void prefixBounds()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, past);
        QCOMPARE(db::dialect::prefixBounds(prefix), std::make_pair(prefix, past));
        // Every text that begins with the prefix lies inside the bounds.
        const QString inside = prefix + QStringLiteral("ZZZ");
        // For SANT this tries SANTZZZ, which is not below SANT and is below SANU. QString compares
        // code units, so the result does not depend on a locale.
        QVERIFY(inside >= prefix && inside < past);
    }

    // A result's columns are named as the statement names them, on either
    // database: an alias as it is written, whatever its source is called.
    void resultColumnsAreNamedAsTheStatementNamesThem_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("columns") << "SELECT Code, Amount FROM Laboratory..tbScratch"
                                 << QStringList{QStringLiteral("Code"), QStringLiteral("Amount")};
        // PostgreSQL folds unquoted names to lower case, so the spelling NOTE has to be recovered
        // from the statement, and must not be swapped for Note, the column it comes from.
        QTest::newRow("alias spelled otherwise than its source")
            << "SELECT s.Note AS NOTE, s.Amount AS amount, s.Code FROM Laboratory..tbScratch s ORDER BY s.Note"
            << QStringList{QStringLiteral("NOTE"), QStringLiteral("amount"), QStringLiteral("Code")};
        QTest::newRow("a cast's type is no alias")
            << "SELECT CAST(Code AS text) AS Text, COALESCE(Note, '') AS note FROM Laboratory..tbScratch"
            << QStringList{QStringLiteral("Text"), QStringLiteral("note")};
        // The inner AS NOTE stands inside brackets and differs from the outer Note only in case;
        // taking it for a result alias would rename the first column.
        QTest::newRow("a subquery's alias is not the result's")
            << "SELECT Note, (SELECT MAX(x.Code) AS NOTE FROM Laboratory..tbScratch x) AS Top FROM Laboratory..tbScratch"
            << QStringList{QStringLiteral("Note"), QStringLiteral("Top")};
    }
    void resultColumnsAreNamedAsTheStatementNamesThem()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code, Amount, Note) VALUES ('A', 1, 'n')"));
        QCOMPARE(m_c->query(sql).fieldNames(), names);
    }

    void emptyTextIsStoredAsText()
    {
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code, Note) VALUES (?, ?)"), {QString(), QVariant()});
        const db::Recordset rs = m_c->query(QStringLiteral("SELECT Code IS NULL, Note IS NULL FROM Laboratory..tbScratch"));
        QCOMPARE(rs.number(0), 0.0); // a null QString is still the empty text
        QCOMPARE(rs.number(1), 1.0); // an invalid QVariant is a Null
    }

    void procedureArgumentsTravelByPosition()
    {
        db::Recordset rs = m_c->call(QStringLiteral("Lab_EchoArgs"), {QStringLiteral("A"), 2, QStringLiteral("C")});
        QCOMPARE(rs.text(QStringLiteral("First")), QStringLiteral("A"));
        // Column names are found without regard to case: the statement calls this one Second.
        // Numbered columns count from 0.
        QCOMPARE(rs.number(QStringLiteral("second")), 2.0);
        QCOMPARE(rs.text(2), QStringLiteral("C"));
        // The trailing parameter keeps its default, here a Null.
        QVERIFY(rs.value(3).isNull());
        QCOMPARE(rs.text(3), QString());
        QCOMPARE(rs.number(3), 0.0);
    }

    void trailingDefaultsFillShortCalls()
    {
        db::Recordset rs = m_c->call(QStringLiteral("Lab_EchoArgs"), {QStringLiteral("A"), QStringLiteral("B")});
        // Two arguments meet four parameters, so the third takes its default, without the quotes
        // it was declared with.
        QCOMPARE(rs.text(2), QStringLiteral("x"));
    }

    void procedureNamesIgnoreCaseAndDatabase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Lab_EchoArgs";
        QTest::newRow("lower") << "lab_echoargs";
        QTest::newRow("two dots") << "laboratory..lab_echoargs";
        QTest::newRow("dbo") << "Laboratory.dbo.LAB_ECHOARGS";
    }
    void procedureNamesIgnoreCaseAndDatabase()
    {
        QFETCH(QString, name);
        // All spellings must lead to the same body, which echoes its first argument; the integer 1
        // reads back as the text 1.
        QCOMPARE(m_c->call(name, {1, 2}).text(0), QStringLiteral("1"));
    }

    // One body per name: a second registration under the same name, however
    // written, stops the registry being built and leaves the first in place.
    void aNameRegisteredTwiceIsRefused_data()
    {
        QTest::addColumn<QString>("second");
        QTest::newRow("same") << "Lab_EchoArgs";
        QTest::newRow("other case") << "LAB_ECHOARGS";
        QTest::newRow("with database") << "Laboratory..lab_echoargs";
        QTest::newRow("by query") << "Lab_ScratchByCode";
    }
    void aNameRegisteredTwiceIsRefused()
    {
        QFETCH(QString, second);
        // The const is added only when scratchProcedures returns; the registry itself was created
        // non-const, so casting it away is allowed.
        auto r = std::const_pointer_cast<db::ProcedureRegistry>(scratchProcedures());
        const db::ProcedureDefinition *first = r->find(second);
        QVERIFY(first);
        // Name and parameters are copied before the second registration is tried, so the checks at
        // the end compare with the state from before it.
        const QString name = first->name;
        const QStringList params = first->params;
        QString message;
        try {
            // The row's tag picks the way of registering: addQuery must refuse a taken name just
            // as add does.
            if (QTest::currentDataTag() == QLatin1String("by query"))
                r->addQuery(second, {}, QStringLiteral("SELECT 1"));
            else
                r->add(second, {}, db::Access::Reads, [](db::ProcedureContext &) { return db::Recordset(); });
        } catch (const db::DbError &e) {
            message = e.providerText();
        }
        // The message gives the name as first registered, so the row LAB_ECHOARGS still expects
        // Lab_EchoArgs. If nothing was thrown, the message is empty and this comparison fails.
        QCOMPARE(message, QStringLiteral("Procedure %1 is registered twice.").arg(name));
        QCOMPARE(r->find(second)->name, name);
        QCOMPARE(r->find(second)->params, params);
    }
    void badCallsCarryTheProvidersText_data()
    {
        // The expected texts follow SQL Server's wording. Lab_EchoArgs has two required parameters
        // and two with defaults, so one argument leaves @second missing and five are one too many.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("argCount");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown") << "Lab_Nothing" << 0 << "Could not find stored procedure 'Lab_Nothing'.";
        QTest::newRow("too few") << "Lab_EchoArgs" << 1
                                 << "Procedure or function 'Lab_EchoArgs' expects parameter '@second', which was not supplied.";
        QTest::newRow("too many") << "Lab_EchoArgs" << 5
                                  << "Procedure or function Lab_EchoArgs has too many arguments specified.";
    }
    void badCallsCarryTheProvidersText()
    {
        QFETCH(QString, name);
        QFETCH(int, argCount);
        QFETCH(QString, message);
        QVariantList args;
        for (int i = 0; i < argCount; ++i)
            args << i;
        try {
            m_c->call(name, args);
            // QFAIL records the failure and returns; it throws nothing the catch below could take
            // for the expected error.
            QFAIL("no error");
        } catch (const db::DbError &e) {
            QCOMPARE(e.providerText(), message);
        }
    }

    void statementErrorsCarryTheServersText()
    {
        try {
            m_c->query(QStringLiteral("SELECT * FROM Laboratory..tbMissing"));
            QFAIL("no error");
        } catch (const db::DbError &e) {
            // SQLite's words, or the server's.
            QVERIFY2(e.providerText().contains(QStringLiteral("no such table"))
                         || e.providerText().contains(QStringLiteral("does not exist")),
                     qPrintable(e.providerText()));
        }
    }

    void namedPlaceholdersMayRepeat()
    {
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code, Amount, Note) VALUES ('A', 1, 'Z'), "
                                    "('B', 2, 'A'), ('C', 3, 'C')"));
        // A matches the first row by its Code and the second by its Note; the third matches
        // neither. A count of 2 therefore shows that both places of :code received the value.
        const db::Recordset rs = m_c->call(QStringLiteral("Lab_ScratchByCode"), {QStringLiteral("A")});
        QCOMPARE(rs.recordCount(), 2);
    }

    void valuesTypedByTheUserStayValues()
    {
        // Through a placeholder the quote and the DROP TABLE are plain characters. The row is
        // found again by the same text, so the table still stands and the value was stored
        // unaltered.
        const QString hostile = QStringLiteral("x'); DROP TABLE tbScratch; --");
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code) VALUES (?)"), {hostile});
        const db::Recordset rs = m_c->call(QStringLiteral("Lab_ScratchByCode"), {hostile});
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text(QStringLiteral("code")), hostile);
    }

    void nullsReadAsEmptyTextOrZero()
    {
        // All three columns are Null: read as text they give an empty string and as a number 0, so
        // callers need no Null check for these.
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code, Amount, Note) VALUES (NULL, NULL, NULL)"));
        db::Recordset rs = m_c->query(QStringLiteral("SELECT Code, Amount, Note FROM Laboratory..tbScratch"));
        QCOMPARE(rs.text(0), QString());
        QCOMPARE(rs.number(1), 0.0);
        QCOMPARE(db::nzInteger(rs.value(QStringLiteral("Note"))), 0);
        QCOMPARE(db::nzText(QVariant()), QString());
    }

    void readingPastTheEndOrAMissingColumnFails()
    {
        db::Recordset rs = m_c->query(QStringLiteral("SELECT 1 AS One"));
        // A new result stands on its first row, so this failure comes from the missing column
        // alone. After moveNext passes the only row, even an existing column must fail.
        QVERIFY_THROWS_EXCEPTION(db::DbError, rs.value(QStringLiteral("Two")));
        rs.moveNext();
        QVERIFY(rs.eof());
        QVERIFY_THROWS_EXCEPTION(db::DbError, rs.value(0));
    }

    void aFailedSaveRollsBackWhole()
    {
        try {
            // The second insert throws before commit is reached. Leaving the block destroys the
            // Transaction, which rolls back the first insert as well.
            db::Transaction t(*m_c);
            m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code) VALUES ('first')"));
            m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbNoSuchTable (Code) VALUES ('second')"));
            t.commit();
            QFAIL("no error");
        } catch (const db::DbError &) {
        }
        QVERIFY(!m_c->inTransaction());
        QCOMPARE(scratchCount(), 0);
    }

    void aWritingProcedureIsAllOrNothing()
    {
        // The 1 sets failSecond, so the error comes after the first insert. No transaction is open
        // here, so the call has to bring its own to undo that row.
        QVERIFY_THROWS_EXCEPTION(db::DbError, m_c->call(QStringLiteral("Lab_AddTwoRows"), {QStringLiteral("P"), 1}));
        QCOMPARE(scratchCount(), 0);
        m_c->call(QStringLiteral("Lab_AddTwoRows"), {QStringLiteral("P"), 0});
        QCOMPARE(scratchCount(), 2);
    }

    // A writer that read its arguments by position would write into the
    // wrong columns once a parameter is added in front; a writer declared
    // as a reader would run outside a transaction of its own. Both fail at
    // their first call, and write nothing.
    void aWrongDeclarationFailsAtOnce_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("told");
        QTest::newRow("writer reading by position") << "Lab_WriterByPosition" << "reads its arguments by name";
        QTest::newRow("reader that writes") << "Lab_ReaderThatWrites" << "is declared as a reader";
    }
    void aWrongDeclarationFailsAtOnce()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, told);
        QString message;
        try {
            m_c->call(procedure, {QStringLiteral("P")});
        } catch (const db::DbError &e) {
            message = e.providerText();
        }
        // A call that throws nothing leaves the message empty, and the test fails here.
        QVERIFY2(message.contains(told), qPrintable(message));
        QCOMPARE(scratchCount(), 0);
        // The connection writes again afterwards.
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code) VALUES ('after')"));
        QCOMPARE(scratchCount(), 1);
    }

    void aProcedureInsideASaveSharesItsTransaction()
    {
        {
            db::Transaction t(*m_c);
            // The procedure joins the transaction already open and does not commit by itself. Its
            // two rows are visible to m_c inside the block and gone once the block ends without a
            // commit.
            m_c->call(QStringLiteral("Lab_AddTwoRows"), {QStringLiteral("P"), 0});
            QCOMPARE(scratchCount(), 2);
        } // not committed
        QCOMPARE(scratchCount(), 0);
    }

    void aCommittedSaveStays()
    {
        db::Transaction t(*m_c);
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code) VALUES ('kept')"));
        t.commit();
        // A second connection sees only committed rows; counting through m_c could not tell a
        // committed row from a pending one.
        auto other = m_db->open();
        QCOMPARE(other->query(QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbScratch")).number(0), 1.0);
    }

    void oneSaveSpansDatabases()
    {
        // Created before the transaction starts, so the rollback leaves the table in place for the
        // count at the end.
        m_c->execute(QStringLiteral("CREATE TABLE Billing.tbScratch (Code TEXT)"));
        try {
            db::Transaction t(*m_c);
            m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code) VALUES ('lab')"));
            m_c->execute(QStringLiteral("INSERT INTO Billing..tbScratch (Code) VALUES ('bill')"));
            // Both inserts have succeeded by now; the error is thrown by hand so that the rollback
            // must undo rows in two databases.
            throw db::DbError(QStringLiteral("stop"));
        } catch (const db::DbError &) {
        }
        QCOMPARE(scratchCount(), 0);
        QCOMPARE(m_c->query(QStringLiteral("SELECT COUNT(*) FROM Billing..tbScratch")).number(0), 0.0);
    }

    void counterRowAdvancesAndIsWrittenBack()
    {
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbLabSlip (ChargeSlip, RequestNum) VALUES (12345, 0)"));
        // The row holds the last number given out, not the next one free: 12345 is raised to
        // 12346, and that value is both stored and returned.
        QCOMPARE(db::takeNextNumber(*m_c, QStringLiteral("LABORATORY..tbLabSlip"), QStringLiteral("ChargeSlip")), 12346);
        QCOMPARE(m_c->query(QStringLiteral("SELECT ChargeSlip FROM Laboratory..tbLabSlip")).number(0), 12346.0);
    }

    void counterTakenInsideASaveIsUndoneWithIt()
    {
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbLabSlip (ChargeSlip, RequestNum) VALUES (7, 0)"));
        {
            db::Transaction t(*m_c);
            // The draw takes part in the surrounding save. It returns 8, but without a commit the
            // row goes back to 7 and the next draw would give 8 again.
            QCOMPARE(db::takeNextNumber(*m_c, QStringLiteral("LABORATORY..tbLabSlip"), QStringLiteral("ChargeSlip")), 8);
        }
        QCOMPARE(m_c->query(QStringLiteral("SELECT ChargeSlip FROM Laboratory..tbLabSlip")).number(0), 7.0);
    }

    void missingCounterRowIsAnError()
    {
        // No row was inserted into tbLabSlip, so there is nothing to advance. The draw must fail
        // instead of starting a count of its own, and must leave no transaction open behind it.
        QVERIFY_THROWS_EXCEPTION(
            db::DbError, db::takeNextNumber(*m_c, QStringLiteral("LABORATORY..tbLabSlip"), QStringLiteral("ChargeSlip")));
        QVERIFY(!m_c->inTransaction());
    }

    void twoWorkstationsNeverDrawTheSameNumber()
    {
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbLabSlip (ChargeSlip, RequestNum) VALUES (0, 0)"));
        // This process lets go of its connection before the helpers start; m_db stays, since both
        // of them open the database by its locator.
        m_c.reset();
        // The helper programs are built beside the tests.
        const QString worker = QCoreApplication::applicationDirPath() + QStringLiteral("/helper_counter_worker");
        QVERIFY2(QFileInfo::exists(worker), qPrintable(worker));
        const int perWorker = 150;
        QProcess a, b;
        // Both are started before either is waited for, so their draws can overlap.
        a.start(worker, {m_db->locator(), QString::number(perWorker)});
        b.start(worker, {m_db->locator(), QString::number(perWorker)});
        QVERIFY(a.waitForFinished(120000));
        QVERIFY(b.waitForFinished(120000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        QSet<qint64> seen;
        const QList<QByteArray> lines = (a.readAllStandardOutput() + b.readAllStandardOutput()).split('\n');
        for (const QByteArray &line : lines) {
            // Each helper ends its output with a line break, so the split leaves an empty piece at
            // the end.
            if (line.trimmed().isEmpty())
                continue;
            const qint64 n = line.trimmed().toLongLong();
            QVERIFY2(!seen.contains(n), qPrintable(QStringLiteral("number %1 drawn twice").arg(n)));
            seen.insert(n);
        }
        // Starting from 0, two times 150 draws must give 300 different numbers and leave the
        // counter at 300. Together the two checks show that no number was repeated and none
        // skipped.
        QCOMPARE(seen.size(), 2 * perWorker);
        auto c = m_db->open();
        QCOMPARE(c->query(QStringLiteral("SELECT ChargeSlip FROM Laboratory..tbLabSlip")).number(0), 2.0 * perWorker);
    }

    void requeryReadsAgain()
    {
        // The result keeps its procedure and argument, so requery can run the call again and find
        // the row added in the meantime.
        db::Recordset rs = m_c->call(QStringLiteral("Lab_ScratchByCode"), {QStringLiteral("Q")});
        QCOMPARE(rs.recordCount(), 0);
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code) VALUES ('Q')"));
        db::Recordset shared = rs; // a handle to the same result
        shared.requery();
        QCOMPARE(rs.recordCount(), 1);
    }

    void serverClock()
    {
        const QDateTime now = m_c->serverNow();
        // Allows a few seconds between the database's clock and this machine's, as the two
        // readings are not taken at the same instant.
        QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTime())) < 5);
        const QDateTime fixed(QDate(2026, 12, 24), QTime(5, 59));
        db::setServerClockOverride(fixed);
        QCOMPARE(m_c->serverNow(), fixed);
        db::setServerClockOverride(std::nullopt);
    }

    void connectionStringCarriesNoPassword()
    {
        db::ConnectionSettings s;
        s.driver = QStringLiteral("QPSQL");
        s.host = QStringLiteral("dbserver");
        s.port = 5433;
        s.databaseName = QStringLiteral("hospital");
        s.user = QStringLiteral("laboratory");
        s.options = QStringLiteral("sslmode=verify-full");
        // The settings make a round trip through their text form, in which the port must come back
        // as the number 5433.
        const db::ConnectionSettings back = db::ConnectionSettings::fromConnectionString(s.toConnectionString());
        QCOMPARE(back.host, s.host);
        QCOMPARE(back.port, s.port);
        QCOMPARE(back.databaseName, s.databaseName);
        QCOMPARE(back.user, s.user);
        QCOMPARE(back.options, s.options);
        QVERIFY(back.sameDatabase(s));
        // Without its first letter the word is found whether it is written with a capital or not.
        QVERIFY(!m_c->ConnectionString().contains(QStringLiteral("assword")));

        // The options go to libpq; a password among them is refused.
        const auto keywords = db::serverKeywords(s);
        QVERIFY(keywords.contains(qMakePair(QByteArray("sslmode"), QByteArray("verify-full"))));
        QVERIFY(keywords.contains(qMakePair(QByteArray("user"), QByteArray("laboratory"))));
        s.options = QStringLiteral("sslmode=require password=secret");
        try {
            db::serverKeywords(s);
            QFAIL("a password in the options was taken");
        } catch (const db::DbError &e) {
            // The refusal must not repeat the password, since the provider's text may be shown or
            // logged.
            QVERIFY(!e.providerText().contains(QStringLiteral("secret")));
        }
    }

    void openingAFolderWithoutDatabasesFails()
    {
        QTemporaryDir empty;
        // SQLite by itself creates a missing file when it opens one, so the connection has to
        // notice that the databases are absent and fail instead of starting with empty ones.
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::Connection::open(hospitaldbSettings(empty.path()), scratchProcedures()));
    }

private:
    // Sets the folder alone and leaves every other setting at its default.
    static db::ConnectionSettings hospitaldbSettings(const QString &folder)
    {
        db::ConnectionSettings s;
        s.dataFolder = folder;
        return s;
    }
};

LAB_TEST_MAIN(tst_Connection)
#include "tst_connection.moc"

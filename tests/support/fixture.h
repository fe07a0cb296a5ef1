#pragma once

#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

// The password of every login in a test database.
inline const QString TestPassword = QStringLiteral("lab-test-pass");

// Whether this run works on the test server (CTest's "<test>_server" runs,
// LAB_TEST_BACKEND=server) rather than on the embedded database. Every test
// that uses TestDatabase runs both ways; a test program about the embedded
// files alone declares itself with LAB_TEST_MAIN_EMBEDDED.
bool onServer();

// In a test function about the embedded files: skipped on the server run.
#define LAB_SKIP_ON_SERVER(why)                                                                                        \
    if (testsupport::onServer())                                                                                       \
    QSKIP(why)
// For prepareTestRun: a server run whose server is not there skips whole
// (exit code 77, which CTest reports as skipped), saying why.
void prepareBackend();

// A fresh hospital database made from the project's own schema: on the
// embedded database a folder of its own, on the test server a server
// database of its own; either goes away with the fixture.
class TestDatabase {
public:
    explicit TestDatabase(bool demo = true);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    // The embedded database's folder; on the server an empty folder of the
    // fixture's own.
    QString folder() const { return m_dir.path(); }
    db::ConnectionPtr open() const;
    db::ConnectionSettings settings() const { return m_settings; }
    // What a helper program is given to reach the same database
    // (openLocated()).
    QString locator() const;

private:
    QTemporaryDir m_dir;
    db::ConnectionSettings m_settings;
};

// The settings of the database a locator names (in a helper program that a
// test started: it inherits the run's backend).
db::ConnectionSettings locatedSettings(const QString &locator);

// The settings of a database on the test server (the fixture's own role),
// for a test that makes one itself; and the server's administrative
// connection, which may make and drop databases.
db::ConnectionSettings serverSettings(const QString &databaseName);
db::Connection &serverAdmin();
// A name for a new database of this test run on the test server.
QString newServerDatabaseName();
void dropServerDatabase(const QString &name);

// The start-up's setup of an existing test hospital again: the migrations
// and demo steps that it lacks (setupEmbedded, or updateServerHospital).
hospitaldb::SetupResult setUpAgain(const TestDatabase &database);

// What a database's schema holds, on either backend: the names of a
// table's columns in small letters, and whether an index is there.
QSet<QString> columnsOf(db::Connection &connection, const QString &database, const QString &table);
bool hasIndex(db::Connection &connection, const QString &database, const QString &index);

// For a test that needs a row whose reference is gone (an exam deleted
// under its profile): while it lives, the references of table are not
// checked (on SQLite none of the connection's; on the server the table's
// are dropped, in the test's own database).
class UncheckedReferences {
public:
    UncheckedReferences(db::Connection &connection, const QString &table);
    ~UncheckedReferences();
    UncheckedReferences(const UncheckedReferences &) = delete;
    UncheckedReferences &operator=(const UncheckedReferences &) = delete;

private:
    db::Connection &m_connection;
};

// For a test of a save that breaks half-way, as on a full disk: while it
// lives (or until remove()), adding a row to table ("Billing..tbBillingCharge")
// whose column holds value (compared as text) fails with message. A trigger
// on either database.
class FailingInsert {
public:
    FailingInsert(db::Connection &connection, const QString &table, const QString &column, const QString &value,
                  const QString &message);
    ~FailingInsert();
    FailingInsert(const FailingInsert &) = delete;
    FailingInsert &operator=(const FailingInsert &) = delete;
    void remove();

private:
    db::Connection &m_connection;
    QString m_database;
    QString m_table;
    bool m_active = true;
};

// How the database would run a statement: SQLite's query plan, or the
// server's (with whole-table and bitmap scans ruled out wherever an index
// serves, since any plan is cheap on the small tables of a test). Whether it
// reads an index, and whether it sorts rows the index did not give in order.
QString queryPlan(db::Connection &connection, const QString &sql, const QVariantList &args = {});
bool planUses(const QString &plan, const QString &index);
bool planSorts(const QString &plan);

// The number of rows of every table of every database of the connection
// ("Patient_Data.tbMaster"), but the record of the schema changes: what
// "every row is still there" is checked against.
QMap<QString, qint64> rowCounts(db::Connection &connection);

// The texts of one column of every row of a result, in order.
QStringList columnTexts(const db::Recordset &rs, int col);
// Each row of the statement's result as one text, its values joined by
// blanks as the program shows them (a number as a number, whatever decimal
// places the server writes; a Null as "-").
QStringList rowTexts(db::Connection &connection, const QString &sql, const QVariantList &binds = {});

} // namespace testsupport

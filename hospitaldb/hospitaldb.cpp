/*
 * Makes, checks, migrates and fills the folder of SQLite files that holds the hospital. An absent
 * or empty folder gets a new set, built beside it and moved in when complete; an existing one has
 * all its files checked before the first migration changes any. Checks and migrations open one
 * file at a time through FileConnection, which throws its own Failure, while the demo steps use a
 * db::Connection over the whole folder. SetupResult collects on the way what was made, applied or
 * removed.
 */
#include "hospitaldb/hospitaldb.h"

#include "hospitaldb/demo/demobacklog.h"
#include "hospitaldb/demo/democharges.h"
#include "hospitaldb/demo/democharging.h"
#include "hospitaldb/demo/demodischarge.h"
#include "hospitaldb/demo/demonursing.h"
#include "hospitaldb/demo/demobloodbank.h"
#include "hospitaldb/demo/demolookups.h"
#include "hospitaldb/demo/demomainwindow.h"
#include "hospitaldb/demo/demoreports.h"
#include "hospitaldb/demo/demopatients.h"
#include "hospitaldb/demo/demoresults.h"
#include "hospitaldb/demo/demousers.h"
#include "hospitaldb/migrations.h"
#include "hospitaldb/setupsteps.h"
#include "hospitaldb/procedures/registry.h"
#include "platform/dates/dates.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/sqlite.h"
#include "platform/db/value.h"
#include "platform/hospital/passwords.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSet>
#include <QTemporaryDir>

#include <functional>

namespace hospitaldb {

namespace {

// Numbers the connection names. Qt keeps connections by name, and adding one under a name in use
// would replace the first.
QAtomicInt g_setupCounter;

// Gives the .sql files directly in the folder, without its subfolders, sorted by path so that the
// order does not depend on the iterator.
QStringList resourceFiles(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.sql")}, QDir::Files);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

QString readResource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("Cannot read %1.").arg(path));
    return QString::fromUtf8(f.readAll());
}

// The name is both the sort key and the key in tbSetupStep: a step that is renamed counts as new
// and runs again on existing demo databases.
struct DemoStep {
    QString name;
    std::function<void(db::Connection &)> run;
};

// Gathers the SQL files and the coded steps, then sorts them by name, so the order of the lines
// below does not decide when a step runs. The functions run later, in applyDemo, and therefore
// hold their own copies of the path and the password.
QList<DemoStep> demoSteps(const QString &password)
{
    QList<DemoStep> steps;
    for (const QString &path : resourceFiles(QStringLiteral(":/hospitaldb/demo"))) {
        steps.append({QFileInfo(path).fileName(), [path](db::Connection &c) {
                          for (const QString &statement : splitStatements(readResource(path)))
                              c.execute(statement);
                      }});
    }
    steps.append({QStringLiteral("15-users"), [password](db::Connection &c) { demo::addUsers(c, password); }});
    steps.append({QStringLiteral("60-mainwindow"), [](db::Connection &c) { demo::addMainWindowData(c); }});
    steps.append({QStringLiteral("70-charges"), [](db::Connection &c) { demo::addCharges(c); }});
    steps.append({QStringLiteral("results-001-entered-results"), [](db::Connection &c) { demo::addResults(c); }});
    // The date is read when the step runs, not when the list is built, so a step added to an older
    // demo database works from that later day.
    steps.append({QStringLiteral("30-patients"), [](db::Connection &c) { demo::addPatients(c, QDate::currentDate()); }});
    steps.append({QStringLiteral("patients-001-lookups"),
                  [](db::Connection &c) { demo::addLookupPatients(c, QDate::currentDate()); }});
    steps.append({QStringLiteral("patients-002-discharge-notices"),
                  [](db::Connection &c) { demo::addDischargeNotices(c, QDateTime::currentDateTime()); }});
    steps.append({QStringLiteral("charging-001-visits"),
                  [](db::Connection &c) { demo::addChargingVisits(c, QDate::currentDate()); }});
    steps.append({QStringLiteral("nursing-001-requests"),
                  [](db::Connection &c) { demo::addNursingRequests(c, QDateTime::currentDateTime()); }});
    steps.append({QStringLiteral("backlog-001-charge-documents"),
                  [](db::Connection &c) { demo::addChargeDocuments(c, QDateTime::currentDateTime()); }});
    steps.append({QStringLiteral("nursing-002-blood-bank-requests"),
                  [](db::Connection &c) { demo::addBloodBankRequests(c, QDateTime::currentDateTime()); }});
    steps.append({QStringLiteral("reports-001-months"), [](db::Connection &c) { demo::addReportMonths(c, QDate::currentDate()); }});
    // Steps that appliedBefore ranks as equal keep the order in which they were appended.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const DemoStep &a, const DemoStep &b) { return appliedBefore(a.name, b.name); });
    return steps;
}

} // namespace

// Built at the first call and then shared by every connection opened here. C++ runs the
// initialiser of a local static once, even when several threads arrive together.
std::shared_ptr<const db::ProcedureRegistry> procedures()
{
    static const std::shared_ptr<const db::ProcedureRegistry> registry = [] {
        // The server gives the names of columns back in small letters: they
        // are read as the schema spells them.
        for (const QString &database : databaseFiles())
            for (const Migration &m : migrations(database))
                db::dialect::addSpellings(readResource(m.path));
        auto r = std::make_shared<db::ProcedureRegistry>();
        procs::registerAll(*r);
        return std::shared_ptr<const db::ProcedureRegistry>(r);
    }();
    return registry;
}

// Sets only the driver and the folder; a caller that needs another value, such as the busy
// timeout, changes its own copy.
db::ConnectionSettings embeddedSettings(const QString &folder)
{
    db::ConnectionSettings s;
    s.driver = QStringLiteral("QSQLITE");
    s.dataFolder = folder;
    return s;
}

// Cuts a script at the semicolons that end statements, leaving those in quotes, comments and
// trigger bodies alone. The text "INSERT INTO t VALUES ('a;b'); -- x;" gives one statement,
// without its semicolon and without the comment.
QStringList splitStatements(const QString &text)
{
    QStringList out;
    QString current;
    bool inQuote = false;
    int blockDepth = 0; // inside BEGIN ... END of a trigger
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // Drops a line comment up to its line end, so a quote or semicolon in it has no effect.
        // The newline put in its place keeps the words on both sides apart.
        if (!inQuote && c == QLatin1Char('-') && i + 1 < n && text.at(i + 1) == QLatin1Char('-')) {
            while (i < n && text.at(i) != QLatin1Char('\n'))
                ++i;
            current += QLatin1Char('\n');
            continue;
        }
        // A doubled quote inside a text flips the flag twice and so leaves it set: in 'it''s; ok'
        // the semicolon is still inside.
        if (c == QLatin1Char('\'')) {
            inQuote = !inQuote;
            current += c;
            continue;
        }
        // Words are taken whole, so that the END in APPEND or the BEGIN in BEGIN_DATE is not
        // counted.
        if (!inQuote && c.isLetter() && (i == 0 || !text.at(i - 1).isLetterOrNumber())) {
            qsizetype j = i;
            while (j < n && (text.at(j).isLetterOrNumber() || text.at(j) == QLatin1Char('_')))
                ++j;
            const QString word = text.mid(i, j - i).toUpper();
            // BEGIN opens a block only when the statement gathered so far holds TRIGGER; a plain
            // BEGIN that starts a transaction still ends at its semicolon.
            if (word == QLatin1String("BEGIN") && current.contains(QLatin1String("TRIGGER"), Qt::CaseInsensitive))
                ++blockDepth;
            else if (word == QLatin1String("END") && blockDepth > 0)
                --blockDepth;
            current += text.mid(i, j - i);
            // One less than the end of the word, since the loop adds one.
            i = j - 1;
            continue;
        }
        // Semicolons inside a trigger body fall through and stay in the text. Between statements
        // the semicolon is dropped, and a blank piece, as in ";;", gives nothing.
        if (!inQuote && blockDepth == 0 && c == QLatin1Char(';')) {
            const QString s = current.trimmed();
            if (!s.isEmpty())
                out << s;
            current.clear();
            continue;
        }
        current += c;
    }
    // The last statement counts even when no semicolon follows it.
    const QString s = current.trimmed();
    if (!s.isEmpty())
        out << s;
    return out;
}


namespace {

// "LAB0" in the header of every database file this application makes: a
// file without it is someone else's (or was made before the mark was set,
// and then holds the tables of its first migration).
constexpr int ApplicationId = 0x4C414230;

const QString Advice = QStringLiteral(
    "Nothing was changed. Restore the file from the latest copy of the database folder, then start the "
    "Laboratory Module again.");

// More than wording: setupEmbedded tests whether a problem starts with this text to choose between
// the two advices, so read-only problems must begin with it.
const QString ReadOnly = QStringLiteral("cannot be written by this user: ");
const QString ReadOnlyAdvice = QStringLiteral(
    "The Laboratory Module does not start, since none of its saves could be kept. Give this user the right to "
    "write the database folder and its files, then start again.");

QString fileLine(const QString &path, const QString &what) { return QStringLiteral("%1\n    %2").arg(path, what); }

// One database file opened alone, for its checks and its migrations.
// Failures keep SQLite's own error, so that damage and read-only files can
// be told from the rest.
class FileConnection {
public:
    // The statement is the translated one that SQLite was given, and is empty when the file could
    // not even be opened.
    struct Failure {
        QSqlError error;
        QString statement;
    };

    // With create, SQLite makes the file at the plain path. Otherwise the file is named by a URI,
    // which Qt hands on as such only with the option QSQLITE_OPEN_URI.
    FileConnection(const QString &path, bool create) : m_name(QStringLiteral("lab-file-%1").arg(g_setupCounter.fetchAndAddRelaxed(1)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        if (create) {
            db.setDatabaseName(path);
        } else {
            db.setDatabaseName(db::sqlite::existingFileUri(path));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        }
        if (!db.open())
            throw Failure{db.lastError(), QString()};
        // Fifteen seconds. The wait is a member because prepare gets its address, and exec ends it
        // after each statement.
        m_wait.timeoutMs = 15000;
        db::sqlite::prepare(db, &m_wait);
    }
    // Rolls back a transaction that an exception left open. The inner block makes the local handle
    // go before removeDatabase, which Qt requires: a connection must not be removed while handles
    // or queries use it.
    ~FileConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen()) {
                if (m_inTransaction)
                    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // A copy would close and remove the same named connection a second time.
    FileConnection(const FileConnection &) = delete;
    FileConnection &operator=(const FileConnection &) = delete;

    // The false keeps Qt from opening the connection again if it is closed.
    QSqlDatabase handle() const { return QSqlDatabase::database(m_name, false); }

    // Translates the statement to SQLite's dialect and binds the arguments in order, one for each
    // question mark. Binding happens only after prepare succeeded; a failure in either step
    // throws.
    QSqlQuery exec(const QString &sql, const QVariantList &args = {})
    {
        const QString text = db::dialect::translate(sql, db::Dialect::SQLite);
        QSqlQuery q(handle());
        const bool ok = q.prepare(text) && [&] {
            for (const QVariant &v : args)
                q.addBindValue(v);
            return q.exec();
        }();
        // Ends the wait for failed statements too, so that the next one starts with its full time.
        m_wait.finished();
        if (!ok)
            throw Failure{q.lastError(), text};
        return q;
    }
    // The first column of the first row, or a null QVariant when there is no row, which toInt
    // reads as 0 and toString as empty text.
    QVariant value(const QString &sql, const QVariantList &args = {})
    {
        QSqlQuery q = exec(sql, args);
        return q.next() ? q.value(0) : QVariant();
    }
    // IMMEDIATE takes the write lock at once. What is read after it cannot be changed by another
    // program before the commit.
    void begin()
    {
        exec(QStringLiteral("BEGIN IMMEDIATE"));
        m_inTransaction = true;
    }
    void commit()
    {
        // The flag is cleared only when COMMIT succeeded: exec throws otherwise, and the
        // destructor then rolls back.
        exec(QStringLiteral("COMMIT"));
        m_inTransaction = false;
    }

private:
    QString m_name;
    db::sqlite::LockWait m_wait;
    bool m_inTransaction = false;
};

// Prefers SQLite's own message; Qt's text stands in when that is empty.
QString failureText(const FileConnection::Failure &f)
{
    QString t = f.error.databaseText().trimmed();
    return t.isEmpty() ? f.error.text().trimmed() : t;
}

// An empty name gives false without a query.
bool hasTable(FileConnection &c, const QString &table)
{
    return !table.isEmpty()
        && c.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {table}).toInt()
        > 0;
}

// The migrations of this build that the file has not had, applied in order
// inside one write transaction, each recorded by name: all of them or none.
QStringList migrate(FileConnection &c, const QString &database)
{
    const QList<Migration> all = migrations(database);
    // Read twice, before and after the write lock is taken, hence a function. A file without the
    // table has had no migration.
    const auto recorded = [&c] {
        QSet<QString> names;
        if (hasTable(c, QStringLiteral("tbSchemaMigration"))) {
            QSqlQuery q = c.exec(QStringLiteral("SELECT MigrationName FROM tbSchemaMigration"));
            while (q.next())
                names << q.value(0).toString();
        }
        return names;
    };
    const bool marked = c.value(QStringLiteral("PRAGMA application_id")).toInt() == ApplicationId;
    QSet<QString> done = recorded();
    // Compares names only: a migration that was applied once does not run again when its text
    // changes.
    const bool pending = std::any_of(all.begin(), all.end(), [&](const Migration &m) { return !done.contains(m.name); });
    // The usual start ends here, without a write lock. A file with nothing pending but no mark
    // goes on, is marked below and still returns an empty list.
    if (!pending && marked)
        return {};

    QStringList applied;
    c.begin();
    // Another program may have applied them while this one waited.
    done = recorded();
    // Inside the transaction, so a failed first migration leaves no table behind either.
    c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tbSchemaMigration ("
                          "MigrationName TEXT PRIMARY KEY, AppliedDate TEXT NOT NULL)"));
    for (const Migration &m : all) {
        if (done.contains(m.name))
            continue;
        for (const QString &statement : statementsOf(m)) {
            try {
                c.exec(statement);
            } catch (const FileConnection::Failure &failure) {
                // Damage goes on as a Failure, which setupEmbedded reports with the advice to
                // restore the file. Other errors become a DbError that names the migration and
                // passes that handler. In both cases the destructor of the connection rolls back.
                if (db::sqlite::isDamaged(failure.error))
                    throw;
                throw db::DbError(QStringLiteral("The change %1 of this build could not be made to the database %2 "
                                                 "(%3). Nothing of it was kept.")
                                      .arg(m.name, database, failureText(failure)),
                                  statement);
            }
        }
        c.exec(QStringLiteral("INSERT INTO tbSchemaMigration (MigrationName, AppliedDate) VALUES (?, ?)"),
               {m.name, appliedNow()});
        applied << database + QLatin1Char('/') + m.name;
    }
    c.exec(QStringLiteral("PRAGMA application_id = %1").arg(ApplicationId));
    c.commit();
    return applied;
}

// A file this large is read whole at the first start of each day only:
// reading a hospital's patient database takes seconds.
constexpr qint64 WholeCheckBytes = 64 * 1024 * 1024;

// What is wrong with an existing database file, empty when it is sound:
// empty, not a database, damaged, someone else's, or read-only. Every start
// reads its header, its schema and its size; whole reads every page.
QString problemOf(const QString &path, const QString &database, bool whole)
{
    // Tested before SQLite sees the file, because SQLite takes an empty file for a valid database
    // without tables.
    QFile file(path);
    if (file.size() == 0)
        return QStringLiteral("is empty.");
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot be read by this user (%1).").arg(file.errorString());
    // The header is 15 characters and a zero byte; the length is given because the text would
    // otherwise end at the zero.
    if (file.read(16) != QByteArray("SQLite format 3\0", 16))
        return QStringLiteral("is damaged: it is no database file.");
    // Closed before SQLite opens the file: on Unix, closing any handle of a file drops the locks
    // that the same process holds on it.
    file.close();
    try {
        FileConnection c(path, false);
        // The first query makes SQLite read the schema, so damage there shows up here as a
        // Failure.
        c.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        const qint64 pages = c.value(QStringLiteral("PRAGMA page_count")).toLongLong();
        const qint64 pageSize = c.value(QStringLiteral("PRAGMA page_size")).toLongLong();
        // With 100 pages of 4096 bytes the file needs 409600 bytes: at 300000 it is reported. A
        // longer file passes.
        if (pages * pageSize > QFileInfo(path).size())
            return QStringLiteral("is damaged: it is shorter than its pages, part of it is missing.");
        if (whole) {
            // The 1 stops the check at the first problem, which is enough for the message; a sound
            // file answers "ok".
            const QString check = c.value(QStringLiteral("PRAGMA quick_check(1)")).toString();
            if (check != QLatin1String("ok"))
                return QStringLiteral("is damaged (%1).").arg(check);
        }
        const int id = c.value(QStringLiteral("PRAGMA application_id")).toInt();
        // A file with no mark passes if it holds the first table of this database, and migrate
        // then marks it. Any other mark is refused, whatever tables the file has.
        if (id != ApplicationId && !(id == 0 && hasTable(c, firstTable(database))))
            return QStringLiteral("is not a database of the Laboratory Module.");
        // Asked of both, since SQLite may fall back to read-only access without an error and Qt
        // looks at the rights on the file.
        if (db::sqlite::openedReadOnly(c.handle()) || !QFileInfo(path).isWritable())
            return ReadOnly + QStringLiteral("it is read-only.");
    } catch (const FileConnection::Failure &f) {
        if (db::sqlite::isDamaged(f.error))
            return QStringLiteral("is damaged (%1).").arg(failureText(f));
        return QStringLiteral("cannot be opened (%1).").arg(failureText(f));
    }
    return {};
}

// The prefix must stay the same as in the LIKE of wholeChecks, or the stored days are not found.
QString checkedKey(const QString &database) { return QStringLiteral("Checked ") + database; }

// The day each large file was last read whole, kept in master.db; none when
// it cannot be read (then every file is read whole).
QMap<QString, QString> wholeChecks(const QString &master)
{
    QMap<QString, QString> out;
    try {
        FileConnection c(master, false);
        // A file without the table gives no days, so the large files are read whole.
        if (!hasTable(c, QStringLiteral("tbSetupInfo")))
            return out;
        QSqlQuery q = c.exec(QStringLiteral("SELECT InfoKey, InfoValue FROM tbSetupInfo WHERE InfoKey LIKE 'Checked %'"));
        while (q.next())
            out.insert(q.value(0).toString(), q.value(1).toString());
    } catch (const FileConnection::Failure &) {
    }
    return out;
}

// Only one program at a time checks, makes or migrates the folder, so that
// none takes another's half-moved files for a damaged hospital. Without
// rights beside the folder there is no lock, and the checks say why.
class SetupLock {
public:
    // The lock file lies beside the folder, not in it, so that a new folder still counts as empty.
    // The lock is held as long as this object lives.
    explicit SetupLock(const QString &folder) : m_lock(QDir(folder).absolutePath() + QStringLiteral(".lock"))
    {
        m_lock.setStaleLockTime(0); // a lock is stale only when its program is gone
        // The parent folder must exist before the lock file can be made in it.
        QDir().mkpath(QFileInfo(QDir(folder).absolutePath()).absolutePath());
        m_lock.tryLock(60000);
    }

private:
    QLockFile m_lock;
};

// Hidden and system entries count as well, so a folder that holds only such files is not taken for
// an empty one.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A folder also needs the execute right, without which its owner could not enter it.
void ownerOnly(const QString &path, bool folder)
{
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (folder)
        p |= QFile::ExeOwner;
    QFile::setPermissions(path, p);
}

} // namespace

// Runs the steps that tbSetupStep does not list yet, in sorted order. It serves new databases and
// existing ones alike, so a demo database made earlier gets the steps added since.
void applyDemo(db::Connection &c, bool fresh, const QString &password, SetupResult &result)
{
    for (const DemoStep &step : demoSteps(password)) {
        const db::Recordset done =
            c.query(QStringLiteral("SELECT StepName FROM tbSetupStep WHERE StepName = ?"), {step.name});
        if (!done.isEmpty())
            continue;
        // The step is not recorded either, so this test is met again at later starts.
        if (!fresh && step.name == QLatin1String("15-users"))
            continue; // the logins of an existing database are its own
        // The step and its record are kept together: a step that fails leaves nothing and runs
        // again from its beginning at the next start, while the steps before it stay.
        db::Transaction t(c);
        step.run(c);
        c.execute(QStringLiteral("INSERT INTO tbSetupStep (StepName, AppliedDate) VALUES (?, ?)"),
                  {step.name, QDateTime::currentDateTime().toString(Qt::ISODate)});
        t.commit();
        result.appliedSteps << step.name;
    }
}

// Writes the Demo flag in both cases, since demoDatabase decides by it at every later start
// whether demo steps may be added.
void fillNewHospital(db::Connection &c, const SetupOptions &options, SetupResult &result)
{
    c.execute(QStringLiteral("INSERT INTO tbSetupInfo (InfoKey, InfoValue) VALUES ('Demo', ?)"),
              {options.demo ? QStringLiteral("1") : QStringLiteral("0")});
    c.execute(QStringLiteral("INSERT INTO tbSetupInfo (InfoKey, InfoValue) VALUES ('Created', ?)"),
              {QDateTime::currentDateTime().toString(Qt::ISODate)});
    if (!options.demo)
        return;
    QString password = options.demoPassword;
    // A generated password is handed back in the result, because addUsers stores only its hash and
    // it could not be read again later.
    if (password.isEmpty()) {
        password = hospital::generatePassword();
        result.generatedPassword = password;
    }
    applyDemo(c, true, password, result);
}

// A missing row counts as no, so demo data is added only where the flag is exactly "1".
bool demoDatabase(db::Connection &c)
{
    const db::Recordset flag = c.query(QStringLiteral("SELECT InfoValue FROM tbSetupInfo WHERE InfoKey = 'Demo'"));
    return !flag.isEmpty() && flag.text(0) == QLatin1String("1");
}

namespace {

// A program killed in the middle of a save across several files may leave
// its super-journal (master.db-mj...) behind. Once this program holds every
// file exclusively, no other one is saving, and the journals of any killed
// save were rolled back when the files were locked; a super-journal left
// then names no live journal (a journal that was only begun is ignored by
// SQLite) and can go. Nothing is removed while another program uses the
// files.
QStringList removeStaleSuperJournals(const QString &folder)
{
    const QDir dir(folder);
    // Most starts find none and end here, without opening a connection or taking a lock.
    const QStringList stale = dir.entryList({QStringLiteral("master.db-mj*")}, QDir::Files | QDir::Hidden);
    if (stale.isEmpty())
        return {};
    db::ConnectionSettings settings = embeddedSettings(folder);
    // No waiting: a file in use ends the attempt at once instead of holding up the start.
    settings.busyTimeoutMs = 0;
    db::ConnectionPtr c = db::Connection::open(settings, procedures());
    try {
        c->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        // Reading every file takes its lock and rolls back what a killed
        // save left in its journal.
        for (const QString &name : databaseFiles())
            c->query(QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master").arg(name == QLatin1String("master") ? QStringLiteral("main") : name));
    } catch (const db::DbError &) {
        return {}; // another program is using the files: next time
    }
    // A journal that SQLite would still roll back (its first byte is not
    // zero) means something is not as expected: then nothing goes.
    const QStringList journals = dir.entryList({QStringLiteral("*-journal")}, QDir::Files | QDir::Hidden);
    const bool live = std::any_of(journals.begin(), journals.end(), [&dir](const QString &name) {
        QFile f(dir.filePath(name));
        char first = 0;
        return f.open(QIODevice::ReadOnly) && f.getChar(&first) && first != 0;
    });
    QStringList removed;
    if (!live) {
        // Only names that were really deleted are reported; one that stays is tried again at the
        // next start.
        for (const QString &name : stale)
            if (QFile::remove(dir.filePath(name)))
                removed << name;
    }
    // Comes after the deletions, so that the files stay locked until the last one is done.
    c->execute(QStringLiteral("ROLLBACK"));
    return removed;
}

// A new hospital, made in a folder of its own beside the target and moved
// in only when complete, so that a failure leaves nothing half-made.
void create(const QString &folder, const SetupOptions &options, SetupResult &result)
{
    // Absolute, so that the working folder lies next to the target, where the files can be moved
    // by renaming. QTemporaryDir deletes it when this function ends, also after an exception.
    const QString target = QDir(folder).absolutePath();
    QTemporaryDir work(target + QStringLiteral(".creating-XXXXXX"));
    if (!work.isValid())
        throw db::DbError(QStringLiteral("Cannot create a new database beside %1: %2").arg(target, work.errorString()));
    const QDir w(work.path());
    for (const QString &name : databaseFiles()) {
        const QString path = w.filePath(name + QStringLiteral(".db"));
        FileConnection c(path, true);
        // The rights are narrowed before migrate puts the first table in.
        ownerOnly(path, false);
        result.appliedMigrations << migrate(c, name);
    }
    {
        // In a block of its own, so that the connection is closed before the files are moved;
        // Windows does not rename a file that is open.
        db::ConnectionPtr c = db::Connection::open(embeddedSettings(work.path()), procedures());
        fillNewHospital(*c, options, result);
    }
    if (!QDir().mkpath(target))
        throw db::DbError(QStringLiteral("Cannot create the database folder %1.").arg(target));
    ownerOnly(target, true);
    // master.db last: its presence marks a complete hospital. A rename never
    // replaces a file that is there.
    const QDir dir(target);
    QStringList moved;
    for (const QString &name : databaseFiles()) {
        const QString file = name + QStringLiteral(".db");
        if (!QFile::rename(w.filePath(file), dir.filePath(file))) {
            // The files already moved go back and are deleted with the working folder, so the
            // target is empty again and the next start can try afresh.
            for (const QString &back : moved)
                QFile::rename(dir.filePath(back), w.filePath(back));
            throw db::DbError(QStringLiteral("Cannot move the new database file %1 into %2.").arg(file, target));
        }
        moved << file;
    }
    // Set only after the last file is in place.
    result.created = true;
}

} // namespace

// The order matters: lock, then create or check every file, then migrate, then add demo steps,
// then note the whole checks, and last remove stale journals. A failed check throws before any
// migration runs.
SetupResult setupEmbedded(const QString &folder, const SetupOptions &options)
{
    SetupResult result;
    // QDir takes an empty path for the current directory, which would then be used as the
    // hospital's folder.
    if (folder.trimmed().isEmpty())
        throw db::DbError(QStringLiteral("No database folder is set."));
    // Held until the function returns or throws.
    const SetupLock lock(folder);
    const QDir dir(folder);
    const QString shown = QDir::toNativeSeparators(dir.absolutePath());

    if (!dir.exists() || entriesOf(folder).isEmpty()) {
        create(folder, options, result);
        return result;
    }

    QStringList missing;
    for (const QString &name : databaseFiles())
        if (!QFileInfo::exists(dir.filePath(name + QStringLiteral(".db"))))
            missing << name + QStringLiteral(".db");
    // With all files missing the folder is probably the wrong one; with only some missing it is a
    // damaged hospital. The messages differ, and in neither case is a file made.
    if (missing.size() == databaseFiles().size())
        throw db::DbError(QStringLiteral("The folder\n%1\nholds no hospital database, and it is not empty, so no new one "
                                         "is made in it.\n\nSet Database/Folder in Laboratory.ini to the folder of the "
                                         "hospital database, or to a new, empty folder.")
                              .arg(shown));
    if (!missing.isEmpty())
        throw db::DbError(QStringLiteral("The hospital database in\n%1\nis incomplete: %2 %3 missing.\n\nNothing was "
                                         "changed. Restore the missing %4 from the latest copy of the database folder, "
                                         "then start the Laboratory Module again.")
                              .arg(shown, missing.join(QStringLiteral(", ")),
                                   missing.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                                   missing.size() == 1 ? QStringLiteral("file") : QStringLiteral("files")));

    // SQLite keeps its journals beside the files: a folder it cannot write
    // to makes every save fail.
    if (!QFileInfo(dir.absolutePath()).isWritable())
        throw db::DbError(QStringLiteral("The hospital database cannot be used:\n\n%1\n\n%2")
                              .arg(fileLine(shown, ReadOnly + QStringLiteral("the folder is read-only.")),
                                   ReadOnlyAdvice));
    // In stored form, so that it can be compared as text with the values wholeChecks returns.
    const QString today = dates::stored(QDate::currentDate());
    const QMap<QString, QString> checked = wholeChecks(dir.filePath(QStringLiteral("master.db")));
    QStringList problems;
    QStringList readWhole;
    bool onlyReadOnly = true;
    for (const QString &name : databaseFiles()) {
        const QString path = dir.filePath(name + QStringLiteral(".db"));
        // Files up to 64 MiB are read whole at every start. One of 200 MiB is read whole when its
        // stored day is not today, as at the first start of a day or when no day is stored.
        const bool whole = QFileInfo(path).size() <= WholeCheckBytes || checked.value(checkedKey(name)) != today;
        // Only large files need a stored day; for the small ones it would not be looked at.
        if (whole && QFileInfo(path).size() > WholeCheckBytes)
            readWhole << name;
        // The loop goes on after a problem, so that one message names all the files concerned.
        const QString problem = problemOf(path, name, whole);
        if (problem.isEmpty())
            continue;
        // Stays true only while each problem is a read-only one. A single damaged file among them
        // switches the message to the advice to restore.
        onlyReadOnly = onlyReadOnly && problem.startsWith(ReadOnly);
        problems << fileLine(QDir::toNativeSeparators(path), problem);
    }
    if (!problems.isEmpty())
        throw db::DbError(QStringLiteral("The hospital database cannot be used:\n\n%1\n\n%2")
                              .arg(problems.join(QStringLiteral("\n")), onlyReadOnly ? ReadOnlyAdvice : Advice));

    // A loop of its own, so that no file is changed until all have passed. Each file has its own
    // transaction: if the third fails, the first two keep their migrations, and the next start
    // finds these recorded and skips them.
    for (const QString &name : databaseFiles()) {
        const QString path = dir.filePath(name + QStringLiteral(".db"));
        try {
            FileConnection c(path, false);
            result.appliedMigrations << migrate(c, name);
        } catch (const FileConnection::Failure &f) {
            // A lock that outlasted the wait is no damage: it gets its own text and kind, without
            // the advice to restore.
            if (f.error.type() != QSqlError::NoError && db::sqlite::isBusy(f.error))
                throw db::DbError(db::sqlite::busyText(), f.statement, db::DbError::Kind::Busy);
            throw db::DbError(QStringLiteral("The hospital database cannot be used:\n\n%1\n\n%2")
                                  .arg(fileLine(QDir::toNativeSeparators(path),
                                                QStringLiteral("is damaged (%1).").arg(failureText(f))),
                                       Advice),
                              f.statement);
        }
    }
    {
        // The block closes this connection before removeStaleSuperJournals opens its own and asks
        // for every file exclusively.
        db::ConnectionPtr c = db::Connection::open(embeddedSettings(folder), procedures());
        if (demoDatabase(*c))
            applyDemo(*c, false, QString(), result);
        // Noted only now, when the checks have passed and the migrations are in. The upsert keeps
        // one row for each file, overwritten with the new day.
        for (const QString &name : readWhole)
            c->execute(QStringLiteral("INSERT INTO tbSetupInfo (InfoKey, InfoValue) VALUES (?, ?) "
                                      "ON CONFLICT (InfoKey) DO UPDATE SET InfoValue = excluded.InfoValue"),
                       {checkedKey(name), today});
    }
    result.removedFiles = removeStaleSuperJournals(folder);
    return result;
}


} // namespace hospitaldb

#include "hospitaldb/hospitaldb.h"

#include "hospitaldb/demo/democharges.h"
#include "hospitaldb/demo/demomainwindow.h"
#include "hospitaldb/demo/demopatients.h"
#include "hospitaldb/demo/demousers.h"
#include "hospitaldb/procedures/registry.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"
#include "platform/hospital/passwords.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace hospitaldb {

namespace {

QAtomicInt g_setupCounter;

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

// Applies the schema files of one database to its own file.
void applySchema(const QString &file, const QString &database)
{
    const QString name = QStringLiteral("lab-setup-%1").arg(g_setupCounter.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open())
            throw db::DbError(db.lastError().text());
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        for (const QString &path : resourceFiles(QStringLiteral(":/hospitaldb/schema/") + database)) {
            for (const QString &statement : splitStatements(readResource(path))) {
                if (!q.exec(statement))
                    throw db::DbError(QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), q.lastError().text()),
                                      statement);
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

struct DemoStep {
    QString name;
    std::function<void(db::Connection &)> run;
};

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
    steps.append({QStringLiteral("30-patients"), [](db::Connection &c) { demo::addPatients(c, QDate::currentDate()); }});
    std::stable_sort(steps.begin(), steps.end(), [](const DemoStep &a, const DemoStep &b) { return a.name < b.name; });
    return steps;
}

QStringList databaseFiles()
{
    QStringList names = db::hospitalDatabases();
    names << QStringLiteral("master");
    return names;
}

} // namespace

std::shared_ptr<const db::ProcedureRegistry> procedures()
{
    static const std::shared_ptr<const db::ProcedureRegistry> registry = [] {
        auto r = std::make_shared<db::ProcedureRegistry>();
        procs::registerAll(*r);
        return std::shared_ptr<const db::ProcedureRegistry>(r);
    }();
    return registry;
}

db::ConnectionSettings embeddedSettings(const QString &folder)
{
    db::ConnectionSettings s;
    s.driver = QStringLiteral("QSQLITE");
    s.dataFolder = folder;
    return s;
}

QStringList splitStatements(const QString &text)
{
    QStringList out;
    QString current;
    bool inQuote = false;
    int blockDepth = 0; // inside BEGIN ... END of a trigger
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (!inQuote && c == QLatin1Char('-') && i + 1 < n && text.at(i + 1) == QLatin1Char('-')) {
            while (i < n && text.at(i) != QLatin1Char('\n'))
                ++i;
            current += QLatin1Char('\n');
            continue;
        }
        if (c == QLatin1Char('\'')) {
            inQuote = !inQuote;
            current += c;
            continue;
        }
        if (!inQuote && c.isLetter() && (i == 0 || !text.at(i - 1).isLetterOrNumber())) {
            qsizetype j = i;
            while (j < n && (text.at(j).isLetterOrNumber() || text.at(j) == QLatin1Char('_')))
                ++j;
            const QString word = text.mid(i, j - i).toUpper();
            if (word == QLatin1String("BEGIN") && current.contains(QLatin1String("TRIGGER"), Qt::CaseInsensitive))
                ++blockDepth;
            else if (word == QLatin1String("END") && blockDepth > 0)
                --blockDepth;
            current += text.mid(i, j - i);
            i = j - 1;
            continue;
        }
        if (!inQuote && blockDepth == 0 && c == QLatin1Char(';')) {
            const QString s = current.trimmed();
            if (!s.isEmpty())
                out << s;
            current.clear();
            continue;
        }
        current += c;
    }
    const QString s = current.trimmed();
    if (!s.isEmpty())
        out << s;
    return out;
}

namespace {

// Loads the demo steps that the databases in folder have not had yet.
void applyDemo(db::Connection &c, bool fresh, const QString &password, SetupResult &result)
{
    for (const DemoStep &step : demoSteps(password)) {
        const db::Recordset done =
            c.query(QStringLiteral("SELECT StepName FROM tbSetupStep WHERE StepName = ?"), {step.name});
        if (!done.isEmpty())
            continue;
        if (!fresh && step.name == QLatin1String("15-users"))
            continue; // the logins of an existing database are its own
        db::Transaction t(c);
        step.run(c);
        c.execute(QStringLiteral("INSERT INTO tbSetupStep (StepName, AppliedDate) VALUES (?, ?)"),
                  {step.name, QDateTime::currentDateTime().toString(Qt::ISODate)});
        t.commit();
        result.appliedSteps << step.name;
    }
}

bool demoDatabase(db::Connection &c)
{
    const db::Recordset flag = c.query(QStringLiteral("SELECT InfoValue FROM tbSetupInfo WHERE InfoKey = 'Demo'"));
    return !flag.isEmpty() && flag.text(0) == QLatin1String("1");
}

} // namespace

SetupResult setupEmbedded(const QString &folder, const SetupOptions &options)
{
    SetupResult result;
    const QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        throw db::DbError(QStringLiteral("Cannot create the database folder %1.").arg(folder));

    if (QFileInfo::exists(dir.filePath(QStringLiteral("master.db")))) {
        // An existing hospital: new tables of this build, and the demo rows
        // that belong to them when it is the demo hospital.
        for (const QString &name : databaseFiles())
            applySchema(dir.filePath(name + QStringLiteral(".db")), name);
        db::ConnectionPtr c = db::Connection::open(embeddedSettings(folder), procedures());
        if (demoDatabase(*c))
            applyDemo(*c, false, QString(), result);
        return result;
    }

    // A new hospital is made in a folder of its own and moved in place only
    // when complete, so that a failure leaves nothing half-made behind.
    const QString work = folder + QStringLiteral(".creating");
    QDir(work).removeRecursively();
    if (!QDir().mkpath(work))
        throw db::DbError(QStringLiteral("Cannot create the database folder %1.").arg(work));
    try {
        const QDir w(work);
        for (const QString &name : databaseFiles())
            applySchema(w.filePath(name + QStringLiteral(".db")), name);
        {
            db::ConnectionPtr c = db::Connection::open(embeddedSettings(work), procedures());
            c->execute(QStringLiteral("INSERT INTO tbSetupInfo (InfoKey, InfoValue) VALUES ('Demo', ?)"),
                       {options.demo ? QStringLiteral("1") : QStringLiteral("0")});
            c->execute(QStringLiteral("INSERT INTO tbSetupInfo (InfoKey, InfoValue) VALUES ('Created', ?)"),
                       {QDateTime::currentDateTime().toString(Qt::ISODate)});
            if (options.demo) {
                QString password = options.demoPassword;
                if (password.isEmpty()) {
                    password = hospital::generatePassword();
                    result.generatedPassword = password;
                }
                applyDemo(*c, true, password, result);
            }
        }
        // master.db last: its presence marks a complete hospital.
        QStringList order = db::hospitalDatabases();
        order << QStringLiteral("master");
        for (const QString &name : order) {
            const QString file = name + QStringLiteral(".db");
            QFile::remove(dir.filePath(file));
            if (!QFile::rename(w.filePath(file), dir.filePath(file)))
                throw db::DbError(QStringLiteral("Cannot move %1 into %2.").arg(file, folder));
        }
        QDir(work).removeRecursively();
    } catch (...) {
        QDir(work).removeRecursively();
        throw;
    }
    result.created = true;
    return result;
}

} // namespace hospitaldb

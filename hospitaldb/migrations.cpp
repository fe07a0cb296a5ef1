/*
 * Finds the SQL files that the program carries for each database and puts them in the order in
 * which they are applied. migrations() reads only folder and file names; the text is opened later
 * by statementsOf() or firstTable(), through the path kept in each Migration. One name pattern
 * serves both the check of a name and the sorting, so a file that isMigrationName() rejects is
 * still listed, ahead of the others.
 */
#include "hospitaldb/migrations.h"

#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace hospitaldb {

namespace {

const QRegularExpression &namePattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^([a-z][a-z0-9]*)-(\d{3})-([a-z0-9]+(?:-[a-z0-9]+)*)\.sql$)"));
    return re;
}

// Where a name stands: the first demo steps, named by number alone, come
// first; then core; then every other subsystem.
struct Rank {
    int group = 0;
    QString subsystem;
    int number = 0;
    QString name;
    bool operator<(const Rank &o) const
    {
        // The name comes last so that two files sharing a subsystem and number still have a fixed
        // order.
        return std::tie(group, subsystem, number, name) < std::tie(o.group, o.subsystem, o.number, o.name);
    }
};

// A name outside the pattern keeps group 0, so such names sort by name alone.
// "core-001-counters.sql" becomes group 1, "core", 1; a file of another subsystem gets group 2 and
// follows every core file, whatever its number.
Rank rankOf(const QString &name)
{
    const QRegularExpressionMatch m = namePattern().match(name);
    if (!m.hasMatch())
        return {0, QString(), 0, name};
    const QString subsystem = m.captured(1);
    return {subsystem == QLatin1String("core") ? 1 : 2, subsystem, m.captured(2).toInt(), name};
}

} // namespace

bool isMigrationName(const QString &fileName) { return namePattern().match(fileName).hasMatch(); }

bool appliedBefore(const QString &a, const QString &b) { return rankOf(a) < rankOf(b); }

QList<Migration> migrations(const QString &database)
{
    QList<Migration> out;
    const QString folder = QStringLiteral(":/hospitaldb/schema/") + database;
    QDirIterator it(folder, {QStringLiteral("*.sql")}, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        const QRegularExpressionMatch m = namePattern().match(name);
        Migration mg;
        mg.database = database;
        mg.name = name;
        mg.path = path;
        if (m.hasMatch()) {
            mg.subsystem = m.captured(1);
            mg.number = m.captured(2).toInt();
        }
        out << mg;
    }
    // The directory iterator promises no order, so the list is sorted before anyone applies it.
    std::sort(out.begin(), out.end(), [](const Migration &a, const Migration &b) { return appliedBefore(a.name, b.name); });
    return out;
}

// Empty when the database has no migrations, the first file cannot be opened or it creates no
// table; unlike statementsOf(), nothing is thrown.
QString firstTable(const QString &database)
{
    const QList<Migration> all = migrations(database);
    if (all.isEmpty())
        return {};
    QFile f(all.first().path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression create(QStringLiteral(R"(CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?(\w+))"),
                                           QRegularExpression::CaseInsensitiveOption);
    return create.match(QString::fromUtf8(f.readAll())).captured(1);
}

QStringList databaseFiles()
{
    QStringList names = db::hospitalDatabases();
    names << QStringLiteral("master");
    return names;
}

QStringList statementsOf(const Migration &m)
{
    QFile f(m.path);
    if (!f.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("The migration %1 of %2 cannot be read.").arg(m.name, m.database));
    return splitStatements(QString::fromUtf8(f.readAll()));
}

QString appliedNow() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

} // namespace hospitaldb

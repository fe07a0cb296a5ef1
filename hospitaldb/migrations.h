#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The schema of each hospital database as a list of migrations: files
// hospitaldb/schema/<database>/<subsystem>-<NNN>-<what>.sql, each applied
// once to a database and recorded there by its file name in
// tbSchemaMigration. A subsystem numbers its own files, so branches that
// add migrations side by side never take the same name.
namespace hospitaldb {

struct Migration {
    QString database;  // "Laboratory", ..., "master"
    QString name;      // "core-001-counters.sql"
    QString subsystem; // "core"
    int number = 0;    // 1
    QString path;      // where the file is kept inside the program
};

// "<subsystem>-<NNN>-<what>.sql": the subsystem's folder name in small
// letters, three digits, and a few words with dashes.
bool isMigrationName(const QString &fileName);

// The order of application: core first, since every subsystem stands on it;
// then the other subsystems by name; within a subsystem by number. Demo
// steps follow the same order, after the steps named by number alone that
// the first demo hospital was made of.
bool appliedBefore(const QString &a, const QString &b);

// Every migration of the database in this build, in order.
QList<Migration> migrations(const QString &database);

// The statements of a migration, comments dropped. Throws DbError when its
// file cannot be read.
QStringList statementsOf(const Migration &migration);
// The time a migration is recorded as applied, as tbSchemaMigration keeps it.
QString appliedNow();

// The name of a table the database's first migration makes: a database made
// before migrations were recorded is known by it.
QString firstTable(const QString &database);

// Every database file of the embedded hospital, master.db last.
QStringList databaseFiles();

} // namespace hospitaldb

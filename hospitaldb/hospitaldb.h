#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>

#include <memory>

// The hospital database that the application talks to: the schema of each
// database, the stored procedures and the demo hospital.
namespace hospitaldb {

// Every stored procedure of the hospital database.
std::shared_ptr<const db::ProcedureRegistry> procedures();

struct SetupOptions {
    bool demo = true;
    // The password of every demo login; empty: a new one is generated.
    QString demoPassword;
};

struct SetupResult {
    bool created = false;
    QString generatedPassword; // set only when this call generated it
    QStringList appliedSteps;      // demo steps, by name
    QStringList appliedMigrations; // "Laboratory/core-001-counters.sql"
    QStringList removedFiles;      // stale super-journals
};

db::ConnectionSettings embeddedSettings(const QString &folder);

// Brings the embedded databases in folder up to the schema of this build.
// Only a new or empty folder gets a new hospital (with the demo data when
// asked), made beside it and moved in when complete, the folder 0700 and its
// files 0600. Any other folder must hold every database file, each one a
// sound, writable database of this application; otherwise nothing is
// written and the DbError says which file is missing, empty, damaged,
// foreign or read-only, and what to do. No existing database file is ever
// removed or replaced. Super-journals left by a program killed in the
// middle of a save are removed once no other program is using the files.
SetupResult setupEmbedded(const QString &folder, const SetupOptions &options = {});

// The hospital database on a PostgreSQL server: the six databases and
// master as schemas of the server database that settings names, reached
// under its server role.
//
// Makes the hospital on an empty server database, in one transaction: the
// schemas, the application's case functions, every migration of this build
// recorded as on the embedded database and, when asked, the demo hospital.
// Refuses a database that already holds a hospital (or any of its schemas),
// that is not UTF-8 with the letters' order (locale C), or a server without
// ICU; nothing is changed then.
SetupResult createServerHospital(const db::ConnectionSettings &settings, const SetupOptions &options = {});
// At start-up: the migrations of this build that the server's hospital has
// not had, in one transaction, and a demo hospital's missing demo steps.
// Throws when the database holds no hospital, or part of one.
SetupResult updateServerHospital(const db::ConnectionSettings &settings);

// The statements of a schema or data file, comments dropped.
QStringList splitStatements(const QString &text);

} // namespace hospitaldb

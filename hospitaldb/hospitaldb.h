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
    QStringList appliedSteps;
};

db::ConnectionSettings embeddedSettings(const QString &folder);

// Brings the embedded databases in folder up to the schema of this build,
// creating them (with the demo hospital when asked) when the folder holds
// none. A creation that fails leaves no half-made database behind. Throws
// db::DbError.
SetupResult setupEmbedded(const QString &folder, const SetupOptions &options = {});

// The statements of a schema or data file, comments dropped.
QStringList splitStatements(const QString &text);

} // namespace hospitaldb

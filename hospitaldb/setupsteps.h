#pragma once

#include "hospitaldb/hospitaldb.h"

// What the embedded database and a server's hospital are both set up with.
namespace hospitaldb {

// Loads the demo steps that the hospital has not had yet, each in a
// transaction of its own (inside the caller's, when one is open). fresh: a
// new hospital, which also gets the demo logins with password.
void applyDemo(db::Connection &c, bool fresh, const QString &password, SetupResult &result);

// A hospital just made from the schema: marked as a demo one or not and,
// when asked, loaded with the demo, its logins' password the one given or
// a generated one (then in result).
void fillNewHospital(db::Connection &c, const SetupOptions &options, SetupResult &result);

// Whether the hospital was made as a demo one.
bool demoDatabase(db::Connection &c);

} // namespace hospitaldb

#pragma once

#include <QString>

namespace hospital {

// Passwords are kept only as Argon2id hashes in libsodium's string form,
// which carries its own salt and cost.
QString hashPassword(const QString &password);
bool verifyPassword(const QString &hash, const QString &password);

// The cheapest cost libsodium allows, for test fixtures; never for real users.
void setMinimalHashCost(bool minimal);

// A random password of letters and digits, for a new demo database.
QString generatePassword(int length = 10);

} // namespace hospital

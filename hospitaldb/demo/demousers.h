#pragma once

#include "platform/db/connection.h"

#include <QString>

namespace hospitaldb::demo {

// The demo hospital's staff and logins, every login with the one password.
void addUsers(db::Connection &connection, const QString &password);

} // namespace hospitaldb::demo

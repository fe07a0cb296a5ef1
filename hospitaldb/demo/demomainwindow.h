#pragma once

#include "platform/db/connection.h"

namespace hospitaldb::demo {

// What the main window shows of the demo hospital: the workstation settings
// (the user who creates the database gets a laboratory workstation that also
// handles discharge notices), the sayings of every day, the sections of the
// satellite stations, pending nursing requests and discharge notices.
void addMainWindowData(db::Connection &connection);

} // namespace hospitaldb::demo

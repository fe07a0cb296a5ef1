#pragma once

#include "platform/db/connection.h"

#include <QDateTime>

namespace hospitaldb::demo {

// Discharge notices that the clearance can be walked with: two in-patients
// with nothing pending in the laboratory, one to be cleared and one
// cleared already this morning, beside the notices of patients who still
// wait for their requests (the main window's step).
void addDischargeNotices(db::Connection &connection, const QDateTime &now);

} // namespace hospitaldb::demo

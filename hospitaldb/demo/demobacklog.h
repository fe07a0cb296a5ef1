#pragma once

#include "platform/db/connection.h"

#include <QDateTime>

namespace hospitaldb::demo {

// What the request forms and the charge-document lists show in the demo
// hospital: O.R. numbers on an out-patient's charge slip, a request form
// printed twice already, and cash assessments of walk-in patients: today's
// (one unpaid, one revoked) and yesterday's paid one. Dated from now, so
// that the day's assessment list holds them.
void addChargeDocuments(db::Connection &connection, const QDateTime &now);

} // namespace hospitaldb::demo

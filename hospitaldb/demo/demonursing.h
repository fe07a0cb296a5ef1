#pragma once

#include "platform/db/connection.h"

#include <QDateTime>

namespace hospitaldb::demo {

// Nursing requests waiting for the laboratory's take-up beside those of the
// wards: requests of out-patient visits, STAT and routine lines, a charging
// profile, an exam read by a pathologist (a reader's fee) and a request for
// two, so that the take-up screen shows each of its pricing rules. Filed an
// hour before now.
void addNursingRequests(db::Connection &connection, const QDateTime &now);

} // namespace hospitaldb::demo

#pragma once

#include "platform/db/connection.h"

namespace hospitaldb::demo {

// Charged requests of the demo hospital, posted through the same procedures
// as the charging screens use: charge slips of in-patients and out-patients
// (some with results, some verified), assessments of walk-in patients, and
// the discount types of a few patients.
void addCharges(db::Connection &connection);

} // namespace hospitaldb::demo

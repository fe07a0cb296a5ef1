#pragma once

#include "platform/db/connection.h"

#include <QDate>

namespace hospitaldb::demo {

// Out-patient visits that show the refusals and the question of out-patient
// request entry: a visit under a pre-paid package of its HMO, and a visit
// whose bill was made today (a closed account). Dated from today, so that
// the visits are current.
void addChargingVisits(db::Connection &connection, const QDate &today);

} // namespace hospitaldb::demo

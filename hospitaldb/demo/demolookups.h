#pragma once

#include "platform/db/connection.h"

#include <QDate>

namespace hospitaldb::demo {

// Out-patients that the patient look-ups are shown with: a visit that a
// name finds alone, a family whose name lists several current visits (an
// emergency-room visit and a pre-paid package among them, and an older
// visit that is no longer current), and a visit without a civil status or
// a paying company. Dated from today, so that the visits are current.
void addLookupPatients(db::Connection &connection, const QDate &today);

} // namespace hospitaldb::demo

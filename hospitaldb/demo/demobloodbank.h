#pragma once

#include "platform/db/connection.h"

#include <QDateTime>

namespace hospitaldb::demo {

// Requests that the wards filed with the blood bank ("BBK"), waiting in its
// pending list: admitted patients in rooms of several classes asking for
// blood typing, crossmatching and units of blood (several units on one
// request, so that a partial issue can be tried), STAT and routine, one of an
// out-patient visit. Filed an hour before now, at the listed price of the
// patient's room class.
void addBloodBankRequests(db::Connection &connection, const QDateTime &now);

} // namespace hospitaldb::demo

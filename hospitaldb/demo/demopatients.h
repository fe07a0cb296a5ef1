#pragma once

#include "platform/db/connection.h"

#include <QDate>

namespace hospitaldb::demo {

// The demo hospital's patients: a few hundred registered patients with
// Filipino names and Metro Manila addresses, in-patients in rooms of every
// class (open, billed and cash-basis accounts among them), past admissions,
// out-patient and emergency-room visits, and walk-ins. The same patients,
// numbers, rooms and accounts every time; the dates are counted back from
// today, so that the hospital is busy on the day it is created.
void addPatients(db::Connection &connection, const QDate &today);

} // namespace hospitaldb::demo

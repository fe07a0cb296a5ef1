#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace patients {

// A walk-in patient as the walk-in entry saves it, every value as typed:
// sex "M" or "F", civil status "0" to "5", the birth date in the
// workstation's short form or empty.
struct NewWalkIn {
    QString lastName, firstName, middleName;
    QString house, barangay, zipCode;
    QString sex, birthDate, civilStatus, age;
};

// The walk-in entry's own numbering, on the counter row of
// Patient_Data..tbLastWalkInNum (lastopd: a prefix character and the
// number's digits; transnum: the digits). Inside the caller's transaction:
// the counter row is held for update until it ends, so two workstations
// never take one number, and a save that rolls back leaves the counter as it
// was. The number is the prefix and the counter's number plus one, without
// leading zeros ("W0099" gives "W100"); a number that a walk-in patient
// already holds is stepped over, and the counter is left on the number
// given. Throws db::DbError (no counter row, no number in it).
QString GetNextWalkInNumber(db::Connection &connection);

// Saves the walk-in under the next number, counter and patient in one
// transaction, and returns the number. Throws db::DbError; nothing is kept
// then, the counter included.
QString SaveWalkInEntry(db::Connection &connection, const NewWalkIn &entry);

} // namespace patients

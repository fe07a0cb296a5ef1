#pragma once

#include <QString>

class QComboBox;
class QLineEdit;

// The pieces that the charging entry screens work alike (their header
// parts are core::CaptionLabel and its neighbours): the transplant and
// dialysis lists, and the requesting doctor given by code or, with the code
// "0", by a typed name.
namespace charging::entry {

// The two category lists refilled ("Non-Transplant", "Transplant" and
// "None", "Pre-Dialysis", "Post-Dialysis"), each on its first item.
void fillCategoryLists(QComboBox *transplant, QComboBox *dialysis);

// The doctor code as it changes: the whole code "0" empties, opens and
// focuses the name box for a doctor typed by name; any other code shuts it.
void doctorCodeChanged(QLineEdit *code, QLineEdit *name);
// The doctor of the typed code through CodeLookup (kind 1, its list when
// the code is not exact): on a choice the name box reads "DR. ", first and
// last name, and the code box the doctor's code. False when none was chosen.
bool findDoctorByCode(QLineEdit *code, QLineEdit *name);
// The check as the name box is left: an empty name is refused ("You have to
// fill-up doctor name first.").
void refuseEmptyDoctorName(const QLineEdit *name, bool &Cancel);

} // namespace charging::entry

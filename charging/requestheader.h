#pragma once

class QComboBox;
class QLineEdit;

// The header of the request-entry screens, the same on each: the transplant
// and dialysis lists, and the requesting doctor's code, whose "0" stands for
// a doctor not in the list. (The title and captions: core/screenhelpers.h.)
namespace charging {

// "Non-Transplant" (0), "Transplant" (1); "None" (0), "Pre-Dialysis" (1),
// "Post-Dialysis" (2); both at index 0.
void fillRequestCategories(QComboBox *transplant, QComboBox *dialysis);

// A changed doctor's code: "0" empties the name box, opens it and gives it
// the focus (the doctor is typed by name); any other code shuts it.
void doctorCodeChanged(QLineEdit *doctorId, QLineEdit *doctorName);

} // namespace charging

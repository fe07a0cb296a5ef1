#pragma once

#include <functional>

class QComboBox;

namespace backlog {

// The patient-type list of the charge-document screens: a type is chosen by
// a click in its opened list or by Enter on it, not by the arrow keys that
// only move through the types.
void onPatientTypeChosen(QComboBox *list, std::function<void()> chosen);

} // namespace backlog

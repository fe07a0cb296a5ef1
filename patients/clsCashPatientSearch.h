#pragma once

#include "patients/listedpatient.h"

namespace patients {

// Finds a walk-in (cash) patient by hospital number or name, for the screens
// that charge walk-ins under their hospital number:
//
//     patients::clsCashPatientSearch walkIn;
//     if (walkIn.ValidatePatient(txtHospNum->text(), true))
//         lblName->setText(walkIn.LastName() + ", " + walkIn.FirstName());
//
// ValidatePatient answers True when the text is exactly one walk-in's
// hospital number (Lab_SearchCashPatients by number), with no window.
// Otherwise, with ViewList False, it answers False at once; with ViewList
// True it opens the pick list "Walk In Patients" (frmPatientList, with its
// Add Walk-In Patient button) searching last names for the text, and
// answers True when the user chooses a patient there. It answers False when
// the list is left without a choice, when the patient chosen is no longer
// on file (the user is told), and when the database fails (the user is
// told, with the provider's text). After False every property is empty.
// IDNumber is the hospital number itself. Database calls run on the current
// user's connection (CurrentUser's SQLConnection). Each search takes an
// object of its own.
class clsCashPatientSearch : public ListedPatient {
public:
    bool ValidatePatient(const QString &AdmNum, bool ViewList);
};

} // namespace patients

#pragma once

#include "patients/listedpatient.h"

namespace patients {

// Finds a regular patient of the patient master by hospital number or name,
// for the screens that charge a patient without a visit under "T", the
// hospital number and "C" (IDNumber):
//
//     patients::clsRegularPatientSearch patient;
//     if (patient.ValidatePatient("1", txtHospNum->text(), true))
//         idNum = patient.IDNumber(); // "T100002C"
//
// As clsCashPatientSearch, with strSearchType the search type given to
// Laboratory..spGlobal_RegularPatients ("1" by hospital number, what the
// screens pass; "0" by last name), the pick list "Regular Patients" without
// its Add Walk-In Patient button, and IDNumber "T" + hospital number + "C".
class clsRegularPatientSearch : public ListedPatient {
public:
    bool ValidatePatient(const QString &strSearchType, const QString &AdmNum, bool ViewList);

    // The patient's admission number: no search fills it, it reads empty.
    QString AdmNumber() const { return QString(); }
};

} // namespace patients

#pragma once

#include <QString>

class QLineEdit;

// The patient of a cash assessment, found by the kind the clerk chose: a
// walk-in by its hospital number or name (clsCashPatientSearch), a regular
// out-patient (clsRegularPatientSearch, search type "1"), or a confined
// patient by admission number or name (PatientMasterSearch). The searches
// show their own pick lists and messages.
namespace charging {

enum class CashPatientKind { WalkIn = 0, Regular = 1, Confined = 2 };

struct CashPatient {
    QString hospNum;
    // What the assessment is charged under: the walk-in's hospital number,
    // "T", the hospital number and "C" for a regular patient, the admission
    // number of a confined patient.
    QString idNum;
    QString name; // last name, ", ", first name, " ", middle name
    QString sex, age, civilStatus;
    // The rate and fee class: "A" for walk-in and regular patients, the
    // room's class of an admission.
    QString rateClass;
    // Of an admission: its bill is still open (no billing date), and the
    // account allows laboratory charges. Always true of the other kinds.
    bool billOpen = true;
    bool okeyLab = true;
};

// False when the search found nobody (its list left without a choice).
// Throws db::DbError.
bool findCashPatient(CashPatientKind kind, const QString &text, CashPatient &found);
// The same, a database failure shown under the screen's title (and False).
bool lookUpCashPatient(CashPatientKind kind, const QString &text, const QString &title, CashPatient &found);

// The boxes of an assessment screen that show the patient found.
struct PatientBoxes {
    QLineEdit *hospNum, *idNum, *name, *sex, *age, *status, *rateClass;
};
// Fills them, and locks the name box that the search was typed in.
void showCashPatient(const PatientBoxes &boxes, const CashPatient &patient);

} // namespace charging

/*
 * Finds the patient of a cash assessment through the search that fits the chosen kind and brings
 * the result into one CashPatient, whatever record it came from. findCashPatient does the search
 * and lets database errors through; lookUpCashPatient wraps it for screens and turns such an error
 * into a message and False. showCashPatient then copies the result into the screen's boxes, and is
 * meant for a patient that was found.
 */
#include "charging/cashpatient.h"

#include "core/modLab.h"
#include "core/session.h"
#include "patients/clsCashPatientSearch.h"
#include "patients/clsRegularPatientSearch.h"
#include "platform/ui/dberrors.h"

#include <QLineEdit>

#include <stdexcept>

namespace charging {

namespace {

// Serves both listed searches, which share these getter names but no base class that this code
// relies on. billOpen and okeyLab are left at their default of true, since only an admission sets
// them.
template <class Search>
void fillListed(const Search &s, CashPatient &p)
{
    p.hospNum = s.HospitalNumber();
    p.idNum = s.IDNumber();
    p.name = s.LastName() + QStringLiteral(", ") + s.FirstName() + QLatin1Char(' ') + s.MiddleName();
    p.sex = s.Sex();
    p.age = s.Age();
    p.civilStatus = s.CivilStatus();
    p.rateClass = QStringLiteral("A");
}

} // namespace

bool findCashPatient(CashPatientKind kind, const QString &text, CashPatient &found)
{
    // Filled locally and copied to found at the very end, so a search without a result leaves the
    // caller's patient as it was.
    CashPatient p;
    switch (kind) {
    case CashPatientKind::WalkIn: {
        patients::clsCashPatientSearch s;
        if (!s.ValidatePatient(text, true))
            return false;
        fillListed(s, p);
        break;
    }
    case CashPatientKind::Regular: {
        patients::clsRegularPatientSearch s;
        if (!s.ValidatePatient(QStringLiteral("1"), text, true))
            return false;
        fillListed(s, p);
        break;
    }
    case CashPatientKind::Confined: {
        // The session may hold no admission search; that counts as nobody found.
        const auto &search = core::session().PatientMasterSearch;
        if (!search || !search->ValidateAdmission(text))
            return false;
        const hospital::AdmissionRecord &a = search->Admission();
        p.hospNum = a.HospitalNumber;
        p.idNum = a.IDNumber;
        p.name = a.Patient.LastName + QStringLiteral(", ") + a.Patient.FirstName + QLatin1Char(' ') + a.Patient.MiddleName;
        p.sex = a.Patient.Sex;
        try {
            // The age is computed from the birth date when there is one; the age stored in the
            // master serves when the date is empty or cannot be read.
            p.age = a.Patient.BirthDate.isEmpty() ? a.Patient.Age : core::ComputeAge(a.Patient.BirthDate);
        } catch (const std::invalid_argument &) {
            p.age = a.Patient.Age; // a birth date the master holds in no date form
        }
        p.civilStatus = a.Patient.CivilStatus.Description;
        p.rateClass = a.Room.RoomClassID;
        // An admission without a valid billing date has not been billed yet, which is what keeps
        // its bill open.
        p.billOpen = !a.BillingDate.isValid();
        p.okeyLab = a.OkeyLab;
        break;
    }
    }
    found = p;
    return true;
}

bool lookUpCashPatient(CashPatientKind kind, const QString &text, const QString &title, CashPatient &found)
{
    // Kept apart from tryDb's result, which tells whether the database call succeeded, not whether
    // a patient was found. Both cases return False, but after a failure the message has already
    // been shown.
    bool any = false;
    if (!ui::tryDb(QStringLiteral("Unable to search the patient: "), title,
                   [&] { any = findCashPatient(kind, text, found); }))
        return false;
    return any;
}

void showCashPatient(const PatientBoxes &boxes, const CashPatient &p)
{
    boxes.hospNum->setText(p.hospNum);
    boxes.idNum->setText(p.idNum);
    boxes.name->setText(p.name);
    boxes.name->setReadOnly(true);
    boxes.sex->setText(p.sex);
    boxes.age->setText(p.age);
    boxes.status->setText(p.civilStatus);
    boxes.rateClass->setText(p.rateClass);
}

} // namespace charging

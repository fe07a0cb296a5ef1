#pragma once

#include <QString>

namespace db {
class Recordset;
}

namespace patients {

// Identifies a registered out-patient or emergency-room visit by its visit
// number and holds the visit and patient fields for the screen that asked:
//
//     patients::clsOutpatientSearch &visit = patients::OutpatientLookup();
//     if (!visit.ValidatePatient(txtRequestEntry[0]->text()))
//         return;                     // nothing to charge: stay in the box
//     lblRequestEntry[0]->setText(visit.AccountNum());
//
// ValidatePatient answers True when the number is exactly one visit's number
// (spGlobal_RegisteredOPD, all registrations, by number), with no window;
// otherwise it opens the pick list of registered out-patients
// (frmRegisteredOPD) with the typed text in its search box, and answers True
// when the user chooses a visit there. It answers False when the list is
// left without a choice, when the visit chosen is no longer registered (the
// user is told), and when the database fails (the user is told, with the
// provider's text): a caller shows nothing more and leaves the cursor in its
// box. A text that is only the beginning of one visit's number opens the
// list rather than taking that visit.
//
// After False every property is empty, so that no screen charges the visit
// of an earlier search. Database calls run on the session's LabConnection.
class clsOutpatientSearch {
public:
    bool ValidatePatient(const QString &AdmNum);

    QString IDNumber() const { return m_IDNumber; }             // the visit number
    QString HospitalNumber() const { return m_HospitalNumber; } // the patient's
    QString LastName() const { return m_LastName; }
    QString FirstName() const { return m_FirstName; }
    QString MiddleName() const { return m_MiddleName; }
    QString AccountNum() const { return m_AccountNum; }
    QString Company() const { return m_Company; }
    QString AdmDate() const { return m_AdmDate; }         // "mm/dd/yyyy"
    QString AdmTime() const { return m_AdmTime; }         // "hh:mmAM/PM", no blank before AM or PM
    QString DcrDate() const { return m_DcrDate; }         // "mm/dd/yyyy"; empty while the visit is not ended
    QString DcrTime() const { return m_DcrTime; }         // "hh:mmAM/PM"; empty likewise
    QString BillingDate() const { return m_BillingDate; } // "mm/dd/yyyy"; empty while the bill is open
    QString Sex() const { return m_Sex; }                 // "M" or "F"
    QString BirthDate() const { return m_BirthDate; }     // as stored, not reformatted
    QString Age() const { return m_Age; }
    QString HouseStreet() const { return m_HouseStreet; }
    QString Barangay() const { return m_Barangay; }
    QString Town() const { return m_Town; }
    QString Province() const { return m_Province; }
    // The code "0" to "5" (child, single, married, widow, separated,
    // divorced); a visit without one reads "1". The screens show the word.
    QString CivilStatus() const { return m_CivilStatus; }
    // As stored: "P" a pay patient, anything else a service patient.
    QString PatientType() const { return m_PatientType; }

private:
    void clear();
    void fill(const db::Recordset &visit);

    QString m_IDNumber, m_HospitalNumber, m_LastName, m_FirstName, m_MiddleName, m_AccountNum, m_Company;
    QString m_AdmDate, m_AdmTime, m_DcrDate, m_DcrTime, m_BillingDate, m_Sex, m_BirthDate, m_Age;
    QString m_HouseStreet, m_Barangay, m_Town, m_Province, m_CivilStatus, m_PatientType;
};

// The shared instance, made on first use. Out-patient request entry lets it
// go when the clerk confirms leaving; the next use makes a fresh one.
clsOutpatientSearch &OutpatientLookup();
void ReleaseOutpatientLookup();

} // namespace patients

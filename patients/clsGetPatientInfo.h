#pragma once

#include <QString>

namespace patients {

// The details of an admission or an out-patient visit by its number: the
// patient, room and room class, nursing station, attending physician,
// paying company and the pre-paid package it is charged under:
//
//     patients::clsGetPatientInfo &info = patients::PatientInfoLoader();
//     if (info.GetPatientInfo(idNum) && !info.PackageID().isEmpty())
//         ... // the patient is under a package
//
// GetPatientInfo (Lab_Get_PatientInfo on the session's LabConnection, with
// the number's surrounding blanks removed) answers True when the admission
// or visit was found; the properties then hold it. It answers False when the
// number finds nothing and when the database fails (the user is told, with
// the provider's text); every property is then empty, PackageID and Package
// included, so that a screen that reads the package without looking at the
// answer never sees an earlier patient's.
class clsGetPatientInfo {
public:
    bool GetPatientInfo(const QString &IdNum);

    QString HospitalNumber() const { return m_HospitalNumber; }
    QString Sex() const { return m_Sex; }
    // No column fills it: always empty. Callers go on as for an open bill.
    QString BillingDate() const { return QString(); }
    QString Age() const { return m_Age; }
    QString HouseStreet() const { return m_HouseStreet; }
    QString Barangay() const { return m_Barangay; }
    QString ZipCode() const { return m_ZipCode; }
    // No column fills it: always empty.
    QString Province() const { return QString(); }
    // The stored code "0" to "5", not its word.
    QString CivilStatus() const { return m_CivilStatus; }
    QString PatientName() const { return m_PatientName; } // "LAST, FIRST MIDDLE"
    QString RoomID() const { return m_RoomID; }           // empty for a visit
    QString RoomClass() const { return m_RoomClass; }     // the rate class "A" to "G"; empty for a visit
    QString Physician() const { return m_Physician; }     // the attending physician's name
    QString StationID() const { return m_StationID; }     // the nursing station; empty for a visit
    QString Company() const { return m_Company; }
    QString PhysicianID() const { return m_PhysicianID; } // the attending physician's code
    // The package code, empty when the admission has none: a non-empty code
    // means the patient is under a package.
    QString PackageID() const { return m_PackageID; }
    QString Package() const { return m_Package; } // the package's name

private:
    void clear() { *this = clsGetPatientInfo(); }

    QString m_HospitalNumber, m_Sex, m_Age, m_HouseStreet, m_Barangay, m_ZipCode, m_CivilStatus, m_PatientName;
    QString m_RoomID, m_RoomClass, m_Physician, m_StationID, m_Company, m_PhysicianID, m_PackageID, m_Package;
};

// The shared instance, made on first use.
clsGetPatientInfo &PatientInfoLoader();
void ReleasePatientInfoLoader();

} // namespace patients

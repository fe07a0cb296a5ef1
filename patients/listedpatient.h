#pragma once

#include <QString>

namespace db {
class Recordset;
}

namespace patients {

class ListedPatient;
namespace detail {
struct ListedKind;
bool searchListed(ListedPatient &target, const ListedKind &kind, const QString &searchType, const QString &typed,
                  bool viewList);
} // namespace detail

// What the walk-in and the regular-patient searches hold of the patient
// they found (clsCashPatientSearch, clsRegularPatientSearch), every value
// text, all empty before the first search and after one that found nobody.
class ListedPatient {
public:
    QString HospitalNumber() const { return m_HospitalNumber; }
    QString LastName() const { return m_LastName; }
    QString FirstName() const { return m_FirstName; }
    QString MiddleName() const { return m_MiddleName; }
    QString Sex() const { return m_Sex; }             // "M" or "F"
    QString BirthDate() const { return m_BirthDate; } // as stored, not reformatted; empty when unknown
    QString Age() const { return m_Age; }             // "35", "11M" (months), "2D" (days)
    QString HouseStreet() const { return m_HouseStreet; }
    QString Barangay() const { return m_Barangay; }
    QString Town() const { return m_Town; }
    QString Province() const { return m_Province; }
    // The word: "Child", "Single", "Married", "Widow", "Separated" or
    // "Divorced"; an empty code reads "Single", any other code as stored.
    QString CivilStatus() const { return m_CivilStatus; }
    // The identifier the patient is charged under: a walk-in's hospital
    // number itself; "T", the hospital number and "C" for a regular patient
    // (hospital number 123 gives T123C).
    QString IDNumber() const { return m_IDNumber; }

    // The word of a civil-status code ("0" to "5"; empty counts as "1").
    static QString civilStatusWord(const QString &code);

private:
    friend bool detail::searchListed(ListedPatient &, const detail::ListedKind &, const QString &, const QString &, bool);
    void clearPatient() { *this = ListedPatient(); }
    // The row's values by column name, the code of civil status as its word.
    void fillPatient(const db::Recordset &row, const QString &idNumber);

    QString m_HospitalNumber, m_LastName, m_FirstName, m_MiddleName, m_Sex, m_BirthDate, m_Age;
    QString m_HouseStreet, m_Barangay, m_Town, m_Province, m_CivilStatus, m_IDNumber;
};

} // namespace patients

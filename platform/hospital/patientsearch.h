#pragma once

#include "platform/hospital/hospitalsystem.h"
#include "platform/hospital/searchlist.h"

namespace MasterSearch {

// The patient and admission master, on a connection of its own opened from
// the connection string that start-up hands over.
//
// ValidateAdmission takes an admission number that names one admission, or
// a name ("LAST" or "LAST, FIRST", each from its start) that matches exactly
// one admission, without asking; anything else opens the admission list
// from the text, where the user chooses. A call that finds nothing leaves
// Admission (or PatientMaster) empty, so that no earlier patient is read by
// mistake.
class clsPatientSearch : public hospital::IPatientSearch {
public:
    explicit clsPatientSearch(std::shared_ptr<const hospital::HospitalSystemConfig> config)
        : m_config(std::move(config))
    {
    }
    void InitConnection(const QString &connectionString, QString &mtsServer) override;

    bool ValidateAdmission(const QString &text) override;
    const hospital::AdmissionRecord &Admission() const override { return m_admission; }
    bool openadmission(const QString &admissionNumber) override;
    bool LoadPatient(const QString &hospitalNumber) override;
    const hospital::PatientRecord &PatientMaster() const override { return m_patient; }

    QString connectionString() const { return m_connectionString; }
    QString mtsServer() const { return m_mtsServer; }

    static hospital::ListSpec admissionList();
    // The statements behind openadmission and LoadPatient, for one bound
    // number.
    static QString admissionQuery();
    static QString patientQuery();
    // "54" (years), "5M" (months) or "12D" (days) old on today's date;
    // empty for an unknown birth date.
    static QString ageText(const QDate &birth, const QDate &today);
    static QString civilStatusWord(const QString &code);

private:
    db::Connection &connection();
    bool loadAdmission(const QString &number);
    void failed(const QString &what, const QString &providerText);

    std::shared_ptr<const hospital::HospitalSystemConfig> m_config;
    QString m_connectionString;
    QString m_mtsServer;
    db::ConnectionPtr m_connection;
    hospital::AdmissionRecord m_admission;
    hospital::PatientRecord m_patient;
};

} // namespace MasterSearch

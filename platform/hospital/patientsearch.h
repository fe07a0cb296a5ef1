#pragma once

#include "platform/hospital/hospitalsystem.h"

namespace MasterSearch {

class clsPatientSearch : public hospital::IPatientSearch {
public:
    explicit clsPatientSearch(std::shared_ptr<const hospital::HospitalSystemConfig> config)
        : m_config(std::move(config))
    {
    }
    void InitConnection(const QString &connectionString, QString &mtsServer) override
    {
        m_connectionString = connectionString;
        m_mtsServer = mtsServer;
    }

    bool ValidateAdmission(const QString &) override { return false; }
    const hospital::AdmissionRecord &Admission() const override { return m_admission; }
    bool openadmission(const QString &) override { return false; }
    bool LoadPatient(const QString &) override { return false; }
    const hospital::PatientRecord &PatientMaster() const override { return m_patient; }

    QString connectionString() const { return m_connectionString; }
    QString mtsServer() const { return m_mtsServer; }

private:
    std::shared_ptr<const hospital::HospitalSystemConfig> m_config;
    QString m_connectionString;
    QString m_mtsServer;
    hospital::AdmissionRecord m_admission;
    hospital::PatientRecord m_patient;
};

} // namespace MasterSearch

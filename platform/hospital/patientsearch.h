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

    QString connectionString() const { return m_connectionString; }
    QString mtsServer() const { return m_mtsServer; }

private:
    std::shared_ptr<const hospital::HospitalSystemConfig> m_config;
    QString m_connectionString;
    QString m_mtsServer;
};

} // namespace MasterSearch

#pragma once

#include "platform/hospital/components.h"

namespace CodeSearchForm {

class clsCodeSearch : public hospital::ICodeSearch {
public:
    void setMTS_Server(const QString &server) override { m_mtsServer = server; }
    QString MTS_Server() const override { return m_mtsServer; }
    void Initialize_Classes() override { m_initialised = true; }
    void setCompanyName(const QString &name) override { m_companyName = name; }
    QString CompanyName() const override { return m_companyName; }
    void setSearchMode(bool mode) override { m_searchMode = mode; }
    bool SearchMode() const override { return m_searchMode; }
    void setConnection(db::ConnectionPtr connection) override { m_connection = std::move(connection); }
    db::ConnectionPtr Connection() const override { return m_connection; }

    // The lists come with the search dialogs; until then nothing is found.
    bool SearchListing(const QString &, int) override
    {
        m_cancelled = true;
        return false;
    }
    hospital::AddressEntry AddressRecord() const override { return {}; }
    hospital::DoctorEntry DoctorRecord() const override { return {}; }
    hospital::LabExamEntry LABExamRecord() const override { return {}; }
    hospital::LabSectionEntry LABSectionRecord() const override { return {}; }
    bool Cancelled() const override { return m_cancelled; }

    bool initialised() const { return m_initialised; }

private:
    QString m_mtsServer;
    QString m_companyName;
    bool m_searchMode = false;
    bool m_initialised = false;
    bool m_cancelled = false;
    db::ConnectionPtr m_connection;
};

} // namespace CodeSearchForm

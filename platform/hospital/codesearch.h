#pragma once

#include "platform/hospital/components.h"
#include "platform/hospital/searchlist.h"

#include <optional>

namespace CodeSearchForm {

// The shared code lists: addresses (0), doctors (1), laboratory exams (18)
// and laboratory sections (19), on the connection that start-up hands over.
//
// SearchListing takes a code that the criteria name exactly without asking;
// otherwise, while SearchMode is True, it shows the kind's list from the
// criteria and lets the user choose. With SearchMode False it only takes an
// exact code and shows nothing. A kind's record keeps the last choice until
// the next successful search of that kind.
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

    bool SearchListing(const QString &criteria, int kind) override;
    hospital::AddressEntry AddressRecord() const override { return m_address; }
    hospital::DoctorEntry DoctorRecord() const override { return m_doctor; }
    hospital::LabExamEntry LABExamRecord() const override { return m_exam; }
    hospital::LabSectionEntry LABSectionRecord() const override { return m_section; }
    bool Cancelled() const override { return m_cancelled; }

    bool initialised() const { return m_initialised; }

    // The list of a kind; empty for a kind that the component does not keep.
    static std::optional<hospital::ListSpec> listSpec(int kind);

private:
    void keep(int kind, const QVariantMap &record);

    QString m_mtsServer;
    QString m_companyName;
    bool m_searchMode = false;
    bool m_initialised = false;
    bool m_cancelled = false;
    db::ConnectionPtr m_connection;
    hospital::AddressEntry m_address;
    hospital::DoctorEntry m_doctor;
    hospital::LabExamEntry m_exam;
    hospital::LabSectionEntry m_section;
};

} // namespace CodeSearchForm

#pragma once

#include "platform/hospital/hospitalsystem.h"

namespace LabSearchCodes {

class clslabexams : public hospital::ILabExamSearch {
public:
    explicit clslabexams(std::shared_ptr<const hospital::HospitalSystemConfig> config) : m_config(std::move(config)) {}
    hospital::CodeRecord showSearchForm(int, const QString &, const QString &) override { return {}; }

private:
    std::shared_ptr<const hospital::HospitalSystemConfig> m_config;
};

} // namespace LabSearchCodes

#pragma once

#include "platform/hospital/hospitalsystem.h"
#include "platform/hospital/searchlist.h"

#include <optional>

namespace LabSearchCodes {

// The laboratory code search: exams (1), specimens (2), companies and
// research studies (3), the specimens of one exam (5), result form formats
// (7) and reagents (8), on a connection of its own.
//
// A text that is exactly the code of an entry of the list takes it without
// asking; otherwise the kind's search dialog opens from the text. What the
// filter keeps:
//   1  "B" exams that may be requested (not inactive); "C" or "" every exam
//   2  "A" active specimens; "" every specimen
//   3  a letter: the active accounts of that kind ("V" research studies);
//      "" every account
//   5  the exam code whose active specimens are listed
//   7, 8  active formats and reagents
// The record of the entry chosen is returned; nothing chosen, or a kind that
// the component does not keep, returns an empty record.
class clslabexams : public hospital::ILabExamSearch {
public:
    explicit clslabexams(std::shared_ptr<const hospital::HospitalSystemConfig> config) : m_config(std::move(config)) {}
    hospital::CodeRecord showSearchForm(int kind, const QString &text, const QString &filter) override;

    static std::optional<hospital::ListSpec> listSpec(int kind, const QString &filter);

private:
    std::shared_ptr<const hospital::HospitalSystemConfig> m_config;
    db::ConnectionPtr m_connection;
};

} // namespace LabSearchCodes

#pragma once

#include <QString>

#include <stdexcept>

namespace reports {

// Why a report could not be opened, filled or rendered: one sentence that a
// user can read after the report's name ("the report file was not found").
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &cause) : std::runtime_error(cause.toStdString()), m_cause(cause) {}
    QString cause() const { return m_cause; }

private:
    QString m_cause;
};

} // namespace reports

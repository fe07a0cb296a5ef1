#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A failure reported by the database. Screens that show "a fixed prefix
// followed by the provider's text" take providerText() for the second part.
class DbError : public std::runtime_error {
public:
    // Busy: another workstation program held the lock too long; nothing was
    // written and the same step may be tried again.
    enum class Kind { Failure, Busy };

    explicit DbError(const QString &providerText, const QString &statement = {}, Kind kind = Kind::Failure);

    QString providerText() const { return m_providerText; }
    QString statement() const { return m_statement; }
    Kind kind() const { return m_kind; }
    bool busy() const { return m_kind == Kind::Busy; }

private:
    QString m_providerText;
    QString m_statement;
    Kind m_kind = Kind::Failure;
};

} // namespace db

#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A failure reported by the database. Screens that show "a fixed prefix
// followed by the provider's text" take providerText() for the second part.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &providerText, const QString &statement = {});

    QString providerText() const { return m_providerText; }
    QString statement() const { return m_statement; }

private:
    QString m_providerText;
    QString m_statement;
};

} // namespace db

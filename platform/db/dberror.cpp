/*
 * Passes the provider's text to std::runtime_error as UTF-8, so what() reports it too.
 */
#include "platform/db/dberror.h"

namespace db {

DbError::DbError(const QString &providerText, const QString &statement, Kind kind)
    : std::runtime_error(providerText.toStdString()), m_providerText(providerText), m_statement(statement), m_kind(kind)
{
}

} // namespace db

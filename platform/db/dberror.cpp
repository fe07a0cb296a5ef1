#include "platform/db/dberror.h"

namespace db {

DbError::DbError(const QString &providerText, const QString &statement)
    : std::runtime_error(providerText.toStdString()), m_providerText(providerText), m_statement(statement)
{
}

} // namespace db

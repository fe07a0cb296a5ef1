/*
 * Shows a database error as the prefix followed by the provider's text; tryDb() catches only
 * db::DbError, so other exceptions pass on to its caller.
 */
#include "platform/ui/dberrors.h"

#include "platform/db/dberror.h"
#include "platform/ui/messages.h"

namespace ui {

void showDbError(const db::DbError &error, const QString &prefix, const QString &title)
{
    critical(prefix + error.providerText(), title);
}

bool tryDb(const QString &prefix, const QString &title, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const db::DbError &e) {
        showDbError(e, prefix, title);
        return false;
    }
}

} // namespace ui

/*
 * Checks the session's current user for the letters A, E, D and J and stops at the first one held;
 * with no current user the answer is no, so the screen is refused.
 */
#include "cancellation/moneyrights.h"

#include "core/session.h"
#include "platform/ui/messages.h"

namespace cancellation {

bool holdsMoneyRights()
{
    const auto &user = core::session().CurrentUser;
    if (!user)
        return false;
    for (const QChar c : QStringLiteral("AEDJ")) {
        if (user->Have_Rights(QString(c)))
            return true;
    }
    return false;
}

bool refuseWithoutMoneyRights(const QString &title)
{
    if (holdsMoneyRights())
        return false;
    ui::warn(QStringLiteral("You are not allowed to use this window: it needs a right of Request Cancellation "
                            "(A, E, D or J)."),
             title);
    return true;
}

} // namespace cancellation

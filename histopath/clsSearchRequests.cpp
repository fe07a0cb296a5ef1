/*
 * Runs the search for saved requests into a record set the caller owns, and remembers whether the
 * last run failed. The form type is kept between searches, so a user of the shared object sets it
 * before each one.
 */
#include "histopath/clsSearchRequests.h"

#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"

namespace histopath {

bool clsSearchRequests::Get_Requests(db::Recordset &rs, const QString &IdNum)
{
    // Cleared first, so an earlier failure does not cling to this search.
    m_failed = false;
    if (rs.isOpen())
        rs.close();
    try {
        ui::Hourglass wait;
        rs = core::labConnection().call(QStringLiteral("Laboratory..Lab_HistopathDLL_SearchRequests"), {m_formType, IdNum});
    } catch (const db::DbError &e) {
        m_failed = true;
        ui::messages().show({QStringLiteral("Error: ") + e.providerText(), {}, ui::Icon::None, ui::Buttons::Ok});
        return false;
    }
    return !rs.isEmpty();
}

clsSearchRequests &HistopathSearch()
{
    static clsSearchRequests search;
    return search;
}

} // namespace histopath

/*
 * Keeps the print rows of each workstation session apart by a key, and clears or writes rows under
 * it. A caller takes the key once from printRowsKey, clears its old rows and saves the new ones
 * before the report reads them by the same key.
 */
#include "charging/printrows.h"

#include "core/session.h"
#include "platform/db/connection.h"

#include <QUuid>

#include <memory>
#include <utility>
#include <vector>

namespace charging {

QString printRowsKey()
{
    // One token per connection for as long as it lives.
    static std::vector<std::pair<std::weak_ptr<db::Connection>, QString>> tokens;
    const core::Session &s = core::session();
    const QString user = s.CurrentUser ? s.CurrentUser->EmployeeCode() : QString();
    const db::ConnectionPtr &c = s.LabConnection;
    // Without a connection there is no token, and the key is the bare employee code.
    if (!c)
        return user;
    // Entries of closed connections go first, so the list does not grow with each new login.
    std::erase_if(tokens, [](const auto &t) { return t.first.expired(); });
    for (const auto &[connection, token] : tokens) {
        if (connection.lock() == c)
            return user + QLatin1Char('@') + token;
    }
    // Id128 gives 32 hex digits without braces or hyphens; the first 12 are kept.
    const QString token = QUuid::createUuid().toString(QUuid::Id128).left(12).toUpper();
    tokens.emplace_back(c, token);
    return user + QLatin1Char('@') + token;
}

void ClearChargeSlipRows(db::Connection &c, const QString &key)
{
    c.execute(QStringLiteral("DELETE FROM LABORATORY..tbLabChargeSlip WHERE UserId = ?"), {key});
}

void ClearCreditMemoRows(db::Connection &c, const QString &key)
{
    c.execute(QStringLiteral("DELETE FROM Laboratory..tbLabCreditMemo WHERE userId = ?"), {key});
}

void SaveChargeSlipRow(db::Connection &c, const ChargeSlipPrintRow &row, const QString &key)
{
    c.call(QStringLiteral("laboratory..lab_savechargeslip2"),
           {row.code, row.description, row.quantity, row.amount.toDouble(), row.remarks, key});
}

} // namespace charging

#pragma once

#include "core/money.h"

#include <QString>

namespace db {
class Connection;
}

// The charge-slip print rows (LABORATORY..tbLabChargeSlip) that a printing
// screen writes just before its report reads them. Each set of print rows is
// kept under the key of the workstation session that writes it: the user's
// employee code, "@" and a token of the session's connection. So two
// workstations logged in as one user never clear or print each other's rows,
// and a new login (the lock screen) starts a set of its own. The key goes
// where the print-row procedures and the reports take the user's code.
namespace charging {

// The key of the current session's print rows.
QString printRowsKey();

struct ChargeSlipPrintRow {
    QString code, description;
    double quantity = 1;
    core::Money amount;
    QString remarks;
};
// Deletes the rows of the key.
void ClearChargeSlipRows(db::Connection &connection, const QString &key);
// The credit memo's and the refund's print rows (Laboratory..tbLabCreditMemo),
// kept under the same key: deletes the rows of the key.
void ClearCreditMemoRows(db::Connection &connection, const QString &key);
// laboratory..lab_savechargeslip2: one row under the key.
void SaveChargeSlipRow(db::Connection &connection, const ChargeSlipPrintRow &row, const QString &key);

} // namespace charging

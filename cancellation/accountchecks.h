#pragma once

#include <QString>

namespace cancellation {

// What keeps a charge slip's lines from being cancelled or refunded, as the
// cancellation and the refund request both check it; each refusal is shown
// with its message and nothing is sent.

// The patient's account is closed, or the admission is under a pre-paid
// package (an admission not found has none). True when refused.
bool refusedForClosedAccountOrPackage(const QString &idNum);

// The admission or visit is billed already: Billed, with its message; Failed
// when the check itself could not be made (its error shown).
enum class BillingCheck { Open, Billed, Failed };
BillingCheck checkBillingDate(const QString &idNum);

} // namespace cancellation

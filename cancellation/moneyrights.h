#pragma once

#include <QString>

namespace cancellation {

// The screens that credit or refund a patient's charges move money: they
// open only for a current user who holds a right of the cancellation item
// (A, E, D or J). Refused tells the user, under the screen's title.
bool holdsMoneyRights();
bool refuseWithoutMoneyRights(const QString &title);

} // namespace cancellation

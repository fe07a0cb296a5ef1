#pragma once

#include "patients/listedpatient.h"

namespace patients::detail {

// What tells the walk-in search from the regular-patient search.
struct ListedKind {
    QString procedure;   // the list procedure, also the pick list's query
    QString caption;     // the pick list's caption
    bool addWalkIn;      // the pick list shows its Add Walk-In Patient button
    QString idPrefix, idSuffix; // around the hospital number in IDNumber
    QString failPrefix;  // before the provider's text of a failure
    QString goneText;    // the chosen patient is gone; %1 the number
};

// The search both classes run; fills target or clears it.
bool searchListed(ListedPatient &target, const ListedKind &kind, const QString &searchType, const QString &typed,
                  bool viewList);

} // namespace patients::detail

#pragma once

#include <QString>

namespace backlog {

// The registered out-patients whose name or visit number the text begins
// with, listed in the patient lookup window (frmDisplayOutPatient, mode 4),
// which writes the visit chosen into the ledger (printMode false) or into
// the charge-slip list (printMode true).
enum class OpdSearch {
    Shown,     // the window was shown, whether or not a visit was chosen
    NoneFound, // no registered out-patient matches the text
    Failed,    // the search could not be run; the user was told
};
OpdSearch ShowRegisteredOpd(const QString &text, bool printMode, const QString &title);

} // namespace backlog

#pragma once

#include <QString>

namespace db {
class Recordset;
}

namespace histopath {

// The saved histopathology requests of one kind for one patient number:
//
//     histopath::clsSearchRequests &search = histopath::HistopathSearch();
//     search.setFormType("0");               // "0" cytology, "1" surgical, "2" renal
//     db::Recordset rs;
//     if (search.Get_Requests(rs, txtIdNum->text()))
//         ...;                               // rs holds the requests; the caller closes it
//
// Get_Requests closes the result set it is given when it is open, fills it
// from Laboratory..Lab_HistopathDLL_SearchRequests (FormType and the number
// exactly as given) on LabConnection and answers True when it holds a
// request: the control number in its first column, then when it was
// requested, what was sent and the room. A failing search shows "Error: "
// and the provider's text (OK, no icon, the application's title), answers
// False and sets Failed(), so that a caller does not take the failure for
// a patient without requests.
class clsSearchRequests {
public:
    QString FormType() const { return m_formType; }
    void setFormType(const QString &formType) { m_formType = formType; }

    bool Get_Requests(db::Recordset &rs, const QString &IdNum);
    // The last Get_Requests failed (rather than found nothing).
    bool Failed() const { return m_failed; }

private:
    QString m_formType;
    bool m_failed = false;
};

// The one shared search, made on first use and kept for the run.
clsSearchRequests &HistopathSearch();

// The control number chosen in the request picker (frmSearchRequests) at
// its last showing; empty when that showing ended without a choice.
inline QString SelectedControlNumber;

} // namespace histopath

/*
 * Finds a visit by its number, or through a pick list, and keeps its fields in one shared object.
 * ValidatePatient supplies the queries, the pick window and the messages as steps, and the common
 * search in detail::findOne runs them. The row it returns goes to fill; no row or a database error
 * leaves the object empty.
 */
#include "patients/clsOutpatientSearch.h"

#include "core/session.h"
#include "patients/lookup_p.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/screenhost.h"

#include <memory>

namespace patients {

namespace {

std::unique_ptr<clsOutpatientSearch> g_lookup;

// All registrations, by visit number.
db::Recordset visitsNumbered(const QString &number)
{
    return core::labConnection().call(QStringLiteral("spGlobal_RegisteredOPD"),
                                      {QStringLiteral("0"), QStringLiteral("1"), number});
}

} // namespace

bool clsOutpatientSearch::ValidatePatient(const QString &AdmNum)
{
    clear();
    detail::LookupSteps steps;
    // The typed number and the number picked from the list go through the same query, so fill
    // meets the same columns whichever way the visit was found.
    steps.first = visitsNumbered;
    steps.reread = visitsNumbered;
    steps.numberColumn = QStringLiteral("IdNum");
    steps.goneText = QStringLiteral("Visit %1 is no longer registered.\nPlease search for the patient again.");
    steps.pick = [](const QString &typed) {
        const ui::ScreenResult r =
            ui::screens().showModal(QStringLiteral("frmRegisteredOPD"), {{QStringLiteral("PatientRecord"), typed}});
        // A window that did not open counts as one left without a choice: both give an empty
        // number.
        if (!r.opened || !r.value(QStringLiteral("Valid")).toBool())
            return QString();
        return r.value(QStringLiteral("ResultCode")).toString();
    };
    try {
        const std::optional<db::Recordset> visit = detail::findOne(steps, AdmNum);
        if (!visit)
            return false;
        fill(*visit);
        return true;
    } catch (const db::DbError &e) {
        // fill may have stopped halfway, so the fields are emptied again before the user is told.
        clear();
        ui::showDbError(e, QStringLiteral("Unable to search the registered out-patients: "), QStringLiteral("Message"));
        return false;
    }
}

// Assigning a new object resets every field at once, so a field added later is covered too.
void clsOutpatientSearch::clear() { *this = clsOutpatientSearch(); }

void clsOutpatientSearch::fill(const db::Recordset &rs)
{
    detail::readTexts(rs, {{&m_IDNumber, "IdNum"},
                           {&m_HospitalNumber, "HospNum"},
                           {&m_LastName, "LastName"},
                           {&m_FirstName, "FirstName"},
                           {&m_MiddleName, "MiddleName"},
                           {&m_AccountNum, "AccountNum"},
                           {&m_Company, "Company"},
                           {&m_Sex, "Sex"},
                           {&m_BirthDate, "BirthDate"},
                           {&m_Age, "Age"},
                           {&m_HouseStreet, "HouseStreet"},
                           {&m_Barangay, "Barangay"},
                           {&m_Town, "Town"},
                           {&m_Province, "Province"},
                           {&m_CivilStatus, "CivilStatus"},
                           {&m_PatientType, "PatientType"}});
    // The date and the time are two readings of the same column, as they are for DcrDate below.
    m_AdmDate = detail::dateField(rs, QStringLiteral("AdmDate"));
    m_AdmTime = detail::hourMinuteField(rs, QStringLiteral("AdmDate"));
    m_DcrDate = detail::dateField(rs, QStringLiteral("DcrDate"));
    m_DcrTime = detail::hourMinuteField(rs, QStringLiteral("DcrDate"));
    m_BillingDate = detail::dateField(rs, QStringLiteral("BillingDate"));
    // Must follow readTexts, which is what fills the field; a missing code then reads as single.
    if (m_CivilStatus.isEmpty())
        m_CivilStatus = QStringLiteral("1");
}

clsOutpatientSearch &OutpatientLookup()
{
    if (!g_lookup)
        g_lookup = std::make_unique<clsOutpatientSearch>();
    return *g_lookup;
}

// Ends the life of the object behind earlier OutpatientLookup references; they must not be used
// afterwards.
void ReleaseOutpatientLookup() { g_lookup.reset(); }

} // namespace patients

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
    steps.first = visitsNumbered;
    steps.reread = visitsNumbered;
    steps.numberColumn = QStringLiteral("IdNum");
    steps.goneText = QStringLiteral("Visit %1 is no longer registered.\nPlease search for the patient again.");
    steps.pick = [](const QString &typed) {
        const ui::ScreenResult r =
            ui::screens().showModal(QStringLiteral("frmRegisteredOPD"), {{QStringLiteral("PatientRecord"), typed}});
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
        clear();
        ui::showDbError(e, QStringLiteral("Unable to search the registered out-patients: "), QStringLiteral("Message"));
        return false;
    }
}

void clsOutpatientSearch::clear() { *this = clsOutpatientSearch(); }

void clsOutpatientSearch::fill(const db::Recordset &rs)
{
    m_IDNumber = rs.text(QStringLiteral("IdNum"));
    m_HospitalNumber = rs.text(QStringLiteral("HospNum"));
    m_LastName = rs.text(QStringLiteral("LastName"));
    m_FirstName = rs.text(QStringLiteral("FirstName"));
    m_MiddleName = rs.text(QStringLiteral("MiddleName"));
    m_AccountNum = rs.text(QStringLiteral("AccountNum"));
    m_Company = rs.text(QStringLiteral("Company"));
    m_AdmDate = detail::dateField(rs, QStringLiteral("AdmDate"));
    m_AdmTime = detail::hourMinuteField(rs, QStringLiteral("AdmDate"));
    m_DcrDate = detail::dateField(rs, QStringLiteral("DcrDate"));
    m_DcrTime = detail::hourMinuteField(rs, QStringLiteral("DcrDate"));
    m_BillingDate = detail::dateField(rs, QStringLiteral("BillingDate"));
    m_Sex = rs.text(QStringLiteral("Sex"));
    m_BirthDate = rs.text(QStringLiteral("BirthDate"));
    m_Age = rs.text(QStringLiteral("Age"));
    m_HouseStreet = rs.text(QStringLiteral("HouseStreet"));
    m_Barangay = rs.text(QStringLiteral("Barangay"));
    m_Town = rs.text(QStringLiteral("Town"));
    m_Province = rs.text(QStringLiteral("Province"));
    m_CivilStatus = rs.text(QStringLiteral("CivilStatus"));
    if (m_CivilStatus.isEmpty())
        m_CivilStatus = QStringLiteral("1");
    m_PatientType = rs.text(QStringLiteral("PatientType"));
}

clsOutpatientSearch &OutpatientLookup()
{
    if (!g_lookup)
        g_lookup = std::make_unique<clsOutpatientSearch>();
    return *g_lookup;
}

void ReleaseOutpatientLookup() { g_lookup.reset(); }

} // namespace patients

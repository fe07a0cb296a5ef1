/*
 * Reads one admission's details into a single shared object. A search empties the object, calls
 * the procedure and copies the columns of the row found into the fields, so the object holds the
 * latest search only and a caller must take what it needs before the next one.
 */
#include "patients/clsGetPatientInfo.h"

#include "core/session.h"
#include "patients/lookup_p.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"

#include <memory>

namespace patients {

namespace {
std::unique_ptr<clsGetPatientInfo> g_loader;
}

bool clsGetPatientInfo::GetPatientInfo(const QString &IdNum)
{
    // Comes before the query, so the early return for an unknown number leaves no old values
    // behind.
    clear();
    try {
        db::Recordset rs = core::labConnection().call(QStringLiteral("Lab_Get_PatientInfo"), {IdNum.trimmed()});
        if (rs.isEmpty())
            return false;
        detail::readTexts(rs, {{&m_HospitalNumber, "HospNum"},
                               {&m_Sex, "Sex"},
                               {&m_Age, "Age"},
                               {&m_HouseStreet, "HouseStreet"},
                               {&m_Barangay, "Barangay"},
                               {&m_ZipCode, "ZipCode"},
                               {&m_CivilStatus, "CivilStatus"},
                               {&m_PatientName, "PatientName"},
                               {&m_RoomID, "RoomID"},
                               {&m_RoomClass, "RoomClass"},
                               {&m_Physician, "Physician"},
                               {&m_StationID, "StationID"},
                               {&m_Company, "Company"},
                               {&m_PhysicianID, "PhysicianID"},
                               {&m_PackageID, "PackageID"},
                               {&m_Package, "Package"}});
        rs.close();
        return true;
    } catch (const db::DbError &e) {
        // Needed a second time: an error while the columns are being read can leave some fields
        // already filled.
        clear();
        ui::showDbError(e, QStringLiteral("Unable to read the admission details: "), QStringLiteral("Message"));
        return false;
    }
}

clsGetPatientInfo &PatientInfoLoader()
{
    if (!g_loader)
        g_loader = std::make_unique<clsGetPatientInfo>();
    return *g_loader;
}

// References handed out by PatientInfoLoader dangle after this; call it again for a fresh, empty
// object.
void ReleasePatientInfoLoader() { g_loader.reset(); }

} // namespace patients

#include "patients/clsGetPatientInfo.h"

#include "core/session.h"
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
    clear();
    try {
        db::Recordset rs = core::labConnection().call(QStringLiteral("Lab_Get_PatientInfo"), {IdNum.trimmed()});
        if (rs.isEmpty())
            return false;
        m_HospitalNumber = rs.text(QStringLiteral("HospNum"));
        m_Sex = rs.text(QStringLiteral("Sex"));
        m_Age = rs.text(QStringLiteral("Age"));
        m_HouseStreet = rs.text(QStringLiteral("HouseStreet"));
        m_Barangay = rs.text(QStringLiteral("Barangay"));
        m_ZipCode = rs.text(QStringLiteral("ZipCode"));
        m_CivilStatus = rs.text(QStringLiteral("CivilStatus"));
        m_PatientName = rs.text(QStringLiteral("PatientName"));
        m_RoomID = rs.text(QStringLiteral("RoomID"));
        m_RoomClass = rs.text(QStringLiteral("RoomClass"));
        m_Physician = rs.text(QStringLiteral("Physician"));
        m_StationID = rs.text(QStringLiteral("StationID"));
        m_Company = rs.text(QStringLiteral("Company"));
        m_PhysicianID = rs.text(QStringLiteral("PhysicianID"));
        m_PackageID = rs.text(QStringLiteral("PackageID"));
        m_Package = rs.text(QStringLiteral("Package"));
        rs.close();
        return true;
    } catch (const db::DbError &e) {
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

void ReleasePatientInfoLoader() { g_loader.reset(); }

} // namespace patients

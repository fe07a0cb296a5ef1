/*
 * Reads one request's row through a stored procedure and copies its columns into one of two
 * holders: a full one, of which the application shares a single object, and a shorter one with
 * four values. Both use the same reader, so a change to the procedure's columns touches both. The
 * shared object is created on demand and lives until it is released.
 */
#include "results/clsGetPXRequestInfo.h"

#include "core/session.h"
#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

#include <memory>

namespace results {

namespace {

// The function-local static is built at the first call, not at program start; returning a
// reference lets the functions below fill and reset the one pointer.
std::unique_ptr<clsGetPXRequestInfo> &sharedHeader()
{
    static std::unique_ptr<clsGetPXRequestInfo> header;
    return header;
}

db::Recordset readRequest(const QString &requestNum)
{
    return core::labConnection().call(QStringLiteral("Lab_Get_PatientInformation"), {requestNum});
}

} // namespace

bool clsGetPXRequestInfo::GetPatientRequestInfo(const QString &requestNum)
{
    const db::Recordset rs = readRequest(requestNum.trimmed());
    if (rs.isEmpty())
        return false;
    m_hospNum = rs.text(QStringLiteral("HospNum"));
    m_idNum = rs.text(QStringLiteral("IdNum"));
    m_sex = rs.text(QStringLiteral("Sex"));
    m_age = rs.text(QStringLiteral("Age"));
    m_civilStatus = rs.text(QStringLiteral("CivilStatus"));
    m_patientName = rs.text(QStringLiteral("PatientName"));
    m_roomId = rs.text(QStringLiteral("RoomID"));
    m_roomClass = rs.text(QStringLiteral("Class"));
    m_stationId = rs.text(QStringLiteral("Ward"));
    m_requestDate = dates::readDateTime(rs.value(QStringLiteral("RequestDate")));
    m_physician = rs.text(QStringLiteral("Doctor"));
    m_stat = rs.text(QStringLiteral("Rush"));
    m_csNum = rs.text(QStringLiteral("RefNum"));
    m_transplant = rs.text(QStringLiteral("Transplant"));
    m_dialysis = rs.text(QStringLiteral("Dialysis"));
    m_orNum = rs.text(QStringLiteral("ORNum")); // Null reads as empty text
    m_examName = rs.text(QStringLiteral("ExamName"));
    m_labSection = rs.text(QStringLiteral("LabSection"));
    return true;
}

clsGetPXRequestInfo &ResultRequestHeader()
{
    // The reference handed out dangles after ReleaseResultRequestHeader, so callers fetch it again
    // instead of keeping it.
    if (!sharedHeader())
        sharedHeader() = std::make_unique<clsGetPXRequestInfo>();
    return *sharedHeader();
}

void ReleaseResultRequestHeader() { sharedHeader().reset(); }

// Asks without creating; ResultRequestHeader would itself make the object.
bool HasResultRequestHeader() { return sharedHeader() != nullptr; }

bool clsGetRequestInfo::Get_RequestInformation()
{
    const db::Recordset rs = readRequest(RequestNum);
    // No row leaves the values of an earlier read in place.
    if (rs.isEmpty())
        return false;
    m_requestDate = dates::readDateTime(rs.value(QStringLiteral("RequestDate")));
    m_age = rs.text(QStringLiteral("Age"));
    m_civilStatus = rs.text(QStringLiteral("CivilStatus"));
    m_hospNum = rs.text(QStringLiteral("HospNum"));
    return true;
}

} // namespace results

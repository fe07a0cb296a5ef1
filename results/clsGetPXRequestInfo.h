#pragma once

#include <QDateTime>
#include <QString>

namespace results {

// The header of one request line (patient, admission, room, doctor, exam,
// charge slip, priority), read through Lab_Get_PatientInformation. Its
// values are set only by GetPatientRequestInfo; a load that finds no row
// leaves the previous request's values.
class clsGetPXRequestInfo {
public:
    // The request number is looked up without its surrounding blanks; true
    // when the request was found. Throws db::DbError when the call fails.
    bool GetPatientRequestInfo(const QString &requestNum);

    QString HospNum() const { return m_hospNum; }
    QString IdNum() const { return m_idNum; }
    QString Sex() const { return m_sex; }
    QString Age() const { return m_age; }
    QString CivilStatus() const { return m_civilStatus; }
    QString PatientName() const { return m_patientName; }
    QString RoomID() const { return m_roomId; }
    QString RoomClass() const { return m_roomClass; }
    QString StationID() const { return m_stationId; }
    QDateTime RequestDate() const { return m_requestDate; }
    QString Physician() const { return m_physician; }
    QString Stat() const { return m_stat; }
    QString CSNum() const { return m_csNum; }
    QString Transplant() const { return m_transplant; }
    QString Dialysis() const { return m_dialysis; }
    QString ORNum() const { return m_orNum; }
    QString ExamName() const { return m_examName; }
    QString LabSection() const { return m_labSection; }

private:
    QString m_hospNum, m_idNum, m_sex, m_age, m_civilStatus, m_patientName, m_roomId, m_roomClass, m_stationId;
    QDateTime m_requestDate;
    QString m_physician, m_stat, m_csNum, m_transplant, m_dialysis, m_orNum, m_examName, m_labSection;
};

// The application's one request header, shared by the hand-off and the
// verification: made empty on first use, released by the hand-off when it
// closes, so that the next use starts empty again.
clsGetPXRequestInfo &ResultRequestHeader();
void ReleaseResultRequestHeader();
bool HasResultRequestHeader();

// The longer reading of the same request: RequestNum as written (not
// trimmed) and, after Get_RequestInformation, four of its values.
class clsGetRequestInfo {
public:
    QString RequestNum;

    // True when the request was found. Throws db::DbError when the call fails.
    bool Get_RequestInformation();

    QDateTime RequestDate() const { return m_requestDate; }
    QString Age() const { return m_age; }
    QString CivilStatus() const { return m_civilStatus; }
    QString HospNum() const { return m_hospNum; }

private:
    QDateTime m_requestDate;
    QString m_age, m_civilStatus, m_hospNum;
};

} // namespace results

#pragma once

#include "platform/db/connection.h"
#include "platform/hospital/components.h"
#include "platform/settings/workstation.h"

#include <QString>

#include <memory>

namespace core {

// The session objects: made at start-up, read by name by every screen, kept
// until the application ends. The lock screen replaces CurrentUser and
// LabConnection together; the rest keep what start-up gave them.
struct Session {
    std::shared_ptr<hospital::ICurrentUser> CurrentUser;
    db::ConnectionPtr LabConnection;

    QString HospitalCompany;
    QString HospitalAddress;
    QString HospitalTitle;
    QString HospitalTin;
    QString MtsServerName;

    std::shared_ptr<hospital::IPatientSearch> PatientMasterSearch;
    std::shared_ptr<hospital::ICodeSearch> CodeLookup;
    std::shared_ptr<hospital::ILabExamSearch> LabCodeSearch;
    std::shared_ptr<hospital::IUserRightsPrompt> UserRightsPrompt;

    // The station of a user whose station is not a laboratory station.
    QString UserStationCode;

    // Held from the login to the end: a second copy is refused.
    std::unique_ptr<settings::SingleInstance> RunningCopy;
};

Session &session();
// Back to nothing, as before start-up (tests).
void resetSession();

// Sets up the login's connection the way every screen expects it: default
// database LABORATORY, a command time-out of 120 s, client-side cursors.
void prepareLabConnection(db::Connection &connection);

// "3" and "ALL", exactly, are laboratory stations.
bool isLaboratoryStation(const QString &station);

} // namespace core

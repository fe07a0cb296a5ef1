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
    // The section chosen in the section picker; kept for the rest of the run.
    QString MenuSectionCode;
    // The section of random result entry, results verification and the
    // turnaround and census reports: the last one chosen.
    QString CurrentSectionCode;
    // True from the cancellation item until the next item is dispatched.
    bool CancellationMode = false;

    // Set by the main window on each activation from the workstation's
    // settings row.
    QString WorkstationUserName;
    QString DepartmentCode; // "LB" or "BBK"; empty until a settings row is found
    // The user holds right F or J; computed at load and after each unlock.
    bool ClerkMode = false;

    // The answer of the last charge-slip number search.
    QString SelectedRefNum;

    // Flags of the patient lookup window.
    bool DialogAccepted = false;
    bool DisplayerSearchEnabled = false;
    bool DisplayerForLedger = false;

    // Held from the login to the end: a second copy is refused.
    std::unique_ptr<settings::SingleInstance> RunningCopy;
};

Session &session();
// Back to nothing, as before start-up (tests).
void resetSession();

// Sets up the login's connection the way every screen expects it: default
// database LABORATORY, a command time-out of 120 s, client-side cursors.
void prepareLabConnection(db::Connection &connection);

// The hospital identity, from the first row of Patient_Data..tbHospitalInfo
// on LabConnection; left empty when the table has no row.
void readHospitalIdentity();

// The session's LabConnection; throws db::DbError when there is none.
db::Connection &labConnection();

// Ends the application from its last window: releases CurrentUser, CodeLookup
// and PatientMasterSearch, lets pending window messages run once, and leaves
// the event loop. The caller closes its own window.
void EndApplication();

// "3" and "ALL", exactly, are laboratory stations.
bool isLaboratoryStation(const QString &station);

} // namespace core

/*
 * Logs a scripted user in without any window and fills the global core session from it. The
 * constructors differ only in where the connection comes from. The user must be shown before its
 * rights are read, and the connection must be in place before the hospital identity is read.
 */
#include "tests/support/app/session.h"

#include "app/wiring/wiring.h"
#include "core/session.h"

namespace testsupport {

LoggedInSession::LoggedInSession(const TestDatabase &database, const QString &rights, const QString &station)
    : LoggedInSession(database.open(), rights, station)
{
}

LoggedInSession::LoggedInSession(db::ConnectionPtr labConnection, const QString &rights, const QString &station)
    : connection(std::move(labConnection))
{
    screens.emplace();
    components.defaultConnection = connection;

    LoginScript script;
    script.rights = rights;
    script.station = station;
    script.connection = connection;
    user = std::make_shared<FakeCurrentUser>(script);
    user->setPasswordDeptCode(QStringLiteral("3"));
    // Until this call the user is unconnected and refuses every right, so ClerkMode below would
    // come out false.
    user->ShowMain();

    core::Session &s = core::session();
    core::prepareLabConnection(*connection);
    s.CurrentUser = user;
    s.LabConnection = connection;
    // Either letter is enough: rights "AEJ" give clerk mode through J.
    s.ClerkMode = user->Have_Rights(QStringLiteral("F")) || user->Have_Rights(QStringLiteral("J"));
    if (!core::isLaboratoryStation(station))
        s.UserStationCode = station;
    core::readHospitalIdentity();

    s.PatientMasterSearch = components.patientSearch;
    s.CodeLookup = components.codeSearch;
    s.LabCodeSearch = components.labExamSearch;
    s.UserRightsPrompt = components.rightsPrompt;
    components.codeSearch->setSearchMode(true);
    components.codeSearch->setConnection(connection);
    // Drops the set-up calls just logged, so a test sees only its own.
    components.codeSearch->calls.clear();
}

LoggedInSession::~LoggedInSession()
{
    // The screens and the session go while the doubles they use still exist.
    SharedStateGuard::reset();
}

void LoggedInSession::useRealScreens()
{
    app::registerScreens();
    screens.reset();
}

} // namespace testsupport

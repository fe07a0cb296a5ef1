#pragma once

#include "tests/support/app/stateguard.h"
#include "tests/support/doubles.h"
#include "tests/support/fixture.h"
#include "tests/support/scripted.h"

#include <memory>
#include <optional>

namespace testsupport {

// A user logged in as start-up leaves the session: a connected current user
// with the given right letters and station, the laboratory connection set up
// as every screen expects it, the hospital identity read from the database,
// and the four shared components (scripted doubles, also handed out as the
// component factory). Messages are recorded and answered by script; screens
// are scripted too unless the test asks for the real ones. The shared state
// is reset when the fixture is made and when it goes.
//
//     LoggedInSession s(*m_db, "AEJ");         // station "3"
//     s.screens->respondValues("frmX", {...});  // or s.useRealScreens();
//     s.messages.answer(ui::Answer::Yes);
class LoggedInSession {
public:
    // On a connection of its own to the database.
    LoggedInSession(const TestDatabase &database, const QString &rights, const QString &station = QStringLiteral("3"));
    // On the test's own connection, which then is LabConnection.
    LoggedInSession(db::ConnectionPtr connection, const QString &rights, const QString &station = QStringLiteral("3"));
    ~LoggedInSession();
    LoggedInSession(const LoggedInSession &) = delete;
    LoggedInSession &operator=(const LoggedInSession &) = delete;

    // The registered screens of this build, shown for real through the
    // screen host, in place of the scripted host.
    void useRealScreens();

    SharedStateGuard guard; // first made, last gone
    db::ConnectionPtr connection;
    FakeComponents components;
    ScriptedMessages messages;
    std::optional<ScriptedScreens> screens;
    std::shared_ptr<FakeCurrentUser> user;
};

} // namespace testsupport

#pragma once

#include "platform/db/connection.h"
#include "platform/hospital/hospitalsystem.h"

#include <memory>

class QApplication;
class QTextStream;

namespace app {

// What this build holds: the hospital-system components that start-up
// creates by class name and every screen that the screen host can open.
class Wiring {
public:
    explicit Wiring(const db::ConnectionSettings &connection);
    ~Wiring();

    hospital::HospitalComponents &components() { return *m_components; }

private:
    std::unique_ptr<hospital::HospitalComponents> m_components;
};

// Runs the application with this database as a user starts it: the start-up
// screen, then the event loop until its last window ends it. The screens and
// the session are released before the components and Qt's database layer go
// away. Returns the exit status.
int runLaboratory(QApplication &application, const db::ConnectionSettings &connection);

// Every screen of every subsystem, registered with the screen host: each
// subsystem's registerScreens, in the order of the root CMakeLists.txt.
void registerScreens();
// The subsystems of this build, in that order.
QStringList subsystems();

// Where the hospital database is, from the settings: the embedded folder, or
// a server named under "Database" (Driver QPSQL, Host, Port, Name, Role and
// further libpq Options).
db::ConnectionSettings connectionFromSettings();

// Whether the command line asks for a command rather than the screens.
bool isCommand(const QStringList &arguments);
// The command line's commands, run without screens:
//     laboratory --create-database [--demo]
// makes the hospital database on the empty server database of connection;
// one that already holds a hospital is refused. What was done goes to out,
// why not to err. Returns the exit status (2: the command line is wrong).
int runCommand(const QStringList &arguments, const db::ConnectionSettings &connection, QTextStream &out,
               QTextStream &err);

} // namespace app

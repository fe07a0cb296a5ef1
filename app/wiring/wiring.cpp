/*
 * Joins the hospital components, the screens and the database settings, and carries out the
 * command-line commands. connectionFromSettings chooses the database; its result goes to
 * runCommand, or to runLaboratory, which builds a Wiring around the whole run. The component
 * factory is a global pointer into that Wiring, so screens and session have to be gone before it
 * is destroyed.
 */
#include "app/wiring/wiring.h"

#include "core/frmSplash.h"
#include "core/session.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/settings/settings.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/screenhost.h"

#include "platform/db/dberror.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

namespace app {

// The factory receives a plain pointer while m_components keeps the ownership, so it is valid only
// as long as this object lives.
Wiring::Wiring(const db::ConnectionSettings &connection)
{
    hospital::HospitalSystemConfig config;
    config.connection = connection;
    config.procedures = hospitaldb::procedures();
    m_components = std::make_unique<hospital::HospitalComponents>(std::move(config));
    hospital::setComponentFactory(m_components.get());
    ui::showHourglassWhileLocked();
    registerScreens();
}

Wiring::~Wiring()
{
    // The screens go before the application that shows them.
    ui::ScreenRegistry::instance().releaseInstances();
    // This body runs before m_components is destroyed, so the global pointer is cleared while its
    // target still exists.
    hospital::setComponentFactory(nullptr);
}

int runLaboratory(QApplication &application, const db::ConnectionSettings &connection)
{
    Wiring wiring(connection);
    int status = 0;
    {
        // The splash object stays alive through the event loop. If it does not hand over, the loop
        // is never entered and the status stays 0.
        core::frmSplash splash;
        splash.Form_Load();
        if (splash.handedOver())
            status = application.exec();
    }
    // The screens are released while the session and the components still exist; the session
    // follows, and the components go last, when wiring leaves scope.
    ui::ScreenRegistry::instance().releaseInstances();
    core::resetSession();
    return status;
}

db::ConnectionSettings connectionFromSettings()
{
    const QString app = settings::laboratoryApplication();
    const QString section = QStringLiteral("Database");
    const QString driver = settings::value(app, section, QStringLiteral("Driver"), QStringLiteral("QSQLITE")).toString();
    // Only the exact text "QPSQL" selects a server. A missing entry or any other driver name gives
    // the embedded database in the settings' folder.
    if (driver != QLatin1String("QPSQL"))
        return hospitaldb::embeddedSettings(settings::databaseFolder());
    db::ConnectionSettings s;
    s.driver = driver;
    s.host = settings::value(app, section, QStringLiteral("Host"), QStringLiteral("localhost")).toString();
    s.port = settings::value(app, section, QStringLiteral("Port"), 5432).toInt();
    s.databaseName = settings::value(app, section, QStringLiteral("Name"), QStringLiteral("hospital")).toString();
    // Empty: libpq's own default, the workstation user's name.
    s.user = settings::value(app, section, QStringLiteral("Role")).toString().trimmed();
    s.options = settings::value(app, section, QStringLiteral("Options")).toString();
    return s;
}

bool isCommand(const QStringList &arguments)
{
    // "--demo" alone is not a command, so a start with just that argument opens the screens.
    return arguments.contains(QStringLiteral("--create-database")) || arguments.contains(QStringLiteral("--help"));
}

int runCommand(const QStringList &arguments, const db::ConnectionSettings &connection, QTextStream &out,
               QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Laboratory Module"));
    const QCommandLineOption create(QStringLiteral("create-database"),
                                    QStringLiteral("Make the hospital database on the empty server database that the "
                                                   "settings name (Database/Driver QPSQL, Host, Port, Name, Role)."));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("With --create-database: the demo hospital, its patients and users."));
    const QCommandLineOption help(QStringLiteral("help"), QStringLiteral("Show this help."));
    parser.addOptions({create, demo, help});
    // parse() reports a bad option by returning false, where process() would end the program
    // itself; this way the caller's streams and exit status are used. The first argument is taken
    // as the program name.
    if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty()) {
        // errorText is empty when the options were fine but a stray word followed them; the first
        // such word is then named.
        err << (parser.errorText().isEmpty() ? QStringLiteral("Unexpected argument: %1")
                                                   .arg(parser.positionalArguments().value(0))
                                             : parser.errorText())
            << "\n\n"
            << parser.helpText();
        return 2;
    }
    // Help wins over the other options: "--create-database --help" prints the text and touches no
    // database.
    if (parser.isSet(help) || !parser.isSet(create)) {
        out << parser.helpText();
        return 0;
    }
    try {
        hospitaldb::SetupOptions options;
        options.demo = parser.isSet(demo);
        options.demoPassword = qEnvironmentVariable("LAB_DEMO_PASSWORD");
        const hospitaldb::SetupResult r = hospitaldb::createServerHospital(connection, options);
        out << QStringLiteral("The hospital database was made in %1 on the server %2 (%3 schema changes%4).\n")
                   .arg(connection.databaseName, connection.host.isEmpty() ? QStringLiteral("localhost") : connection.host)
                   .arg(r.appliedMigrations.size())
                   .arg(options.demo ? QStringLiteral(", the demo hospital") : QString());
        if (!r.generatedPassword.isEmpty())
            out << QStringLiteral("The password of every demo user is:\n\n    %1\n\nWrite it down: it is not shown "
                                  "again.\n")
                       .arg(r.generatedPassword);
        return 0;
    } catch (const db::DbError &e) {
        err << e.providerText() << '\n';
        return 1;
    }
}

} // namespace app

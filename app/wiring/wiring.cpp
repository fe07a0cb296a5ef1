#include "app/wiring/wiring.h"

#include "core/frmSplash.h"
#include "core/session.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/settings/settings.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/screenhost.h"

#include <QApplication>

namespace app {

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
    hospital::setComponentFactory(nullptr);
}

int runLaboratory(QApplication &application, const db::ConnectionSettings &connection)
{
    Wiring wiring(connection);
    int status = 0;
    {
        core::frmSplash splash;
        splash.Form_Load();
        if (splash.handedOver())
            status = application.exec();
    }
    ui::ScreenRegistry::instance().releaseInstances();
    core::resetSession();
    return status;
}

db::ConnectionSettings connectionFromSettings()
{
    const QString app = settings::laboratoryApplication();
    const QString section = QStringLiteral("Database");
    const QString driver = settings::value(app, section, QStringLiteral("Driver"), QStringLiteral("QSQLITE")).toString();
    if (driver != QLatin1String("QPSQL"))
        return hospitaldb::embeddedSettings(settings::databaseFolder());
    db::ConnectionSettings s;
    s.driver = driver;
    s.host = settings::value(app, section, QStringLiteral("Host"), QStringLiteral("localhost")).toString();
    s.port = settings::value(app, section, QStringLiteral("Port"), 5432).toInt();
    s.databaseName = settings::value(app, section, QStringLiteral("Name"), QStringLiteral("hospital")).toString();
    return s;
}

} // namespace app

#include "app/wiring/wiring.h"

#include "core/frmAddLabUser.h"
#include "core/frmDailyReport.h"
#include "core/frmDateEntry.h"
#include "core/frmInPatientCensus.h"
#include "core/frmLABMain.h"
#include "core/frmLabMenu.h"
#include "core/frmRefNumSearch.h"
#include "core/frmReportViewer.h"
#include "core/frmStandBy.h"
#include "core/frmViewReport.h"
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

Wiring::~Wiring() { hospital::setComponentFactory(nullptr); }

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
    core::resetSession();
    return status;
}

void registerScreens()
{
    ui::ScreenRegistry &r = ui::ScreenRegistry::instance();
    r.add<core::frmLABMain>(QStringLiteral("frmLABMain"));
    r.add<core::frmLabMenu>(QStringLiteral("frmLabMenu"));
    r.add<core::frmStandBy>(QStringLiteral("frmStandBy"));
    r.add<core::frmAddLabUser>(QStringLiteral("frmAddLabUser"));
    r.add<core::frmRefNumSearch>(QStringLiteral("frmRefNumSearch"));
    r.add<core::frmInPatientCensus>(QStringLiteral("frmInPatientCensus"));
    r.add<core::frmVerification>(QStringLiteral("frmVerification"));
    r.add<core::frmReportViewer>(QStringLiteral("frmReportViewer"));
    r.add<core::frmViewReport>(QStringLiteral("frmViewReport"));
    r.add<core::frmDateEntry>(QStringLiteral("frmDateEntry"));
    r.add<core::frmDailyReport>(QStringLiteral("frmDailyReport"));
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

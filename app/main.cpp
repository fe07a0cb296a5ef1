#include "app/wiring/wiring.h"
#include "core/frmSplash.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/dberror.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QFont>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Laboratory"));
    QApplication::setOrganizationName(QStringLiteral("HospitalSystem"));
    QApplication::setApplicationDisplayName(ui::applicationTitle());
    // The screens name the fonts of the workstations they were drawn for.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});

    try {
        const db::ConnectionSettings connection = app::connectionFromSettings();
        if (connection.embedded()) {
            hospitaldb::SetupOptions options;
            options.demoPassword = qEnvironmentVariable("LAB_DEMO_PASSWORD");
            hospitaldb::SetupResult setup;
            {
                ui::Hourglass wait;
                setup = hospitaldb::setupEmbedded(connection.dataFolder, options);
            }
            if (setup.created && !setup.generatedPassword.isEmpty())
                ui::inform(QStringLiteral("A new demo hospital database was made in\n%1\n\n"
                                          "The password of every demo user is:\n\n    %2\n\n"
                                          "Write it down: it is not shown again.")
                               .arg(connection.dataFolder, setup.generatedPassword),
                           QStringLiteral("Laboratory Module"));
        }

        app::Wiring wiring(connection);
        core::frmSplash splash;
        splash.Form_Load();
        if (!splash.handedOver())
            return 0;
        return application.exec();
    } catch (const db::DbError &e) {
        ui::critical(e.providerText(), QStringLiteral("Laboratory Module"));
        return 1;
    }
}

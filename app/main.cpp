#include "app/wiring/wiring.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/dberror.h"
#include "platform/ui/conventions.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    ui::prepareApplication(application);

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
        return app::runLaboratory(application, connection);
    } catch (const db::DbError &e) {
        ui::critical(e.providerText(), QStringLiteral("Laboratory Module"));
        return 1;
    }
}

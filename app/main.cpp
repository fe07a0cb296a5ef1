/*
 * Starts either a command or the windowed laboratory and turns the result into the exit status.
 * The arguments are read before any application object exists, because the answer decides which of
 * Qt's application classes to construct. For the windows, the embedded or server database is
 * brought up to date before runLaboratory opens a screen. A DbError on either path gives status 1,
 * written to stderr for a command and shown in a message box otherwise.
 */
#include "app/wiring/wiring.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/dberror.h"
#include "platform/ui/conventions.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // A command runs on a machine without a display too.
    if (app::isCommand(arguments)) {
        QCoreApplication command(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        try {
            return app::runCommand(arguments, app::connectionFromSettings(), out, err);
        } catch (const db::DbError &e) {
            err << e.providerText() << '\n';
            return 1;
        }
    }

    QApplication application(argc, argv);
    ui::prepareApplication(application);

    try {
        const db::ConnectionSettings connection = app::connectionFromSettings();
        if (connection.embedded()) {
            hospitaldb::SetupOptions options;
            options.demoPassword = qEnvironmentVariable("LAB_DEMO_PASSWORD");
            hospitaldb::SetupResult setup;
            {
                // The inner block ends the hourglass before the message box below opens; setup is
                // declared outside it so that the result outlives the block.
                ui::Hourglass wait;
                setup = hospitaldb::setupEmbedded(connection.dataFolder, options);
            }
            // The password appears only on the start that made the database, and only if one was
            // generated.
            if (setup.created && !setup.generatedPassword.isEmpty())
                ui::inform(QStringLiteral("A new demo hospital database was made in\n%1\n\n"
                                          "The password of every demo user is:\n\n    %2\n\n"
                                          "Write it down: it is not shown again.")
                               .arg(connection.dataFolder, setup.generatedPassword),
                           QStringLiteral("Laboratory Module"));
        } else {
            // The changes of this build that the server's hospital has not
            // had yet; a server without a hospital is refused with the
            // command that makes one.
            ui::Hourglass wait;
            hospitaldb::updateServerHospital(connection);
        }
        return app::runLaboratory(application, connection);
    } catch (const db::DbError &e) {
        ui::critical(e.providerText(), QStringLiteral("Laboratory Module"));
        return 1;
    }
}

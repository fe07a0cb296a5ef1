#include "tests/support/testmain.h"

#include "tests/support/fixture.h"

#include "platform/db/connection.h"
#include "platform/hospital/passwords.h"
#include "platform/settings/settings.h"
#include "platform/settings/workstation.h"
#include "platform/ui/conventions.h"

#include <QApplication>

#include <QDir>
#include <QTemporaryDir>

namespace testsupport {

namespace {
QtMessageHandler g_previous = nullptr;

// The offscreen platform's notes about what it cannot do say nothing about
// the code under test.
void filterPlatformNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("does not support propagateSizeHints"))
        || message.contains(QLatin1String("This plugin does not support"))
        || message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    if (g_previous)
        g_previous(type, context, message);
}
} // namespace

void prepareTestRun()
{
    g_previous = qInstallMessageHandler(filterPlatformNoise);
    prepareBackend();
    static QTemporaryDir folder;
    settings::useFolder(QDir(folder.path()).filePath(QStringLiteral("settings")));
    settings::SingleInstance::setLockFolder(QDir(folder.path()).filePath(QStringLiteral("locks")));
    hospital::setMinimalHashCost(true);
    db::setReadersReadOnly(true);
    // The screens' keyboard conventions, as the application has them.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        ui::installScreenConventions(*app);
}

} // namespace testsupport

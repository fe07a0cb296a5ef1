// Starts the application the way its main() does, on the test database
// given (its locator), logs in at the login dialog as the user given and, when the section
// picker shows, clicks its background and presses Esc, as a user would. Says
// on its standard output what it saw; its exit status is the application's.
// Started by tst_startup.
#include "app/wiring/wiring.h"
#include "core/frmLABMain.h"
#include "core/frmLabMenu.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/settings/workstation.h"
#include "platform/ui/conventions.h"
#include "tests/support/fixture.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::prepareApplication(application);
    testsupport::prepareTestRun();
    if (argc < 4) {
        std::fprintf(stderr, "usage: helper_startup DATABASE LOCK-FOLDER USER\n");
        return 2;
    }
    const QString database = QString::fromLocal8Bit(argv[1]);
    settings::SingleInstance::setLockFolder(QString::fromLocal8Bit(argv[2]));
    const QString user = QString::fromLocal8Bit(argv[3]);

    testsupport::whenModal([user](QWidget *login) {
        auto *id = login->findChild<QLineEdit *>(QStringLiteral("txtUserID"));
        auto *password = login->findChild<QLineEdit *>(QStringLiteral("txtPassword"));
        auto *ok = login->findChild<QPushButton *>(QStringLiteral("cmdOK"));
        if (!id || !password || !ok) {
            std::printf("login=missing\n");
            return;
        }
        id->setText(user);
        password->setText(testsupport::TestPassword);
        std::printf("login=%s\n", qPrintable(login->windowTitle()));
        QTest::mouseClick(ok, Qt::LeftButton);
    });

    // Watches the windows as they come.
    bool pickerSeen = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (core::frmLABMain::current() && core::frmLABMain::current()->isVisible()) {
            std::printf("main=shown\n");
            std::fflush(stdout);
            watch.stop();
            return;
        }
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *picker = qobject_cast<core::frmLabMenu *>(w);
            if (!picker || !picker->isVisible() || pickerSeen)
                continue;
            pickerSeen = true;
            std::printf("picker=shown\n");
            std::fflush(stdout);
            QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(5, 5));
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : picker;
            std::printf("keyboard=%s\n", qPrintable(target->objectName()));
            QTest::keyClick(target, Qt::Key_Escape);
        }
    });
    watch.start();

    const int status = app::runLaboratory(application, testsupport::locatedSettings(database));
    std::printf("returned=%d\n", status);
    std::fflush(stdout);
    return status;
}

#pragma once

#include <QApplication>
#include <QTest>

#include "platform/ui/screenhost.h"

namespace testsupport {

// Settings, lock files and password costs of a test run, away from the
// user's own, and the screens' keyboard conventions: called before the test
// object runs.
void prepareTestRun();

} // namespace testsupport

// QTEST_MAIN with the test run prepared; the screens go before the
// application does. A test program on the database fixture runs twice under
// CTest, on the embedded database and on the test server ("<name>_server");
// one about the embedded files alone uses LAB_TEST_MAIN_EMBEDDED, which
// CTest runs once.
#define LAB_TEST_MAIN(TestObject)                                                                                      \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                            \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        QApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        testsupport::prepareTestRun();                                                                                 \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        const int failed = QTest::qExec(&tc, argc, argv);                                                              \
        ui::ScreenRegistry::instance().releaseInstances();                                                             \
        return failed;                                                                                                 \
    }

#define LAB_TEST_MAIN_EMBEDDED(TestObject) LAB_TEST_MAIN(TestObject)

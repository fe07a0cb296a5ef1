#pragma once

#include <QApplication>
#include <QTest>

namespace testsupport {

// Settings, lock files and password costs of a test run, away from the
// user's own, and the screens' keyboard conventions: called before the test
// object runs.
void prepareTestRun();

} // namespace testsupport

// QTEST_MAIN with the test run prepared.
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
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }

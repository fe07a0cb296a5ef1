/*
 * Drives modal windows from a test while the call that opened them is still blocked. whenModal()
 * queues a timer that fires inside the window's own event loop, so it has to be called before the
 * window opens. workOnScreen() builds on it and returns once the screen has closed.
 */
#include "tests/support/modal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWindow>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <memory>

namespace testsupport {

void whenModal(std::function<void(QWidget *)> action, int timeoutMs)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto poll = std::make_shared<std::function<void()>>();
    // A modal window that is already open is remembered, so that only a newer one gets the action.
    QWidget *before = QApplication::activeModalWidget();
    *poll = [=]() {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w != before && w->isVisible()) {
            action(w);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            qWarning("whenModal: no modal window appeared");
            return;
        }
        QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

void clickCloseBox(QWidget *window)
{
    // Without a native window there is nothing to send to, so a window never shown is left alone.
    if (!window->windowHandle())
        return;
    QCloseEvent close;
    QCoreApplication::sendEvent(window->windowHandle(), &close);
}

bool showActive(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window, 30000);
}

bool workOnScreen(const QString &name, const ui::ScreenProperties &properties,
                  const std::function<bool(QWidget *)> &steps, const std::function<void(QWidget *)> &leave)
{
    bool ran = false;
    whenModal([&](QWidget *w) {
        QApplication::setActiveWindow(w);
        ran = QTest::qWaitForWindowActive(w, 30000) && steps(w);
        // Steps that closed the screen themselves leave nothing to do, so leave is not called.
        if (!w->isVisible())
            return;
        if (leave)
            leave(w);
        else
            w->close();
    });
    ui::screens().showModal(name, properties);
    return ran;
}

} // namespace testsupport

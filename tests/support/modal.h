#pragma once

#include "platform/ui/screenhost.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <functional>

namespace testsupport {

// Runs action on the next modal window once it is shown, from inside its own
// event loop, as a user at the keyboard would. Gives up after timeoutMs.
void whenModal(std::function<void(QWidget *)> action, int timeoutMs = 5000);

// Works the next modal window, a Screen, once it is the active window (a
// tool window counts as active before it has the keyboard); a window that
// the work leaves open after a failure is hidden, so the test goes on.
template <typename Screen>
void whenShown(std::function<void(Screen *)> work)
{
    whenModal([work](QWidget *w) {
        auto *screen = qobject_cast<Screen *>(w);
        QVERIFY(screen);
        QTRY_VERIFY(QApplication::activeWindow() == screen);
        work(screen);
        if (screen->isVisible())
            screen->hide();
    });
}

// Closes a window as its close box does: the window system asks the window
// to close (a spontaneous close event, as Form_QueryUnload's ControlMenu).
void clickCloseBox(QWidget *window);
// Shows the window and gives it the keyboard, as a click on it would; false
// when it never became the active window.
bool showActive(QWidget *window);

// Opens the registered screen modally, as its callers do, gives it the
// keyboard and runs steps on it, then leaves it (by default: closes it) when
// it is still open. False when the screen never became the active window or
// is not of type S.
bool workOnScreen(const QString &name, const ui::ScreenProperties &properties,
                  const std::function<bool(QWidget *)> &steps, const std::function<void(QWidget *)> &leave);
template <class S>
bool workOn(const QString &name, const std::function<void(S *)> &steps, const ui::ScreenProperties &properties = {},
            const std::function<void(QWidget *)> &leave = {})
{
    return workOnScreen(
        name, properties,
        [&steps](QWidget *w) {
            auto *s = qobject_cast<S *>(w);
            if (s)
                steps(s);
            return s != nullptr;
        },
        leave);
}

// The child of w of type T with that object name (nullptr if none).
template <typename T>
T *child(QWidget *w, const QString &name)
{
    return w ? w->findChild<T *>(name) : nullptr;
}

} // namespace testsupport

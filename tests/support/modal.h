#pragma once

#include <QWidget>

#include <functional>

namespace testsupport {

// Runs action on the next modal window once it is shown, from inside its own
// event loop, as a user at the keyboard would. Gives up after timeoutMs.
void whenModal(std::function<void(QWidget *)> action, int timeoutMs = 5000);

// Closes a window as its close box does: the window system asks the window
// to close (a spontaneous close event, as Form_QueryUnload's ControlMenu).
void clickCloseBox(QWidget *window);
// Shows the window and gives it the keyboard, as a click on it would; false
// when it never became the active window.
bool showActive(QWidget *window);

// The child of w of type T with that object name (nullptr if none).
template <typename T>
T *child(QWidget *w, const QString &name)
{
    return w ? w->findChild<T *>(name) : nullptr;
}

} // namespace testsupport

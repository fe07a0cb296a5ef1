#pragma once

class QApplication;
class QWidget;

namespace ui {

// Sets the application up the way every screen expects it: its names (which
// also place its settings and data), the fonts that the screens name, and the
// keyboard conventions below. No display name is set: the window system would
// append it to every title, and a title is exactly the screen's own text.
void prepareApplication(QApplication &application);

// The keyboard conventions of every screen, installed once on the
// application: Enter on a focused command button presses that button, and
// only that one (a dialog's default button does not fire as well).
void installScreenConventions(QApplication &application);

// For a window whose Enter moves the keyboard on to the next control, also
// from its command buttons: the window handles Enter on them itself.
void letEnterMoveFocus(QWidget *window);

// Keeps a fixed tool window where it was shown: a move by the window manager
// is undone, and the window comes back at once when it is minimised or
// maximised.
void keepInPlace(QWidget *window);

} // namespace ui

/*
 * Translates Qt key events into the numeric codes that the screens compare with. keyCode
 * identifies the key pressed, keyAscii the character it types, and shiftState the modifiers held.
 * The three read only the event and keep no state, so they can be called in any order.
 */
#include "platform/ui/grids/keycodes.h"

#include <QKeyEvent>

namespace ui {

// Ranges are worked out by offset and the remaining keys looked up in the switch. A letter gives
// the same code with or without Shift, so case has to come from keyAscii or shiftState.
int keyCode(const QKeyEvent *event)
{
    const int key = event->key();
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    // The keypad has its own digit range: 7 gives 55 on the main keys and 96 + 7 = 103 on the
    // keypad.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? 96 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    // F3 gives 112 + 2 = 114, which is keys::F3.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return keys::Backspace;
    // Qt reports Shift+Tab as Backtab. Both give 9, and shiftState tells the direction.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return keys::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return keys::Enter;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return keys::Escape;
    case Qt::Key_Space: return keys::Space;
    case Qt::Key_PageUp: return keys::PageUp;
    case Qt::Key_PageDown: return keys::PageDown;
    case Qt::Key_End: return keys::End;
    case Qt::Key_Home: return keys::Home;
    case Qt::Key_Left: return keys::Left;
    case Qt::Key_Up: return keys::Up;
    case Qt::Key_Right: return keys::Right;
    case Qt::Key_Down: return keys::Down;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return keys::Delete;
    case Qt::Key_Asterisk: return 106;
    // Qt names the character, not the key, so the plain and shifted characters of one key share a
    // code.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 186;
    case Qt::Key_Equal:
    // Only a plus from the keypad gives 107; an equals sign gives 187 wherever it comes from.
    case Qt::Key_Plus: return keypad && key == Qt::Key_Plus ? 107 : 187;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return keypad && key == Qt::Key_Minus ? 109 : 189;
    case Qt::Key_Period:
    case Qt::Key_Greater: return keypad && key == Qt::Key_Period ? 110 : 190;
    case Qt::Key_Slash:
    case Qt::Key_Question: return keypad && key == Qt::Key_Slash ? 111 : 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 222;
    default: return 0;
    }
}

int keyAscii(const QKeyEvent *event)
{
    // These are answered before the text is looked at, because their text is a control character
    // or empty and would end as 0 below.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return keys::Enter;
    case Qt::Key_Backspace: return keys::Backspace;
    case Qt::Key_Escape: return keys::Escape;
    case Qt::Key_Tab: return keys::Tab;
    default: break;
    }
    const QString text = event->text();
    // Arrows and function keys have no text, and Ctrl with a letter may give a control character;
    // both count as typing nothing.
    if (text.isEmpty() || !text.at(0).isPrint())
        return 0;
    // Case is kept here: a typed "a" gives 97, where keyCode gives 65.
    return text.at(0).unicode();
}

int shiftState(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers m = event->modifiers();
    // Ctrl+Shift gives 2 + 1 = 3. Other modifiers, such as the keypad flag, are left out.
    return (m.testFlag(Qt::ShiftModifier) ? 1 : 0) | (m.testFlag(Qt::ControlModifier) ? 2 : 0)
           | (m.testFlag(Qt::AltModifier) ? 4 : 0);
}

} // namespace ui

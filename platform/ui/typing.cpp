/*
 * Filters the key presses and focus events of a control, so that a screen can watch, change or
 * swallow a key before the control acts on it. A key that no handler changes or ends goes on as
 * the original event; a changed one is replaced by an event made here and sent to the control.
 * typing() keeps one filter per control, so separate calls add to the same hooks.
 */
#include "platform/ui/typing.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {

TypingHooks::TypingHooks(QWidget *control) : QObject(control), m_control(control) { control->installEventFilter(this); }

TypingHooks &TypingHooks::upperCase()
{
    m_upperCase = true;
    return *this;
}

TypingHooks &TypingHooks::selectAllOnFocus()
{
    m_selectAll = true;
    return *this;
}

TypingHooks &TypingHooks::onKeyDown(KeyDown handler)
{
    // Handlers add up and run in the order they were added.
    m_keyDown << std::move(handler);
    return *this;
}

TypingHooks &TypingHooks::onKeyPress(KeyPress handler)
{
    m_keyPress << std::move(handler);
    return *this;
}

TypingHooks &TypingHooks::onEnter(std::function<void()> handler)
{
    // There is one Enter handler: a later call replaces the earlier one.
    m_enter = std::move(handler);
    return *this;
}

bool TypingHooks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_control)
        return false;
    // The replacement event sent by keyPress comes through here too; m_forwarding lets it pass, or
    // the handlers would run on it again.
    if (event->type() == QEvent::KeyPress && !m_forwarding)
        return keyPress(static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::FocusIn && m_selectAll) {
        // After the control's own focus handling, which places the cursor.
        QMetaObject::invokeMethod(this, [this] { selectAll(); }, Qt::QueuedConnection);
    }
    return false;
}

bool TypingHooks::keyPress(QKeyEvent *event)
{
    // A handler may close the screen and so delete the control and, with it, this object. The
    // local pointer still tells, and no member may be touched once it is null.
    const QPointer<QWidget> control = m_control;
    int code = keyCode(event);
    if (code != 0 && !m_keyDown.isEmpty()) {
        const int shift = shiftState(event);
        // The loop runs over a copy, since a handler may add handlers or delete the hooks while it
        // runs.
        const QList<KeyDown> handlers = m_keyDown;
        for (const KeyDown &handler : handlers) {
            handler(code, shift);
            if (!control || code == 0)
                return true;
        }
    }

    int ascii = keyAscii(event);
    if (ascii == keys::Tab)
        ascii = 0; // Tab moves the focus; it types nothing
    if (ascii == 0)
        return false;
    // Kept from before the upper-casing, to tell below whether the control needs another character
    // than the one typed.
    const int typed = ascii;
    if (m_upperCase && ascii <= 0xFFFF)
        ascii = QChar(char16_t(ascii)).toUpper().unicode();
    const QList<KeyPress> handlers = m_keyPress;
    for (const KeyPress &handler : handlers) {
        handler(ascii);
        if (!control || ascii == 0)
            return true;
    }
    if (ascii == keys::Enter && m_enter) {
        const std::function<void()> enter = m_enter; // the handler may close the screen
        enter();
        return true;
    }
    // With upperCase, "a" is 97 and becomes 65, so a replacement is sent; "A" is 65 already and
    // the original event goes on.
    if (ascii == typed)
        return false;

    // Another character: the control gets it in place of the key typed.
    Qt::Key key = Qt::Key(event->key());
    // Controls act on the key code for these three, not on the text, so the code has to change
    // with the character.
    if (ascii == keys::Enter)
        key = Qt::Key_Return;
    else if (ascii == keys::Backspace)
        key = Qt::Key_Backspace;
    else if (ascii == keys::Escape)
        key = Qt::Key_Escape;
    QKeyEvent replaced(QEvent::KeyPress, key, event->modifiers(), QString(QChar(char16_t(ascii))),
                       event->isAutoRepeat(), ushort(event->count()));
    m_forwarding = true;
    QCoreApplication::sendEvent(control, &replaced);
    // If the control is gone, so is this object, and the flag must not be written.
    if (control)
        m_forwarding = false;
    // The original event ends here, or the key would be typed twice.
    return true;
}

void TypingHooks::selectAll()
{
    // The call was queued, so the focus may have moved on meanwhile.
    if (!m_control || !m_control->hasFocus())
        return;
    if (auto *edit = qobject_cast<QLineEdit *>(m_control))
        edit->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(m_control); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(m_control))
        spin->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(m_control))
        plain->selectAll();
    else if (auto *rich = qobject_cast<QTextEdit *>(m_control))
        rich->selectAll();
}

TypingHooks &typing(QWidget *control)
{
    // Only direct children count, so hooks on an inner part, such as a combo box's line edit, are
    // not taken for the control's own.
    if (auto *hooks = control->findChild<TypingHooks *>(QString(), Qt::FindDirectChildrenOnly))
        return *hooks;
    return *new TypingHooks(control);
}

} // namespace ui

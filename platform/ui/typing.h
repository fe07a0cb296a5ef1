#pragma once

#include "platform/ui/grids/keycodes.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// The key and focus events of a control, as the screens handle them: a
// screen connects a control in one line in its constructor,
//
//     ui::typing(txtName).upperCase().selectAllOnFocus().onEnter([this] { txtName_Enter(); });
//     ui::typing(txtCode).onKeyPress([this](int &KeyAscii) { txtCode_KeyPress(KeyAscii); });
//
// Per key, in this order: the KeyDown handlers get the key code (ui::keys,
// 40 for Down) and the shift state (Shift 1, Ctrl 2, Alt 4); a KeyCode set
// to 0 ends the key there. Then a key that types a character (Enter 13,
// Backspace 8 and Esc 27 included, Tab not) goes through upper-casing and
// the KeyPress handlers, each of which may change KeyAscii: 0 swallows the
// key, another code types that character instead. Last, an Enter that is
// left goes to the Enter handler and no further (not to a default button).
namespace ui {

class TypingHooks : public QObject {
    Q_OBJECT
public:
    using KeyDown = std::function<void(int &KeyCode, int Shift)>;
    using KeyPress = std::function<void(int &KeyAscii)>;

    explicit TypingHooks(QWidget *control);

    // Every character typed arrives in upper case.
    TypingHooks &upperCase();
    // The whole text is selected when the control gets the focus.
    TypingHooks &selectAllOnFocus();
    TypingHooks &onKeyDown(KeyDown handler);
    TypingHooks &onKeyPress(KeyPress handler);
    // Enter (13), after the KeyPress handlers.
    TypingHooks &onEnter(std::function<void()> handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPress(QKeyEvent *event);
    void selectAll();

    QPointer<QWidget> m_control;
    bool m_upperCase = false;
    bool m_selectAll = false;
    bool m_forwarding = false;
    QList<KeyDown> m_keyDown;
    QList<KeyPress> m_keyPress;
    std::function<void()> m_enter;
};

// The hooks of a control, made on first use; they live as long as it does.
TypingHooks &typing(QWidget *control);

} // namespace ui

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace ui {

// The validation of a control as its window's focus leaves it: the check
// runs when the focus goes from the control (or a widget inside it) to
// another control of the same window, by Tab, Enter, a click or a screen's
// own setFocus, and a mnemonic (Alt and a button's letter) runs it before it
// presses its button. A check that refuses keeps the focus in the control,
// and the click or mnemonic that asked for the other control is dropped:
// that button is not pressed. The check does not run for a control given to
// skip (a screen's Cancel and Close buttons) or one inside it, for a focus
// that goes to another window (a message box, a modal screen), nor while the
// control is disabled or hidden.
//
//     ui::validation(txtDoctorName).onValidate([this](bool &Cancel) { txtDoctorName_Validate(Cancel); })
//                                  .skip(cmdCancel).skip(cmdExit);
class LeaveValidation : public QObject {
    Q_OBJECT

public:
    using Validate = std::function<void(bool &Cancel)>;

    explicit LeaveValidation(QWidget *control);
    ~LeaveValidation() override;

    LeaveValidation &onValidate(Validate check);
    LeaveValidation &skip(QWidget *control);

    bool skips(const QWidget *widget) const;
    // The control or a widget inside it, also in a window of its own (the
    // drop-down list of an editor).
    bool belongs(const QWidget *widget) const;
    // The focus of the control's window is in the control. A box shown
    // meanwhile leaves the control the focus of its own window.
    bool holdsWindowFocus() const;
    // Runs the check now; true when the focus may go.
    bool validate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusMoved(QWidget *old, QWidget *now);

    QPointer<QWidget> m_control;
    Validate m_check;
    QList<QPointer<QWidget>> m_skip;
    // The control a mnemonic was already validated for, so that the focus
    // moving there raises nothing more.
    QPointer<QWidget> m_validatedFor;
    bool m_validating = false;
    bool m_watching = false;
    // A refused leaving by a click: its press and release are dropped.
    bool m_dropClick = false;
    bool m_dropRelease = false;
};

// The validation of a control, made on first use; it lives as long as the
// control does.
LeaveValidation &validation(QWidget *control);

} // namespace ui

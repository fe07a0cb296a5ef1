#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace ui {

// The Validate event of an entry control (a text box): raised when the focus
// leaves it for another control of its window, by Tab, a click, a mnemonic
// (before its button is pressed) or the screen's own setFocus. Cancel set to
// true keeps the focus in the control, and the click or mnemonic that asked
// for the other control is dropped: that button is not pressed. Not raised
// for a control given to skip() (a screen's Close button) or one inside it,
// for a focus that goes to another window (a message box, a modal screen),
// nor while the control is disabled or hidden.
//
//     ui::validation(txtCode).skip(cmdClose);
//     connect(&ui::validation(txtCode), &ui::Validation::Validate, this, &frmX::txtCode_Validate);
class Validation : public QObject {
    Q_OBJECT
public:
    explicit Validation(QWidget *control);
    ~Validation() override;

    Validation &skip(QWidget *control);
    // The control, or a part of it, has the keyboard of its window: a modal
    // box shown meanwhile leaves it the focus of its own window.
    bool holdsWindowFocus() const;

signals:
    void Validate(bool &Cancel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool belongs(const QWidget *widget) const;
    bool skips(const QWidget *widget) const;
    bool validate();
    void focusMoved(QWidget *old, QWidget *now);

    QPointer<QWidget> m_control;
    QList<QPointer<QWidget>> m_skipped;
    QPointer<QWidget> m_validatedFor; // a mnemonic's target, validated already
    bool m_watching = false;
    bool m_validating = false;
    bool m_dropClick = false;
    bool m_dropRelease = false;
};

// The validation of a control, made on first use; it lives as long as the
// control does.
Validation &validation(QWidget *control);

} // namespace ui

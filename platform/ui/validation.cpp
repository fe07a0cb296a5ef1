/*
 * Asks through the Validate signal whether the focus may leave a control, and puts it back when
 * the answer is no. Focus moves come from the application's focusChanged signal, and while the
 * control has the focus an application-wide event filter looks at clicks and shortcuts too. The
 * two paths work together: a shortcut that passed spares the focus move after it a second
 * validation, and a refused focus move makes the filter drop the click that caused it.
 */
#include "platform/ui/validation.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace ui {

Validation::Validation(QWidget *control) : QObject(control), m_control(control)
{
    // This signal comes after the focus has moved, so a refusal can only set it back.
    connect(qApp, &QApplication::focusChanged, this, &Validation::focusMoved);
}

Validation::~Validation()
{
    disconnect(qApp, &QApplication::focusChanged, this, &Validation::focusMoved);
    if (m_watching)
        qApp->removeEventFilter(this);
}

Validation &Validation::skip(QWidget *control)
{
    if (control && !skips(control))
        m_skipped.append(control);
    return *this;
}

bool Validation::belongs(const QWidget *widget) const
{
    // Parents are followed across windows: a drop-down list is a window of
    // its own.
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w == m_control)
            return true;
    return false;
}

bool Validation::skips(const QWidget *widget) const
{
    for (const QPointer<QWidget> &c : m_skipped)
        if (c && (c == widget || c->isAncestorOf(widget)))
            return true;
    return false;
}

bool Validation::holdsWindowFocus() const
{
    if (!m_control || !m_control->isEnabled() || !m_control->isVisible())
        return false;
    const QWidget *focus = m_control->window()->focusWidget();
    return focus && belongs(focus);
}

bool Validation::validate()
{
    // A focus move or shortcut that arises while the handler runs, as from a message box, counts
    // as passed and does not raise the signal again.
    if (m_validating)
        return true;
    m_validating = true;
    bool cancel = false;
    // The handler writes to cancel by reference, so it has to be connected directly; with no
    // handler the control is left freely.
    emit Validate(cancel);
    m_validating = false;
    return !cancel;
}

void Validation::focusMoved(QWidget *old, QWidget *now)
{
    if (!m_control)
        return;
    const bool toControl = now && belongs(now);
    if (toControl != m_watching) {
        // Clicks and mnemonics are looked at only while the control has the
        // focus.
        m_watching = toControl;
        if (toControl)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }
    if (toControl || !old || !belongs(old) || m_validating)
        return;
    // Taken and cleared at once, so a passed shortcut covers one focus move only.
    const QPointer<QWidget> validated = m_validatedFor;
    m_validatedFor = nullptr;
    if (!now || now->window() != m_control->window() || !m_control->isEnabled() || !m_control->isVisible())
        return;
    if (validated && (validated == now || validated->isAncestorOf(now)))
        return;
    // Skipped controls are tested first, so that the handler does not run for them.
    if (skips(now) || validate())
        return;
    // Calls focusMoved again, which puts the event filter back that was removed above; without it
    // the click could not be dropped.
    m_control->setFocus(Qt::OtherFocusReason);
    // A click gives the focus before it reaches its control: that click comes
    // next, within the same event, and is dropped.
    m_dropClick = true;
    // After a refused Tab no click follows, and a later one must not be swallowed.
    QTimer::singleShot(0, this, [this] { m_dropClick = false; });
}

bool Validation::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_control || !watched->isWidgetType())
        return false;
    auto *target = static_cast<QWidget *>(watched);
    if (target->window() != m_control->window() || belongs(target))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!m_dropClick)
            return false;
        m_dropClick = false;
        // The release goes with its press, so the button does not get half a click.
        m_dropRelease = true;
        return true;
    case QEvent::MouseButtonRelease:
        if (!m_dropRelease)
            return false;
        m_dropRelease = false;
        return true;
    case QEvent::Shortcut:
        // A mnemonic presses its button as it takes the focus: validated
        // before, so that a refusal keeps the button from being pressed.
        if (m_validating || !holdsWindowFocus() || skips(target))
            return false;
        if (!validate()) {
            // The handler may itself have moved the focus away.
            if (!holdsWindowFocus())
                m_control->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // The button takes the focus within this same event, and focusMoved then finds it
        // validated already. The timer clears the mark if no focus move comes.
        m_validatedFor = target;
        QTimer::singleShot(0, this, [this] { m_validatedFor = nullptr; });
        return false;
    default: return false;
    }
}

Validation &validation(QWidget *control)
{
    if (auto *existing = control->findChild<Validation *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new Validation(control);
}

} // namespace ui

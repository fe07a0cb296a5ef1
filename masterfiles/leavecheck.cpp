/*
 * Watches one box through two channels: the event filter notes whether the mouse took the focus
 * away, and focusChanged() then decides whether the move may stand. Qt delivers the box's FocusOut
 * before it emits focusChanged, so m_leftByMouse is current when it is read.
 */
#include "masterfiles/leavecheck_p.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

namespace masterfiles::parts {

LeaveCheck::LeaveCheck(QWidget *box, std::function<bool()> refuse, std::initializer_list<QWidget *> unchecked)
    : QObject(box), m_box(box), m_refuse(std::move(refuse))
{
    for (QWidget *w : unchecked)
        m_unchecked << w;
    box->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &LeaveCheck::focusChanged);
}

void LeaveCheck::focusChanged(QWidget *from, QWidget *to)
{
    if (m_checking || !m_box || from != m_box || !to || to == m_box || to->window() != m_box->window())
        return;
    for (const QPointer<QWidget> &w : m_unchecked)
        if (w && (w == to || w->isAncestorOf(to)))
            return;
    // refuse() may open a message and so shift the focus while it runs; the flag keeps those
    // shifts from asking again.
    m_checking = true;
    const bool refused = m_refuse();
    m_checking = false;
    if (!refused)
        return;
    m_box->setFocus();
    // A click took the focus: its press is still on its way to the control
    // clicked, and goes no further.
    if (m_leftByMouse && !m_swallowing) {
        m_swallowing = true;
        qApp->installEventFilter(this);
    }
}

bool LeaveCheck::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::FocusOut)
        m_leftByMouse = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
    // Only the first press is dropped, then the application-wide filter is removed; otherwise
    // later clicks would be lost too.
    if (m_swallowing && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        m_swallowing = false;
        qApp->removeEventFilter(this);
        return true;
    }
    return false;
}

} // namespace masterfiles::parts

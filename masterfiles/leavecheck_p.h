#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <initializer_list>

class QWidget;

namespace masterfiles::parts {

// Keeps the focus in a box that may not be left as it stands: when the
// focus goes from it to another control of its window (but the ones that
// ask for no check, such as Close), refuse() is asked; true keeps the focus
// in the box, and the click that moved the focus does nothing. refuse()
// shows the message itself.
class LeaveCheck : public QObject {
public:
    LeaveCheck(QWidget *box, std::function<bool()> refuse, std::initializer_list<QWidget *> unchecked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusChanged(QWidget *from, QWidget *to);

    QPointer<QWidget> m_box;
    std::function<bool()> m_refuse;
    QList<QPointer<QWidget>> m_unchecked;
    bool m_checking = false;
    bool m_leftByMouse = false;
    bool m_swallowing = false;
};

} // namespace masterfiles::parts

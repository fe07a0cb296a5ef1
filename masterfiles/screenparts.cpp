/*
 * Supplies the building blocks of the screens: functions that create a widget at a given place,
 * helpers that lock, refill or deselect existing controls, and the check that holds the focus in a
 * box. The widgets are created with the parent passed in, which owns and deletes them as Qt
 * parents do.
 */
#include "masterfiles/screenparts_p.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace masterfiles::parts {

QLabel *caption(QWidget *parent, const QString &text, int x, int y, int w, int h)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(x, y, w, h);
    return label;
}

QLabel *title(QWidget *parent, const QString &text, int x, int y, int w, int h, int points)
{
    auto *label = placed(new QLabel(text, parent), QStringLiteral("lblHeader_0"), x, y, w, h);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(QFont(QStringLiteral("Arial"), points, QFont::Bold));
    return label;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, int x, int y, int w, int h)
{
    QPushButton *b = placed(new QPushButton(text, parent), name, x, y, w, h);
    // In a dialog Qt makes push buttons auto-default, and Enter pressed in a text box could then
    // click one of them.
    b->setAutoDefault(false);
    return b;
}

QLineEdit *textBox(QWidget *parent, const QString &name, int x, int y, int w, int h, int maxLength)
{
    auto *box = placed(new QLineEdit(parent), name, x, y, w, h);
    // A length of 0 or less leaves Qt's own limit in place instead of making a box that takes no
    // text.
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

// Read-only rather than disabled, so the text can still be selected and copied. Unlocking clears
// the box's whole style sheet, including any set elsewhere.
void lock(QLineEdit *box, bool locked)
{
    box->setReadOnly(locked);
    // A locked box looks as a label does: the window's colour behind it.
    box->setStyleSheet(locked ? QStringLiteral("QLineEdit { background: palette(window); }") : QString());
}

QComboBox *comboBox(QWidget *parent, const QString &name, int x, int y, int w, int h)
{
    auto *box = placed(new QComboBox(parent), name, x, y, w, h);
    box->setEditable(true);
    // Text typed by the user stays in the edit field; Enter does not add it to the entries.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

void refill(QComboBox *box, const QStringList &entries)
{
    box->clear();
    box->addItems(entries);
    // Qt selects the first entry when an empty box is filled, so the selection is undone and the
    // edit text cleared: the box shows nothing until the user chooses.
    box->setCurrentIndex(-1);
    box->clearEditText();
}

void deselect(std::initializer_list<QAbstractButton *> options)
{
    for (QAbstractButton *option : options) {
        QButtonGroup *group = option->group();
        // Qt ignores setChecked(false) on the checked button of an exclusive set. Exclusivity is
        // therefore lifted, the option cleared and the earlier setting put back, on the group if
        // there is one, otherwise on the button.
        const bool exclusive = group ? group->exclusive() : option->autoExclusive();
        if (group)
            group->setExclusive(false);
        else
            option->setAutoExclusive(false);
        option->setChecked(false);
        if (group)
            group->setExclusive(exclusive);
        else
            option->setAutoExclusive(exclusive);
    }
}

LeaveCheck::LeaveCheck(QWidget *box, std::function<bool()> refuse, std::initializer_list<QWidget *> unchecked)
    : QObject(box), m_box(box), m_refuse(std::move(refuse))
{
    // Kept as guarded pointers: a control deleted before the box becomes null and is passed over
    // in focusChanged().
    for (QWidget *w : unchecked)
        m_unchecked << w;
    box->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &LeaveCheck::focusChanged);
}

void LeaveCheck::focusChanged(QWidget *from, QWidget *to)
{
    // Moves to another window, or to no widget at all, are let through, so switching to another
    // application never raises the question.
    if (m_checking || !m_box || from != m_box || !to || to == m_box || to->window() != m_box->window())
        return;
    for (const QPointer<QWidget> &w : m_unchecked)
        if (w && (w == to || w->isAncestorOf(to)))
            return;
    m_checking = true;
    const bool refused = m_refuse();
    m_checking = false;
    if (!refused)
        return;
    // This sets off focusChanged() again, now with the box as the target, and that call returns at
    // its first test.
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
    // Only observed, not consumed: the box still handles its own FocusOut.
    if (watched == m_box && event->type() == QEvent::FocusOut)
        m_leftByMouse = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
    if (m_swallowing && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        m_swallowing = false;
        qApp->removeEventFilter(this);
        return true;
    }
    return false;
}

} // namespace masterfiles::parts

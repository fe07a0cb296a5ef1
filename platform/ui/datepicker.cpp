/*
 * Joins a check box and a date edit into one value that may be empty. tick() brings both into the
 * same state: ticked with the remembered date, or clear on the blank date. While it runs,
 * m_setting mutes both signal handlers, so whoever called it decides whether Change is sent. The
 * event filter on the two children takes Enter and Tab before they see them.
 */
#include "platform/ui/datepicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>

namespace ui {

namespace {

// The date part shows blank on this date, which no one is born on.
const QDate kBlank(1752, 9, 14);

} // namespace

DatePicker::DatePicker(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("check"));
    m_edit = new QDateEdit(this);
    m_edit->setObjectName(QStringLiteral("date"));
    m_edit->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    m_edit->setMinimumDate(kBlank);
    m_edit->setMaximumDate(QDate(9999, 12, 31));
    // Qt shows this text in place of the minimum date, which is kBlank. It is a space because an
    // empty text would switch the feature off.
    m_edit->setSpecialValueText(QStringLiteral(" "));
    layout->addWidget(m_check);
    layout->addWidget(m_edit, 1);
    m_shown = QDate::currentDate();
    tick(false);

    connect(m_check, &QCheckBox::toggled, this, [this](bool on) {
        if (m_setting)
            return;
        tick(on);
        if (on)
            m_edit->setFocus();
        emit Change();
    });
    connect(m_edit, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        if (m_setting)
            return;
        if (date == kBlank) { // stepped down past every date: nothing
            tick(false);
            m_check->setFocus();
        } else {
            m_shown = date;
        }
        emit Change();
    });
    m_check->installEventFilter(this);
    m_edit->installEventFilter(this);
}

QDate DatePicker::Value() const { return m_check->isChecked() ? m_edit->date() : QDate(); }

void DatePicker::setValue(const QDate &date)
{
    // Comparing the value before and after keeps Change quiet when the same date is set again, or
    // when an empty picker is cleared.
    const QDate before = Value();
    if (date.isValid() && date != kBlank)
        m_shown = date;
    tick(date.isValid() && date != kBlank);
    if (Value() != before)
        emit Change();
}

bool DatePicker::isEmpty() const { return !m_check->isChecked(); }

void DatePicker::tick(bool on)
{
    m_setting = true;
    // Asked before the edit is disabled below, since disabling a focused widget takes the focus
    // from it.
    const bool hadFocus = owns(QApplication::focusWidget());
    m_check->setChecked(on);
    m_edit->setDate(on ? m_shown : kBlank);
    m_edit->setEnabled(on);
    setFocusProxy(on ? static_cast<QWidget *>(m_edit) : m_check);
    if (hadFocus && !on)
        m_check->setFocus();
    m_setting = false;
}

bool DatePicker::owns(const QWidget *w) const { return w && (w == this || w == m_check || w == m_edit || m_edit->isAncestorOf(w)); }

bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the number pad carries the keypad modifier, so that one is let through; with
        // Shift, Ctrl or Alt the key goes on as usual.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & ~Qt::KeypadModifier)) {
            emit returnPressed();
            return true;
        }
        // Tab leaves the picker, as from any box; the arrow keys and typing
        // move between the month, day and year.
        const bool backTab = key->key() == Qt::Key_Backtab
            || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (watched == m_edit && (key->key() == Qt::Key_Tab || backTab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            focusNextPrevChild(!backTab);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ui

#include "platform/ui/conventions.h"

#include "platform/ui/messages.h"

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

namespace ui {

namespace {

const char *const kEnterMovesFocus = "lab_enterMovesFocus";

// Enter on a focused command button presses it, as on the workstations the
// screens were drawn for; Qt leaves that to Space and to the default button.
class EnterOnButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !(qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button)))
            return false;
        if (!button->hasFocus() || !button->isEnabled() || !button->isVisible())
            return false;
        if (button->window()->property(kEnterMovesFocus).toBool())
            return false;
        // Taken here, so that the dialog does not press its default button
        // too; a held key presses once.
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

// Undoes what the window manager does to a window that stays where it was
// shown.
class InPlace : public QObject {
public:
    explicit InPlace(QWidget *window) : QObject(window), m_window(window) { setObjectName(name()); }
    static QString name() { return QStringLiteral("keepInPlace"); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
            m_placed = false;
            break;
        case QEvent::Paint:
            // Drawn for the first time: the window system has placed it.
            if (!m_placed) {
                m_place = m_window->pos();
                m_placed = true;
            }
            break;
        case QEvent::Move:
            if (m_placed && m_window->pos() != m_place)
                QTimer::singleShot(0, m_window, [w = m_window, p = m_place] {
                    if (w->isVisible() && w->pos() != p)
                        w->move(p);
                });
            break;
        case QEvent::WindowStateChange:
            if (m_window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
                QTimer::singleShot(0, m_window, [w = m_window] {
                    w->setWindowState(Qt::WindowNoState);
                    w->show();
                    w->raise();
                    w->activateWindow();
                });
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QPoint m_place;
    bool m_placed = false;
};

} // namespace

void prepareApplication(QApplication &application)
{
    QApplication::setApplicationName(applicationTitle());
    QApplication::setOrganizationName(QStringLiteral("HospitalSystem"));
    // The screens name the fonts of the workstations they were drawn for.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    installScreenConventions(application);
}

void installScreenConventions(QApplication &application)
{
    static QPointer<EnterOnButton> installed;
    if (installed)
        return;
    installed = new EnterOnButton(&application);
    application.installEventFilter(installed);
}

void letEnterMoveFocus(QWidget *window)
{
    if (window)
        window->setProperty(kEnterMovesFocus, true);
}

void keepInPlace(QWidget *window)
{
    // Found by its name: without a meta-object of its own, any child would
    // pass for it.
    if (window && !window->findChild<QObject *>(InPlace::name(), Qt::FindDirectChildrenOnly))
        window->installEventFilter(new InPlace(window));
}

} // namespace ui

/*
 * Runs the load and unload cycle of dialogs and main windows. ScreenEvents holds the cycle's state
 * and decides in runUnload whether a closing may go ahead; Screen and MainScreen route their ways
 * of closing into it and hide only when it returns true. In a Screen the routes meet in done(),
 * with m_closeMode carrying the reason in and m_unloaded carrying the outcome back to closeEvent.
 */
#include "platform/ui/screen.h"

#include "platform/ui/messages.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>

namespace ui {

Qt::WindowFlags windowFlags(WindowKind kind)
{
    // CustomizeWindowHint turns off the default title bar parts, so the kinds that use it list
    // each part they want.
    switch (kind) {
    case WindowKind::Fixed:
        return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint;
    case WindowKind::FixedNoControlBox:
        return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    case WindowKind::FixedUntitled:
        return Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint;
    case WindowKind::ToolWindow:
        return Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    case WindowKind::Sizable:
        return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
            | Qt::WindowMinMaxButtonsHint;
    case WindowKind::Borderless:
        return Qt::Tool | Qt::FramelessWindowHint;
    case WindowKind::Splash:
        return Qt::SplashScreen | Qt::FramelessWindowHint;
    }
    return Qt::Dialog;
}

void ScreenEvents::setExitQuestion(const QString &question) { m_exitQuestion = question; }

bool ScreenEvents::load()
{
    // Set before Form_Load so that an Unload() inside it can clear it again; load() does not touch
    // it afterwards.
    m_loaded = true;
    m_loading = true;
    m_unloadedInLoad = false;
    Form_Load();
    m_loading = false;
    // False when a runUnload during Form_Load went through. One that was cancelled leaves the
    // screen to be shown.
    return !m_unloadedInLoad;
}

bool ScreenEvents::runUnload(UnloadMode mode)
{
    // A handler that calls Unload() again lands here: the inner call does nothing and the outer
    // one finishes the closing.
    if (m_unloading)
        return false;
    m_unloading = true;
    // The steps run in order and the first refusal ends them: after a No to the question neither
    // handler is called, and a cancel in Form_QueryUnload skips Form_Unload.
    bool cancel = !m_exitQuestion.isEmpty() && !askExit(m_exitQuestion);
    if (!cancel)
        Form_QueryUnload(cancel, mode);
    if (!cancel)
        Form_Unload(cancel);
    m_unloading = false;
    // A refused closing leaves m_loaded as it was, so the screen still counts as loaded.
    if (cancel)
        return false;
    if (m_loading)
        m_unloadedInLoad = true;
    m_loaded = false;
    return true;
}

// A cast across to the second base class; null for a widget that is not a screen and for a null
// pointer.
ScreenEvents *screenEvents(QWidget *widget) { return dynamic_cast<ScreenEvents *>(widget); }

QString screenClassName(const QMetaObject &metaObject)
{
    const QString name = QString::fromLatin1(metaObject.className());
    const qsizetype colons = name.lastIndexOf(QLatin1String("::"));
    // Cuts after the last "::", so "ui::Screen" becomes "Screen"; a name without a namespace stays
    // whole.
    return colons < 0 ? name : name.mid(colons + 2);
}

void nameAfterClass(QObject *screen)
{
    // A name set earlier is kept.
    if (screen->objectName().isEmpty())
        screen->setObjectName(screenClassName(*screen->metaObject()));
}

Screen::Screen(QWidget *parent, WindowKind kind) : QDialog(parent, ui::windowFlags(kind)), m_kind(kind) {}

void Screen::setCancelButton(QAbstractButton *button) { m_cancel = button; }

void Screen::Unload() { done(QDialog::Rejected); }

void Screen::done(int result)
{
    const UnloadMode mode = m_closeMode;
    // The reason holds for one closing only. It is reset before the handlers run, so a later
    // Unload() is not taken for the close box.
    m_closeMode = UnloadMode::Code;
    if (!runUnload(mode))
        return;
    m_unloaded = true;
    QDialog::done(result);
}

bool Screen::event(QEvent *event)
{
    // Done here and not in the constructor, where metaObject() would still give the base class and
    // not the screen's own.
    if (event->type() == QEvent::Polish)
        nameAfterClass(this);
    // Drawn for the first time: the window system has placed it.
    if (event->type() == QEvent::Paint && !m_firstPlace && isVisible())
        m_firstPlace = geometry().topLeft();
    return QDialog::event(event);
}

void Screen::closeEvent(QCloseEvent *event)
{
    // The close box goes the way Esc goes, as a dialog's does; the window
    // closes only when the screen unloaded.
    m_closeMode = event->spontaneous() ? UnloadMode::ControlMenu : UnloadMode::Code;
    m_unloaded = false;
    // The handlers run inside reject() and may delete the screen; no member may be touched after
    // that.
    const QPointer<Screen> self(this);
    reject();
    if (!self)
        return;
    // Needed when an overridden reject() never reached done(), which would have reset it.
    m_closeMode = UnloadMode::Code;
    // Stays false when the unload was refused or done() was not reached, and the window then stays
    // open.
    event->setAccepted(m_unloaded);
}

void Screen::keyPressEvent(QKeyEvent *event)
{
    // A hidden or disabled cancel button does not take Esc; the key then goes to QDialog, which
    // calls reject().
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_cancel && m_cancel->isVisible()
        && m_cancel->isEnabled()) {
        m_cancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Screen::placeAsFirstShown()
{
    if (isVisible() || !m_firstPlace)
        return;
    // Only the position goes back; the size is the current one.
    setGeometry(QRect(*m_firstPlace, size()));
}



void Screen::showEvent(QShowEvent *event)
{
    // A fixed window keeps the size it first shows with.
    if (isFixed(m_kind) && minimumSize() != maximumSize())
        setFixedSize(size());
    QDialog::showEvent(event);
}

MainScreen::MainScreen(QWidget *parent) : QMainWindow(parent) {}

void MainScreen::Unload()
{
    // Hides instead of calling close(), which would send a close event and run the unload a second
    // time.
    if (runUnload(UnloadMode::Code))
        hide();
}

bool MainScreen::event(QEvent *event)
{
    if (event->type() == QEvent::Polish)
        nameAfterClass(this);
    return QMainWindow::event(event);
}

void MainScreen::closeEvent(QCloseEvent *event)
{
    // A spontaneous event comes from the window system, so the user closed the window; otherwise
    // the program called close().
    if (runUnload(event->spontaneous() ? UnloadMode::ControlMenu : UnloadMode::Code))
        event->accept();
    else
        event->ignore();
}

} // namespace ui

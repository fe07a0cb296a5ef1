#pragma once

#include "platform/ui/messages.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>

#include <optional>

#include <QAbstractButton>

// What every screen stands on: a window of one of the standard kinds, the
// load and unload events that the screen host calls, Esc on a cancel button
// and the exit question. docs/new-screen.md shows a screen built on it.
namespace ui {

// The kinds of window the screens are drawn as.
enum class WindowKind {
    Fixed,             // title bar with a close box; the user cannot resize it
    FixedNoControlBox, // title bar without a close box: only its own buttons close it
    FixedUntitled,     // no title bar (a blank caption and no control box)
    ToolWindow,        // fixed, a narrow title bar with a close box, not in the task bar
    Sizable,           // resizable, with minimise and maximise buttons
    Borderless,        // no frame at all, not in the task bar
    Splash,            // the start-up screen
};

Qt::WindowFlags windowFlags(WindowKind kind);
constexpr bool isFixed(WindowKind kind) { return kind != WindowKind::Sizable; }

// Why a screen unloads, as Form_QueryUnload is told.
enum class UnloadMode {
    ControlMenu = 0, // the user closed the window: its close box, Alt+F4
    Code = 1,        // the screen's own code closed it (a button, Esc)
    AppWindows = 2,  // the application is ending
};

// The events a screen handles, called by the screen host; the same for the
// dialogs (Screen) and the main window (MainScreen).
//
// A screen is one application-wide instance. Each showing loads it: the
// host sets the caller's properties, then calls Form_Load, then shows it.
// Each closing, however it comes (a button, Esc, the close box, code),
// unloads it: the exit question if the screen asks one, Form_QueryUnload,
// Form_Unload; any of them can keep it open. An unloaded screen is hidden
// and keeps its members until it is shown again: a screen that must start
// afresh clears itself in Form_Load.
class ScreenEvents {
public:
    virtual ~ScreenEvents() = default;

    virtual void Form_Load() {}
    // Cancel = true keeps the screen open.
    virtual void Form_QueryUnload(bool &Cancel, UnloadMode UnloadMode) {}
    virtual void Form_Unload(bool &Cancel) {}

    // Closes the screen from its own code ("Unload Me"): it unloads even
    // when it is not shown yet, as from its own Form_Load.
    virtual void Unload() = 0;

    // Asked before Form_QueryUnload at every closing; No keeps the screen
    // open. Empty (the default): no question.
    void setExitQuestion(const QString &question = ExitQuestion);
    QString exitQuestion() const { return m_exitQuestion; }

    // Between the host's load and the next unload.
    bool isLoaded() const { return m_loaded; }
    // True while Form_Load runs.
    bool isLoading() const { return m_loading; }

    // The host's load: Form_Load with the screen marked loaded. False when
    // the screen unloaded itself while loading (it is then not shown).
    bool load();

protected:
    // The exit question, Form_QueryUnload and Form_Unload; false when one
    // of them keeps the screen open. Runs once at a time.
    bool runUnload(UnloadMode mode);
    bool isUnloading() const { return m_unloading; }

private:
    QString m_exitQuestion;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_unloadedInLoad = false;
    bool m_unloading = false;
};

// The screens' own classes, for a screen found by its widget.
ScreenEvents *screenEvents(QWidget *widget);

// A working screen: a dialog that the host shows modally (or modeless, as
// the census). Its object name is its class name.
class Screen : public QDialog, public ScreenEvents {
    Q_OBJECT
public:
    explicit Screen(QWidget *parent = nullptr, WindowKind kind = WindowKind::Fixed);

    WindowKind windowKind() const { return m_kind; }

    // Esc presses this button, as the cancel button of the form; without
    // one, Esc closes the screen (a screen that must not close on Esc
    // overrides reject()).
    void setCancelButton(QAbstractButton *button);
    QAbstractButton *cancelButton() const { return m_cancel; }

    void Unload() override;

    // Before a showing (the host's): a screen shown before opens where it
    // first opened, as a new window would, wherever it was moved since.
    void placeAsFirstShown();

public slots:
    // accept(), reject() and the close box all end here: the screen unloads
    // and hides, or stays open when its unload says so.
    void done(int result) override;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    WindowKind m_kind;
    QPointer<QAbstractButton> m_cancel;
    std::optional<QPoint> m_firstPlace;
    UnloadMode m_closeMode = UnloadMode::Code;
    bool m_unloaded = false;
};

// The main window: a menu bar, tool bar and status bar around its own
// area, shown modeless. Closing it unloads it as a Screen unloads.
class MainScreen : public QMainWindow, public ScreenEvents {
    Q_OBJECT
public:
    explicit MainScreen(QWidget *parent = nullptr);

    void Unload() override;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

// Names a screen after its class, without the namespace ("frmLABMain").
void nameAfterClass(QObject *screen);
QString screenClassName(const QMetaObject &metaObject);

} // namespace ui

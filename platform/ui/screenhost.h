#pragma once

#include <QEvent>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <utility>

class QWidget;
struct QMetaObject;

namespace ui {

// Public properties set on a screen before it is shown, in the order given:
// some screens react to a property as it is set.
using ScreenProperties = QList<std::pair<QString, QVariant>>;

// What a closed screen leaves behind: every public property it declares, read
// as it closed. opened is false when the screen could not be shown at all.
struct ScreenResult {
    bool opened = false;
    QVariantMap values;
    QVariant value(const QString &name) const { return values.value(name); }
};

// Opens the working screens by name. The real host shows the screens of the
// registry (below); tests script it (tests/support/scripted.h).
class ScreenHost {
public:
    virtual ~ScreenHost() = default;
    virtual ScreenResult showModal(const QString &name, const ScreenProperties &properties = {}) = 0;
    // The caller does not wait; the screen stays until it closes itself.
    virtual bool showModeless(const QString &name, const ScreenProperties &properties = {}) = 0;
    virtual bool has(const QString &name) const = 0;
};

ScreenHost &screens();
// Installs a host (not owned); nullptr puts the real one back.
void setScreenHost(ScreenHost *host);

// Whether this build holds the screen; when it does not, the user is told so
// in the words of the item that asked for it (its caption), and false.
bool inBuild(const QString &name, const QString &caption);
// Tells the user that what the item with this caption opens (a screen, a
// report) is not part of this build.
void tellNotInBuild(const QString &caption);

// A screen that opens takes the keyboard; when it closes, the keyboard goes
// back to the window that opened it, and that window then gets the event
// screenReturnEvent(). Message boxes and component dialogs send none.
QEvent::Type screenReturnEvent();
// The window a screen opened now goes back to: the active window or, while
// none is active yet because a screen has just closed, the window that
// screen went back to.
QWidget *openingWindow();
// Gives opener the keyboard and sends it the return event; nothing when it
// is gone or hidden.
void returnTo(QWidget *opener);
// Gives a screen that is being shown the keyboard.
void takeKeyboard(QWidget *screen);

// How long a registered screen lives.
enum class Lifetime {
    ApplicationWide, // one instance, made when first shown, shown and closed again and again
    EachShowing,     // a new instance for every showing, gone when it closes (the report viewer)
};

using ScreenFactory = std::function<QWidget *()>;

// Which screens this build holds, by the name callers open them by: the
// class name. Each subsystem registers its own at start (NAME::registerScreens).
class ScreenRegistry {
public:
    static ScreenRegistry &instance();

    template <typename T>
    void add(Lifetime lifetime = Lifetime::ApplicationWide)
    {
        add(&T::staticMetaObject, [] { return static_cast<QWidget *>(new T); }, lifetime);
    }
    void add(const QMetaObject *screenClass, ScreenFactory factory, Lifetime lifetime = Lifetime::ApplicationWide);

    bool contains(const QString &name) const;
    QStringList names() const;
    // The class of a registered screen, for checks that open no screen.
    const QMetaObject *screenClass(const QString &name) const;
    Lifetime lifetime(const QString &name) const;

    // The screen to show: the application-wide instance (made on first use),
    // or a new one for a screen that lives each showing. nullptr when the
    // name is not registered.
    QWidget *screen(const QString &name);
    // The application-wide instance if it was made.
    QWidget *existing(const QString &name) const;
    // Deletes every application-wide instance: at the end of the run, and
    // between tests, so that each starts with screens never shown.
    void releaseInstances();

private:
    struct Entry {
        QString name;
        const QMetaObject *screenClass = nullptr;
        ScreenFactory factory;
        Lifetime lifetime = Lifetime::ApplicationWide;
        QPointer<QWidget> instance;
    };
    const Entry *find(const QString &name) const;
    QList<Entry> m_entries;
};

// True when the screen class has a public property of that name that a
// caller can set.
bool isWritableProperty(const QMetaObject &screenClass, const QString &name);

// The real host. A modal screen is a ui::Screen, a modeless one a
// ui::Screen or ui::MainScreen (platform/ui/screen.h). Showing sets the
// caller's properties, loads the screen (Form_Load) and shows it, unless it
// unloaded itself while loading; a screen shown already is not shown again.
// A screen that this build does not hold gets one message.
class WidgetScreenHost : public ScreenHost {
public:
    ScreenResult showModal(const QString &name, const ScreenProperties &properties = {}) override;
    bool showModeless(const QString &name, const ScreenProperties &properties = {}) override;
    bool has(const QString &name) const override;

    // The properties that a screen's own classes declare, with their values.
    static QVariantMap publicProperties(const QWidget *screen);
    static bool applyProperties(QWidget *screen, const QString &name, const ScreenProperties &properties);
};

} // namespace ui

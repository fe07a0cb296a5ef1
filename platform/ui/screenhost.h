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

// Opens the working screens by name. Screens are created when shown and gone
// when closed; the real host finds them in the registry, tests script them.
class ScreenHost {
public:
    virtual ~ScreenHost() = default;
    virtual ScreenResult showModal(const QString &name, const ScreenProperties &properties = {}) = 0;
    // The caller does not wait; the screen lives until it closes itself.
    virtual bool showModeless(const QString &name, const ScreenProperties &properties = {}) = 0;
    virtual bool has(const QString &name) const = 0;
};

ScreenHost &screens();
// Called by a screen from its Form_Load when it has nothing to show: the host
// then closes it without showing it, as an unload during load would.
void closeInLoad(QWidget *screen);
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

using ScreenFactory = std::function<QWidget *(QWidget *parent)>;

// Which screens this build holds. Each subsystem registers its own at start.
class ScreenRegistry {
public:
    static ScreenRegistry &instance();
    void add(const QString &name, ScreenFactory factory);
    template <typename T>
    void add(const QString &name)
    {
        add(name, [](QWidget *parent) -> QWidget * { return new T(parent); });
    }
    bool contains(const QString &name) const;
    QWidget *create(const QString &name, QWidget *parent) const;
    QStringList names() const;

private:
    QList<std::pair<QString, ScreenFactory>> m_factories;
};

// The real host. A modal screen must be a QDialog. After its properties are
// set, a screen's invokable Form_Load() runs, if it has one, then it shows.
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

#pragma once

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
// A screen that this build does not hold gets one message naming it.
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

#include "platform/ui/screenhost.h"

#include "platform/ui/messages.h"
#include "platform/ui/screen.h"

#include <QApplication>
#include <QMetaProperty>
#include <QWidget>

namespace ui {

namespace {
WidgetScreenHost g_widgetHost;
ScreenHost *g_host = nullptr;

void missingScreen(const QString &name)
{
    inform(QStringLiteral("The screen %1 is not part of this build of the laboratory system.").arg(name),
           QStringLiteral("Message"), Icon::Information);
}

// The first property that the screen's own classes declare: those after the
// kit's base class.
int firstOwnProperty(const QMetaObject *screenClass)
{
    for (const QMetaObject *mo = screenClass; mo; mo = mo->superClass()) {
        if (mo == &Screen::staticMetaObject || mo == &MainScreen::staticMetaObject)
            return mo->propertyCount();
    }
    return QWidget::staticMetaObject.propertyCount();
}

// A modal screen belongs to the window it was opened from while it shows,
// which centres it there and keeps it in front.
class Owned {
public:
    Owned(QWidget *screen, QWidget *owner) : m_screen(screen)
    {
        if (owner && owner != screen)
            screen->setParent(owner, screen->windowFlags());
    }
    ~Owned()
    {
        if (m_screen && m_screen->parentWidget())
            m_screen->setParent(nullptr, m_screen->windowFlags());
    }
    Owned(const Owned &) = delete;
    Owned &operator=(const Owned &) = delete;

private:
    QPointer<QWidget> m_screen;
};

} // namespace

ScreenHost &screens() { return g_host ? *g_host : g_widgetHost; }

void setScreenHost(ScreenHost *host) { g_host = host; }

ScreenRegistry &ScreenRegistry::instance()
{
    static ScreenRegistry registry;
    return registry;
}

void ScreenRegistry::add(const QMetaObject *screenClass, ScreenFactory factory, Lifetime lifetime)
{
    const QString name = screenClassName(*screenClass);
    for (Entry &entry : m_entries) {
        if (entry.name == name) {
            delete entry.instance.data();
            entry = Entry{name, screenClass, std::move(factory), lifetime, {}};
            return;
        }
    }
    m_entries.append(Entry{name, screenClass, std::move(factory), lifetime, {}});
}

const ScreenRegistry::Entry *ScreenRegistry::find(const QString &name) const
{
    for (const Entry &entry : m_entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

bool ScreenRegistry::contains(const QString &name) const { return find(name) != nullptr; }

QStringList ScreenRegistry::names() const
{
    QStringList out;
    for (const Entry &entry : m_entries)
        out << entry.name;
    return out;
}

const QMetaObject *ScreenRegistry::screenClass(const QString &name) const
{
    const Entry *entry = find(name);
    return entry ? entry->screenClass : nullptr;
}

Lifetime ScreenRegistry::lifetime(const QString &name) const
{
    const Entry *entry = find(name);
    return entry ? entry->lifetime : Lifetime::ApplicationWide;
}

QWidget *ScreenRegistry::screen(const QString &name)
{
    auto *entry = const_cast<Entry *>(find(name));
    if (!entry)
        return nullptr;
    if (entry->lifetime == Lifetime::EachShowing) {
        QWidget *screen = entry->factory();
        nameAfterClass(screen);
        return screen;
    }
    if (!entry->instance) {
        entry->instance = entry->factory();
        nameAfterClass(entry->instance);
    }
    return entry->instance;
}

QWidget *ScreenRegistry::existing(const QString &name) const
{
    const Entry *entry = find(name);
    return entry ? entry->instance.data() : nullptr;
}

void ScreenRegistry::releaseInstances()
{
    for (Entry &entry : m_entries)
        delete entry.instance.data();
}

bool isWritableProperty(const QMetaObject &screenClass, const QString &name)
{
    const int index = screenClass.indexOfProperty(name.toLatin1().constData());
    return index >= firstOwnProperty(&screenClass) && screenClass.property(index).isWritable();
}

QVariantMap WidgetScreenHost::publicProperties(const QWidget *screen)
{
    QVariantMap out;
    const QMetaObject *mo = screen->metaObject();
    for (int i = firstOwnProperty(mo); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (p.isReadable())
            out.insert(QString::fromLatin1(p.name()), p.read(screen));
    }
    return out;
}

bool WidgetScreenHost::applyProperties(QWidget *screen, const QString &name, const ScreenProperties &properties)
{
    for (const auto &[key, value] : properties) {
        if (!isWritableProperty(*screen->metaObject(), key)) {
            qWarning("Screen %s has no public property %s", qPrintable(name), qPrintable(key));
            return false;
        }
        const QMetaObject *mo = screen->metaObject();
        mo->property(mo->indexOfProperty(key.toLatin1().constData())).write(screen, value);
    }
    return true;
}

ScreenResult WidgetScreenHost::showModal(const QString &name, const ScreenProperties &properties)
{
    ScreenResult result;
    ScreenRegistry &registry = ScreenRegistry::instance();
    const bool eachShowing = registry.lifetime(name) == Lifetime::EachShowing;
    auto *dialog = qobject_cast<Screen *>(registry.contains(name) ? registry.screen(name) : nullptr);
    if (!dialog) {
        missingScreen(name);
        return result;
    }
    if (dialog->isVisible()) {
        qWarning("Screen %s is shown already", qPrintable(name));
        return result;
    }
    QPointer<Screen> guard(dialog);
    if (applyProperties(dialog, name, properties)) {
        result.opened = true;
        Owned owned(dialog, QApplication::activeWindow());
        // A screen may decide in its load that it has nothing to show.
        if (dialog->load() && guard)
            dialog->exec();
        if (guard)
            result.values = publicProperties(dialog);
    } else {
        missingScreen(name);
    }
    if (eachShowing)
        delete guard.data();
    return result;
}

bool WidgetScreenHost::showModeless(const QString &name, const ScreenProperties &properties)
{
    ScreenRegistry &registry = ScreenRegistry::instance();
    const bool eachShowing = registry.lifetime(name) == Lifetime::EachShowing;
    QWidget *screen = registry.contains(name) ? registry.screen(name) : nullptr;
    ScreenEvents *events = screenEvents(screen);
    if (!events) {
        if (eachShowing)
            delete screen;
        missingScreen(name);
        return false;
    }
    if (!applyProperties(screen, name, properties)) {
        if (eachShowing)
            delete screen;
        missingScreen(name);
        return false;
    }
    if (screen->isVisible()) {
        // Shown already: it comes to the front, loaded as it is.
        screen->raise();
        screen->activateWindow();
        return true;
    }
    if (eachShowing)
        screen->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> guard(screen);
    if (events->load() && guard)
        screen->show();
    else if (guard && eachShowing)
        delete screen;
    return true;
}

bool WidgetScreenHost::has(const QString &name) const { return ScreenRegistry::instance().contains(name); }

} // namespace ui

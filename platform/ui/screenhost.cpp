/*
 * Finds screens by class name in a registry, shows them modally or modelessly, and hands a modal
 * screen's properties back to its caller. A request goes through screens() to the installed host
 * or, without one, to the widget host, which takes an instance from the registry, sets the
 * caller's properties, loads it and only then shows it. The opener is noted before the screen
 * appears, so that returnTo can give it the keyboard and an event afterwards. The registry, the
 * installed host and the last window returned to are shared by the whole process, and a screen has
 * to be registered before it is asked for.
 */
#include "platform/ui/screenhost.h"

#include "platform/ui/messages.h"
#include "platform/ui/screen.h"

#include <QApplication>
#include <QMetaProperty>
#include <QTimer>
#include <QWidget>

namespace ui {

namespace {
WidgetScreenHost g_widgetHost;
ScreenHost *g_host = nullptr;
// Clears itself when the window is deleted, so openingWindow never gets a dangling pointer.
QPointer<QWidget> g_lastReturnedTo;

QString notInBuild(const QString &what)
{
    return QStringLiteral("%1 is not part of this build of the laboratory system.").arg(what);
}

// The caller should have asked inBuild() with its caption; the user is not
// shown a class name either way.
void missingScreen(const QString &name)
{
    qWarning("Screen %s is not part of this build", qPrintable(name));
    inform(notInBuild(QStringLiteral("This screen")), QStringLiteral("Message"), Icon::Information);
}

// The first property that the screen's own classes declare: those after the
// kit's base class.
int firstOwnProperty(const QMetaObject *screenClass)
{
    // propertyCount() includes inherited properties, so the count of the kit's base class is the
    // index of the first property declared below it: with 60 properties up to Screen, a screen's
    // own start at 60.
    for (const QMetaObject *mo = screenClass; mo; mo = mo->superClass()) {
        if (mo == &Screen::staticMetaObject || mo == &MainScreen::staticMetaObject)
            return mo->propertyCount();
    }
    // A widget derived from neither kit class has its own properties counted from QWidget's.
    return QWidget::staticMetaObject.propertyCount();
}

// A modal screen belongs to the window it was opened from while it shows,
// which centres it there and keeps it in front.
class Owned {
public:
    Owned(QWidget *screen, QWidget *owner) : m_screen(screen)
    {
        // The window flags are passed again because setParent without them would turn the screen
        // into a child embedded in the owner.
        if (owner && owner != screen)
            screen->setParent(owner, screen->windowFlags());
    }
    ~Owned()
    {
        // Without this, an application-wide screen would be deleted along with the window it was
        // last opened from. The guarded pointer covers a screen destroyed while it was showing.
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

bool inBuild(const QString &name, const QString &caption)
{
    if (screens().has(name))
        return true;
    tellNotInBuild(caption);
    return false;
}

void tellNotInBuild(const QString &caption)
{
    // A caption "&Blood Bank " is reported as "Blood Bank", in quotes.
    QString what = caption;
    what.remove(QLatin1Char('&')); // an access key's mark is not part of the words
    inform(notInBuild(QLatin1Char('"') + what.trimmed() + QLatin1Char('"')), QStringLiteral("Message"),
           Icon::Information);
}

QEvent::Type screenReturnEvent()
{
    // registerEventType() hands out a new number on every call, so the first one is kept for
    // receivers to compare with.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

QWidget *openingWindow()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    if (g_lastReturnedTo && g_lastReturnedTo->isVisible())
        return g_lastReturnedTo;
    return nullptr;
}

void returnTo(QWidget *opener)
{
    if (!opener || !opener->isVisible())
        return;
    // Noted before the activation, which the window system may carry out later: a screen opened
    // from the return event's handler can then still find its opener.
    g_lastReturnedTo = opener;
    if (!opener->isActiveWindow()) {
        opener->raise();
        opener->activateWindow();
    }
    QEvent returned(screenReturnEvent());
    // sendEvent delivers at once, so the event can live on the stack and the opener has handled it
    // when returnTo comes back.
    QCoreApplication::sendEvent(opener, &returned);
}

void takeKeyboard(QWidget *screen)
{
    if (!screen || !screen->isVisible() || screen->isActiveWindow())
        return;
    screen->raise();
    screen->activateWindow();
}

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
            // A name registered again replaces its entry in place, so names stay unique. The old
            // instance goes first, since overwriting the entry would lose the registry's pointer
            // to it.
            delete entry.instance.data();
            entry = Entry{name, screenClass, std::move(factory), lifetime, {}};
            return;
        }
    }
    m_entries.append(Entry{name, screenClass, std::move(factory), lifetime, {}});
}

const ScreenRegistry::Entry *ScreenRegistry::find(const QString &name) const
{
    // The pointer returned leads into m_entries itself, so it must not be kept across an add.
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
    // An unknown name gives ApplicationWide, so the show methods, which delete only EachShowing
    // screens, have nothing to free for it.
    return entry ? entry->lifetime : Lifetime::ApplicationWide;
}

QWidget *ScreenRegistry::screen(const QString &name)
{
    auto *entry = const_cast<Entry *>(find(name));
    if (!entry)
        return nullptr;
    if (entry->lifetime == Lifetime::EachShowing) {
        // This instance is not stored in the entry: existing() and releaseInstances() do not know
        // it, and whoever asked for it has to see to its deletion.
        QWidget *screen = entry->factory();
        nameAfterClass(screen);
        return screen;
    }
    // Also true when the earlier instance was deleted elsewhere; a new one is then made.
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
    // The entries stay registered and their guarded pointers turn null, so the next screen() call
    // makes a new instance.
    for (Entry &entry : m_entries)
        delete entry.instance.data();
}

bool isWritableProperty(const QMetaObject &screenClass, const QString &name)
{
    const int index = screenClass.indexOfProperty(name.toLatin1().constData());
    // indexOfProperty gives -1 for an unknown name, which is below any first own index. One
    // comparison thus turns away unknown names and the properties inherited from the kit or Qt,
    // and keeps property() from being asked for -1.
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
    // Stops at the first key that cannot be set; the properties before it have been written by
    // then.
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
    // Taken before the screen shows, as the screen itself becomes the active window afterwards.
    // The opener may be gone by the time the modal loop ends.
    const QPointer<QWidget> opener = openingWindow();
    auto *dialog = qobject_cast<Screen *>(registry.contains(name) ? registry.screen(name) : nullptr);
    if (!dialog) {
        missingScreen(name);
        return result;
    }
    // The one shared instance cannot run a second modal loop, so opened stays false.
    if (dialog->isVisible()) {
        qWarning("Screen %s is shown already", qPrintable(name));
        return result;
    }
    QPointer<Screen> guard(dialog);
    if (applyProperties(dialog, name, properties)) {
        // Set before the load: a screen that declines to show while loading still counts as
        // opened.
        result.opened = true;
        {
            // The inner block ends the ownership before returnTo runs, so the screen no longer
            // hangs on the opener when that gets the keyboard.
            Owned owned(dialog, opener);
            dialog->placeAsFirstShown();
            // A screen may decide in its load that it has nothing to show.
            if (dialog->load() && guard) {
                // exec() blocks until the screen closes, so this is queued to run inside its event
                // loop, once the screen is visible. With dialog as context, the call is dropped if
                // the screen is destroyed first.
                QTimer::singleShot(0, dialog, [dialog] { takeKeyboard(dialog); });
                dialog->exec();
            }
            // Read before an EachShowing instance is deleted below, and also when the load
            // declined to show.
            if (guard)
                result.values = publicProperties(dialog);
        }
        returnTo(opener);
    } else {
        missingScreen(name);
    }
    // The guard is null if the screen has destroyed itself, and deleting null does nothing.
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
        // The registry kept no pointer to a new instance, so it is freed here, as on the other
        // early exits.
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
    // The new properties have been set by now, but load() is not run again.
    if (screen->isVisible()) {
        // Shown already: it comes to the front, loaded as it is.
        screen->raise();
        takeKeyboard(screen);
        return true;
    }
    // Closing has to free this instance, as no entry holds it; an application-wide one survives
    // its close.
    if (eachShowing)
        screen->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QWidget> opener = openingWindow();
    QPointer<QWidget> guard(screen);
    if (auto *dialog = qobject_cast<Screen *>(screen))
        dialog->placeAsFirstShown();
    // Still reported as true: the screen was found and chose not to show, or destroyed itself, in
    // which case the guard prevents a second delete.
    if (!events->load() || !guard) {
        if (guard && eachShowing)
            delete screen;
        return true;
    }
    // As it closes, the keyboard goes back to the window it was opened from.
    if (auto *dialog = qobject_cast<Screen *>(screen); dialog && opener && opener != screen)
        QObject::connect(dialog, &QDialog::finished, opener, [opener] { returnTo(opener); }, Qt::SingleShotConnection);
    // The connection is in place before the screen can close. It fires once, so a shared instance
    // does not go back to openers of earlier showings.
    screen->show();
    takeKeyboard(screen);
    return true;
}

bool WidgetScreenHost::has(const QString &name) const { return ScreenRegistry::instance().contains(name); }

} // namespace ui

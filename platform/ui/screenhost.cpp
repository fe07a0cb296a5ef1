#include "platform/ui/screenhost.h"

#include "platform/ui/messages.h"

#include <QApplication>
#include <QDialog>
#include <QMetaProperty>
#include <QTimer>
#include <QWidget>

namespace ui {

namespace {
WidgetScreenHost g_widgetHost;
ScreenHost *g_host = nullptr;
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

void runLoad(QWidget *screen)
{
    if (screen->metaObject()->indexOfMethod("Form_Load()") >= 0)
        QMetaObject::invokeMethod(screen, "Form_Load", Qt::DirectConnection);
}
} // namespace

ScreenHost &screens() { return g_host ? *g_host : g_widgetHost; }

void closeInLoad(QWidget *screen) { screen->setProperty("closedInLoad", true); }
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
    QString what = caption;
    what.remove(QLatin1Char('&')); // an access key's mark is not part of the words
    inform(notInBuild(QLatin1Char('"') + what.trimmed() + QLatin1Char('"')), QStringLiteral("Message"),
           Icon::Information);
}

QEvent::Type screenReturnEvent()
{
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
    g_lastReturnedTo = opener;
    if (!opener->isActiveWindow()) {
        opener->raise();
        opener->activateWindow();
    }
    QEvent returned(screenReturnEvent());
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

void ScreenRegistry::add(const QString &name, ScreenFactory factory)
{
    for (auto &entry : m_factories) {
        if (entry.first == name) {
            entry.second = std::move(factory);
            return;
        }
    }
    m_factories.append({name, std::move(factory)});
}

bool ScreenRegistry::contains(const QString &name) const
{
    for (const auto &entry : m_factories)
        if (entry.first == name)
            return true;
    return false;
}

QWidget *ScreenRegistry::create(const QString &name, QWidget *parent) const
{
    for (const auto &entry : m_factories)
        if (entry.first == name)
            return entry.second(parent);
    return nullptr;
}

QStringList ScreenRegistry::names() const
{
    QStringList out;
    for (const auto &entry : m_factories)
        out << entry.first;
    return out;
}

QVariantMap WidgetScreenHost::publicProperties(const QWidget *screen)
{
    QVariantMap out;
    const QMetaObject *mo = screen->metaObject();
    const int first = QDialog::staticMetaObject.propertyCount();
    for (int i = first; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (p.isReadable())
            out.insert(QString::fromLatin1(p.name()), p.read(screen));
    }
    return out;
}

bool WidgetScreenHost::applyProperties(QWidget *screen, const QString &name, const ScreenProperties &properties)
{
    for (const auto &[key, value] : properties) {
        const int index = screen->metaObject()->indexOfProperty(key.toLatin1().constData());
        if (index < 0 || !screen->metaObject()->property(index).isWritable()) {
            qWarning("Screen %s has no public property %s", qPrintable(name), qPrintable(key));
            return false;
        }
        screen->metaObject()->property(index).write(screen, value);
    }
    return true;
}

ScreenResult WidgetScreenHost::showModal(const QString &name, const ScreenProperties &properties)
{
    ScreenResult result;
    const QPointer<QWidget> opener = openingWindow();
    QWidget *screen = ScreenRegistry::instance().create(name, opener);
    if (!screen) {
        missingScreen(name);
        return result;
    }
    auto *dialog = qobject_cast<QDialog *>(screen);
    if (!dialog || !applyProperties(screen, name, properties)) {
        delete screen;
        missingScreen(name);
        return result;
    }
    QPointer<QDialog> guard(dialog);
    runLoad(dialog);
    result.opened = true;
    // A screen may decide in its load that it has nothing to show and close.
    if (guard && !dialog->property("closedInLoad").toBool()) {
        QTimer::singleShot(0, dialog, [dialog] { takeKeyboard(dialog); });
        dialog->exec();
    }
    if (guard) {
        result.values = publicProperties(dialog);
        delete dialog;
    }
    returnTo(opener);
    return result;
}

bool WidgetScreenHost::showModeless(const QString &name, const ScreenProperties &properties)
{
    QWidget *screen = ScreenRegistry::instance().create(name, nullptr);
    if (!screen) {
        missingScreen(name);
        return false;
    }
    if (!applyProperties(screen, name, properties)) {
        delete screen;
        missingScreen(name);
        return false;
    }
    screen->setAttribute(Qt::WA_DeleteOnClose);
    if (QWidget *opener = openingWindow())
        QObject::connect(screen, &QObject::destroyed, opener, [opener] { returnTo(opener); });
    QPointer<QWidget> guard(screen);
    runLoad(screen);
    if (guard && !screen->property("closedInLoad").toBool()) {
        screen->show();
        takeKeyboard(screen);
    }
    return true;
}

bool WidgetScreenHost::has(const QString &name) const { return ScreenRegistry::instance().contains(name); }

} // namespace ui

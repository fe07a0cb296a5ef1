#include "platform/ui/screenhost.h"

#include "platform/ui/messages.h"

#include <QApplication>
#include <QDialog>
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

void runLoad(QWidget *screen)
{
    if (screen->metaObject()->indexOfMethod("Form_Load()") >= 0)
        QMetaObject::invokeMethod(screen, "Form_Load", Qt::DirectConnection);
}
} // namespace

ScreenHost &screens() { return g_host ? *g_host : g_widgetHost; }

void closeInLoad(QWidget *screen) { screen->setProperty("closedInLoad", true); }
void setScreenHost(ScreenHost *host) { g_host = host; }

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
    QWidget *parent = QApplication::activeWindow();
    QWidget *screen = ScreenRegistry::instance().create(name, parent);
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
    if (guard && !dialog->property("closedInLoad").toBool())
        dialog->exec();
    if (guard) {
        result.values = publicProperties(dialog);
        delete dialog;
    }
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
    QPointer<QWidget> guard(screen);
    runLoad(screen);
    if (guard && !screen->property("closedInLoad").toBool())
        screen->show();
    return true;
}

bool WidgetScreenHost::has(const QString &name) const { return ScreenRegistry::instance().contains(name); }

} // namespace ui

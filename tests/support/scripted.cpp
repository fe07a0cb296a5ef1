/*
 * Stands in for the message boxes and the screen host, so that code under test runs without a
 * user. Each call is recorded first and then answered from what the test queued or registered,
 * with a default when there is nothing. Scripted messages are used up in order, while a screen's
 * responder stays and serves every later request.
 */
#include "tests/support/scripted.h"

#include <QPointer>
#include <QWidget>

namespace testsupport {

ui::Answer ScriptedMessages::show(const ui::Message &message)
{
    shown << message;
    if (!m_hooks.isEmpty())
        m_hooks.dequeue()(message);
    // Read after the hook has run, so a hook can still queue the answer to this very message.
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    return message.defaultAnswer;
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const ui::Message &m : shown)
        out << m.text;
    return out;
}

QVariant ScreenRequest::property(const QString &key) const
{
    for (const auto &[k, v] : properties)
        if (k == key)
            return v;
    return {};
}

// Tells a property that was passed with an empty value from one not passed, which property()
// cannot.
bool ScreenRequest::hasProperty(const QString &key) const
{
    for (const auto &[k, v] : properties)
        if (k == key)
            return true;
    return false;
}

ui::ScreenResult ScriptedScreens::answer(const ScreenRequest &request)
{
    requests << request;
    // Checked first, so a missing screen fails to open even when it has a responder.
    if (m_missing.contains(request.name))
        return {};
    const auto it = m_responders.constFind(request.name);
    if (it != m_responders.constEnd())
        return it.value()(request);
    ui::ScreenResult r;
    r.opened = true;
    return r;
}

ui::ScreenResult ScriptedScreens::showModal(const QString &name, const ui::ScreenProperties &properties)
{
    // As the real host: the opener gets the keyboard back when it closes.
    const QPointer<QWidget> opener = ui::openingWindow();
    const ui::ScreenResult r = answer({name, properties, true});
    if (r.opened)
        ui::returnTo(opener);
    return r;
}

bool ScriptedScreens::showModeless(const QString &name, const ui::ScreenProperties &properties)
{
    return answer({name, properties, false}).opened;
}

void ScriptedScreens::respondValues(const QString &name, const QVariantMap &values)
{
    respond(name, [values](const ScreenRequest &) {
        ui::ScreenResult r;
        r.opened = true;
        r.values = values;
        return r;
    });
}

QStringList ScriptedScreens::names() const
{
    QStringList out;
    for (const ScreenRequest &r : requests)
        out << r.name;
    return out;
}

} // namespace testsupport

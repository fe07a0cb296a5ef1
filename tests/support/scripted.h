#pragma once

#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"

#include <QHash>
#include <QList>
#include <QQueue>
#include <QStringList>

#include <functional>

namespace testsupport {

// Records every message and answers questions from a script. A question with
// no scripted answer gets the box's default answer.
class ScriptedMessages : public ui::MessageService {
public:
    ScriptedMessages() { ui::setMessageService(this); }
    ~ScriptedMessages() override { ui::setMessageService(nullptr); }

    ui::Answer show(const ui::Message &message) override;

    void answer(ui::Answer a) { m_answers.enqueue(a); }
    // Runs when the next message shows, before it is answered.
    void onNext(std::function<void(const ui::Message &)> hook) { m_hooks.enqueue(std::move(hook)); }

    QList<ui::Message> shown;
    QStringList texts() const;
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); }

private:
    QQueue<ui::Answer> m_answers;
    QQueue<std::function<void(const ui::Message &)>> m_hooks;
};

struct ScreenRequest {
    QString name;
    ui::ScreenProperties properties;
    bool modal = true;
    QVariant property(const QString &key) const;
    bool hasProperty(const QString &key) const;
};

// Records which screen was asked for, with which properties, and hands back
// scripted results. A modal screen with no script "opens" and closes at once,
// and its opener then gets the keyboard back, as with the real host; a
// modeless one stays "open".
class ScriptedScreens : public ui::ScreenHost {
public:
    ScriptedScreens() { ui::setScreenHost(this); }
    ~ScriptedScreens() override { ui::setScreenHost(nullptr); }

    ui::ScreenResult showModal(const QString &name, const ui::ScreenProperties &properties = {}) override;
    bool showModeless(const QString &name, const ui::ScreenProperties &properties = {}) override;
    bool has(const QString &name) const override { return !m_missing.contains(name); }

    using Responder = std::function<ui::ScreenResult(const ScreenRequest &)>;
    void respond(const QString &name, Responder responder) { m_responders.insert(name, std::move(responder)); }
    void respondValues(const QString &name, const QVariantMap &values);
    // The screen is not part of the build: it cannot be opened.
    void missing(const QString &name) { m_missing << name; }

    QList<ScreenRequest> requests;
    QStringList names() const;
    void clear() { requests.clear(); }

private:
    ui::ScreenResult answer(const ScreenRequest &request);
    QHash<QString, Responder> m_responders;
    QStringList m_missing;
};

} // namespace testsupport

#pragma once

#include <QString>

class QWidget;

namespace ui {

enum class Icon { None, Information, Exclamation, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct Message {
    QString text;
    QString title; // empty: the application's title
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Answer defaultAnswer = Answer::Ok;
};

// Every message box of the application goes through here, so that tests can
// record the messages and answer the questions.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual Answer show(const Message &message) = 0;
};

// The service in use; the real one unless a test installed its own.
MessageService &messages();
// Installs a service (not owned); nullptr puts the real one back.
void setMessageService(MessageService *service);

QString applicationTitle();

// The usual shapes of a message box.
void inform(const QString &text, const QString &title = {}, Icon icon = Icon::Information);
void warn(const QString &text, const QString &title = {});
void critical(const QString &text, const QString &title = {});
// Yes and No with the question icon, No the default; true for Yes.
bool askYesNo(const QString &text, const QString &title = QStringLiteral("Message"));

// The question that the screens ask as they close; No keeps them open.
inline const QString ExitQuestion = QStringLiteral("Are you sure you want to exit?");
bool askExit(const QString &question = ExitQuestion);

// The real service: QMessageBox, parented to the active window.
class WidgetMessageService : public MessageService {
public:
    Answer show(const Message &message) override;
};

} // namespace ui

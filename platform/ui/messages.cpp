/*
 * Shows message boxes and returns the user's answer through one replaceable service. The helper
 * functions fill in a Message and hand it to messages(), which picks the installed service or the
 * built-in one. The built-in service turns the Message into a QMessageBox, waits for it to close
 * and translates the result back into an Answer.
 */
#include "platform/ui/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {
WidgetMessageService g_widgetService;
// Null means that the built-in service is used. The pointer is not owned, so an installed service
// must outlive its use or be taken out with nullptr first.
MessageService *g_service = nullptr;
} // namespace

MessageService &messages() { return g_service ? *g_service : g_widgetService; }

void setMessageService(MessageService *service) { g_service = service; }

QString applicationTitle() { return QStringLiteral("Laboratory"); }

void inform(const QString &text, const QString &title, Icon icon)
{
    // The values follow the field order of Message: text, title, icon, buttons, default answer.
    // Changing that order in the struct means changing each of these calls.
    messages().show({text, title, icon, Buttons::Ok, Answer::Ok});
}

void warn(const QString &text, const QString &title)
{
    messages().show({text, title, Icon::Exclamation, Buttons::Ok, Answer::Ok});
}

void critical(const QString &text, const QString &title)
{
    messages().show({text, title, Icon::Critical, Buttons::Ok, Answer::Ok});
}

bool askYesNo(const QString &text, const QString &title)
{
    // Anything but Yes counts as no, so closing the box with Esc gives false.
    return messages().show({text, title, Icon::Question, Buttons::YesNo, Answer::No}) == Answer::Yes;
}

bool askExit(const QString &question) { return askYesNo(question, QStringLiteral("Message")); }

Answer WidgetMessageService::show(const Message &message)
{
    // With no active window the parent is null and the box stands alone.
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(message.title.isEmpty() ? applicationTitle() : message.title);
    box.setText(message.text);
    switch (message.icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    QMessageBox::StandardButtons buttons;
    switch (message.buttons) {
    case Buttons::Ok: buttons = QMessageBox::Ok; break;
    case Buttons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Buttons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    box.setStandardButtons(buttons);
    const auto toButton = [](Answer a) {
        switch (a) {
        case Answer::Ok: return QMessageBox::Ok;
        case Answer::Cancel: return QMessageBox::Cancel;
        case Answer::Yes: return QMessageBox::Yes;
        case Answer::No: return QMessageBox::No;
        }
        // Reached only by a value outside the enumeration.
        return QMessageBox::Ok;
    };
    // A default that is not among the buttons is skipped and Qt chooses. A YesNo message that
    // leaves defaultAnswer at Ok is such a case.
    if (buttons.testFlag(toButton(message.defaultAnswer)))
        box.setDefaultButton(toButton(message.defaultAnswer));
    // A box is not a place for the hourglass.
    const bool overridden = QApplication::overrideCursor() != nullptr;
    // Override cursors form a stack: the arrow goes on top of the hourglass and is taken off after
    // exec(), which brings the hourglass back. The flag is read once beforehand so that the two
    // calls stay paired.
    if (overridden)
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const int r = box.exec();
    if (overridden)
        QApplication::restoreOverrideCursor();
    // Ok is not translated here, as its answer depends on the button set: it falls through to the
    // tests below.
    switch (r) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: break;
    }
    // Closed by Esc or its close box: the answer that backs out.
    if (message.buttons == Buttons::YesNo)
        return r == QMessageBox::Yes ? Answer::Yes : Answer::No;
    // Ok pressed in an OkCancel box arrives here and gives Ok; any other leftover result gives
    // Cancel.
    if (message.buttons == Buttons::OkCancel || message.buttons == Buttons::YesNoCancel)
        return r == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
    return Answer::Ok;
}

} // namespace ui

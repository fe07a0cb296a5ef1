/*
 * Calls a handler when an entry is clicked in the opened list or Enter is pressed on it, but not
 * when the arrow keys change the entry. One shared flag decides: showing the popup sets it, a key
 * press clears it, and an activation counts only while it is set.
 */
#include "backlog/patienttype.h"

#include "platform/ui/typing.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>

#include <memory>

namespace backlog {

namespace {

// Marks the list's popup shown, so that its activation counts as a choice.
class PopupWatch : public QObject {
public:
    PopupWatch(QObject *parent, std::shared_ptr<bool> open) : QObject(parent), m_open(std::move(open)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            *m_open = true;
        return false;
    }

private:
    std::shared_ptr<bool> m_open;
};

} // namespace

void onPatientTypeChosen(QComboBox *list, std::function<void()> chosen)
{
    // Shared, because the watcher and the handlers below still use the flag after this function
    // has returned.
    auto fromPopup = std::make_shared<bool>(false);
    list->view()->window()->installEventFilter(new PopupWatch(list, fromPopup));
    QObject::connect(list, &QComboBox::activated, list, [fromPopup, chosen](int) {
        if (!*fromPopup)
            return;
        *fromPopup = false;
        chosen();
    });
    ui::typing(list).onKeyDown([fromPopup](int &, int) { *fromPopup = false; }).onEnter([chosen] { chosen(); });
}

} // namespace backlog

#pragma once

#include "platform/ui/screen.h"

class QFrame;
class QLabel;
class QPushButton;

namespace core {

// The lock screen: it covers the main window until a new login succeeds,
// which may be another user's. It has no other way out.
class frmStandBy : public ui::Screen {
    Q_OBJECT
public:
    explicit frmStandBy(QWidget *parent = nullptr);

    void Form_Load() override;
    // Nothing but a new login closes it.
    void Form_QueryUnload(bool &Cancel, ui::UnloadMode UnloadMode) override;
    void cmdOK_Click();
    bool unlocked() const { return m_unlocked; }

    QFrame *fraDetail;
    QLabel *lblStandBy;
    QPushButton *cmdOK;

private:
    bool m_unlocked = false;
};

} // namespace core

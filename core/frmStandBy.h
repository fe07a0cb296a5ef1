#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace core {

// The lock screen: it covers the main window until a new login succeeds,
// which may be another user's. It has no other way out.
class frmStandBy : public QDialog {
    Q_OBJECT
public:
    explicit frmStandBy(QWidget *parent = nullptr);

    void cmdOK_Click();
    bool unlocked() const { return m_unlocked; }

    QFrame *fraDetail;
    QLabel *lblStandBy;
    QPushButton *cmdOK;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    bool m_unlocked = false;
};

} // namespace core

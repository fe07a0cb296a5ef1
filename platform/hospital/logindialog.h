#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace hospital {

// The login dialog of the current-user component. OK hands the typed user ID
// and password to the check; a refused login keeps the dialog open with the
// password emptied, Cancel and Esc close it without a login.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    using Check = std::function<bool(const QString &userId, const QString &password)>;
    explicit LoginDialog(Check check, QWidget *parent = nullptr);

    QLineEdit *txtUserID;
    QLineEdit *txtPassword;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

private:
    void cmdOK_Click();
    Check m_check;
};

// The password dialog of the second password prompt.
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    using Check = std::function<bool(const QString &password)>;
    PasswordDialog(const QString &title, Check check, QWidget *parent = nullptr);

    QLineEdit *txtPassword;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    int failedAttempts() const { return m_failed; }

    // After this many refused passwords the dialog closes without a pass.
    static constexpr int MaxAttempts = 3;

private:
    void cmdOK_Click();
    Check m_check;
    int m_failed = 0;
};

} // namespace hospital

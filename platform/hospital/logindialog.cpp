/*
 * Builds two modal dialogs that collect a password and leave the decision to a callback given by
 * their owner. In both, OK runs cmdOK_Click, which calls m_check under an hourglass, empties the
 * password box, and either accepts or stays open. LoginDialog sets no limit on tries, while
 * PasswordDialog counts refusals and rejects itself at its limit. The owner learns the outcome
 * from the dialog's accepted or rejected result.
 */
#include "platform/hospital/logindialog.h"

#include "platform/ui/hourglass.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace hospital {

namespace {
// Centred on the screen whatever its parent: the start-up screen that owns
// the login dialog is not shown yet.
void centre(QWidget *w)
{
    // Without a screen the window stays where it is. With the free area centred at (960, 520), a
    // 400 by 200 window goes to (760, 420).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - QPoint(w->width() / 2, w->height() / 2));
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    l->setFont(f);
    return l;
}
} // namespace

// The widgets and layouts belong to the dialog through Qt's parent chain, so the public pointers
// must not be deleted and are valid only as long as the dialog.
LoginDialog::LoginDialog(Check check, QWidget *parent) : QDialog(parent), m_check(std::move(check))
{
    setWindowTitle(QStringLiteral("Log In"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading(QStringLiteral("Hospital Information System"), this));
    layout->addWidget(new QLabel(QStringLiteral("Type your user ID and password."), this));

    auto *form = new QFormLayout;
    txtUserID = new QLineEdit(this);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    txtUserID->setMaxLength(30);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(128);
    form->addRow(QStringLiteral("&User ID:"), txtUserID);
    form->addRow(QStringLiteral("&Password:"), txtPassword);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK is also pressed by Enter in either text box.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &LoginDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    txtUserID->setFocus();
    // The size has to be settled first, because centre works from the current width and height.
    adjustSize();
    centre(this);
}

void LoginDialog::cmdOK_Click()
{
    bool ok = false;
    {
        // The inner block ends the hourglass as soon as the check returns, before the dialog
        // closes or the focus moves.
        ui::Hourglass wait;
        ok = m_check(txtUserID->text(), txtPassword->text());
    }
    if (ok) {
        // Emptied before accept, so an owner that needs the password must take it inside the
        // check; the user ID stays readable afterwards.
        txtPassword->clear();
        accept();
        return;
    }
    txtPassword->clear();
    // The focus goes to the box that needs typing: a blank user ID first, otherwise the emptied
    // password.
    if (txtUserID->text().trimmed().isEmpty())
        txtUserID->setFocus();
    else
        txtPassword->setFocus();
}

// The title serves as both the window title and the bold heading inside the dialog.
PasswordDialog::PasswordDialog(const QString &title, Check check, QWidget *parent)
    : QDialog(parent), m_check(std::move(check))
{
    setWindowTitle(title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading(title, this));
    auto *form = new QFormLayout;
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(128);
    form->addRow(QStringLiteral("&Password:"), txtPassword);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &PasswordDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    txtPassword->setFocus();
    adjustSize();
    centre(this);
}

void PasswordDialog::cmdOK_Click()
{
    bool ok = false;
    {
        ui::Hourglass wait;
        ok = m_check(txtPassword->text());
    }
    txtPassword->clear();
    if (ok) {
        accept();
        return;
    }
    // With a limit of 3, the first two refusals make the count 1 and 2 and return to the box; the
    // third makes it 3 and closes the dialog. Cancel does not count, so failedAttempts tells the
    // two endings apart.
    if (++m_failed >= MaxAttempts)
        reject();
    else
        txtPassword->setFocus();
}

} // namespace hospital

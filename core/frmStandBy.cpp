/*
 * Keeps the application locked by refusing to unload until a login has brought both a user and a
 * connection. m_unlocked is the switch between the two: cleared at load, tested in
 * Form_QueryUnload, set at the end of cmdOK_Click. A successful login replaces the session's user,
 * connection and clerk mode together, and a failed one leaves the dialog open for another try.
 */
#include "core/frmStandBy.h"

#include "core/frmLABMain.h"
#include "core/session.h"

#include "platform/ui/twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

frmStandBy::frmStandBy(QWidget *parent) : ui::Screen(parent, ui::WindowKind::FixedNoControlBox)
{
    setWindowTitle(QStringLiteral("Laboratory"));
    setFixedSize(ui::twipsSize(5100, 2490));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    auto *band1 = new QLabel(this);
    band1->setFixedHeight(10);
    band1->setStyleSheet(QStringLiteral("background: #0b4f8a;"));
    auto *band2 = new QLabel(this);
    band2->setFixedHeight(6);
    band2->setStyleSheet(QStringLiteral("background: #1c86c8;"));
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(band1);
    layout->addWidget(band2);
    layout->addWidget(line);

    fraDetail = new QFrame(this);
    fraDetail->setObjectName(QStringLiteral("fraDetail"));
    auto *detail = new QVBoxLayout(fraDetail);
    lblStandBy = new QLabel(QStringLiteral("STAND BY"), fraDetail);
    lblStandBy->setObjectName(QStringLiteral("lblStandBy"));
    lblStandBy->setAlignment(Qt::AlignCenter);
    lblStandBy->setFont(QFont(QStringLiteral("Tahoma"), 16, QFont::Bold));
    // Without this a label does not paint its Window colour, and the pale text would lose its
    // highlight band.
    lblStandBy->setAutoFillBackground(true);
    QPalette p = lblStandBy->palette();
    p.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    p.setColor(QPalette::WindowText, QColor(255, 255, 192));
    lblStandBy->setPalette(p);
    detail->addWidget(lblStandBy);
    layout->addWidget(fraDetail, 1);

    cmdOK = new QPushButton(QStringLiteral("&UNLOCK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    // Enter alone starts the login.
    cmdOK->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &frmStandBy::cmdOK_Click);
}

void frmStandBy::Form_Load() { m_unlocked = false; }

// The unload mode is ignored: while locked, a close is cancelled wherever it comes from.
void frmStandBy::Form_QueryUnload(bool &Cancel, ui::UnloadMode)
{
    if (!m_unlocked)
        Cancel = true;
}

void frmStandBy::cmdOK_Click()
{
    Session &s = session();
    // The new login stays apart until it succeeds: the locked session keeps
    // its user and connection, so nothing runs on a user without one.
    std::shared_ptr<hospital::ICurrentUser> user = hospital::components().createCurrentUser();
    user->setPasswordDeptCode(QStringLiteral("3"));
    user->ShowMain();
    // Both are required, so a user who is connected but has no SQL connection does not unlock
    // either.
    if (!user->Connected() || !user->SQLConnection())
        return;

    db::ConnectionPtr connection = user->SQLConnection();
    // Done before the session is touched: if it throws, the old user and connection stay and the
    // lock holds.
    prepareLabConnection(*connection);
    s.CurrentUser = user;
    s.LabConnection = connection;
    // Worked out again because the new user's rights may differ; either of the two rights is
    // enough.
    s.ClerkMode = user->Have_Rights(QStringLiteral("F")) || user->Have_Rights(QStringLiteral("J"));
    // Runs after the session has its new user, and moves the main window out of Build Files if the
    // previous user left it there. Without a main window nothing is moved.
    if (frmLABMain *main = frmLABMain::current(); main && main->currentGroup() == frmLABMain::BuildFiles)
        main->cmdMainMenu_Click(frmLABMain::DataEntry);
    // Set before accept, because Form_QueryUnload cancels a close while this is false.
    m_unlocked = true;
    accept();
}

} // namespace core

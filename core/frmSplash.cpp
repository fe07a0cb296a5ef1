/*
 * Runs the start-up in a fixed order: login, check for a running copy, laboratory connection,
 * hospital identity, shared search components. The results are kept in the session, where later
 * steps and the next window find them. A refused login or a second copy closes the screen with
 * m_completed still false, and Form_Unload then opens nothing. After a full run Form_Unload
 * chooses the next window by the user's station.
 */
#include "core/frmSplash.h"

#include "core/session.h"
#include "platform/db/recordset.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace core {

frmSplash::frmSplash(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Splash)
{
    setWindowTitle(QStringLiteral("Search Codes Initialization"));
    setFixedSize(ui::twipsSize(5835, 4515));
    setStyleSheet(QStringLiteral("core--frmSplash { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                 "stop:0 #0b4f8a, stop:1 #1c86c8); }"));
    // The login dialog is a child of this screen: a style sheet for the labels
    // would reach its labels too, so the colour goes through each palette.
    const auto whiteText = [](QLabel *label) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(p);
    };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 28, 24, 18);
    auto *title = new QLabel(QStringLiteral("LABORATORY"), this);
    QFont big = title->font();
    big.setPointSize(26);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    auto *sub = new QLabel(QStringLiteral("Hospital Information System\nDepartment of Laboratory Medicine"), this);
    sub->setAlignment(Qt::AlignCenter);
    QFont mid = sub->font();
    mid.setPointSize(11);
    sub->setFont(mid);
    lblInitializing = new QLabel(QStringLiteral("Initializing Search Codes, Please Wait...."), this);
    lblInitializing->setObjectName(QStringLiteral("lblInitializing"));
    lblInitializing->setAlignment(Qt::AlignCenter);
    whiteText(title);
    whiteText(sub);
    whiteText(lblInitializing);
    layout->addStretch(1);
    layout->addWidget(title);
    layout->addWidget(sub);
    layout->addStretch(2);
    layout->addWidget(lblInitializing);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(400);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
}

// Makes the label blink: each tick flips it, so it is shown for 400 ms and hidden for the next
// 400.
void frmSplash::Timer1_Timer() { lblInitializing->setVisible(!lblInitializing->isVisible()); }

void frmSplash::Form_Load()
{
    Session &s = session();
    m_completed = false;
    Timer1->stop();

    s.CurrentUser = hospital::components().createCurrentUser();
    // The department code and the parent window are set before ShowMain, which runs the login.
    s.CurrentUser->setPasswordDeptCode(QStringLiteral("3"));
    s.CurrentUser->sethwndParentForm(this);
    s.CurrentUser->ShowMain();
    // A login that ended without a connection ends the start-up; it is not offered again here.
    if (!s.CurrentUser->Connected()) {
        closeScreen();
        return;
    }

    // After the login, so that the user of a second copy logs in first.
    s.RunningCopy = std::make_unique<settings::SingleInstance>();
    // The session holds this object, so the claim to be the running copy outlasts the splash
    // screen. When the claim fails the object is dropped again.
    if (!s.RunningCopy->acquire()) {
        s.RunningCopy.reset();
        ui::inform(QStringLiteral("Laboratory module already loaded!"), QStringLiteral("Laboratory Module"),
                   ui::Icon::Information);
        closeScreen();
        return;
    }

    db::ConnectionPtr connection = s.CurrentUser->SQLConnection();
    // Prepared before the session receives it: if this throws, LabConnection is not set to a
    // half-prepared connection.
    prepareLabConnection(*connection);
    s.LabConnection = connection;

    Timer1->start();
    // The screen appears only now, after the login, and is centred before it is shown.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    // Lets the window paint itself, because the calls that follow do not return to the event loop
    // until they are done.
    QCoreApplication::processEvents();

    readHospitalIdentity();
    createComponents();

    Timer1->stop();
    lblInitializing->hide();
    // Must come before closeScreen, since Form_Unload hands over only when it is set.
    m_completed = true;
    closeScreen();
}

// Reads MtsServerName, HospitalCompany and LabConnection from the session, so all three have to be
// filled before this call.
void frmSplash::createComponents()
{
    Session &s = session();
    hospital::ComponentFactory &factory = hospital::components();
    s.PatientMasterSearch = factory.createPatientSearch();
    s.CodeLookup = factory.createCodeSearch();
    s.LabCodeSearch = factory.createLabExamSearch();
    s.UserRightsPrompt = factory.createUserRightsPrompt();

    s.CodeLookup->setMTS_Server(s.MtsServerName);
    s.CodeLookup->Initialize_Classes();
    s.CodeLookup->setCompanyName(s.HospitalCompany);
    s.CodeLookup->setSearchMode(true);
    // The code search shares the open connection itself, while the patient search below gets only
    // its connection string.
    s.CodeLookup->setConnection(s.LabConnection);
    // A local copy is passed on, so the call cannot alter the session's server name.
    QString server = s.MtsServerName;
    s.PatientMasterSearch->InitConnection(s.LabConnection->ConnectionString(), server);
}

void frmSplash::closeScreen()
{
    // Only the first call unloads the screen, so a repeated call cannot start the hand-over again.
    if (m_closed)
        return;
    m_closed = true;
    Timer1->stop();
    Unload();
}

void frmSplash::Form_Unload(bool &)
{
    if (!m_completed)
        return;
    Session &s = session();
    const QString station = s.CurrentUser->station();
    if (isLaboratoryStation(station)) {
        m_handedOver = ui::screens().showModeless(QStringLiteral("frmLABMain"));
    } else {
        // Stored before the section picker opens, so that the picker can already read the station
        // from the session.
        s.UserStationCode = station;
        m_handedOver = ui::screens().showModeless(QStringLiteral("frmLabMenu"));
    }
}

} // namespace core

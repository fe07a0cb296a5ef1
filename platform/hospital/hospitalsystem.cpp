/*
 * Creates the hospital components from one shared configuration and carries out two password
 * dialogs: the user's login and the prompt for a right. Both dialogs call back into their object
 * for each attempt, so a refused password is reported while the dialog stays in control, and the
 * dialog's result decides the final state. The login hands its open connection on to the
 * application once the dialog is accepted, while the rights prompt drops its connection when it
 * ends. A factory must be installed before components() is called.
 */
#include "platform/hospital/hospitalsystem.h"

#include "platform/db/dberror.h"
#include "platform/hospital/codesearch.h"
#include "platform/hospital/labexams.h"
#include "platform/hospital/logindialog.h"
#include "platform/hospital/patientsearch.h"
#include "platform/hospital/resultentry.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/messages.h"

#include <QApplication>

namespace hospital {

namespace {
// Not owned, so the installed factory must outlive its use through components().
ComponentFactory *g_factory = nullptr;
} // namespace

ComponentFactory &components()
{
    // The check exists in debug builds; with assertions compiled out, a missing factory means
    // dereferencing null.
    Q_ASSERT_X(g_factory, "hospital::components", "no component factory installed");
    return *g_factory;
}

void setComponentFactory(ComponentFactory *factory) { g_factory = factory; }

db::ConnectionPtr openComponentConnection(const HospitalSystemConfig &config)
{
    return db::Connection::open(config.connection, config.procedures);
}

// The configuration is moved into one constant shared object, so components made here can keep it
// alive after the factory is gone.
HospitalComponents::HospitalComponents(HospitalSystemConfig config)
    : m_config(std::make_shared<const HospitalSystemConfig>(std::move(config)))
{
}

std::shared_ptr<ICurrentUser> HospitalComponents::createCurrentUser()
{
    return std::make_shared<TALVOR_USER::clsCurrentUser>(m_config);
}

std::shared_ptr<IPatientSearch> HospitalComponents::createPatientSearch()
{
    return std::make_shared<MasterSearch::clsPatientSearch>(m_config);
}

std::shared_ptr<ICodeSearch> HospitalComponents::createCodeSearch()
{
    // Takes no configuration, as its connection is given to it later through setConnection.
    return std::make_shared<CodeSearchForm::clsCodeSearch>();
}

std::shared_ptr<ILabExamSearch> HospitalComponents::createLabExamSearch()
{
    return std::make_shared<LabSearchCodes::clslabexams>(m_config);
}

std::shared_ptr<IUserRightsPrompt> HospitalComponents::createUserRightsPrompt()
{
    return std::make_shared<LabUser::clsMain>(m_config);
}

std::shared_ptr<IResultEntry> HospitalComponents::createResultEntry()
{
    return std::make_shared<LabResultEntry::clsResultEntry>(m_config);
}

} // namespace hospital

namespace TALVOR_USER {

clsCurrentUser::clsCurrentUser(std::shared_ptr<const hospital::HospitalSystemConfig> config)
    : m_config(std::move(config))
{
}

bool clsCurrentUser::Have_Rights(const QString &right) const
{
    // The connected flag comes first, so rights loaded by an attempt that the dialog has not yet
    // accepted do not count.
    return m_connected && hospital::holdsRight(m_account.rights, right);
}

QString clsCurrentUser::ServerName() const
{
    return m_config->connection.embedded() ? QStringLiteral("(local)") : m_config->connection.host;
}

bool clsCurrentUser::tryLogin(const QString &userId, const QString &password)
{
    const QString title = QStringLiteral("Security Check");
    if (userId.trimmed().isEmpty()) {
        ui::warn(QStringLiteral("Please type your user ID."), title);
        return false;
    }
    db::ConnectionPtr connection;
    try {
        // On a server too the connection is the settings' server role; the
        // password typed here is checked against the user's stored hash and
        // goes to no server.
        connection = hospital::openComponentConnection(*m_config);
        // Opening the connection and checking the login share one try block, so a database failure
        // in either is shown as a message and counts as a refused attempt. On refusal the local
        // connection is released and the account stays as it was.
        const hospital::LoginOutcome outcome = hospital::checkLogin(*connection, userId, password, m_deptCode);
        if (!outcome.accepted) {
            ui::warn(outcome.message, title);
            return false;
        }
        m_account = outcome.account;
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to connect to the hospital database.\n"),
                     QStringLiteral("Log In"));
        return false;
    }
    // Held apart from m_connection until ShowMain sees the dialog accepted, so SQLConnection()
    // stays empty while the login is still open.
    m_pending = connection;
    return true;
}

void clsCurrentUser::ShowMain()
{
    // Showing the login again logs the present user out first; cancelling it does not bring the
    // earlier session back.
    m_connected = false;
    m_connection.reset();
    m_pending.reset();
    m_account = {};
    hospital::LoginDialog dialog([this](const QString &u, const QString &p) { return tryLogin(u, p); }, m_parent);
    // Both are needed: the user's acceptance and a connection left by a successful tryLogin.
    if (dialog.exec() == QDialog::Accepted && m_pending) {
        m_connection = m_pending;
        m_connected = true;
    }
    m_pending.reset();
    // An attempt may have filled the account before the dialog was closed without acceptance;
    // clearing it keeps the user's name and station from showing without a connection.
    if (!m_connected)
        m_account = {};
}

} // namespace TALVOR_USER

namespace LabUser {

clsMain::clsMain(std::shared_ptr<const hospital::HospitalSystemConfig> config) : m_config(std::move(config)) {}

bool clsMain::tryPassword(const QString &password)
{
    try {
        // Opened at the first attempt and kept for the next ones, so a mistyped password costs no
        // new connection. If opening throws, the pointer stays empty and the next attempt tries
        // again.
        if (!m_connection)
            m_connection = hospital::openComponentConnection(*m_config);
        if (hospital::checkRightCode(*m_connection, password, m_deptCode, m_rightCode))
            return true;
        ui::warn(QStringLiteral("Invalid password!"), QStringLiteral("Security Check"));
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to check the password.\n"), QStringLiteral("Security Check"));
    }
    return false;
}

void clsMain::ShowMain()
{
    // Cleared first so that an earlier approval does not hold while the new prompt is open.
    m_valid = false;
    hospital::PasswordDialog dialog(m_title, [this](const QString &p) { return tryPassword(p); },
                                    QApplication::activeWindow());
    m_valid = dialog.exec() == QDialog::Accepted;
    // The next prompt opens its own connection; none is held between prompts.
    m_connection.reset();
}

} // namespace LabUser

#pragma once

#include "platform/db/connection.h"
#include "platform/hospital/components.h"
#include "platform/hospital/userstore.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace hospital {

// Where the components find the hospital database. On a server every
// connection of theirs logs on as the one server role of the settings; the
// passwords typed at the login and the prompts are checked against the
// users' stored hashes and sent to no server.
struct HospitalSystemConfig {
    db::ConnectionSettings connection;
    std::shared_ptr<const db::ProcedureRegistry> procedures;
};

// Opens a connection of the components' own (the login, the password
// prompt, the patient master) with the settings given.
db::ConnectionPtr openComponentConnection(const HospitalSystemConfig &config);

} // namespace hospital

namespace TALVOR_USER {

class clsCurrentUser : public hospital::ICurrentUser {
public:
    explicit clsCurrentUser(std::shared_ptr<const hospital::HospitalSystemConfig> config);

    QString PasswordDeptCode() const override { return m_deptCode; }
    void setPasswordDeptCode(const QString &code) override { m_deptCode = code; }
    void sethwndParentForm(QWidget *parent) override { m_parent = parent; }
    void ShowMain() override;
    bool Connected() const override { return m_connected; }
    db::ConnectionPtr SQLConnection() const override { return m_connection; }
    QString station() const override { return m_account.station; }
    bool Have_Rights(const QString &right) const override;
    QString EmployeeCode() const override { return m_account.employeeCode; }
    QString EmployeeName() const override { return m_account.employeeName; }
    QString Initial() const override { return m_account.initial; }
    QString ServerName() const override;
    QString UserId() const override { return m_account.userId; }
    QString serverpassword() const override { return {}; }

    // The check behind the dialog's OK; shows its own message when it refuses.
    bool tryLogin(const QString &userId, const QString &password);

private:
    std::shared_ptr<const hospital::HospitalSystemConfig> m_config;
    QString m_deptCode;
    QPointer<QWidget> m_parent;
    bool m_connected = false;
    db::ConnectionPtr m_connection;
    db::ConnectionPtr m_pending;
    hospital::UserAccount m_account;
};

} // namespace TALVOR_USER

namespace LabUser {

class clsMain : public hospital::IUserRightsPrompt {
public:
    explicit clsMain(std::shared_ptr<const hospital::HospitalSystemConfig> config);

    void setPasswordDeptCode(const QString &code) override { m_deptCode = code; }
    QString PasswordDeptCode() const override { return m_deptCode; }
    void setPasswordRightCode(const QString &code) override { m_rightCode = code; }
    QString PasswordRightCode() const override { return m_rightCode; }
    void setPasswordtitle(const QString &title) override { m_title = title; }
    QString Passwordtitle() const override { return m_title; }
    void ShowMain() override;
    bool Valid() const override { return m_valid; }

    bool tryPassword(const QString &password);

private:
    std::shared_ptr<const hospital::HospitalSystemConfig> m_config;
    QString m_deptCode;
    QString m_rightCode;
    QString m_title;
    bool m_valid = false;
    db::ConnectionPtr m_connection;
};

} // namespace LabUser

namespace hospital {

// The components of this build, made by class name.
class HospitalComponents : public ComponentFactory {
public:
    explicit HospitalComponents(HospitalSystemConfig config);
    std::shared_ptr<ICurrentUser> createCurrentUser() override;
    std::shared_ptr<IPatientSearch> createPatientSearch() override;
    std::shared_ptr<ICodeSearch> createCodeSearch() override;
    std::shared_ptr<ILabExamSearch> createLabExamSearch() override;
    std::shared_ptr<IUserRightsPrompt> createUserRightsPrompt() override;
    std::shared_ptr<IResultEntry> createResultEntry() override;

    std::shared_ptr<const HospitalSystemConfig> config() const { return m_config; }

private:
    std::shared_ptr<const HospitalSystemConfig> m_config;
};

} // namespace hospital

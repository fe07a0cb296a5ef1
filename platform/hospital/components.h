#pragma once

#include "platform/db/connection.h"

#include <QString>

#include <memory>

class QWidget;

namespace hospital {

// The hospital system's current-user component: its login dialog, the user's
// session and rights, and the user's own open database connection.
class ICurrentUser {
public:
    static constexpr const char *ClassName = "TALVOR_USER.clsCurrentUser";
    virtual ~ICurrentUser() = default;

    virtual QString PasswordDeptCode() const = 0;
    virtual void setPasswordDeptCode(const QString &code) = 0;
    virtual void sethwndParentForm(QWidget *parent) = 0;

    // Shows the login dialog modally; returns when it closes.
    virtual void ShowMain() = 0;
    virtual bool Connected() const = 0;
    // The same connection object on every read; empty when not connected.
    virtual db::ConnectionPtr SQLConnection() const = 0;
    virtual QString station() const = 0;
    // One right letter; true when the user holds it.
    virtual bool Have_Rights(const QString &right) const = 0;

    virtual QString EmployeeCode() const = 0;
    virtual QString EmployeeName() const = 0;
    virtual QString Initial() const = 0;

    // Report log-on data. The report engine reads through the application's
    // own connection, so serverpassword is always empty: no password is kept
    // in the clear.
    virtual QString ServerName() const = 0;
    virtual QString UserId() const = 0;
    virtual QString serverpassword() const = 0;
};

// The second password prompt for a department and right code.
class IUserRightsPrompt {
public:
    static constexpr const char *ClassName = "LabUser.clsMain";
    virtual ~IUserRightsPrompt() = default;

    virtual void setPasswordDeptCode(const QString &code) = 0;
    virtual QString PasswordDeptCode() const = 0;
    virtual void setPasswordRightCode(const QString &code) = 0;
    virtual QString PasswordRightCode() const = 0;
    virtual void setPasswordtitle(const QString &title) = 0;
    virtual QString Passwordtitle() const = 0;
    virtual void ShowMain() = 0;
    virtual bool Valid() const = 0;
};

// The shared code lists: addresses, doctors, laboratory exams and sections.
class ICodeSearch {
public:
    static constexpr const char *ClassName = "CodeSearchForm.clsCodeSearch";
    virtual ~ICodeSearch() = default;

    virtual void setMTS_Server(const QString &server) = 0;
    virtual QString MTS_Server() const = 0;
    virtual void Initialize_Classes() = 0;
    virtual void setCompanyName(const QString &name) = 0;
    virtual QString CompanyName() const = 0;
    virtual void setSearchMode(bool mode) = 0;
    virtual bool SearchMode() const = 0;
    virtual void setConnection(db::ConnectionPtr connection) = 0;
    virtual db::ConnectionPtr Connection() const = 0;
};

// The patient and admission master.
class IPatientSearch {
public:
    static constexpr const char *ClassName = "MasterSearch.clsPatientSearch";
    virtual ~IPatientSearch() = default;

    // The server name is passed by reference, as the component may write it.
    virtual void InitConnection(const QString &connectionString, QString &mtsServer) = 0;
};

// The laboratory code search: exams, specimens, studies, formats, reagents.
class ILabExamSearch {
public:
    static constexpr const char *ClassName = "LabSearchCodes.clslabexams";
    virtual ~ILabExamSearch() = default;
};

// Creates the components by their class names. The real factory makes our own
// implementations; tests install one that makes scripted doubles.
class ComponentFactory {
public:
    virtual ~ComponentFactory() = default;
    virtual std::shared_ptr<ICurrentUser> createCurrentUser() = 0;
    virtual std::shared_ptr<IPatientSearch> createPatientSearch() = 0;
    virtual std::shared_ptr<ICodeSearch> createCodeSearch() = 0;
    virtual std::shared_ptr<ILabExamSearch> createLabExamSearch() = 0;
    virtual std::shared_ptr<IUserRightsPrompt> createUserRightsPrompt() = 0;
};

ComponentFactory &components();
// Installs a factory (not owned).
void setComponentFactory(ComponentFactory *factory);

} // namespace hospital

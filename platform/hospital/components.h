#pragma once

#include "platform/db/connection.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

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
struct AddressEntry {
    QString ResultCode; // zip code
    QString Town;
    QString Province;
};
struct DoctorEntry {
    QString ResultCode; // doctor code
    QString LastName;
    QString FirstName;
};
struct LabExamEntry {
    QString ResultCode; // exam code
    QString LabExam;
    double RateA = 0, RateB = 0, RateC = 0, RateD = 0, RateE = 0, RateF = 0, RateG = 0;
    QString Form; // "C" a charging profile
};
struct LabSectionEntry {
    QString ResultCode; // section code
    QString LabSection; // section name
};

class ICodeSearch {
public:
    static constexpr const char *ClassName = "CodeSearchForm.clsCodeSearch";
    // The list kinds that the application uses.
    enum Kind { Addresses = 0, Doctors = 1, LaboratoryExams = 18, LaboratorySections = 19 };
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

    // Shows the list of the kind from the criteria text (empty: the whole
    // list); true when the user chose an entry, which then stands in the
    // kind's record until the next successful search of that kind.
    virtual bool SearchListing(const QString &criteria, int kind) = 0;
    virtual AddressEntry AddressRecord() const = 0;
    virtual DoctorEntry DoctorRecord() const = 0;
    virtual LabExamEntry LABExamRecord() const = 0;
    virtual LabSectionEntry LABSectionRecord() const = 0;
    // True when the last search ended without a choice.
    virtual bool Cancelled() const = 0;
};

// The patient and admission master.
struct CivilStatus {
    QString Code; // "0" child ... "5" divorced
    QString Description;
};
struct PatientAddress {
    QString HouseStreet;
    QString Barangay;
    QString Town;
    QString Province;
    QString ZipCode;
};
struct AccountRecord {
    QString AccountNumber;
    QString Company;
};
struct PatientRecord {
    QString HospitalNumber;
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString Sex; // "M" or "F"
    QString BirthDate; // "mm/dd/yyyy", the text that the age computation takes; empty when unknown
    hospital::CivilStatus CivilStatus;
    QString BloodType;
    QString Age;
    PatientAddress Address;
    AccountRecord Account; // read after LoadPatient
};
struct RoomRecord {
    QString Text; // the room as shown
    QString RoomClassID; // rate class "A" to "G"
    QString RoomID;
};
struct DoctorName {
    QString Code;
    QString CompleteName;
};
struct AdmissionRecord {
    QString HospitalNumber;
    QString IDNumber; // admission number
    QDateTime AdmissionDate;
    QDateTime DischargeDate;
    // Invalid (the "0" of the hospital system) while the bill is open; any
    // date closes the account for charging.
    QDateTime BillingDate;
    bool OkeyLab = false; // laboratory charges allowed on the account
    RoomRecord Room;
    AccountRecord Account;
    DoctorName AttendingDoctor1;
    PatientRecord Patient;
};

class IPatientSearch {
public:
    static constexpr const char *ClassName = "MasterSearch.clsPatientSearch";
    virtual ~IPatientSearch() = default;

    // The server name is passed by reference, as the component may write it.
    virtual void InitConnection(const QString &connectionString, QString &mtsServer) = 0;
    // An admission number or a patient's name; true when one admission was
    // found (or chosen in the component's own list) and loaded.
    virtual bool ValidateAdmission(const QString &text) = 0;
    virtual const AdmissionRecord &Admission() const = 0;
    // Loads an admission by its number without a dialog.
    virtual bool openadmission(const QString &admissionNumber) = 0;
    // Loads the patient master record of a hospital number into PatientMaster().
    virtual bool LoadPatient(const QString &hospitalNumber) = 0;
    virtual const PatientRecord &PatientMaster() const = 0;
};

// A record chosen in the laboratory code search, its fields read by name:
// kind 1 LabExamID, LabExam, SectionID, RateA to RateG; kind 2 SpecimenID,
// Specimen; kind 3 Company, AccountNum; kind 5 ExamSpecimenID, ExamSpecimen;
// kind 7 FormCode, Description, FormType, ValueType; kind 8 ReagentCode,
// Reagent. Every field is empty when nothing was chosen.
class CodeRecord {
public:
    CodeRecord() = default;
    explicit CodeRecord(QVariantMap fields) : m_fields(std::move(fields)) {}
    QVariant value(const QString &field) const;
    QString text(const QString &field) const;
    double number(const QString &field) const;
    bool isEmpty() const { return m_fields.isEmpty(); }
    const QVariantMap &fields() const { return m_fields; }

private:
    QVariantMap m_fields;
};

// The laboratory code search: exams, specimens, studies, formats, reagents.
class ILabExamSearch {
public:
    static constexpr const char *ClassName = "LabSearchCodes.clslabexams";
    enum Kind { Exams = 1, Specimens = 2, Companies = 3, ExamSpecimens = 5, ResultFormats = 7, Reagents = 8 };
    virtual ~ILabExamSearch() = default;

    // Shows the search of the kind from the text typed, limited by the filter
    // ("B", "C", "A", "V", "" or an exam code); returns the entry chosen.
    virtual CodeRecord showSearchForm(int kind, const QString &text, const QString &filter) = 0;
};

// The hospital system's result entry: its own window for the results of one
// request line, to enter them, change them or verify them. The caller sets
// the properties, then calls Show_ResultEntry, which returns when the user
// is done; nothing is read back.
class IResultEntry {
public:
    static constexpr const char *ClassName = "LabResultEntry.clsResultEntry";
    virtual ~IResultEntry() = default;

    virtual void setEmployeeCode(const QString &code) = 0;
    // The name under which the user signs results; empty when none is on file.
    virtual void setEmployeeName(const QString &name) = 0;
    // False: new results; true: the entered results, to change or verify.
    virtual void setEditMode(bool editing) = 0;
    // 0 per batch, 1 per exam.
    virtual void setEntryMode(int mode) = 0;
    // A clerk enters and changes results but does not verify them.
    virtual void setClerk(bool clerk) = 0;
    virtual void setVerifyMode(bool verifying) = 0;
    virtual void Show_ResultEntry(const QString &requestNum) = 0;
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
    virtual std::shared_ptr<IResultEntry> createResultEntry() = 0;
};

ComponentFactory &components();
// Installs a factory (not owned).
void setComponentFactory(ComponentFactory *factory);

} // namespace hospital

/*
 * Replaces the hospital components with doubles that a test scripts beforehand and inspects
 * afterwards. Answers go in through queues, hashes and callbacks, while calls and their arguments
 * come out through public lists. An empty queue has a fixed meaning in each double, such as a
 * cancelled search or a refused password, so an unscripted call returns at once. The factory at
 * the end ties them together and is what code asking for components reaches.
 */
#pragma once

#include "platform/hospital/components.h"

#include <QHash>
#include <QList>
#include <QQueue>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace testsupport {

// One scripted login: what the next current-user component will say.
struct LoginScript {
    // When false, ShowMain still runs and is counted, but the user stays unconnected.
    bool connected = true;
    QString station = QStringLiteral("3");
    // Right letters run together, such as "AEJ"; empty grants none.
    QString rights;
    QString employeeCode = QStringLiteral("E0102");
    QString employeeName = QStringLiteral("MARIA C. SANTOS");
    QString initial = QStringLiteral("MCS");
    // May stay null: the factory then fills in its default connection, whereas a user built
    // directly from the script reports null.
    db::ConnectionPtr connection;
};

// Holds back most of its script until ShowMain has connected it: before that, station, employee
// and initial are empty, the connection is null and rights are refused. UserId and ServerName
// answer regardless of the login.
class FakeCurrentUser : public hospital::ICurrentUser {
public:
    explicit FakeCurrentUser(LoginScript script) : m_script(std::move(script)) {}

    QString PasswordDeptCode() const override { return m_dept; }
    void setPasswordDeptCode(const QString &code) override { m_dept = code; }
    // Only whether the latest parent was non-null is kept, not the widget.
    void sethwndParentForm(QWidget *parent) override { parentSet = parent != nullptr; }
    void ShowMain() override
    {
        ++shown;
        m_connected = m_script.connected;
    }
    bool Connected() const override { return m_connected; }
    db::ConnectionPtr SQLConnection() const override { return m_connected ? m_script.connection : nullptr; }
    QString station() const override { return m_connected ? m_script.station : QString(); }
    bool Have_Rights(const QString &right) const override
    {
        // The length test matters because contains would accept an empty string or a run of
        // letters. With rights "AEJ", "e" is granted, while "F", "AE" and "" are refused.
        return m_connected && right.size() == 1 && m_script.rights.contains(right, Qt::CaseInsensitive);
    }
    QString EmployeeCode() const override { return m_connected ? m_script.employeeCode : QString(); }
    QString EmployeeName() const override { return m_connected ? m_script.employeeName : QString(); }
    QString Initial() const override { return m_connected ? m_script.initial : QString(); }
    QString ServerName() const override { return QStringLiteral("(local)"); }
    QString UserId() const override { return m_script.employeeCode; }
    QString serverpassword() const override { return {}; }

    // Number of ShowMain calls, failed logins included.
    int shown = 0;
    bool parentSet = false;

private:
    LoginScript m_script;
    QString m_dept;
    bool m_connected = false;
};

// Records the calls of start-up, in order.
class FakeCodeSearch : public hospital::ICodeSearch {
public:
    void setMTS_Server(const QString &server) override { calls << QStringLiteral("MTS_Server=") + server; m_mts = server; }
    QString MTS_Server() const override { return m_mts; }
    void Initialize_Classes() override { calls << QStringLiteral("Initialize_Classes"); }
    void setCompanyName(const QString &name) override { calls << QStringLiteral("CompanyName=") + name; m_company = name; }
    QString CompanyName() const override { return m_company; }
    // The flag is logged as a number, so true gives "SearchMode=1".
    void setSearchMode(bool mode) override { calls << QStringLiteral("SearchMode=%1").arg(mode); m_mode = mode; }
    bool SearchMode() const override { return m_mode; }
    // Logs that a connection was set, not which one; compare Connection() for that.
    void setConnection(db::ConnectionPtr c) override { calls << QStringLiteral("Connection"); m_connection = std::move(c); }
    db::ConnectionPtr Connection() const override { return m_connection; }

    // One scripted answer of SearchListing: chosen or not, with the entry.
    struct Answer {
        bool chosen = false;
        hospital::AddressEntry address;
        hospital::DoctorEntry doctor;
        hospital::LabExamEntry exam;
        hospital::LabSectionEntry section;
    };
    // Fills only the section entry, so it suits a search of kind LaboratorySections.
    static Answer section(const QString &code, const QString &name)
    {
        Answer a;
        a.chosen = true;
        a.section = {code, name};
        return a;
    }
    // A cancelled search, needed when a later answer in the queue is to be chosen; at the end of
    // the queue it may be left out.
    static Answer none() { return {}; }

    // Takes the next answer whatever the criteria, so answers must be queued in the order of the
    // searches. A cancelled search returns false and leaves the records of earlier searches as
    // they were.
    bool SearchListing(const QString &criteria, int kind) override
    {
        searches << std::make_pair(criteria, kind);
        searchModes << m_mode;
        const Answer a = answers.isEmpty() ? Answer() : answers.dequeue();
        m_cancelled = !a.chosen;
        if (a.chosen) {
            // Only the entry of the kind asked for is copied. An answer made by section() but met
            // by a Doctors search still returns true, yet it sets an empty doctor and leaves the
            // section record alone.
            switch (kind) {
            case Addresses: m_address = a.address; break;
            case Doctors: m_doctor = a.doctor; break;
            case LaboratoryExams: m_exam = a.exam; break;
            case LaboratorySections: m_section = a.section; break;
            default: break;
            }
        }
        return a.chosen;
    }
    hospital::AddressEntry AddressRecord() const override { return m_address; }
    hospital::DoctorEntry DoctorRecord() const override { return m_doctor; }
    hospital::LabExamEntry LABExamRecord() const override { return m_exam; }
    hospital::LabSectionEntry LABSectionRecord() const override { return m_section; }
    bool Cancelled() const override { return m_cancelled; }

    QStringList calls;
    QQueue<Answer> answers;
    QList<std::pair<QString, int>> searches; // criteria, kind
    // Runs parallel to searches: the same index means the same call.
    QList<bool> searchModes;                 // SearchMode at each search

private:
    QString m_mts;
    QString m_company;
    bool m_mode = false;
    bool m_cancelled = false;
    db::ConnectionPtr m_connection;
    hospital::AddressEntry m_address;
    hospital::DoctorEntry m_doctor;
    hospital::LabExamEntry m_exam;
    hospital::LabSectionEntry m_section;
};

// Admissions and patients by number; ValidateAdmission finds an admission by
// its number, or takes the next scripted choice for any other text.
class FakePatientSearch : public hospital::IPatientSearch {
public:
    // mtsServer is passed by reference but only recorded, so the caller's value is unchanged.
    void InitConnection(const QString &connectionString, QString &mtsServer) override
    {
        initCalls << QStringList{connectionString, mtsServer};
    }
    // A known number is loaded without using up a choice. With admission "1001" and choices
    // "1002", "1001": " 1001 " loads at once, "abc" uses up "1002", which is unknown, and returns
    // false, and a second "abc" loads "1001". The text is recorded untrimmed.
    bool ValidateAdmission(const QString &text) override
    {
        validated << text;
        if (admissions.contains(text.trimmed()))
            return load(admissions.value(text.trimmed()));
        if (!choices.isEmpty()) {
            const QString pick = choices.dequeue();
            if (admissions.contains(pick))
                return load(admissions.value(pick));
        }
        return false;
    }
    // Refers to the member itself, so a reference kept by the caller shows the next admission
    // loaded. A failed look-up leaves the previous one in place.
    const hospital::AdmissionRecord &Admission() const override { return m_admission; }
    bool openadmission(const QString &number) override
    {
        opened << number;
        // The load runs only when the number is known; unlike ValidateAdmission, scripted choices
        // are not consulted.
        return admissions.contains(number.trimmed()) && load(admissions.value(number.trimmed()));
    }
    // Leaves the previous patient in place when the number is unknown, and keeps no record of the
    // call.
    bool LoadPatient(const QString &hospitalNumber) override
    {
        if (!patients.contains(hospitalNumber.trimmed()))
            return false;
        m_patient = patients.value(hospitalNumber.trimmed());
        return true;
    }
    const hospital::PatientRecord &PatientMaster() const override { return m_patient; }

    QList<QStringList> initCalls;
    // Keys must carry no surrounding spaces, because the look-ups trim the text they are given.
    QHash<QString, hospital::AdmissionRecord> admissions; // by admission number
    QHash<QString, hospital::PatientRecord> patients;     // by hospital number
    QQueue<QString> choices; // admission numbers picked in the component's list
    QStringList validated;
    QStringList opened;

private:
    // Returns true always, so that callers can store the record and report success in one
    // expression.
    bool load(const hospital::AdmissionRecord &a)
    {
        m_admission = a;
        return true;
    }
    hospital::AdmissionRecord m_admission;
    hospital::PatientRecord m_patient;
};

// Hands back scripted records; an empty record when the script is empty.
class FakeLabExamSearch : public hospital::ILabExamSearch {
public:
    hospital::CodeRecord showSearchForm(int kind, const QString &text, const QString &filter) override
    {
        calls << QStringList{QString::number(kind), text, filter};
        // The kind and filter do not affect which record is taken, so the queue must follow the
        // order of the calls.
        return records.isEmpty() ? hospital::CodeRecord() : records.dequeue();
    }
    QQueue<hospital::CodeRecord> records;
    QList<QStringList> calls; // kind, text, filter
};

// Answers the password prompt from a script; records each use.
class FakeUserRightsPrompt : public hospital::IUserRightsPrompt {
public:
    void setPasswordDeptCode(const QString &code) override { m_dept = code; }
    QString PasswordDeptCode() const override { return m_dept; }
    void setPasswordRightCode(const QString &code) override { m_right = code; }
    QString PasswordRightCode() const override { return m_right; }
    void setPasswordtitle(const QString &title) override { m_title = title; }
    QString Passwordtitle() const override { return m_title; }
    // Notes the department, right and title as they stand now, so they must be set before the
    // call. An empty queue refuses the password.
    void ShowMain() override
    {
        uses << QStringList{m_dept, m_right, m_title};
        m_valid = answers.isEmpty() ? false : answers.dequeue();
    }
    bool Valid() const override { return m_valid; }

    QQueue<bool> answers;
    QList<QStringList> uses; // department, right code, title

private:
    QString m_dept;
    QString m_right;
    QString m_title;
    bool m_valid = false;
};

// Records what its opener set and called, in order: each member as
// {name, value}, Show_ResultEntry with the request number as given. A test
// may act for the user inside Show_ResultEntry (onShow), as the real
// component's window would, for example by saving a result.
class FakeResultEntry : public hospital::IResultEntry {
public:
    using Call = std::pair<QString, QVariant>;

    // The setters keep no state beyond the log; a test reads a value back with last().
    void setEmployeeCode(const QString &code) override { calls.append({QStringLiteral("EmployeeCode"), code}); }
    void setEmployeeName(const QString &name) override { calls.append({QStringLiteral("EmployeeName"), name}); }
    void setEditMode(bool editing) override { calls.append({QStringLiteral("EditMode"), editing}); }
    void setEntryMode(int mode) override { calls.append({QStringLiteral("EntryMode"), mode}); }
    void setClerk(bool clerk) override { calls.append({QStringLiteral("Clerk"), clerk}); }
    void setVerifyMode(bool verifying) override { calls.append({QStringLiteral("VerifyMode"), verifying}); }
    void Show_ResultEntry(const QString &requestNum) override
    {
        // Logged before the callback runs, so onShow already finds this call and the settings
        // before it in calls.
        calls.append({QStringLiteral("Show_ResultEntry"), requestNum});
        if (onShow)
            onShow(requestNum);
    }

    // The names of the calls, in order.
    QStringList names() const
    {
        QStringList n;
        for (const Call &c : calls)
            n << c.first;
        return n;
    }
    // The value of the last call of that name.
    QVariant last(const QString &name) const
    {
        // Searches from the end, so a member set twice gives its later value; one never set gives
        // an invalid QVariant.
        for (auto c = calls.crbegin(); c != calls.crend(); ++c)
            if (c->first == name)
                return c->second;
        return {};
    }

    QList<Call> calls;
    // May be empty, and showing then only logs. The factory points it at its own onResultEntry, so
    // replacing it on one entry cuts that link.
    std::function<void(const QString &requestNum)> onShow;
};

// Hands out the doubles above; each new current user takes the next login
// script (a connected user of station "3" when none is left).
class FakeComponents : public hospital::ComponentFactory {
public:
    FakeComponents();
    ~FakeComponents() override;

    std::shared_ptr<hospital::ICurrentUser> createCurrentUser() override;
    std::shared_ptr<hospital::IPatientSearch> createPatientSearch() override;
    std::shared_ptr<hospital::ICodeSearch> createCodeSearch() override;
    std::shared_ptr<hospital::ILabExamSearch> createLabExamSearch() override;
    std::shared_ptr<hospital::IUserRightsPrompt> createUserRightsPrompt() override;
    // A new double each time, kept in resultEntries; it acts as onResultEntry says.
    std::shared_ptr<hospital::IResultEntry> createResultEntry() override;

    QQueue<LoginScript> logins;
    // Set this before a current user is created; users already made keep the connection they were
    // given.
    db::ConnectionPtr defaultConnection;
    // Shares ownership of every user made, so a test can inspect one after its caller has let it
    // go.
    QList<std::shared_ptr<FakeCurrentUser>> users;
    // The shared doubles exist from the start, so they can be scripted before anything asks for
    // them.
    std::shared_ptr<FakeCodeSearch> codeSearch = std::make_shared<FakeCodeSearch>();
    std::shared_ptr<FakePatientSearch> patientSearch = std::make_shared<FakePatientSearch>();
    std::shared_ptr<FakeLabExamSearch> labExamSearch = std::make_shared<FakeLabExamSearch>();
    std::shared_ptr<FakeUserRightsPrompt> rightsPrompt = std::make_shared<FakeUserRightsPrompt>();
    QList<std::shared_ptr<FakeResultEntry>> resultEntries;
    // Serves every result entry this factory makes; when empty, showing an entry does nothing more
    // than log.
    std::function<void(const QString &requestNum)> onResultEntry;
    QStringList created; // class names, in order of creation
};

} // namespace testsupport

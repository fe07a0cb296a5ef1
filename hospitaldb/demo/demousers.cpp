/*
 * Fills the staff and login tables of the demo database from four constant arrays. The rows refer
 * to each other by text keys: a login names its employee, and the access rows and right codes name
 * a login. The arrays are written in that order, so a row comes after the one it refers to. No
 * transaction is opened here: the caller's keeps the rows together, as applyDemo does for its
 * step.
 */
#include "hospitaldb/demo/demousers.h"

#include "platform/dates/dates.h"
#include "platform/hospital/passwords.h"

#include <QDateTime>

namespace hospitaldb::demo {

namespace {
// Plain pointers to literals, so the arrays are constant data; they become QString only when
// bound.
struct Employee {
    const char *id;
    const char *last;
    const char *first;
    const char *middle;
    const char *initial;
    const char *position;
    const char *department;
    // Written as 1 or 0. E0109 is inactive here and in its login, yet keeps its access row.
    bool active;
};

// The userId is the key that Access and RightCode repeat; employeeId must be an id of the
// employees array.
struct Login {
    const char *userId;
    const char *employeeId;
    bool active;
};

// The rights are one string of letters, stored as it stands, so a user has one row for a
// department however many letters it holds.
struct Access {
    const char *userId;
    const char *dept;
    const char *station;
    const char *rights;
};

// Unlike the letters of Access, each code takes a row of its own: ADMIN has two rows for
// department 3 and three for 00.
struct RightCode {
    const char *userId;
    const char *dept;
    const char *code;
};

const Employee employees[] = {
    {"E0001", "DELA CRUZ", "RAMON", "SANTOS", "RSD", "SYSTEM ADMINISTRATOR", "00", true},
    {"E0102", "SANTOS", "MARIA CRISTINA", "LOPEZ", "MCS", "CHIEF MEDICAL TECHNOLOGIST", "3", true},
    {"E0103", "REYES", "JOSEPH", "AQUINO", "JAR", "LABORATORY CLERK", "3", true},
    {"E0104", "GARCIA", "ANNA LIZA", "MENDOZA", "ALG", "MEDICAL TECHNOLOGIST", "3", true},
    {"E0105", "BAUTISTA", "PAOLO", "RAMOS", "PRB", "BLOOD BANK MEDICAL TECHNOLOGIST", "3", true},
    {"E0106", "VILLANUEVA", "GRACE", "TORRES", "GTV", "PATHOLOGIST", "3", true},
    {"E0107", "MENDOZA", "ROBERTO", "CRUZ", "RCM", "MEDICAL TECHNOLOGIST (SATELLITE)", "3", true},
    {"E0108", "FLORES", "LIZA", "NAVARRO", "LNF", "MEDICAL TECHNOLOGIST (EMERGENCY)", "3", true},
    {"E0109", "CASTILLO", "EDGAR", "PINEDA", "EPC", "LABORATORY CLERK", "3", false},
    {"E0201", "AQUINO", "TERESA", "LIM", "TLA", "RADIOLOGIC TECHNOLOGIST", "5", true},
    {"E0301", "RAMOS", "CECILIA", "DIAZ", "CDR", "HEAD NURSE", "4", true},
};

// One login for each employee above; a new employee needs a line here before it can have access
// rows.
const Login logins[] = {
    {"ADMIN", "E0001", true},   {"MSANTOS", "E0102", true}, {"JREYES", "E0103", true},
    {"AGARCIA", "E0104", true}, {"PBAUTISTA", "E0105", true}, {"GVILLANUEVA", "E0106", true},
    {"RMENDOZA", "E0107", true}, {"LFLORES", "E0108", true}, {"ECASTILLO", "E0109", false},
    {"TAQUINO", "E0201", true}, {"CRAMOS", "E0301", true},
};

// A user may have several departments, one row each: ADMIN has 3 and 00.
const Access access[] = {
    {"ADMIN", "3", "ALL", "ABCDEFGJS"},
    {"ADMIN", "00", "ALL", "ABCDEFGJS"},
    {"MSANTOS", "3", "3", "ABCDEGS"},
    {"JREYES", "3", "3", "AEFJ"},
    {"AGARCIA", "3", "3", "ACDE"},
    {"PBAUTISTA", "3", "3", "ABCEG"},
    {"GVILLANUEVA", "3", "3", "CDS"},
    {"RMENDOZA", "3", "SAT", "ACE"},
    {"LFLORES", "3", "ERL", "ACE"},
    {"ECASTILLO", "3", "3", "AEF"},
    {"TAQUINO", "5", "5", "ABC"},
    {"CRAMOS", "4", "2F", "A"},
};

const RightCode rightCodes[] = {
    {"ADMIN", "3", "3"}, {"ADMIN", "3", "1"}, {"ADMIN", "00", "1"}, {"ADMIN", "00", "3"}, {"ADMIN", "00", "6"},
    {"MSANTOS", "3", "3"}, {"MSANTOS", "3", "1"}, {"GVILLANUEVA", "3", "3"},
};

// A null pointer gives a null QString; other text is read as UTF-8.
QString s(const char *t) { return t ? QString::fromUtf8(t) : QString(); }
} // namespace

void addUsers(db::Connection &connection, const QString &password)
{
    // One hash for all: the demo logins share their password by design.
    const QString hash = hospital::hashPassword(password);
    // Taken once, so that all logins carry the same creation time.
    const QString now = dates::stored(QDateTime::currentDateTime());
    for (const Employee &e : employees)
        connection.execute(QStringLiteral("INSERT INTO Build_File..tbCoEmployee (EmployeeID, LastName, FirstName, "
                                          "MiddleName, Initial, Position, DepartmentID, Active) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                           {s(e.id), s(e.last), s(e.first), s(e.middle), s(e.initial), s(e.position),
                            s(e.department), e.active ? 1 : 0});
    for (const Login &l : logins)
        connection.execute(QStringLiteral("INSERT INTO Build_File..tbCoUserLogin (UserID, EmployeeID, PasswordHash, "
                                          "Active, CreatedDate) VALUES (?, ?, ?, ?, ?)"),
                           {s(l.userId), s(l.employeeId), hash, l.active ? 1 : 0, now});
    for (const Access &a : access)
        connection.execute(QStringLiteral("INSERT INTO Build_File..tbCoUserDepartment (UserID, DeptCode, Station, "
                                          "Rights) VALUES (?, ?, ?, ?)"),
                           {s(a.userId), s(a.dept), s(a.station), s(a.rights)});
    for (const RightCode &r : rightCodes)
        connection.execute(QStringLiteral("INSERT INTO Build_File..tbCoUserRightCode (UserID, DeptCode, RightCode) "
                                          "VALUES (?, ?, ?)"),
                           {s(r.userId), s(r.dept), s(r.code)});
}

} // namespace hospitaldb::demo

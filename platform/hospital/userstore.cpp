/*
 * Answers two questions about passwords: whether a user may enter one department, and whether a
 * password belongs to a holder of a right code there. checkLogin goes from the user's row to the
 * password, the active flags and the department's access row, and fills the account after the last
 * of these, so a refused login carries a message and an empty account. The rights string it
 * returns is what holdsRight searches.
 */
#include "platform/hospital/userstore.h"

#include "platform/db/value.h"
#include "platform/hospital/passwords.h"

namespace hospital {

namespace {
// Verified when the user is unknown, so that a wrong user ID costs the same
// time as a wrong password.
const QString &dummyHash()
{
    // Hashed on the first call and kept, so later calls cost one verification only.
    static const QString h = hashPassword(QStringLiteral("no such user"));
    return h;
}
} // namespace

// A right is one letter after trimming: " b " is found in "ABC". The length check also refuses an
// empty right, which contains() would find in any string.
bool holdsRight(const QString &rights, const QString &right)
{
    const QString r = right.trimmed();
    if (r.size() != 1)
        return false;
    return rights.contains(r, Qt::CaseInsensitive);
}

LoginOutcome checkLogin(db::Connection &connection, const QString &userId, const QString &password,
                        const QString &deptCode)
{
    LoginOutcome out;
    // Folded here and by UPPER in the query, so " jdoe " finds JDoe. The password is compared as
    // typed.
    const QString id = userId.trimmed().toUpper();
    if (id.isEmpty()) {
        out.message = QStringLiteral("Please type your user ID.");
        return out;
    }
    db::Recordset user = connection.query(
        QStringLiteral("SELECT u.UserID, u.PasswordHash, u.Active, e.EmployeeID, e.LastName, e.FirstName, "
                       "e.MiddleName, e.Initial, e.Active AS EmployeeActive "
                       "FROM Build_File..tbCoUserLogin u "
                       "JOIN Build_File..tbCoEmployee e ON e.EmployeeID = u.EmployeeID "
                       "WHERE UPPER(u.UserID) = ?"),
        {id});
    if (user.isEmpty()) {
        verifyPassword(dummyHash(), password);
        out.message = QStringLiteral("Invalid user ID or password.");
        return out;
    }
    // Checked before the active flags, so the message about an inactive account appears only to
    // someone who typed its password.
    if (!verifyPassword(user.text(QStringLiteral("PasswordHash")), password)) {
        out.message = QStringLiteral("Invalid user ID or password.");
        return out;
    }
    if (!db::nzBool(user.value(QStringLiteral("Active"))) || !db::nzBool(user.value(QStringLiteral("EmployeeActive")))) {
        out.message = QStringLiteral("This user account is inactive. Please see the system administrator.");
        return out;
    }
    db::Recordset access = connection.query(
        QStringLiteral("SELECT Station, Rights FROM Build_File..tbCoUserDepartment WHERE UserID = ? AND DeptCode = ?"),
        {user.text(QStringLiteral("UserID")), deptCode});
    if (access.isEmpty()) {
        out.message = QStringLiteral("You have no access to this module. Please see the system administrator.");
        return out;
    }
    out.accepted = true;
    UserAccount &a = out.account;
    a.userId = user.text(QStringLiteral("UserID"));
    a.employeeCode = user.text(QStringLiteral("EmployeeID"));
    // "Ana", "Maria", "Cruz" become "Ana M. Cruz"; without a middle name, "Ana Cruz".
    const QString middle = user.text(QStringLiteral("MiddleName")).trimmed();
    a.employeeName = user.text(QStringLiteral("FirstName")).trimmed()
        + (middle.isEmpty() ? QString() : QStringLiteral(" ") + middle.left(1) + QStringLiteral("."))
        + QStringLiteral(" ") + user.text(QStringLiteral("LastName")).trimmed();
    a.initial = user.text(QStringLiteral("Initial")).trimmed();
    a.deptCode = deptCode;
    a.station = access.text(QStringLiteral("Station"));
    a.rights = access.text(QStringLiteral("Rights"));
    return out;
}

bool checkRightCode(db::Connection &connection, const QString &password, const QString &deptCode,
                    const QString &rightCode)
{
    // No user ID is given, so the password is tried against each active holder of the right.
    db::Recordset holders = connection.query(
        QStringLiteral("SELECT u.PasswordHash FROM Build_File..tbCoUserRightCode r "
                       "JOIN Build_File..tbCoUserLogin u ON u.UserID = r.UserID "
                       "JOIN Build_File..tbCoEmployee e ON e.EmployeeID = u.EmployeeID "
                       "WHERE r.DeptCode = ? AND r.RightCode = ? AND u.Active = 1 AND e.Active = 1"),
        {deptCode, rightCode});
    bool valid = false;
    for (holders.moveFirst(); !holders.eof(); holders.moveNext())
        if (verifyPassword(holders.text(0), password))
            valid = true; // no early exit: every holder costs the same
    if (holders.isEmpty())
        verifyPassword(dummyHash(), password);
    return valid;
}

} // namespace hospital

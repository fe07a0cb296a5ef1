#pragma once

#include "platform/db/connection.h"

#include <QString>

namespace hospital {

// A user of the hospital system as the login sees him for one department.
struct UserAccount {
    QString userId;
    QString employeeCode;
    QString employeeName;
    QString initial;
    QString deptCode;
    QString station;
    QString rights; // right letters
};

struct LoginOutcome {
    bool accepted = false;
    QString message; // why the login was refused
    UserAccount account;
};

// Checks a login against the user store of Build_File. An unknown user and a
// wrong password get the same answer, so that the message tells nobody which
// user IDs exist.
LoginOutcome checkLogin(db::Connection &connection, const QString &userId, const QString &password,
                        const QString &deptCode);

// True when the password belongs to an active user who holds rightCode for
// deptCode.
bool checkRightCode(db::Connection &connection, const QString &password, const QString &deptCode,
                    const QString &rightCode);

bool holdsRight(const QString &rights, const QString &right);

} // namespace hospital

#pragma once

#include "platform/db/connection.h"

#include <QString>

#include <optional>

namespace core {

// The charge-slip number search behind the number box of the screens that
// work on an existing charge slip. A value with a digit is looked up as a
// number ("1" found, "0" not); any other value lists the matching slips by
// patient name in frmRefNumSearch and answers the number chosen, or the value
// itself when nothing was chosen.
class ClassRefNum {
public:
    // 4: the connection string of the search's own connection for a
    // database, from the settings of "TALVOR Current User"/"Connection";
    // 1, 2, 3: the User, Password and Server values; 5: empty text. No
    // password is ever kept in the settings, so 2 and the string carry none.
    QString ConnStr(qint32 regType, const QString &regSQLdb) const;
    // True when a connection opened with the string reaches the open state.
    bool ConnTest(const QString &connectionString) const;
    QString ShowForm(const QString &sTrans, const QString &sSearchVal, const QString &sLabSection);
    static bool HasNumeric(const QString &strValue);

    // The kind under which a value with a digit is looked up.
    static QString numberSearchKind(const QString &transaction);
    // The search's connection for a string that ConnStr made: the
    // application's own when the string names no server, or the server and
    // database the application works on; otherwise one to that server,
    // under the role the settings name.
    static db::ConnectionPtr openConnection(const QString &connectionString);
    // The server the string names when it is another than the
    // application's; none when the application's connection serves.
    static std::optional<db::ConnectionSettings> ownServer(const QString &connectionString,
                                                           const db::ConnectionSettings &application);
};

// The one instance the screens share, made on first use.
ClassRefNum &RefNumLookup();

// A second reader of the same settings: 1 Server, 2 Password (always empty:
// no password is stored), 3 User, 4 Database; any other number empty text.
class clsGetSettings {
public:
    QString GetServerSettings(qint32 strSettings) const;
};

} // namespace core

#pragma once

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <functional>

struct sqlite3;

// What the embedded database needs beyond what QtSql gives: the SQL
// functions that make it answer as the server does, and the wait for a
// write lock that another workstation program holds.
namespace db::sqlite {

// Told true when a statement starts waiting for a lock that another
// connection holds, false when the wait is over (the screens show the
// hourglass meanwhile).
using LockWaitHook = std::function<void(bool waiting)>;
void setLockWaitHook(LockWaitHook hook);
// Tells the hook; the server's statements tell it too while the server
// keeps them waiting.
void lockWaitChanged(bool waiting);

// How long one connection waits for a lock, and whether it is waiting now.
struct LockWait {
    int timeoutMs = 15000;
    bool waiting = false;
    QElapsedTimer since;
    // After each statement: ends a wait that began.
    void finished();
};

// The SQLite connection under db when its driver hands it over and shares
// this program's SQLite library (a driver with a copy of its own cannot be
// reached safely); null otherwise.
sqlite3 *handle(const QSqlDatabase &db);

// Gives a SQLite connection lab_upper() and lab_lower(), as prepare() does:
// for a connection opened without QtSql. Throws DbError.
void addCaseFunctions(sqlite3 *handle);

// Gives an open SQLite connection the application's functions lab_upper()
// and lab_lower() (dialect::upperText and its lower-case twin) and the lock
// wait (null wait: the plain busy timeout of the connection). Throws DbError.
void prepare(const QSqlDatabase &db, LockWait *wait);

// The name under which an existing database file is opened or attached:
// read and written, never created when it is not there.
QString existingFileUri(const QString &path);

// Whether SQLite opened the connection's main file for reading only (the
// file or its folder cannot be written by this user).
bool openedReadOnly(const QSqlDatabase &db);

// The SQLite result code of a failure (SQLITE_BUSY is 5), 0 when none.
int resultCode(const QSqlError &error);
bool isBusy(int code);
bool isBusy(const QSqlError &error);
// The file is damaged or is no database at all.
bool isDamaged(int code);
bool isDamaged(const QSqlError &error);
bool isReadOnly(const QSqlError &error);

// What the user is told when a save gave up waiting for the write lock.
QString busyText();

} // namespace db::sqlite

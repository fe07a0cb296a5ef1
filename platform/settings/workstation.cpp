/*
 * Names the user account and keeps a second copy of the program from running, by a lock file that
 * bears the account's name. The lock folder is chosen once, in the constructor, and acquire() then
 * tries for the lock.
 */
#include "platform/settings/workstation.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace settings {

namespace {
QString g_lockFolder;
}

QString workstationUserName()
{
    const passwd *pw = getpwuid(geteuid());
    // The entry belongs to the C library and later calls may overwrite it, so the name is copied
    // at once. An account without an entry yields its number, such as "1000".
    if (pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(geteuid());
}

struct SingleInstance::Impl {
    std::unique_ptr<QLockFile> lock;
    bool held = false;
};

SingleInstance::SingleInstance(const QString &key) : d(new Impl)
{
    QString folder = g_lockFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    d->lock = std::make_unique<QLockFile>(QDir(folder).filePath(key + QStringLiteral("-") + workstationUserName()
                                                                + QStringLiteral(".lock")));
    // A lock left by a copy that crashed is taken over at once.
    d->lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (d->held)
        d->lock->unlock();
    delete d;
}

// Does not wait for another copy. A lock already held is not tried again, as QLockFile does not
// allow locking twice.
bool SingleInstance::acquire()
{
    if (!d->held)
        d->held = d->lock->tryLock(0);
    return d->held;
}

// Counts only for instances made afterwards.
void SingleInstance::setLockFolder(const QString &folder) { g_lockFolder = folder; }

} // namespace settings

#pragma once

#include <QString>

namespace settings {

// The operating-system account of this session. It keys the workstation's
// department settings, so it is read from the system, never from a variable
// that the user could set.
QString workstationUserName();

// One running copy per user session: the first copy holds the lock until it
// ends; a second one is refused.
class SingleInstance {
public:
    explicit SingleInstance(const QString &key = QStringLiteral("laboratory"));
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this copy holds the lock (also when it already did).
    bool acquire();
    // Where the lock lives; tests point two instances at one place.
    static void setLockFolder(const QString &folder);

private:
    struct Impl;
    Impl *d;
};

} // namespace settings

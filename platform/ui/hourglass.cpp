#include "platform/ui/hourglass.h"

#include "platform/db/sqlite.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

Hourglass::Hourglass() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
Hourglass::~Hourglass() { QGuiApplication::restoreOverrideCursor(); }

void lockWaitChanged(bool waiting)
{
    // The wait happens inside a statement: the cursor changes at once, and
    // no event is handled meanwhile that could reach the same connection.
    if (waiting)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

void showHourglassWhileLocked() { db::sqlite::setLockWaitHook(lockWaitChanged); }

} // namespace ui

#include "platform/ui/hourglass.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

Hourglass::Hourglass() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
Hourglass::~Hourglass() { QGuiApplication::restoreOverrideCursor(); }

} // namespace ui

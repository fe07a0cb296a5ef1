#pragma once

#include <QString>
#include <QStringList>

namespace hospitaldb::procs::formats {

// The items of a form sheet ("URINALYSIS"), in the order its report prints
// them; empty for a sheet that lists lines, or no sheet.
QStringList formSheetItems(const QString &sheet);

} // namespace hospitaldb::procs::formats

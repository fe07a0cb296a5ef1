#pragma once

#include "platform/reports/definition.h"

#include <QString>

#include <memory>

namespace reports {

// Reads a report file's text. name is the file's name (for the messages).
// Throws ReportError naming the line and what is wrong with it.
std::shared_ptr<ReportDef> parseReport(const QString &text, const QString &name);

// "Database..Table", "Database.dbo.Table": names joined by points, with the
// database before the first point. Nothing else goes into a statement.
bool isTableLocation(const QString &location);

} // namespace reports

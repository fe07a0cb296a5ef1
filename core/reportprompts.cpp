/*
 * Holds the one set of prompt answers that the whole program shares, and turns dates into text and
 * back in one workstation order, so that what one prompt writes another caller can read.
 */
#include "core/reportprompts.h"

#include "platform/dates/dates.h"

namespace core {

namespace {
ReportPromptResults g_results;
}

ReportPromptResults &reportPrompt() { return g_results; }

void resetReportPrompt() { g_results = ReportPromptResults(); }

QString ReportDateText(const QDate &date) { return dates::workstation(date); }

QString ReportDateTimeText(const QDateTime &dateTime) { return dates::workstationDateTime(dateTime); }

QDate ReadReportDate(const QString &text) { return dates::readDate(text, dates::Order::Workstation); }

// Goes through a QDate, so the text must be in the workstation's order, not already month first.
QString ReportDateMDY(const QString &text) { return dates::mdy(ReadReportDate(text)); }

} // namespace core

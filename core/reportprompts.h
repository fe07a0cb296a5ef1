#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace core {

// What the report prompts leave for their callers: application-wide
// variables, read by name (core::reportPrompt().ReportDateFrom). All text,
// empty at start; a prompt writes only what its use gives, so the rest keeps
// what an earlier use left. Every way out of a prompt but its OK (or a
// patient-type button) leaves "CANCEL" in ReportDateFrom, which callers test
// first.
struct ReportPromptResults {
    QString ReportDateFrom;
    QString ReportDateTo;
    QString ReportYear;
    QString ReportDivision;
    QString ReportSemester;
    QString DailyReportTypeIndex;
    QString DailyReportTypeCaption;
};

ReportPromptResults &reportPrompt();
// Back to the empty start (tests).
void resetReportPrompt();

// "CANCEL": the prompt was left without an answer.
inline const QString ReportCancelled = QStringLiteral("CANCEL");

// Dates as the prompts write them: the workstation's short form (with a
// four-digit year); date-times with the time "hh:mm:ss AM/PM" after it.
QString ReportDateText(const QDate &date);
QString ReportDateTimeText(const QDateTime &dateTime);
// A date the prompts wrote, read back; invalid when the text is no date.
QDate ReadReportDate(const QString &text);
// A prompt's date as the reports that ask for "mm/dd/yyyy" want it.
QString ReportDateMDY(const QString &text);

} // namespace core

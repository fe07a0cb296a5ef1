#include "core/reportprompts.h"

#include "platform/reports/format.h"

namespace core {

namespace {
ReportPromptResults g_results;
}

ReportPromptResults &reportPrompt() { return g_results; }

void resetReportPrompt() { g_results = ReportPromptResults(); }

QString ReportDateText(const QDate &date) { return date.toString(reports::workstationShortDateFormat()); }

QString ReportDateTimeText(const QDateTime &dateTime)
{
    return ReportDateText(dateTime.date()) + QLatin1Char(' ')
        + reports::formatValue(dateTime, QStringLiteral("hh:mm:ss AM/PM"));
}

QDate ReadReportDate(const QString &text)
{
    const QString t = text.trimmed();
    const QDate own = QDate::fromString(t, reports::workstationShortDateFormat());
    if (own.isValid())
        return own;
    const QDateTime withTime = QDateTime::fromString(t, reports::workstationShortDateFormat() + QStringLiteral(" hh:mm:ss AP"));
    if (withTime.isValid())
        return withTime.date();
    return reports::readDateTime(t).date();
}

QString ReportDateMDY(const QString &text)
{
    const QDate d = ReadReportDate(text);
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

} // namespace core

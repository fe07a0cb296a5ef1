#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace core {

// The report launchers that the main window runs, found by the report they
// print. Each launcher asks for its own inputs and previews its report; a
// launcher that this build does not hold gets one message naming the caption
// of the item that asked for it.
class ReportLaunchers {
public:
    static ReportLaunchers &instance();

    void add(const QString &report, std::function<void()> launcher);
    void remove(const QString &report);
    bool contains(const QString &report) const;
    void run(const QString &report, const QString &caption) const;

private:
    QList<std::pair<QString, std::function<void()>>> m_launchers;
};

// The launchers of the main window's menus.
namespace reports {
inline const QString DailyTransactions = QStringLiteral("DailyReport.RPT");
inline const QString ExamsWithSpecimen = QStringLiteral("LabExamWithSpecimen.rpt");
inline const QString Statistical = QStringLiteral("DailyStatistical.RPT");
inline const QString DoctorsContribution = QStringLiteral("DoctorsContribution_NoHeading.rpt");
inline const QString PendingResults = QStringLiteral("PendingResults.RPT");
inline const QString FinishedResults = QStringLiteral("FinishedResults.RPT");
inline const QString CommunicationPending = QStringLiteral("LabReport_CommunicationPendingRequests.RPT");
inline const QString CommunicationProcessed = QStringLiteral("LabReport_CommunicationProcessedRequests.RPT");
inline const QString ProfileExams = QStringLiteral("LabProfileExams.rpt");
inline const QString InpatientProcessed = QStringLiteral("LabReport_InpatientProcessedRequests.rpt");
inline const QString UrinalysisLogbook = QStringLiteral("Urinalysis logbook");
inline const QString TurnaroundTime = QStringLiteral("Turnaround time");
inline const QString Census = QStringLiteral("Census report");
} // namespace reports

} // namespace core

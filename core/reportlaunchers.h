#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace core {

// The report launchers that the main window runs, found by the report they
// print. Each launcher asks for its own inputs and previews its report; a
// launcher that this build does not hold gets one message naming the caption
// of the item that asked for it. Every launcher of reportLaunchers() is
// there from the start.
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

// One launcher: the prompt it asks first, then the report it previews.
struct ReportLauncher {
    enum class Prompt { None, DateEntry, DailyReport };
    QString name; // its key in ReportLaunchers
    Prompt prompt = Prompt::None;
    QString promptTitle;
    QString arrangement; // of frmDateEntry (frmDateEntry.h)
    QString file;        // "\\AuditReport.rpt", beside the program
    QString database;
    std::function<QVariantList()> values;
    QString subreport; // none when empty
    QString subreportDatabase;
    std::function<QVariantList()> subreportValues;
    std::function<QString()> caption;
    bool groupTree = false;
};

// Every launcher of the Reports menus and of the hidden statistical menu.
const QList<ReportLauncher> &reportLaunchers();
// Asks, stops on "CANCEL", prepares the report and its subreport, previews.
void runReportLauncher(const ReportLauncher &launcher);

// The launchers, by their key.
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
// Both read the main window's STAT flag and the section just chosen.
inline const QString TurnaroundTime = QStringLiteral("Turnaround time");
inline const QString Census = QStringLiteral("Census report");
inline const QString LRALogbookIn = QStringLiteral("LRA_Logbook_In.RPT");
inline const QString LRALogbookOut = QStringLiteral("LRA_Logbook_Out.RPT");
inline const QString LRASummaryIn = QStringLiteral("LRA_Logbook_SummaryIn.RPT");
inline const QString LRASummaryOut = QStringLiteral("LRA_Logbook_SummaryOut.RPT");
inline const QString PriceList = QStringLiteral("ListExamsLab.rpt");
inline const QString Audit = QStringLiteral("AuditReport.rpt");
inline const QString LaboratoryAssessment = QStringLiteral("AssessReport.rpt");
// The same file under its other spelling; no item runs it.
inline const QString Assessment = QStringLiteral("Assessment report");
inline const QString HistopathIncome = QStringLiteral("LabReport_HistopathIncome.rpt");
// The hidden statistical menu: each item runs the launcher of its file; the
// division-by-semester report has one launcher per semester.
inline const QString SemesterDivision1 = QStringLiteral("PerformanceMeasurement_SemesterDivision.rpt 1");
inline const QString SemesterDivision2 = QStringLiteral("PerformanceMeasurement_SemesterDivision.rpt 2");
inline const QString SampleReport = QStringLiteral("Sample report");
} // namespace reports

// "Sample Report": asks the dates and a section, and prints nothing.
void SampleReport();

} // namespace core

/*
 * Describes the reports of the menus as data and runs them by name. makeLaunchers builds the
 * descriptions once; runReportLauncher takes one of them through its prompt, the reading of its
 * values and the three calls of the report engine. Values and captions are kept as functions
 * rather than as finished values, because the dates, the section and the STAT flag are known only
 * when the user starts the report. ReportLaunchers maps report names, without regard to case, to
 * functions, and is filled from the descriptions on first use.
 */
#include "core/reportlaunchers.h"

#include "core/frmLABMain.h"
#include "core/reportengine.h"
#include "core/reportprompts.h"
#include "core/session.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"

namespace core {

namespace {

using Prompt = ReportLauncher::Prompt;

// The values the launchers pass, read when the report is opened.
QString from() { return reportPrompt().ReportDateFrom; }
QString to() { return reportPrompt().ReportDateTo; }
// The logbooks and summaries of the LRA group take their dates through ReportDateMDY; the other
// dated reports pass the prompt's text unchanged.
QString fromMDY() { return ReportDateMDY(reportPrompt().ReportDateFrom); }
QString toMDY() { return ReportDateMDY(reportPrompt().ReportDateTo); }
QString company() { return session().HospitalCompany; }
QString address() { return session().HospitalAddress; }
QString title() { return session().HospitalTitle; }
QString section() { return session().CurrentSectionCode; }
QString year() { return reportPrompt().ReportYear; }
QString division() { return reportPrompt().ReportDivision; }
QString semester() { return reportPrompt().ReportSemester; }
// Without a main screen the answer is false, so the reports that ask come out in their ROUTINE
// form.
bool stat() { return frmLABMain::current() && frmLABMain::current()->statFlag(); }

// Wraps a constant text as a function, so that runReportLauncher can call a fixed caption and a
// computed one in the same way.
std::function<QString()> fixed(const QString &caption)
{
    return [caption] { return caption; };
}

// The base of the other builders. It sets the prompt to a date range and leaves the subreport and
// the group tree as they are by default; a launcher that differs changes the fields of the
// returned object before it goes into the list.
ReportLauncher dated(const QString &name, const QString &promptTitle, const QString &file, const QString &database,
                     std::function<QVariantList()> values, const QString &caption)
{
    ReportLauncher l;
    l.name = name;
    l.prompt = Prompt::DateEntry;
    l.promptTitle = promptTitle;
    l.arrangement = QStringLiteral("DateRange");
    l.file = file;
    l.database = database;
    l.values = std::move(values);
    l.caption = fixed(caption);
    return l;
}

ReportLauncher unprompted(const QString &name, const QString &file, const QString &database,
                          std::function<QVariantList()> values, const QString &caption)
{
    ReportLauncher l = dated(name, {}, file, database, std::move(values), caption);
    // With Prompt::None runReportLauncher shows no prompt and also skips the test for a cancelled
    // one, so a cancel left over from another report does not stop this one.
    l.prompt = Prompt::None;
    l.arrangement.clear();
    return l;
}

// A launcher of the statistical menu: a year prompt, the database
// "Laboratory", its caption.
ReportLauncher yearly(const QString &name, const QString &promptTitle, const QString &arrangement, const QString &file,
                      std::function<QVariantList()> values, const QString &caption)
{
    ReportLauncher l = dated(name, promptTitle, file, QStringLiteral("Laboratory"), std::move(values), caption);
    // Replaces the date range set by dated; the arrangement has to offer the fields that the
    // values function reads.
    l.arrangement = arrangement;
    return l;
}

// The statistical launcher of one file.
ReportLauncher yearly(const QString &promptTitle, const QString &arrangement, const QString &file,
                      std::function<QVariantList()> values, const QString &caption)
{
    // The file name without its leading backslash becomes the launcher's name. This works while no
    // two launchers share a file; those that do need the overload above with a name of their own.
    return yearly(file.mid(1), promptTitle, arrangement, file, std::move(values), caption);
}

// The code is fixed when the launcher is built, the year and the division are read at each launch.
// The report takes its values by position, so the order year, division, code matters.
std::function<QVariantList()> yearDivision(const QString &code)
{
    return [code] { return QVariantList{year(), division(), code}; };
}

// The order inside each values list is the order of the report's parameter fields. Changing it, or
// leaving a value out, would put values into the wrong fields.
QList<ReportLauncher> makeLaunchers()
{
    // The two spellings differ only in case, which the engine ignores when it checks the name.
    const QString LAB = QStringLiteral("LABORATORY");
    const QString Lab = QStringLiteral("Laboratory");
    // Shared by the detailed logbooks and the summaries: the address and the two dates, without
    // the company.
    const auto logbookValues = [] { return QVariantList{address(), fromMDY(), toMDY()}; };
    QList<ReportLauncher> out;

    // The LRA logbooks, detailed (with their summary on the last page) and
    // summarised, of in-patients and of out-patients.
    for (const auto &[name, file] : {std::pair{reports::LRALogbookIn, QStringLiteral("\\LRA_Logbook_In.RPT")},
                                     std::pair{reports::LRALogbookOut, QStringLiteral("\\LRA_Logbook_Out.RPT")}}) {
        ReportLauncher l = dated(name, QStringLiteral("LRA Logbook"), file, LAB, logbookValues, QStringLiteral("LRA Logbook"));
        l.subreport = QStringLiteral("SummaryReport");
        l.subreportDatabase = LAB;
        // The subreport has its own parameter fields: the company comes first here, so it takes
        // four values where the main report takes three.
        l.subreportValues = [] { return QVariantList{company(), address(), fromMDY(), toMDY()}; };
        out << l;
    }
    // The summary is prompted for under its own title but previewed with the same caption as the
    // detailed logbook.
    out << dated(reports::LRASummaryIn, QStringLiteral("LRA Summary Report"), QStringLiteral("\\LRA_Logbook_SummaryIn.RPT"),
                 LAB, logbookValues, QStringLiteral("LRA Logbook"));
    out << dated(reports::LRASummaryOut, QStringLiteral("LRA Summary Report"),
                 QStringLiteral("\\LRA_Logbook_SummaryOut.RPT"), LAB, logbookValues, QStringLiteral("LRA Logbook"));

    // The caption is left empty here because it depends on the STAT flag, and is set below. The
    // last value passes that flag as "1" or "0", unlike the census, which passes "Y" or "N".
    ReportLauncher tat = dated(reports::TurnaroundTime, QStringLiteral("Turnaround Time"),
                               QStringLiteral("\\LabReport_TurnAroundTime.RPT"), LAB,
                               [] { return QVariantList{section(), from(), to(), stat() ? QStringLiteral("1") : QStringLiteral("0")}; },
                               {});
    // Read at launch, so that the title follows the flag as it stands then and not as it was when
    // the list was built.
    tat.caption = [] {
        return stat() ? QStringLiteral("Quality Control: Turnaround-Time for STAT Laboratory Procedure")
                      : QStringLiteral("Quality Control: Turnaround-Time for ROUTINE Laboratory Procedure");
    };
    out << tat;

    // Built without values; they must be set before the launcher runs, since calling an empty
    // std::function throws std::bad_function_call.
    ReportLauncher census = dated(reports::Census, QStringLiteral("Census Report"), QStringLiteral("\\QDV Report Census.rpt"),
                                  LAB, {}, {});
    // Has to be set before the values, whose function takes a copy of this one. A later change of
    // the caption alone would leave the report's first value with the old text.
    census.caption = [] {
        return stat() ? QStringLiteral("Census Report-STAT Procedures") : QStringLiteral("Census Report-ROUTINE Procedures");
    };
    // The report is given its own caption as its first value.
    census.values = [caption = census.caption] {
        return QVariantList{caption(), from(), to(), section(), stat() ? QStringLiteral("Y") : QStringLiteral("N")};
    };
    out << census;

    // Several reports share this order, dates first and then company and address. Others want the
    // address or title first, so check the order before reusing it.
    const auto fromToCompanyAddress = [] { return QVariantList{from(), to(), company(), address()}; };
    out << dated(reports::FinishedResults, QStringLiteral("List of Finished Results"), QStringLiteral("\\FinishedResults.RPT"),
                 Lab, fromToCompanyAddress, QStringLiteral("List of Finished Results"));
    out << unprompted(reports::PendingResults, QStringLiteral("\\PendingResults.RPT"), Lab,
                      [] { return QVariantList{company(), address()}; }, QStringLiteral("List of Pending Results"));
    // The heading is written twice, as a value printed by the report and as the caption of the
    // viewer; a change of wording has to be made in both.
    out << unprompted(reports::ProfileExams, QStringLiteral("\\LabProfileExams.rpt"), Lab,
                      [] { return QVariantList{address(), QStringLiteral("Laboratory Profile Exams With Specimen")}; },
                      QStringLiteral("Laboratory Profile Exams With Specimen"));
    out << dated(reports::InpatientProcessed, QStringLiteral("Inpatient Processed Requests"),
                 QStringLiteral("\\LabReport_InpatientProcessedRequests.rpt"), Lab, fromToCompanyAddress,
                 QStringLiteral("List of Processed Requests From Stations"));
    out << unprompted(reports::ExamsWithSpecimen, QStringLiteral("\\LabExamWithSpecimen.rpt"), Lab,
                      [] { return QVariantList{address(), QStringLiteral("Laboratory Exams With Specimen")}; },
                      QStringLiteral("Laboratory Exams With Specimen"));
    // Only the start date: the report covers that one day.
    out << dated(reports::LaboratoryAssessment, QStringLiteral("Laboratory Assessment Report"),
                 QStringLiteral("\\AssessReport.rpt"), Lab, [] { return QVariantList{from()}; },
                 QStringLiteral("Laboratory Assessment Report"));
    out << dated(reports::Audit, QStringLiteral("Laboratory Audit Report"), QStringLiteral("\\AuditReport.rpt"), Lab,
                 fromToCompanyAddress, QStringLiteral("Laboratory Audit Report"));
    // Passes the hospital's title where the audit report passes the company, and puts the dates
    // last.
    out << dated(reports::HistopathIncome, QStringLiteral("Histopath Income Report"),
                 QStringLiteral("\\LabReport_HistopathIncome.rpt"), Lab,
                 [] { return QVariantList{title(), address(), from(), to()}; }, QStringLiteral("Histopath Income Report"));
    // The heading is passed as the third value, between the address and the dates, and is worded
    // differently from the caption.
    out << dated(reports::DoctorsContribution, QStringLiteral("Doctors Contribution"),
                 QStringLiteral("\\DoctorsContribution_NoHeading.rpt"), Lab,
                 [] {
                     return QVariantList{title(), address(), QStringLiteral("DOCTORS CONTRIBUTION - LABORATORY"), from(), to()};
                 },
                 QStringLiteral("Doctors Contribution - Laboratory"));
    out << unprompted(reports::CommunicationPending, QStringLiteral("\\LabReport_CommunicationPendingRequests.RPT"), Lab,
                      [] { return QVariantList{address()}; }, QStringLiteral("List of Pending Requests"));
    out << dated(reports::CommunicationProcessed, QStringLiteral("Pending Requests"),
                 QStringLiteral("\\LabReport_CommunicationProcessedRequests.RPT"), Lab,
                 [] { return QVariantList{from(), to(), address()}; }, QStringLiteral("List of Pending Requests"));
    // Reads from Build_File, not from the laboratory database as the other launchers do.
    ReportLauncher prices = unprompted(
        reports::PriceList, QStringLiteral("\\ListExamsLab.rpt"), QStringLiteral("Build_File"),
        [] { return QVariantList{QStringLiteral("Laboratory Department Price List"), QStringLiteral("LB"), address(), QString()}; },
        QStringLiteral("List of Laboratory Exams"));
    // The one launcher that asks for the group tree in the viewer.
    prices.groupTree = true;
    out << prices;
    ReportLauncher urinalysis = dated(reports::UrinalysisLogbook, QStringLiteral("Urinalysis Logbook"),
                                      QStringLiteral("\\LogbookUrinalysis.RPT"), Lab,
                                      [] { return QVariantList{address(), from(), to()}; },
                                      QStringLiteral("Logbook Urinalysis Report"));
    urinalysis.subreport = QStringLiteral("SecondPage");
    urinalysis.subreportDatabase = Lab;
    // The same values as the main report with the company put in front.
    urinalysis.subreportValues = [] { return QVariantList{company(), address(), from(), to()}; };
    out << urinalysis;
    out << dated(reports::Statistical, QStringLiteral("Statistical Report"), QStringLiteral("\\DailyStatistical.RPT"), Lab,
                 fromToCompanyAddress, QStringLiteral("Daily Statistical Report"));
    ReportLauncher daily = dated(reports::DailyTransactions, {}, QStringLiteral("\\DailyReport.RPT"), Lab,
                                 [] {
                                     // The reference is taken anew at each launch, so it gives
                                     // what the prompt has just stored.
                                     const auto &p = reportPrompt();
                                     return QVariantList{p.ReportDateFrom, p.ReportDateTo, p.DailyReportTypeIndex,
                                                         title(), address(), p.DailyReportTypeCaption};
                                 },
                                 QStringLiteral("Daily Statistical Report"));
    // dated has set the date prompt, which is replaced here. frmDailyReport is opened without
    // arguments, so title and arrangement stay empty, but a cancel is still looked for in
    // ReportDateFrom.
    daily.prompt = Prompt::DailyReport;
    daily.arrangement.clear();
    out << daily;
    ReportLauncher assessment = dated(reports::Assessment, QStringLiteral("Assessment Report"),
                                      QStringLiteral("\\AssessReport.RPT"), Lab, [] { return QVariantList{from()}; },
                                      QStringLiteral("Assessment Report"));
    // Like the laboratory assessment above it passes just the start date, but here the arrangement
    // asks for no end date either.
    assessment.arrangement = QStringLiteral("StartDateOnly");
    out << assessment;

    // The statistical menu.
    const QString YD = QStringLiteral("YearDivision");
    // The arrangement and the values go together: the launchers with YearOnly read no division or
    // semester, those with YearDivision read the division, and those with YearSemester read the
    // semester.
    const QString YO = QStringLiteral("YearOnly");
    const QString YS = QStringLiteral("YearSemester");
    const QString comparative = QStringLiteral("Comparative Report on Workload and Income - ");
    // Registered as "ComparativeReportOnWorkloadAndIncome_Month.rpt" and given the year, the
    // division and "3". The next launcher passes the same code and differs by its file.
    out << yearly(QStringLiteral("Comparative Report Month"), YD, QStringLiteral("\\ComparativeReportOnWorkloadAndIncome_Month.rpt"),
                  yearDivision(QStringLiteral("3")), comparative + QStringLiteral("Month"));
    out << yearly(QStringLiteral("Comparative Report Month/Patient Type"), YD,
                  QStringLiteral("\\ComparativeReportOnWorkloadAndIncome_MonthPatientType.rpt"),
                  yearDivision(QStringLiteral("3")), comparative + QStringLiteral("Month/Patient Type"));
    out << yearly(QStringLiteral("Comparative Report Section/Month"), YD,
                  QStringLiteral("\\ComparativeReportOnWorkloadAndIncome_SectionMonth.rpt"),
                  yearDivision(QStringLiteral("2")), comparative + QStringLiteral("Section/Month"));
    out << yearly(QStringLiteral("Comparative Report Section/Patient"), YD,
                  QStringLiteral("\\ComparativeReportOnWorkloadAndIncome_SectionPatientType.rpt"),
                  yearDivision(QStringLiteral("1")), comparative + QStringLiteral("Section/Patient"));
    // The second value is the semester, so yearDivision does not fit and the list is written out.
    out << yearly(QStringLiteral("Comparative Statistics"), YS, QStringLiteral("\\ComparativeStatistics.rpt"),
                  [] { return QVariantList{year(), semester(), QStringLiteral("1")}; },
                  comparative + QStringLiteral("Section/Patient"));
    // The space after the underscore belongs to the file name and therefore also to the name under
    // which the launcher is registered; the workload report and both ten-year graphs have it too.
    out << yearly(QStringLiteral("Income Report"), YD, QStringLiteral("\\IncomeReport10Years_ MonthYear.rpt"),
                  yearDivision(QStringLiteral("2")), QStringLiteral("Income Report"));
    out << yearly(QStringLiteral("Workload Report"), YD, QStringLiteral("\\WorkLoadReport10Years_ MonthYear.rpt"),
                  yearDivision(QStringLiteral("1")), QStringLiteral("Workload Report"));
    const QString services = QStringLiteral("Statistical Report On Professional Services");
    // This launcher and the next share prompt title and code. Their names come from the files,
    // which keeps them apart in the registry.
    out << yearly(services, YD, QStringLiteral("\\StatisticalReportOnProfessionalServices_SectionExamName.rpt"),
                  yearDivision(QStringLiteral("5")), services + QStringLiteral(" - Section/Examination"));
    out << yearly(services, YD, QStringLiteral("\\StatisticalReportOnProfessionalServices_SectionPatientType.rpt"),
                  yearDivision(QStringLiteral("5")), services + QStringLiteral(" - Section/Patient Type"));
    // For the reports that take no code as their last value: the department ones get the year
    // alone, the division ones the year and the division.
    const auto yearAlone = [] { return QVariantList{year()}; };
    const auto yearAndDivision = [] { return QVariantList{year(), division()}; };
    const QString measurement = QStringLiteral("Performance Measurement - ");
    out << yearly(measurement + QStringLiteral("Department/Annual"), YO, QStringLiteral("\\PerformanceMeasurement_AnnualDept.rpt"),
                  yearAlone, measurement + QStringLiteral("Department/Annual"));
    out << yearly(measurement + QStringLiteral("Division/Annual"), YD,
                  QStringLiteral("\\PerformanceMeasurement_AnnualDivision.rpt"), yearAndDivision,
                  measurement + QStringLiteral("Division/Annual"));
    out << yearly(measurement + QStringLiteral("Department/Semester"), YS,
                  QStringLiteral("\\PerformanceMeasurement_SemesterDept.rpt"),
                  [] { return QVariantList{year(), semester()}; }, measurement + QStringLiteral("Department/Semester"));
    // This launcher and the next open the same file and differ in the last value, "1" or "2". With
    // names taken from the file, the second would replace the first in ReportLaunchers::add, so
    // both are given names of their own.
    out << yearly(reports::SemesterDivision1, measurement + QStringLiteral("Division/Semester"), YD,
                  QStringLiteral("\\PerformanceMeasurement_SemesterDivision.rpt"), yearDivision(QStringLiteral("1")),
                  measurement + QStringLiteral("Division/Semester"));
    out << yearly(reports::SemesterDivision2, measurement + QStringLiteral("Division/Semester"), YD,
                  QStringLiteral("\\PerformanceMeasurement_SemesterDivision.rpt"), yearDivision(QStringLiteral("2")),
                  measurement + QStringLiteral("Division/Semester"));
    out << yearly(QStringLiteral("Performance Target"), YD, QStringLiteral("\\PerformanceTarget_AnnualDivision.rpt"),
                  yearAndDivision, QStringLiteral("Performance Target"));
    out << yearly(QStringLiteral("Graph Annual Examinations - Department"), YO,
                  QStringLiteral("\\GraphAnnualExaminations_Dept.rpt"), yearAlone,
                  QStringLiteral("Graph Annual Examinations - Department"));
    out << yearly(QStringLiteral("Graph Annual Examinations - Division"), YD,
                  QStringLiteral("\\GraphAnnualExaminations_DivSec.rpt"), yearDivision(QStringLiteral("6")),
                  QStringLiteral("Graph Annual Examinations - Division"));
    out << yearly(QStringLiteral("Graph Annual Income - Department"), YO, QStringLiteral("\\GraphAnnualIncome_Dept.rpt"),
                  yearAlone, QStringLiteral("Graph Annual Income - Department"));
    // The examination and the income graph each have their own file and also a fixed second value,
    // "1" here and "2" for income.
    out << yearly(QStringLiteral("Graph Examination Performance Target - Department"), YO,
                  QStringLiteral("\\GraphExamPerformanceTarget_Department.rpt"),
                  [] { return QVariantList{year(), QStringLiteral("1")}; },
                  QStringLiteral("Graph Examination Performance Target - Department"));
    out << yearly(QStringLiteral("Graph Income Performance Target - Department"), YO,
                  QStringLiteral("\\GraphIncomePerformanceTarget_Department.rpt"),
                  [] { return QVariantList{year(), QStringLiteral("2")}; },
                  QStringLiteral("Graph Income Performance Target - Department"));
    out << yearly(QStringLiteral("Graph Income Report - 10 Years"), YD,
                  QStringLiteral("\\GraphIncomeReport10Years_ MonthYear.rpt"), yearDivision(QStringLiteral("4")),
                  QStringLiteral("Graph Income Report - 10 Years"));
    out << yearly(QStringLiteral("Graph Workload Report - 10 Years"), YD,
                  QStringLiteral("\\GraphWorkLoadReport10Years_ MonthYear.rpt"), yearDivision(QStringLiteral("3")),
                  QStringLiteral("Graph Workload Report - 10 Years"));
    return out;
}

} // namespace

const QList<ReportLauncher> &reportLaunchers()
{
    // Built on the first call and not changed afterwards. ReportLaunchers keeps references to the
    // elements, so the list has to stay in place for the whole run.
    static const QList<ReportLauncher> launchers = makeLaunchers();
    return launchers;
}

// The prompt comes first, because the values and the caption read what it leaves in
// reportPrompt(). The functions for values and caption must both be set.
void runReportLauncher(const ReportLauncher &l)
{
    if (l.prompt == Prompt::DateEntry) {
        ui::screens().showModal(QStringLiteral("frmDateEntry"),
                                {{QStringLiteral("Title"), l.promptTitle}, {QStringLiteral("Arrangement"), l.arrangement}});
    } else if (l.prompt == Prompt::DailyReport) {
        ui::screens().showModal(QStringLiteral("frmDailyReport"));
    }
    // A cancelled prompt leaves the marker in ReportDateFrom, and the test is the same for prompts
    // that ask for a year. Launchers without a prompt are left out, as the marker may be from an
    // earlier report.
    if (l.prompt != Prompt::None && reportPrompt().ReportDateFrom == ReportCancelled)
        return;
    // The values are fetched at this point and not earlier, so that they hold the user's latest
    // entries.
    PrepareReport(ReportPath(l.file), l.database, l.values());
    // An empty subreport name means that there is none; subreportValues is then an empty function
    // and must not be called.
    if (!l.subreport.isEmpty())
        PrepareSubreport(l.subreport, l.subreportDatabase, l.subreportValues());
    // Called even if a step above failed, because ShowReport is what releases the report and
    // clears the failure mark. The last argument asks for the preview instead of the printer.
    ShowReport(l.groupTree, l.caption(), false);
}

void SampleReport()
{
    ui::screens().showModal(QStringLiteral("frmDateEntry"), {{QStringLiteral("Title"), QStringLiteral("Census Report")},
                                                             {QStringLiteral("Arrangement"), QStringLiteral("DateRangeWithDivision")}});
    if (reportPrompt().ReportDateFrom == ReportCancelled)
        return;
    Session &s = session();
    if (!s.CodeLookup)
        return;
    s.CodeLookup->setSearchMode(true);
    if (!s.CodeLookup->SearchListing(QString(), hospital::ICodeSearch::LaboratorySections))
        return;
    const QString section = s.CodeLookup->LABSectionRecord().ResultCode;
    Q_UNUSED(section) // what this report would print is not designed
    ui::Message m;
    m.text = QStringLiteral("do report here");
    ui::messages().show(m);
}

ReportLaunchers &ReportLaunchers::instance()
{
    // The registry is filled once, on first use; a launcher added or removed later changes this
    // one shared object.
    static ReportLaunchers launchers = [] {
        ReportLaunchers l;
        // The lambda keeps a reference to the element, not a copy. That holds because
        // reportLaunchers() returns its static list; looping over a temporary list would leave the
        // references dangling.
        for (const ReportLauncher &launcher : reportLaunchers())
            l.add(launcher.name, [&launcher] { runReportLauncher(launcher); });
        // Not part of the list above, as it runs a function of its own instead of a description.
        l.add(reports::SampleReport, [] { SampleReport(); });
        return l;
    }();
    return launchers;
}

void ReportLaunchers::add(const QString &report, std::function<void()> launcher)
{
    // Any entry of the same name goes first, so a name stands at most once and the latest launcher
    // wins. The new entry takes its place at the end of the list.
    remove(report);
    m_launchers.append({report, std::move(launcher)});
}

// Stopping at the first match is enough, because add keeps names unique. A name that is not there
// changes nothing.
void ReportLaunchers::remove(const QString &report)
{
    for (qsizetype i = 0; i < m_launchers.size(); ++i) {
        if (m_launchers.at(i).first.compare(report, Qt::CaseInsensitive) == 0) {
            m_launchers.removeAt(i);
            // Returning at once also means that the index is not used again after the entries
            // behind it have moved up.
            return;
        }
    }
}

bool ReportLaunchers::contains(const QString &report) const
{
    for (const auto &l : m_launchers)
        if (l.first.compare(report, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The caption is used just for the message about a report that is not registered; a registered one
// brings its own caption.
void ReportLaunchers::run(const QString &report, const QString &caption) const
{
    for (const auto &l : m_launchers) {
        if (l.first.compare(report, Qt::CaseInsensitive) == 0) {
            // l refers into the list, so a launcher must not add or remove entries while it runs.
            l.second();
            return;
        }
    }
    ui::tellNotInBuild(caption);
}

} // namespace core

#include "core/frmLABMain.h"
#include "core/reportengine.h"
#include "core/reportlaunchers.h"
#include "core/reportprompts.h"
#include "core/session.h"
#include "platform/dates/dates.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "platform/settings/settings.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

using namespace testsupport;

namespace {

// What the prompts answer: the last thirty days up to yesterday, the year of
// yesterday, division "ACP", the first semester.
QDate lastDay() { return QDate::currentDate().addDays(-1); }
// Together with lastDay() this spans exactly 30 days, both ends included: on the 31st of a month
// it runs from the 1st to the 30th. Each call reads the clock again, so launch and expectation
// agree only if both run on the same day.
QDate firstDay() { return QDate::currentDate().addDays(-30); }
// Yesterday's year, not today's: on the first of January the year reports are asked for the year
// that just ended.
QString reportYear() { return QString::number(lastDay().year()); }

// The value a launcher should pass for a token of the table: "@F" from,
// "@T" to, "@f"/"@t" the same as "mm/dd/yyyy", "@C" company, "@A" address,
// "@H" title, "@S" section, "@Y" year, "@V" division, "@E" semester, "@I"
// the daily type, "@K" its heading; anything else stands for itself.
QString expand(const QString &token)
{
    // The session is read when the token is expanded, inside the test, because init() gives each
    // row a new session. Tokens are compared with letter case, which keeps "@F" and "@f" apart.
    const core::Session &s = core::session();
    if (token == QLatin1String("@F"))
        return core::ReportDateText(firstDay());
    if (token == QLatin1String("@T"))
        return core::ReportDateText(lastDay());
    if (token == QLatin1String("@f"))
        return dates::mdy(firstDay());
    if (token == QLatin1String("@t"))
        return dates::mdy(lastDay());
    if (token == QLatin1String("@C"))
        return s.HospitalCompany;
    if (token == QLatin1String("@A"))
        return s.HospitalAddress;
    if (token == QLatin1String("@H"))
        return s.HospitalTitle;
    if (token == QLatin1String("@S"))
        return s.CurrentSectionCode;
    if (token == QLatin1String("@Y"))
        return reportYear();
    if (token == QLatin1String("@V"))
        return QStringLiteral("ACP");
    if (token == QLatin1String("@E"))
        return QStringLiteral("1");
    if (token == QLatin1String("@I"))
        return QStringLiteral("0");
    if (token == QLatin1String("@K"))
        return QStringLiteral("IN-PATIENT TRANSACTIONS");
    // Stands for an empty value. The table's lists are split with empty parts skipped, so a value
    // that is meant to be empty needs a token of its own or it would vanish and shift the count.
    if (token == QLatin1String("@-"))
        return QString();
    return token;
}

// Brings recorded values to plain text so that they can be compared with the table. The type is
// lost on the way: a number 3 and a text "3" count as equal here.
QStringList texts(const QVariantList &values)
{
    QStringList out;
    for (const QVariant &v : values)
        out << v.toString();
    return out;
}

// Takes the part after the last slash of either kind: "A\B/C.rpt" gives "C.rpt". Without a slash
// lastIndexOf() is -1, so mid(0) returns the whole name.
QString fileName(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

// What a reader sees of the laid-out pages, blanks squeezed; pages apart.
QString pageText(const reports::Report &report)
{
    // Joins the text items of a page with blanks in the order of the layout, leaving out blank
    // items and whatever is not text. The " /// " between pages keeps a search from matching words
    // that end one page and begin the next.
    const auto doc = reports::layoutDocument(report);
    QStringList out;
    for (const reports::Page &page : doc->pages) {
        QStringList items;
        for (const reports::PageItem &item : page.items)
            if (item.kind == reports::PageItem::Text && !item.text.trimmed().isEmpty())
                items << item.text;
        out << items.join(QLatin1Char(' '));
    }
    return reportfixture::squeezed(out.join(QStringLiteral(" /// ")));
}

// Writes a count as the reports print it, rounded to a whole number and grouped in thousands: 1234
// gives "1,234". money() below gives 1234.5 as "1,234.50".
QString count(double n) { return QLocale(QLocale::English).toString(qint64(std::llround(n))); }
QString money(double n) { return QLocale(QLocale::English).toString(n, 'f', 2); }

} // namespace

// Holds one database connection for all tests and one session per test. The prompts and the viewer
// are answered by lambdas that write into the members, so a test reads there what the user would
// have been asked and shown.
class tst_ReportLaunchers : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Opened once and handed to each test's session. It is dropped in cleanupTestCase(), before
    // the test object and the database it came from are destroyed.
    db::ConnectionPtr m_c;
    std::unique_ptr<LoggedInSession> m_session;
    QTemporaryDir m_out;
    QStringList m_promptTitles;
    QStringList m_arrangements;
    // Read by the lambdas at the moment a prompt is asked, so a test can set it after init() has
    // installed them.
    bool m_cancelPrompt = false;
    // Filled while the viewer is open, because the engine has released the report by the time a
    // launch returns.
    QString m_text; // what the last preview showed
    QStringList m_crowded; // and what it showed cut short or run together

    void answerPrompts()
    {
        m_session->screens->respond(QStringLiteral("frmDateEntry"), [this](const ScreenRequest &r) {
            // Titles and arrangements are added in step, one of each per prompt, so that the two
            // lists can be joined and compared with the "title|arrangement" column.
            m_promptTitles << r.property(QStringLiteral("Title")).toString();
            const QString a = r.property(QStringLiteral("Arrangement")).toString();
            m_arrangements << a;
            core::ReportPromptResults &p = core::reportPrompt();
            if (m_cancelPrompt) {
                // A cancel is told through the from date alone. The other answers are left as they
                // were, and launchers must not go on to use them.
                p.ReportDateFrom = core::ReportCancelled;
            } else if (a.startsWith(QLatin1String("Year"))) {
                // Covers YearOnly, YearDivision and YearSemester. The division is filled for all
                // three, so a YearOnly report that wrongly passed it on would show one value too
                // many in everyLauncher.
                p.ReportYear = reportYear();
                p.ReportDivision = QStringLiteral("ACP");
                if (a == QLatin1String("YearSemester"))
                    p.ReportSemester = QStringLiteral("1");
                // This field doubles as the cancel mark. Clearing it makes sure that a year prompt
                // is not taken for cancelled because of what an earlier prompt left there.
                p.ReportDateFrom.clear();
            } else {
                // Answers the date arrangements, StartDateOnly among them; the to date is set then
                // as well, and the launcher is expected to pass only the from date.
                p.ReportDateFrom = core::ReportDateText(firstDay());
                p.ReportDateTo = core::ReportDateText(lastDay());
            }
            // The screen counts as opened even when the prompt was cancelled; the cancel shows in
            // reportPrompt() and not in this result.
            return ui::ScreenResult{true, {}};
        });
        m_session->screens->respond(QStringLiteral("frmDailyReport"), [this](const ScreenRequest &) {
            // This screen has no title or arrangement to record. The fixed title and the empty
            // arrangement give "(daily)|", which is how the table names this prompt.
            m_promptTitles << QStringLiteral("(daily)");
            m_arrangements << QString();
            core::ReportPromptResults &p = core::reportPrompt();
            if (m_cancelPrompt) {
                p.ReportDateFrom = core::ReportCancelled;
                p.DailyReportTypeIndex = QStringLiteral("4");
            } else {
                // One day serves as both ends, which is why the daily report's row expects "@F;@F"
                // and not "@F;@T".
                p.ReportDateFrom = p.ReportDateTo = core::ReportDateText(firstDay());
                p.DailyReportTypeIndex = QStringLiteral("0");
                p.DailyReportTypeCaption = QStringLiteral("IN-PATIENT TRANSACTIONS");
            }
            return ui::ScreenResult{true, {}};
        });
        m_session->screens->respond(QStringLiteral("frmReportViewer"), [this](const ScreenRequest &) {
            // Must happen here, while CurrentReport() is set. The text and the crowded items are
            // copied into members, since neither the report nor its layout outlives the viewer.
            m_text = pageText(*core::CurrentReport());
            m_crowded = reportfixture::crowdedTexts(*reports::layoutDocument(*core::CurrentReport()));
            return ui::ScreenResult{true, {}};
        });
    }

    // Runs a launcher as its menu item does and gives its one launch.
    core::ReportLaunch launch(const QString &key)
    {
        // Recording is switched on before the run and read before it is switched off again. The
        // old page text is cleared first, so a launch that shows nothing cannot pass on the text
        // of the one before.
        core::recordReportLaunches(true);
        m_text.clear();
        core::ReportLaunchers::instance().run(key, key);
        const QList<core::ReportLaunch> l = core::recordedReportLaunches();
        core::recordReportLaunches(false);
        // value(0) gives a default ReportLaunch when nothing was recorded. Callers use this: an
        // empty path means that no report was prepared.
        return l.value(0);
    }

    double number(const QString &sql, const QVariantList &args = {}, int column = 0)
    {
        db::Recordset rs = m_c->query(sql, args);
        return rs.isEmpty() ? 0 : rs.number(column);
    }

    QVariantList range() const { return {dates::dayStart(firstDay()), dates::dayEnd(lastDay())}; }

private slots:
    void initTestCase()
    {
        QVERIFY(reportfixture::keepPrintsOffPrinters());
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
    }
    void cleanupTestCase() { m_c.reset(); }
    void init()
    {
        // Builds everything a launcher reads: session, prompt answers, section and folders. The
        // prompt answers are shared state outside the session and need their own reset, or a
        // cancel in one test would reach the next.
        m_session = std::make_unique<LoggedInSession>(m_c, QStringLiteral("AEBGJS"));
        core::resetReportPrompt();
        // "@S" expands to this section, and the turnaround total further down counts the exams of
        // section '1' to match it.
        core::session().CurrentSectionCode = QStringLiteral("1");
        const auto app = settings::laboratoryApplication();
        // Points at the report files in the source tree, not at small fixtures, so a broken or
        // missing real report fails here.
        settings::setValue(app, QStringLiteral("Reports"), QStringLiteral("Folder"),
                           QDir(reportfixture::sourceDir()).filePath(QStringLiteral("reports")));
        settings::setValue(app, QStringLiteral("Printing"), QStringLiteral("OutputFolder"), m_out.path());
        m_promptTitles.clear();
        m_arrangements.clear();
        m_cancelPrompt = false;
        // Comes after the session is made, because the answers are attached to its screens.
        answerPrompts();
    }
    void cleanup() { m_session.reset(); }

    // Every launcher: its prompt, file, database, values in order,
    // subreport and caption, and the file opens and lays out from the demo
    // hospital with its heading and rows.
    void everyLauncher_data()
    {
        // The lists are packed into one string each: values are parted by ";" and expanded by
        // expand(), prompt and subreport parts by "|". Tokens are kept as they are in the table
        // and turned into dates and names only when the row runs.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("prompt"); // title|arrangement, empty for none
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("subreport"); // name|database|tokens
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("groupTree");
        QTest::addColumn<QString>("heading");
        namespace r = core::reports;
        // Turns plain literals into a row, named after the launcher's key so that a failure says
        // which launcher it was. Empty parts of the value list are skipped, so an empty string
        // means no values and not one empty value.
        const auto row = [](const QString &key, const char *prompt, const char *file, const char *db, const char *values,
                            const char *sub, const char *caption, bool tree, const char *heading) {
            QTest::newRow(qPrintable(key)) << key << QString::fromLatin1(prompt) << QString::fromLatin1(file)
                                           << QString::fromLatin1(db)
                                           << QString::fromLatin1(values).split(QLatin1Char(';'), Qt::SkipEmptyParts)
                                           << QString::fromLatin1(sub) << QString::fromLatin1(caption) << tree
                                           << QString::fromLatin1(heading);
        };
        // Read as: asks "LRA Logbook" with a date range, opens LRA_Logbook_In.RPT on LABORATORY
        // with address, from and to as mm/dd/yyyy, and fills SummaryReport with the company in
        // front of the same three. The subreport gets its own full list, as it does not take over
        // the main report's values.
        row(r::LRALogbookIn, "LRA Logbook|DateRange", "LRA_Logbook_In.RPT", "LABORATORY", "@A;@f;@t",
            "SummaryReport|LABORATORY|@C;@A;@f;@t", "LRA Logbook", false, "LRA LOGBOOK - IN-PATIENTS");
        row(r::LRALogbookOut, "LRA Logbook|DateRange", "LRA_Logbook_Out.RPT", "LABORATORY", "@A;@f;@t",
            "SummaryReport|LABORATORY|@C;@A;@f;@t", "LRA Logbook", false, "LRA LOGBOOK - OUT-PATIENTS");
        row(r::LRASummaryIn, "LRA Summary Report|DateRange", "LRA_Logbook_SummaryIn.RPT", "LABORATORY", "@A;@f;@t", "",
            "LRA Logbook", false, "LRA LOGBOOK SUMMARY - IN-PATIENTS");
        row(r::LRASummaryOut, "LRA Summary Report|DateRange", "LRA_Logbook_SummaryOut.RPT", "LABORATORY", "@A;@f;@t", "",
            "LRA Logbook", false, "LRA LOGBOOK SUMMARY - OUT-PATIENTS");
        // Uses "@F" and "@T", the ReportDateText form, where the logbooks above use "@f" and "@t".
        // The two forms are not interchangeable, since each file's values are compared as text.
        row(r::TurnaroundTime, "Turnaround Time|DateRange", "LabReport_TurnAroundTime.RPT", "LABORATORY", "@S;@F;@T;0", "",
            "Quality Control: Turnaround-Time for ROUTINE Laboratory Procedure", false,
            "TURNAROUND TIME FOR ROUTINE LABORATORY PROCEDURES");
        row(r::Census, "Census Report|DateRange", "QDV Report Census.rpt", "LABORATORY",
            "Census Report-ROUTINE Procedures;@F;@T;@S;N", "", "Census Report-ROUTINE Procedures", false,
            "CENSUS REPORT-ROUTINE PROCEDURES");
        row(r::FinishedResults, "List of Finished Results|DateRange", "FinishedResults.RPT", "Laboratory", "@F;@T;@C;@A", "",
            "List of Finished Results", false, "LIST OF FINISHED RESULTS");
        row(r::PendingResults, "", "PendingResults.RPT", "Laboratory", "@C;@A", "", "List of Pending Results", false,
            "LIST OF PENDING RESULTS");
        row(r::ProfileExams, "", "LabProfileExams.rpt", "Laboratory", "@A;Laboratory Profile Exams With Specimen", "",
            "Laboratory Profile Exams With Specimen", false, "LABORATORY PROFILE EXAMS WITH SPECIMEN");
        row(r::InpatientProcessed, "Inpatient Processed Requests|DateRange", "LabReport_InpatientProcessedRequests.rpt",
            "Laboratory", "@F;@T;@C;@A", "", "List of Processed Requests From Stations", false,
            "LIST OF PROCESSED REQUESTS FROM STATIONS");
        row(r::ExamsWithSpecimen, "", "LabExamWithSpecimen.rpt", "Laboratory", "@A;Laboratory Exams With Specimen", "",
            "Laboratory Exams With Specimen", false, "LABORATORY EXAMS WITH SPECIMEN");
        // The prompt asks for a range but only the from date is passed on. The Assessment row
        // further down asks for a start date only and opens the same report.
        row(r::LaboratoryAssessment, "Laboratory Assessment Report|DateRange", "AssessReport.rpt", "Laboratory", "@F", "",
            "Laboratory Assessment Report", false, "LABORATORY ASSESSMENT REPORT");
        row(r::Audit, "Laboratory Audit Report|DateRange", "AuditReport.rpt", "Laboratory", "@F;@T;@C;@A", "",
            "Laboratory Audit Report", false, "LABORATORY AUDIT REPORT");
        row(r::HistopathIncome, "Histopath Income Report|DateRange", "LabReport_HistopathIncome.rpt", "Laboratory",
            "@H;@A;@F;@T", "", "Histopath Income Report", false, "HISTOPATHOLOGY INCOME REPORT");
        row(r::DoctorsContribution, "Doctors Contribution|DateRange", "DoctorsContribution_NoHeading.rpt", "Laboratory",
            "@H;@A;DOCTORS CONTRIBUTION - LABORATORY;@F;@T", "", "Doctors Contribution - Laboratory", false,
            "DOCTORS CONTRIBUTION - LABORATORY");
        row(r::CommunicationPending, "", "LabReport_CommunicationPendingRequests.RPT", "Laboratory", "@A", "",
            "List of Pending Requests", false, "LIST OF PENDING REQUESTS FROM NURSING");
        row(r::CommunicationProcessed, "Pending Requests|DateRange", "LabReport_CommunicationProcessedRequests.RPT",
            "Laboratory", "@F;@T;@A", "", "List of Pending Requests", false, "LIST OF PROCESSED REQUESTS FROM NURSING");
        // The one row with the group tree on. It also reads Build_File instead of Laboratory, and
        // its fourth value is empty, written "@-" so that the split keeps it.
        row(r::PriceList, "", "ListExamsLab.rpt", "Build_File", "Laboratory Department Price List;LB;@A;@-", "",
            "List of Laboratory Exams", true, "LABORATORY DEPARTMENT PRICE LIST");
        row(r::UrinalysisLogbook, "Urinalysis Logbook|DateRange", "LogbookUrinalysis.RPT", "Laboratory", "@A;@F;@T",
            "SecondPage|Laboratory|@C;@A;@F;@T", "Logbook Urinalysis Report", false, "URINALYSIS LOGBOOK");
        row(r::Statistical, "Statistical Report|DateRange", "DailyStatistical.RPT", "Laboratory", "@F;@T;@C;@A", "",
            "Daily Statistical Report", false, "STATISTICAL REPORT");
        // The title on the page is built from the sixth value: "@K" is the heading that the daily
        // prompt answered, and it appears after "DAILY TRANSACTION REPORT - ".
        row(r::DailyTransactions, "(daily)|", "DailyReport.RPT", "Laboratory", "@F;@F;@I;@H;@A;@K", "",
            "Daily Statistical Report", false, "DAILY TRANSACTION REPORT - IN-PATIENT TRANSACTIONS");
        row(r::Assessment, "Assessment Report|StartDateOnly", "AssessReport.RPT", "Laboratory", "@F", "",
            "Assessment Report", false, "LABORATORY ASSESSMENT REPORT");

        const char *cmp = "Comparative Report on Workload and Income - ";
        // Short form for the yearly reports, which share the Laboratory database and have neither
        // subreport nor group tree. Their key is the file name unless another is given, because
        // most files belong to one launcher.
        const auto yearly = [&](const char *file, const char *prompt, const char *values, const QString &caption,
                                const char *heading, QString key = {}) {
            row(key.isEmpty() ? QString::fromLatin1(file) : key, prompt, file, "Laboratory", values, "",
                qPrintable(caption), false, heading);
        };
        yearly("ComparativeReportOnWorkloadAndIncome_Month.rpt", "Comparative Report Month|YearDivision", "@Y;@V;3",
               QString::fromLatin1(cmp) + "Month", "COMPARATIVE REPORT ON WORKLOAD AND INCOME BY MONTH");
        yearly("ComparativeReportOnWorkloadAndIncome_MonthPatientType.rpt", "Comparative Report Month/Patient Type|YearDivision",
               "@Y;@V;3", QString::fromLatin1(cmp) + "Month/Patient Type",
               "COMPARATIVE REPORT ON WORKLOAD AND INCOME BY MONTH AND PATIENT TYPE");
        yearly("ComparativeReportOnWorkloadAndIncome_SectionMonth.rpt", "Comparative Report Section/Month|YearDivision",
               "@Y;@V;2", QString::fromLatin1(cmp) + "Section/Month", "BY SECTION AND MONTH");
        yearly("ComparativeReportOnWorkloadAndIncome_SectionPatientType.rpt", "Comparative Report Section/Patient|YearDivision",
               "@Y;@V;1", QString::fromLatin1(cmp) + "Section/Patient", "BY SECTION AND PATIENT TYPE");
        yearly("ComparativeStatistics.rpt", "Comparative Statistics|YearSemester", "@Y;@E;1",
               QString::fromLatin1(cmp) + "Section/Patient", "COMPARATIVE STATISTICS");
        // The blank before MonthYear is part of the file name and so of the key; the other
        // ten-year reports have it too.
        yearly("IncomeReport10Years_ MonthYear.rpt", "Income Report|YearDivision", "@Y;@V;2", "Income Report",
               "INCOME REPORT - TEN YEARS BY MONTH");
        yearly("WorkLoadReport10Years_ MonthYear.rpt", "Workload Report|YearDivision", "@Y;@V;1", "Workload Report",
               "WORKLOAD REPORT - TEN YEARS BY MONTH");
        yearly("StatisticalReportOnProfessionalServices_SectionExamName.rpt",
               "Statistical Report On Professional Services|YearDivision", "@Y;@V;5",
               "Statistical Report On Professional Services - Section/Examination", "STATISTICAL REPORT ON PROFESSIONAL SERVICES");
        yearly("StatisticalReportOnProfessionalServices_SectionPatientType.rpt",
               "Statistical Report On Professional Services|YearDivision", "@Y;@V;5",
               "Statistical Report On Professional Services - Section/Patient Type",
               "STATISTICAL REPORT ON PROFESSIONAL SERVICES");
        yearly("PerformanceMeasurement_AnnualDept.rpt", "Performance Measurement - Department/Annual|YearOnly", "@Y",
               "Performance Measurement - Department/Annual", "PERFORMANCE MEASUREMENT");
        yearly("PerformanceMeasurement_AnnualDivision.rpt", "Performance Measurement - Division/Annual|YearDivision", "@Y;@V",
               "Performance Measurement - Division/Annual", "ANATOMIC AND CLINICAL PATHOLOGY");
        yearly("PerformanceMeasurement_SemesterDept.rpt", "Performance Measurement - Department/Semester|YearSemester",
               "@Y;@E", "Performance Measurement - Department/Semester", "FIRST SEMESTER");
        // The next two rows open one file and differ in the last value, 1 or 2. The file name
        // cannot tell them apart, so each has its own key, and the heading shows that the value
        // took effect.
        yearly("PerformanceMeasurement_SemesterDivision.rpt", "Performance Measurement - Division/Semester|YearDivision",
               "@Y;@V;1", "Performance Measurement - Division/Semester", "FIRST SEMESTER", core::reports::SemesterDivision1);
        yearly("PerformanceMeasurement_SemesterDivision.rpt", "Performance Measurement - Division/Semester|YearDivision",
               "@Y;@V;2", "Performance Measurement - Division/Semester", "SECOND SEMESTER", core::reports::SemesterDivision2);
        yearly("PerformanceTarget_AnnualDivision.rpt", "Performance Target|YearDivision", "@Y;@V", "Performance Target",
               "PERFORMANCE TARGET");
        yearly("GraphAnnualExaminations_Dept.rpt", "Graph Annual Examinations - Department|YearOnly", "@Y",
               "Graph Annual Examinations - Department", "ANNUAL EXAMINATIONS - DEPARTMENT");
        yearly("GraphAnnualExaminations_DivSec.rpt", "Graph Annual Examinations - Division|YearDivision", "@Y;@V;6",
               "Graph Annual Examinations - Division", "ANNUAL EXAMINATIONS - DIVISION");
        yearly("GraphAnnualIncome_Dept.rpt", "Graph Annual Income - Department|YearOnly", "@Y",
               "Graph Annual Income - Department", "ANNUAL INCOME - DEPARTMENT");
        yearly("GraphExamPerformanceTarget_Department.rpt", "Graph Examination Performance Target - Department|YearOnly",
               "@Y;1", "Graph Examination Performance Target - Department", "EXAMINATION PERFORMANCE AGAINST TARGET");
        yearly("GraphIncomePerformanceTarget_Department.rpt", "Graph Income Performance Target - Department|YearOnly", "@Y;2",
               "Graph Income Performance Target - Department", "INCOME PERFORMANCE AGAINST TARGET");
        yearly("GraphIncomeReport10Years_ MonthYear.rpt", "Graph Income Report - 10 Years|YearDivision", "@Y;@V;4",
               "Graph Income Report - 10 Years", "INCOME REPORT - TEN YEARS");
        yearly("GraphWorkLoadReport10Years_ MonthYear.rpt", "Graph Workload Report - 10 Years|YearDivision", "@Y;@V;3",
               "Graph Workload Report - 10 Years", "WORKLOAD REPORT - TEN YEARS");
    }
    void everyLauncher()
    {
        QFETCH(QString, key);
        QFETCH(QString, prompt);
        QFETCH(QString, file);
        QFETCH(QString, database);
        QFETCH(QStringList, values);
        QFETCH(QString, subreport);
        QFETCH(QString, caption);
        QFETCH(bool, groupTree);
        QFETCH(QString, heading);

        const core::ReportLaunch l = launch(key);
        // Checked first, because a report that fails to open says why in a message, and a failed
        // comparison prints that text. The later checks would only show that something is absent.
        QCOMPARE(m_session->messages.texts(), QStringList());
        if (prompt.isEmpty()) {
            QVERIFY(m_promptTitles.isEmpty());
        } else {
            // One prompt gives "title|arrangement". A second prompt would give four parts and
            // fail, so this also checks that the user is asked just once.
            QCOMPARE(m_promptTitles.join(QLatin1Char('|')) + QLatin1Char('|') + m_arrangements.join(QLatin1Char('|')), prompt);
        }
        // The full path is compared in the exact letter case of the table, so "AuditReport.rpt"
        // and "AuditReport.RPT" would not be equal here even though the engine finds either.
        QCOMPARE(l.path, core::ReportPath(QLatin1Char('\\') + file));
        QCOMPARE(fileName(l.path), file);
        QCOMPARE(l.database, database);
        QStringList expected;
        for (const QString &v : values)
            expected << expand(v);
        // Compares the whole list, so a missing, surplus or swapped value fails, as each is
        // matched to a field by its position.
        QCOMPARE(texts(l.values), expected);
        if (subreport.isEmpty()) {
            QVERIFY(l.subreports.isEmpty());
        } else {
            // The parts are name, database and tokens: "SecondPage|Laboratory|@C;@A;@F;@T" names
            // the part, where it reads and its four values.
            const QStringList s = subreport.split(QLatin1Char('|'));
            QCOMPARE(l.subreports.size(), 1);
            QCOMPARE(l.subreports.first().name, s.at(0));
            QCOMPARE(l.subreports.first().database, s.at(1));
            QStringList sub;
            for (const QString &v : s.at(2).split(QLatin1Char(';')))
                sub << expand(v);
            QCOMPARE(texts(l.subreports.first().values), sub);
        }
        // Being prepared is not enough: shown tells that ShowReport was reached, and the missing
        // directPrint that it was a preview.
        QVERIFY(l.shown);
        QCOMPARE(l.caption, caption);
        QCOMPARE(l.groupTree, groupTree);
        QVERIFY(!l.directPrint);
        // Prompts are in the same list of screens, so it is filtered down to the viewer before
        // counting.
        QCOMPARE(m_session->screens->names().filter(QStringLiteral("frmReportViewer")).size(), 1);
        // The recorded launch proves what was passed; this proves that the file could be laid out
        // with it and is the report that was meant.
        QVERIFY2(m_text.contains(heading), qPrintable(m_text.left(400)));
        // Reports are headed by either the company or the title, depending on the file, so one of
        // the two is enough.
        QVERIFY2(m_text.contains(core::session().HospitalCompany) || m_text.contains(core::session().HospitalTitle),
                 qPrintable(m_text.left(200)));
        QVERIFY2(m_text.contains(QStringLiteral("Page 1 of ")), qPrintable(m_text.right(200)));
        // Text that is cut short or runs into its neighbour fails the row. The first twelve cases
        // are printed, enough to find the place without flooding the log.
        QVERIFY2(m_crowded.isEmpty(), qPrintable(m_crowded.mid(0, 12).join(QLatin1Char('\n'))));
    }

    // The totals that a reader checks, against the same figures counted
    // here straight from the tables.
    void totalsAreRight_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("sql"); // gives the texts that the pages must hold, one per column
        QTest::addColumn<QString>("shapes"); // each column's: t text, c count, m money
        namespace r = core::reports;
        // The common source of the totals, starting at FROM so that each row puts its own SELECT
        // before it and its WHERE after it. The section is a LEFT JOIN, so a line whose exam has
        // no section is still counted unless the WHERE asks for a section's column.
        const QString lines = QStringLiteral(
            "FROM Laboratory..tbLabMaster m JOIN Build_File..tbCoLabExam e ON e.LabExamID = m.ExamID "
            "LEFT JOIN Build_File..tbCoLabSection s ON s.LabSectionID = e.SectionID ");
        // Sorts a line into one of three groups, and the order of the tests matters: class 'I' is
        // 'I' whatever its number, then a RefNum beginning with LB gives 'C', and the rest is 'O'.
        // Each line falls into exactly one, so the three counts add up to COUNT(*).
        const QString kind = QStringLiteral("CASE WHEN m.PatientClass = 'I' THEN 'I' WHEN m.RefNum LIKE 'LB%' THEN 'C' ELSE 'O' END");
        // arg() replaces all three places marked %1 with the expression above. Six columns come
        // back, and "tccccm" says how to write them: one text, four counts, one amount.
        QTest::newRow("daily statistics")
            << r::Statistical
            << QStringLiteral("SELECT 'Grand Total', SUM(CASE WHEN %1 = 'I' THEN 1 ELSE 0 END), SUM(CASE WHEN %1 = 'O' THEN 1 "
                              "ELSE 0 END), SUM(CASE WHEN %1 = 'C' THEN 1 ELSE 0 END), COUNT(*), SUM(m.Amount) ")
                       .arg(kind)
                + lines + QStringLiteral("WHERE m.Status <> 'R' AND m.RequestDate BETWEEN :from AND :to") << QStringLiteral("tccccm");
        // The same figures for exam 101 alone, which checks a detail row and not just the grand
        // total. The GROUP BY is needed because the exam's name stands beside the sums.
        QTest::newRow("daily statistics, one exam")
            << r::Statistical
            << QStringLiteral("SELECT e.LabExam, SUM(CASE WHEN %1 = 'I' THEN 1 ELSE 0 END), SUM(CASE WHEN %1 = 'O' THEN 1 "
                              "ELSE 0 END), SUM(CASE WHEN %1 = 'C' THEN 1 ELSE 0 END), COUNT(*), SUM(m.Amount) ")
                       .arg(kind)
                + lines
                + QStringLiteral("WHERE m.Status <> 'R' AND m.RequestDate BETWEEN :from AND :to AND e.LabExamID = 101 "
                                 "GROUP BY e.LabExam") << QStringLiteral("tccccm");
        // The statement builds the whole sentence that the page should hold, so one text column is
        // enough. Unlike the statistics it does not leave out lines with status 'R'.
        QTest::newRow("in-patient logbook") << r::LRALogbookIn
                                            << QStringLiteral("SELECT 'Total: ' || COUNT(*) || ' requests' FROM "
                                                              "Laboratory..tbLabMaster WHERE PatientClass = 'I' AND "
                                                              "RequestDate BETWEEN :from AND :to") << QStringLiteral("t");
        // The range applies to the date of the result and not of the request, so a line requested
        // before the range but finished within it counts.
        QTest::newRow("finished results") << r::FinishedResults
                                          << QStringLiteral("SELECT 'Total: ' || COUNT(*) || ' results' FROM "
                                                            "Laboratory..tbLabMaster WHERE Status <> 'R' AND ResultDate "
                                                            "BETWEEN :from AND :to") << QStringLiteral("t");
        // Has no date condition, as its launcher asks for no dates: whatever is still without a
        // result is pending.
        QTest::newRow("pending results") << r::PendingResults
                                         << QStringLiteral("SELECT 'Total: ' || COUNT(*) || ' pending results' FROM "
                                                           "Laboratory..tbLabMaster WHERE Status <> 'R' AND ResultDate IS NULL") << QStringLiteral("t");
        QTest::newRow("turnaround of hematology")
            << r::TurnaroundTime
            << QStringLiteral("SELECT 'Overall average of ' || COUNT(*) || ' results' ") + lines
                + QStringLiteral("WHERE m.Status <> 'R' AND m.ResultDate IS NOT NULL AND m.Stat <> 'Y' AND e.SectionID = '1' "
                                 "AND m.RequestDate BETWEEN :from AND :to") << QStringLiteral("t");
        // A line counts once for its request and once for its cancellation. Requested and
        // cancelled within the range at 200.00, it adds two lines and a net of zero; cancelled
        // there but requested earlier, it adds one line and -200.00. COALESCE is needed because
        // SUM over no rows is NULL, which would make the whole difference NULL.
        QTest::newRow("audit")
            << r::Audit
            << QStringLiteral("SELECT 'All users: lines, net', (SELECT COUNT(*) FROM Laboratory..tbLabMaster WHERE RequestDate "
                              "BETWEEN :from AND :to) + (SELECT COUNT(*) FROM Laboratory..tbLabMaster WHERE Status = 'R' AND "
                              "CancelledDate BETWEEN :from AND :to), (SELECT SUM(Amount) FROM Laboratory..tbLabMaster WHERE "
                              "RequestDate BETWEEN :from AND :to) - (SELECT COALESCE(SUM(Amount), 0) FROM "
                              "Laboratory..tbLabMaster WHERE Status = 'R' AND CancelledDate BETWEEN :from AND :to)") << QStringLiteral("tcm");
        QTest::newRow("processed nursing requests")
            << r::CommunicationProcessed
            << QStringLiteral("SELECT 'Total: ' || COUNT(*) || ' requests' FROM Laboratory..tbLabNurseRequest WHERE "
                              "DepartmentCode = 'LB' AND Status = 'D' AND ProcessedDate BETWEEN :from AND :to") << QStringLiteral("t");
        QTest::newRow("price list") << r::PriceList
                                    << QStringLiteral("SELECT 'Total: ' || COUNT(*) || ' exams' FROM Build_File..tbCoLabExam "
                                                      "WHERE Status <> 'I' AND LabGrp = 'LRA'") << QStringLiteral("t");
        // The year is the first four characters of RequestDate. If :year is 2026, a line of 2025
        // adds to the second count and amount, and an older one adds 0 to all four. The order is
        // both counts first, then both amounts, as on the page.
        QTest::newRow("comparison by month")
            << QStringLiteral("ComparativeReportOnWorkloadAndIncome_Month.rpt")
            << QStringLiteral("SELECT 'Grand Total', SUM(CASE WHEN substr(m.RequestDate, 1, 4) = :year THEN 1 ELSE 0 END), "
                              "SUM(CASE WHEN substr(m.RequestDate, 1, 4) = :lastyear THEN 1 ELSE 0 END), "
                              "SUM(CASE WHEN substr(m.RequestDate, 1, 4) = :year THEN m.Amount ELSE 0 END), "
                              "SUM(CASE WHEN substr(m.RequestDate, 1, 4) = :lastyear THEN m.Amount ELSE 0 END) ")
                + lines + QStringLiteral("WHERE m.Status <> 'R' AND s.DivisionCode = 'ACP'") << QStringLiteral("tccmm");
        // Both ends belong to the range, so with :year 2026 and :tenyears 2017 it covers ten
        // years. Comparing them as text works because each has four digits.
        QTest::newRow("ten years of income")
            << QStringLiteral("GraphIncomeReport10Years_ MonthYear.rpt")
            << QStringLiteral("SELECT 'Total', SUM(m.Amount) ") + lines
                + QStringLiteral("WHERE m.Status <> 'R' AND s.DivisionCode = 'ACP' AND substr(m.RequestDate, 1, 4) "
                                 "BETWEEN :tenyears AND :year") << QStringLiteral("tm");
        // The second inner SELECT is opened here and closed after the joined text, behind the last
        // :year. The target adds up active sections only, while the count takes in all lines of
        // the year.
        QTest::newRow("performance of the department")
            << QStringLiteral("PerformanceMeasurement_AnnualDept.rpt")
            << QStringLiteral("SELECT 'Total', (SELECT SUM(t.Examinations) FROM Laboratory..tbLabPerformanceTarget t JOIN "
                              "Build_File..tbCoLabSection s ON s.LabSectionID = t.SectionID WHERE s.Active = 1 AND "
                              "t.TargetYear = :year), (SELECT COUNT(*) ")
                + lines
                + QStringLiteral("WHERE m.Status <> 'R' AND substr(m.RequestDate, 1, 4) = :year)") << QStringLiteral("tcc");
        QTest::newRow("doctors")
            << r::DoctorsContribution
            << QStringLiteral("SELECT 'All Doctors', SUM(CASE WHEN m.PatientClass = 'I' THEN 1 ELSE 0 END), "
                              "SUM(CASE WHEN m.PatientClass = 'I' THEN 0 ELSE 1 END), COUNT(*), SUM(m.Amount) ")
                + lines + QStringLiteral("WHERE m.Status <> 'R' AND m.RequestDate BETWEEN :from AND :to") << QStringLiteral("tcccm");
    }
    void totalsAreRight()
    {
        QFETCH(QString, key);
        QFETCH(QString, sql);
        QFETCH(QString, shapes);
        // The year comes from lastDay(), like the prompt's answer, so that the statement and the
        // report speak of the same year. Year minus 9 starts a span of ten.
        const int year = lastDay().year();
        QVariantMap args{{QStringLiteral("from"), dates::dayStart(firstDay())},
                         {QStringLiteral("to"), dates::dayEnd(lastDay())},
                         {QStringLiteral("year"), QString::number(year)},
                         {QStringLiteral("lastyear"), QString::number(year - 1)},
                         {QStringLiteral("tenyears"), QString::number(year - 9)}};
        QVariantMap used;
        for (auto it = args.cbegin(); it != args.cend(); ++it)
            if (sql.contains(QLatin1Char(':') + it.key()))
                used.insert(it.key(), it.value());
        db::Recordset rs = m_c->query(sql, used);
        QVERIFY(!rs.isEmpty());
        QStringList parts;
        for (int c = 0; c < rs.fieldCount(); ++c) {
            const QChar shape = shapes.at(c);
            const QVariant v = rs.value(c);
            parts << (shape == QLatin1Char('t') ? v.toString() : shape == QLatin1Char('c') ? count(v.toDouble()) : money(v.toDouble()));
        }
        QVERIFY(launch(key).shown);
        QCOMPARE(m_session->messages.texts(), QStringList());
        // The columns are joined by single blanks, as pageText() joins the items of a page. A
        // match such as "Grand Total 12 8 3 23 4,560.00" therefore needs the figures side by side
        // and in this order, not merely somewhere on the page.
        const QString expected = parts.join(QLatin1Char(' '));
        QVERIFY2(m_text.contains(expected), qPrintable(expected + QStringLiteral("\n in \n") + m_text.right(600)));
        // The demo hospital gives every one of them something to count.
        QVERIFY2(parts.last() != QLatin1String("0") && parts.last() != QLatin1String("0.00")
                     && !parts.last().contains(QStringLiteral(" 0 ")),
                 qPrintable(expected));
    }

    // A cancelled prompt opens no report and says nothing.
    void aCancelledPromptPrintsNothing_data()
    {
        QTest::addColumn<QString>("key");
        // The rows come from the launchers' own list, so a launcher added later with a prompt is
        // covered without a change here. Those without a prompt have nothing to cancel.
        for (const core::ReportLauncher &l : core::reportLaunchers())
            if (l.prompt != core::ReportLauncher::Prompt::None)
                QTest::newRow(qPrintable(l.name)) << l.name;
    }
    void aCancelledPromptPrintsNothing()
    {
        QFETCH(QString, key);
        m_cancelPrompt = true;
        // An empty path is the default launch, which means that PrepareReport was not reached.
        QCOMPARE(launch(key).path, QString());
        // The prompt was asked once: the launcher neither skipped it nor asked again after the
        // cancel.
        QCOMPARE(m_promptTitles.size(), 1);
        QVERIFY(m_session->screens->names().filter(QStringLiteral("frmReportViewer")).isEmpty());
        QCOMPARE(m_session->messages.texts(), QStringList());
        QVERIFY(!core::CurrentReport());
    }

    // A launcher without a prompt opens its report right after another's
    // prompt was cancelled.
    void anUnpromptedLauncherRunsAfterACancel()
    {
        m_cancelPrompt = true;
        launch(core::reports::Audit);
        // The cancel mark is still in the shared answers when the next launcher starts.
        // PendingResults asks nothing and so does not overwrite it, and must not take it for its
        // own.
        QCOMPARE(core::reportPrompt().ReportDateFrom, core::ReportCancelled);
        QVERIFY(launch(core::reports::PendingResults).shown);
        // One viewer for the two launches, so it was the second that opened it.
        QCOMPARE(m_session->screens->names().filter(QStringLiteral("frmReportViewer")).size(), 1);
    }

    // Both spellings of the assessment report open the one file.
    void theAssessmentReportAnswersToBothSpellings()
    {
        const core::ReportLaunch lower = launch(core::reports::LaboratoryAssessment);
        // Copied now, because the next launch clears and refills m_text.
        const QString shownLower = m_text;
        const core::ReportLaunch upper = launch(core::reports::Assessment);
        QVERIFY(lower.shown && upper.shown);
        QCOMPARE(reports::findReportFile(lower.path, core::ReportFolder()),
                 reports::findReportFile(upper.path, core::ReportFolder()));
        // Two lookups that both failed would also be equal, so the path must be shown to exist.
        QVERIFY(!reports::findReportFile(upper.path, core::ReportFolder()).isEmpty());
        QCOMPARE(m_text, shownLower);
    }

    // A report file that is not there: the engine's one message, no viewer.
    void aMissingFileGivesOneMessage()
    {
        // An existing folder without files: the prompt is answered as usual and the launch fails
        // only when the report file is looked up.
        QTemporaryDir empty;
        settings::setValue(settings::laboratoryApplication(), QStringLiteral("Reports"), QStringLiteral("Folder"), empty.path());
        launch(core::reports::Audit);
        QCOMPARE(m_session->messages.texts().size(), 1);
        QVERIFY2(m_session->messages.texts().first().contains(QStringLiteral("AuditReport.rpt")),
                 qPrintable(m_session->messages.texts().first()));
        QVERIFY(m_session->screens->names().filter(QStringLiteral("frmReportViewer")).isEmpty());
        QVERIFY(!core::CurrentReport());
    }

    // "Sample Report" asks the dates and a section and prints nothing.
    void theSampleReportPrintsNothing()
    {
        auto &search = m_session->components.codeSearch;
        // One answer is queued for two launches. The first uses it up; the second finds the queue
        // empty, which stands for a search closed without a choice.
        search->answers.enqueue(FakeCodeSearch::section(QStringLiteral("2"), QStringLiteral("CLINICAL CHEMISTRY")));
        QCOMPARE(launch(core::reports::SampleReport).path, QString());
        QCOMPARE(m_promptTitles, QStringList{QStringLiteral("Census Report")});
        QCOMPARE(m_arrangements, QStringList{QStringLiteral("DateRangeWithDivision")});
        QCOMPARE(search->searches.size(), 1);
        // The second part of a recorded search is its kind, so this checks that the user chose
        // from the laboratory sections and not from another list.
        QCOMPARE(search->searches.first().second, int(hospital::ICodeSearch::LaboratorySections));
        QCOMPARE(m_session->messages.texts(), QStringList{QStringLiteral("do report here")});
        QCOMPARE(m_session->messages.shown.first().title, QString());

        // Empties the list so that the check below is about the second launch, which must stop
        // silently when no section was picked.
        m_session->messages.clear();
        launch(core::reports::SampleReport); // no section picked
        QCOMPARE(m_session->messages.texts(), QStringList());
    }

    // The Reports menu: each item's caption and key, and the report its key
    // previews.
    void theReportsMenu_data()
    {
        // An empty key sequence marks an item without a shortcut, and a file that begins with
        // "screen " names a screen to expect instead of a report.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("file"); // or the screen it opens
        const auto row = [](const char *action, const char *caption, QKeySequence key, const char *file) {
            QTest::newRow(action) << QString::fromLatin1(action) << QString::fromLatin1(caption) << key
                                  << QString::fromLatin1(file);
        };
        row("mnuDailyTransaction", "Daily &Transaction Report", QKeySequence(Qt::CTRL | Qt::Key_O), "DailyReport.RPT");
        row("mnuExamsSpecimen", "&List of Exams and Specimen", QKeySequence(Qt::CTRL | Qt::Key_Q), "LabExamWithSpecimen.rpt");
        // Daily and Monthly open the same file; they differ in caption and key, so both rows are
        // needed.
        row("mnuStatisticalDaily", "&Daily", QKeySequence(Qt::CTRL | Qt::Key_R), "DailyStatistical.RPT");
        row("mnuStatisticalMonthly", "&Monthly", QKeySequence(Qt::CTRL | Qt::Key_Z), "DailyStatistical.RPT");
        row("mnuDoctorsContribution", "Doctors &Contribution", QKeySequence(Qt::CTRL | Qt::Key_T),
            "DoctorsContribution_NoHeading.rpt");
        row("mnuPendingResults", "List of &Pending Results", QKeySequence(Qt::CTRL | Qt::Key_X), "PendingResults.RPT");
        row("mnuFinishedResults", "List of &Finished Results", QKeySequence(Qt::CTRL | Qt::Key_Y), "FinishedResults.RPT");
        row("mnuNursingPending", "&Pending Requests", QKeySequence(Qt::CTRL | Qt::Key_F5),
            "LabReport_CommunicationPendingRequests.RPT");
        row("mnuNursingProcessed", "P&rocessed Requests", QKeySequence(Qt::CTRL | Qt::Key_F6),
            "LabReport_CommunicationProcessedRequests.RPT");
        row("mnuProfileExams", "Profile &Exams Report", QKeySequence(Qt::CTRL | Qt::Key_F2), "LabProfileExams.rpt");
        row("mnuListAssessment", "List of &Assessment", QKeySequence(Qt::CTRL | Qt::Key_F3), "screen frmListAssessment");
        row("mnuProcessedCommunication", "Processed Re&quests From Communication", QKeySequence(Qt::CTRL | Qt::Key_F4),
            "LabReport_InpatientProcessedRequests.rpt");
        row("mnuUrinalysis", "&Urinalysis Daily Report", QKeySequence(Qt::CTRL | Qt::Key_U), "LogbookUrinalysis.RPT");
        // The STAT and ROUTINE items share one file per report. What tells them apart is the
        // form's statFlag(), which the test checks by the action's name.
        row("mnuTurnaroundStat", "STAT Procedures", QKeySequence(Qt::CTRL | Qt::Key_F11), "LabReport_TurnAroundTime.RPT");
        row("mnuTurnaroundRoutine", "ROUTINE Procedure", QKeySequence(Qt::SHIFT | Qt::Key_F12), "LabReport_TurnAroundTime.RPT");
        row("mnuCensusStat", "STAT Procedures", QKeySequence(Qt::SHIFT | Qt::Key_F1), "QDV Report Census.rpt");
        row("mnuCensusRoutine", "ROUTINE Procedures", QKeySequence(Qt::SHIFT | Qt::Key_F2), "QDV Report Census.rpt");
        row("mnuLRAInPatients", "In-Patients", QKeySequence(Qt::SHIFT | Qt::Key_F3), "LRA_Logbook_In.RPT");
        row("mnuLRAOutPatients", "Out-Patients", QKeySequence(Qt::SHIFT | Qt::Key_F4), "LRA_Logbook_Out.RPT");
        row("mnuLRAPerPatient", "Per Patient Search", QKeySequence(Qt::SHIFT | Qt::Key_F5), "screen frmPatientResultInquiry");
        row("mnuLRASummaryIn", "In-Patient", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), "LRA_Logbook_SummaryIn.RPT");
        row("mnuLRASummaryOut", "Out-Patient", QKeySequence(Qt::SHIFT | Qt::Key_F7), "LRA_Logbook_SummaryOut.RPT");
        row("mnuPriceList", "Laboratory Price List", QKeySequence(), "ListExamsLab.rpt");
        row("mnuAuditReport", "Audit Report", QKeySequence(), "AuditReport.rpt");
        row("mnuDailyAssessment", "Daily Assessment Report", QKeySequence(), "AssessReport.rpt");
        row("mnuHistopathIncome", "Histopath Income Report", QKeySequence(), "LabReport_HistopathIncome.rpt");
    }
    void theReportsMenu()
    {
        QFETCH(QString, action);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, key);
        QFETCH(QString, file);
        // Queued for items that ask for a section on the way to their report. Without an answer
        // such an item would stop there, as the sample report does.
        m_session->components.codeSearch->answers.enqueue(FakeCodeSearch::section(QStringLiteral("1"), QStringLiteral("HEMATOLOGY")));
        core::frmLABMain main;
        main.Form_Load();
        // The window has to be shown and active, because Qt delivers a window shortcut only to the
        // active window.
        QVERIFY(showActive(&main));
        QAction *a = main.menuAction(action);
        QVERIFY(a);
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->shortcut(), key);
        core::recordReportLaunches(true);
        // Recording starts and the screens are cleared once the form is up, so that what loading
        // it did is not taken for the work of the menu item.
        m_session->screens->clear();
        // An item with a shortcut is run by its key, not by trigger(), so a shortcut that is set
        // but shadowed by another would fail. key[0] is the first combination, split into key and
        // modifiers: Ctrl+O is sent as O with Ctrl held.
        if (key.isEmpty())
            a->trigger(); // a menu item without a key: clicked
        else
            QTest::keyClick(&main, Qt::Key(key[0].key()), key[0].keyboardModifiers());
        const QList<core::ReportLaunch> launches = core::recordedReportLaunches();
        core::recordReportLaunches(false);
        if (file.startsWith(QLatin1String("screen "))) {
            QVERIFY(launches.isEmpty());
            // mid(7) cuts off the seven characters of "screen ", leaving the name of the screen.
            QVERIFY(m_session->screens->names().contains(file.mid(7)));
        } else {
            QCOMPARE(launches.size(), 1);
            QCOMPARE(fileName(launches.first().path), file);
            QCOMPARE(m_session->messages.texts(), QStringList());
        }
        // "mnuStatisticalDaily" contains "Stat" too, so the statistical items are taken out before
        // the flag is checked.
        if (action.contains(QLatin1String("Stat")) && !action.contains(QLatin1String("Statistical")))
            QVERIFY(main.statFlag());
        if (action.contains(QLatin1String("Routine")))
            QVERIFY(!main.statFlag());
    }

    // The statistical menu is there but hidden, its items without keys,
    // each running its own launcher.
    void theHiddenStatisticalMenu()
    {
        // The menu is looked up without Form_Load() or showing the form, so it has to exist once
        // the form is constructed.
        core::frmLABMain main;
        QMenu *lab = main.findChild<QMenu *>(QStringLiteral("mnuLabReports"));
        QVERIFY(lab);
        QCOMPARE(lab->title(), QStringLiteral("Laboratory Reports"));
        QVERIFY(!lab->menuAction()->isVisible());
        QStringList files;
        QStringList captions;
        // Goes through the menu depth first and lists only the items that run something; an entry
        // with a submenu is entered and not listed. It is a std::function because the lambda calls
        // itself by name, which an auto variable could not do.
        std::function<void(QMenu *)> walk = [&](QMenu *m) {
            for (QAction *a : m->actions()) {
                if (a->menu()) {
                    walk(a->menu());
                    continue;
                }
                QVERIFY(a->shortcut().isEmpty());
                captions << a->text();
                // Recording is turned on and off around each item, so that what is read belongs to
                // that item alone.
                core::recordReportLaunches(true);
                a->trigger();
                const auto l = core::recordedReportLaunches();
                core::recordReportLaunches(false);
                // Notes the file and the third value, which tells apart items that share a file:
                // "@Y;@V;2" gives the name followed by " 2". Index 2 is absent in shorter lists,
                // and value() then gives an empty text, leaving a blank at the end. An item that
                // launched nothing gives "-".
                files << (l.isEmpty() ? QStringLiteral("-") : fileName(l.first().path) + QLatin1Char(' ') + texts(l.first().values).value(2));
            }
        };
        walk(lab);
        // Some captions occur twice, such as "Department" and "Grouped by Section, Patient Type".
        // An item is therefore known by its place, and the indexes into files below count in this
        // same order.
        QCOMPARE(captions, (QStringList{"Grouped by Month", "Grouped by Month, Patient Type", "Grouped by Section, Month",
                                        "Grouped by Section, Patient Type", "Comparative Statistics", "Income Report",
                                        "Workload Report", "Grouped by Section, Examination",
                                        "Grouped by Section, Patient Type", "Department - Annual", "Division - Annual",
                                        "Department - Semester", "First Semester", "Second Semester", "Performance Target",
                                        "Department", "Division", "Graph - Annual Income", "Examinations", "Income",
                                        "Graph - Income Report", "Graph - Workload Report", "Sample Report"}));
        QCOMPARE(files.at(11), QStringLiteral("-")); // "Department - Semester" does nothing
        QCOMPARE(files.at(12), QStringLiteral("PerformanceMeasurement_SemesterDivision.rpt 1"));
        QCOMPARE(files.at(13), QStringLiteral("PerformanceMeasurement_SemesterDivision.rpt 2"));
        QCOMPARE(files.at(21), QStringLiteral("GraphWorkLoadReport10Years_ MonthYear.rpt 3"));
        QCOMPARE(files.last(), QStringLiteral("-")); // the sample report
        // The menu has 23 items, and the two marked "-" launch nothing, which leaves 21 with a
        // report file.
        QCOMPARE(files.filter(QStringLiteral(".rpt")).size(), 21);
    }
};

LAB_TEST_MAIN(tst_ReportLaunchers)
#include "tst_reportlaunchers.moc"

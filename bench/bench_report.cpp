// What a long list report costs: a 1,000-page list rendered to PDF, its rows
// read as the pages need them and each page painted and dropped at once.
// Besides the time, it reports how far the resident memory grew between the
// 100th and the last page: that growth must stay flat, whatever the page
// count.
//
// And what the statistics cost over a large hospital's year (12,000 tests a
// day): the daily statistical report of the whole year and the ten-year
// income report, each rendered to PDF from the report files, with the time
// per 1,000 request lines they read.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "platform/hospital/passwords.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Detail lines the fixture list fits on a page, near enough.
constexpr int kRowsPerPage = 46;

// Gives the resident memory in kB from the VmRSS line, or 0 when the file cannot be opened or has
// no such line. From "VmRSS:   51200 kB", mid(6) cuts the key, trimmed() the padding, and the
// first word, 51200, is the number.
long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // Files under /proc report a size of zero, so the text is read in one go instead of looping
    // until atEnd().
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

QString listReportPath()
{
    // LAB_SOURCE_DIR wins when set; otherwise the root is the parent of the folder this source was
    // compiled from, which must still be in place when the benchmark runs.
    QString root = qEnvironmentVariable("LAB_SOURCE_DIR");
    if (root.isEmpty())
        root = QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral(".."));
    return QDir(root).filePath(QStringLiteral("tests/reports/ChargesBySection.rpt"));
}

// A scratch database with one table of charges. Members are destroyed in reverse order, so the
// connection is let go before dir removes the files under it.
struct Fixture {
    QTemporaryDir dir;
    db::ConnectionPtr connection;
    int rows = 0;

    explicit Fixture(int pages)
    {
        // Set before setupEmbedded() so that it is in force while the database is created.
        hospital::setMinimalHashCost(true);
        hospitaldb::SetupOptions options;
        options.demo = false;
        hospitaldb::setupEmbedded(dir.path(), options);
        connection = db::Connection::open(hospitaldb::embeddedSettings(dir.path()), hospitaldb::procedures());
        connection->execute(QStringLiteral("CREATE TABLE Laboratory.tbFixtureCharge (SectionCode TEXT, SectionName TEXT, "
                                           "ChargeDate TEXT, ChargeSlip TEXT, PatientName TEXT, ExamName TEXT, "
                                           "Amount NUMERIC(12,2))"));
        rows = pages * kRowsPerPage;
        // One transaction for the whole fill: without it SQLite would commit each of the 46,000
        // inserts on its own.
        db::Transaction t(*connection);
        const QStringList sections = {QStringLiteral("CHEM"), QStringLiteral("HEMA"), QStringLiteral("MICR"),
                                      QStringLiteral("SERO"), QStringLiteral("URIN")};
        for (int i = 0; i < rows; ++i) {
            // Multiplying before dividing cuts the rows into five equal runs in section order.
            // With 46,000 rows, rows 0 to 9,199 give 0 (CHEM), row 9,200 gives 46,000 / 46,000 = 1
            // (HEMA), and the last row still gives 4, inside the list.
            const QString s = sections.at(i * sections.size() / rows);
            connection->execute(QStringLiteral("INSERT INTO Laboratory.tbFixtureCharge VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                {s, s + QStringLiteral(" SECTION"),
                                 QDateTime(QDate(2026, 3, 1 + i % 28), QTime(8, i % 60)),
                                 QStringLiteral("C%1L").arg(100000 + i), QStringLiteral("PATIENT NUMBER %1").arg(i),
                                 QStringLiteral("EXAMINATION %1").arg(i % 250), 100.0 + (i % 97) * 3.25});
        }
        t.commit();
    }
};

void BM_ListReportToPdf(benchmark::State &state)
{
    const int pages = int(state.range(0));
    Fixture fixture(pages);
    auto report = reports::Report::open(listReportPath());
    report->setConnection(fixture.connection);
    report->setCompanyName(QStringLiteral("OUR LADY OF MERCY GENERAL HOSPITAL"));
    report->pointTablesTo(QStringLiteral("Laboratory"));
    // The fixture's charges fall on 1 to 28 March 2026, so this date range takes in every row.
    report->setParameterValues({QStringLiteral("03/01/2026"), QStringLiteral("03/31/2026"),
                                QStringLiteral("CHARGES BY SECTION"), QStringLiteral("1204 Rizal Avenue, Manila")});
    const QString pdf = QDir(fixture.dir.path()).filePath(QStringLiteral("list.pdf"));
    int rendered = 0;
    long at100 = 0, atEnd = 0;
    for (auto _ : state) {
        // The callback samples memory as pages come out: at100 is fixed at page 100, atEnd is
        // overwritten until the last page. The difference is a growth only for a report of at
        // least 100 pages, since at100 otherwise stays 0.
        rendered = reports::writePdf(*report, pdf, [&](int page) {
            if (page == 100)
                at100 = residentKb();
            atEnd = residentKb();
        });
    }
    state.counters["pages"] = rendered;
    state.counters["rows"] = fixture.rows;
    state.counters["pdf_kb"] = double(QFileInfo(pdf).size()) / 1024.0;
    state.counters["rss_growth_kb_after_page_100"] = double(atEnd - at100);
}
// The argument is the number of pages to fill; the single iteration is fixed because the library
// would otherwise choose the count itself.
BENCHMARK(BM_ListReportToPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr int kTestsPerDay = 12000;
constexpr int kYear = 2025;

QString reportFile(const QString &name)
{
    QString root = qEnvironmentVariable("LAB_SOURCE_DIR");
    if (root.isEmpty())
        root = QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral(".."));
    return QDir(root).filePath(QStringLiteral("reports/") + name);
}

// The demo hospital's catalogue with a year of request lines spread over
// its exams, patient kinds, days and hours; most with results.
struct YearFixture {
    QTemporaryDir dir;
    db::ConnectionPtr connection;
    qint64 lines = 0;

    YearFixture()
    {
        hospital::setMinimalHashCost(true);
        hospitaldb::SetupOptions options;
        options.demo = true;
        hospitaldb::setupEmbedded(dir.path(), options);
        connection = db::Connection::open(hospitaldb::embeddedSettings(dir.path()), hospitaldb::procedures());
        // Counted from one 1 January to the next: 365 for 2025, 366 for a leap year.
        const int days = QDate(kYear, 1, 1).daysTo(QDate(kYear + 1, 1, 1));
        db::Transaction t(*connection);
        // Numbers the usable exams 0, 1, 2 and so on without gaps, so that the join on i % exams
        // below finds exactly one exam for each line.
        connection->execute(QStringLiteral("CREATE TEMP TABLE BenchExam AS SELECT (ROW_NUMBER() OVER (ORDER BY LabExamID)) - 1 "
                                           "AS k, LabExamID, RateE FROM Build_File.tbCoLabExam WHERE Form = '' AND "
                                           "SectionID IS NOT NULL"));
        const qint64 exams = connection->query(QStringLiteral("SELECT COUNT(*) FROM BenchExam")).number(0);
        // The generated lines (bench only, SQLite's own date arithmetic).
        connection->execute(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO Laboratory.tbLabMaster (HospNum, IdNum, ExamID, Amount, UserID, PatientClass, Stat, RefNum, "
                "Quantity, RequestDate, Status, ResultDate, VerifiedDate) "
                "SELECT 'B' || (i % 40000), 'B' || (i % 40000), x.LabExamID, x.RateE, 'E0103', "
                "CASE WHEN i % 3 = 0 THEN 'I' ELSE 'O' END, CASE WHEN i % 7 = 0 THEN 'Y' ELSE 'N' END, "
                "CASE WHEN i % 3 = 2 THEN 'LB' || (i / 3) ELSE 'C' || (i / 3) || 'L' END, 1, "
                "strftime('%Y-%m-%d %H:%M:%S', ?, '+' || (i / ?) || ' days', '+' || ((i % ?) * 86400 / ?) || ' seconds'), "
                "CASE WHEN i % 10 = 0 THEN '' ELSE 'W' END, NULL, NULL "
                "FROM n JOIN BenchExam x ON x.k = i % ?"),
            {qint64(days) * kTestsPerDay - 1, QStringLiteral("%1-01-01 00:00:00").arg(kYear), kTestsPerDay, kTestsPerDay,
             kTestsPerDay, exams});
        t.commit();
        lines = connection->query(QStringLiteral("SELECT COUNT(*) FROM Laboratory.tbLabMaster")).number(0);
    }
};

YearFixture &yearFixture()
{
    // Built on the first call and shared by both year benchmarks, so the costly fill happens once,
    // and before the timed loop of whichever runs first.
    static YearFixture fixture;
    return fixture;
}

void renderYear(benchmark::State &state, const QString &file, const QVariantList &values, const QString &countSql)
{
    YearFixture &fixture = yearFixture();
    auto report = reports::Report::open(reportFile(file));
    report->setConnection(fixture.connection);
    report->setCompanyName(QStringLiteral("OUR LADY OF MERCY GENERAL HOSPITAL"));
    report->pointTablesTo(QStringLiteral("Laboratory"));
    report->setParameterValues(values);
    const QString pdf = QDir(fixture.dir.path()).filePath(QStringLiteral("year.pdf"));
    // Counted before the timed loop, so that this query adds nothing to the rendering time.
    const double read = fixture.connection->query(countSql).number(0);
    int pages = 0;
    for (auto _ : state)
        pages = reports::writePdf(*report, pdf);
    state.counters["pages"] = pages;
    state.counters["rows_read"] = read;
    // The flags multiply the thousands of rows by the iterations, divide by the time and invert
    // the result, leaving seconds per 1,000 rows. For 4,380,000 rows in 10 s that is 10 / 4,380,
    // about 0.00228, which the console shows with a milli prefix.
    state.counters["ms_per_1000_rows"] =
        benchmark::Counter(read / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DailyStatisticalYear(benchmark::State &state)
{
    // RequestDate is text with a time in it, so the upper bound carries 23:59:59; a bare
    // '2025-12-31' would sort before that day's lines and leave them out.
    renderYear(state, QStringLiteral("DailyStatistical.RPT"),
               {QStringLiteral("01/01/%1").arg(kYear), QStringLiteral("12/31/%1").arg(kYear),
                QStringLiteral("OUR LADY OF MERCY GENERAL HOSPITAL"), QStringLiteral("1204 Rizal Avenue, Manila")},
               QStringLiteral("SELECT COUNT(*) FROM Laboratory.tbLabMaster WHERE RequestDate BETWEEN '%1-01-01' AND "
                              "'%1-12-31 23:59:59'")
                   .arg(kYear));
}
BENCHMARK(BM_DailyStatisticalYear)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_IncomeTenYears(benchmark::State &state)
{
    // The ten years end with kYear, so the count starts at kYear - 9 = 2016. It takes only lines
    // whose exam belongs to a section of division ACP; the generated lines all lie in 2025.
    renderYear(state, QStringLiteral("IncomeReport10Years_ MonthYear.rpt"),
               {QString::number(kYear), QStringLiteral("ACP"), QStringLiteral("2")},
               QStringLiteral("SELECT COUNT(*) FROM Laboratory.tbLabMaster m JOIN Build_File.tbCoLabExam e ON "
                              "e.LabExamID = m.ExamID JOIN Build_File.tbCoLabSection s ON s.LabSectionID = e.SectionID "
                              "WHERE s.DivisionCode = 'ACP' AND m.RequestDate BETWEEN '%1-01-01' AND '%2-12-31 23:59:59'")
                   .arg(kYear - 9)
                   .arg(kYear));
}
BENCHMARK(BM_IncomeTenYears)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QGuiApplication, which picks its platform plugin when constructed. The
    // offscreen plugin needs no display, and a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// What a long list report costs: a 1,000-page list rendered to PDF, its rows
// read as the pages need them and each page painted and dropped at once.
// Besides the time, it reports how far the resident memory grew between the
// 100th and the last page: that growth must stay flat, whatever the page
// count.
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

long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

QString listReportPath()
{
    QString root = qEnvironmentVariable("LAB_SOURCE_DIR");
    if (root.isEmpty())
        root = QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral(".."));
    return QDir(root).filePath(QStringLiteral("tests/reports/ChargesBySection.rpt"));
}

struct Fixture {
    QTemporaryDir dir;
    db::ConnectionPtr connection;
    int rows = 0;

    explicit Fixture(int pages)
    {
        hospital::setMinimalHashCost(true);
        hospitaldb::SetupOptions options;
        options.demo = false;
        hospitaldb::setupEmbedded(dir.path(), options);
        connection = db::Connection::open(hospitaldb::embeddedSettings(dir.path()), hospitaldb::procedures());
        connection->execute(QStringLiteral("CREATE TABLE Laboratory.tbFixtureCharge (SectionCode TEXT, SectionName TEXT, "
                                           "ChargeDate TEXT, ChargeSlip TEXT, PatientName TEXT, ExamName TEXT, "
                                           "Amount NUMERIC(12,2))"));
        rows = pages * kRowsPerPage;
        db::Transaction t(*connection);
        const QStringList sections = {QStringLiteral("CHEM"), QStringLiteral("HEMA"), QStringLiteral("MICR"),
                                      QStringLiteral("SERO"), QStringLiteral("URIN")};
        for (int i = 0; i < rows; ++i) {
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
    report->setParameterValues({QStringLiteral("03/01/2026"), QStringLiteral("03/31/2026"),
                                QStringLiteral("CHARGES BY SECTION"), QStringLiteral("1204 Rizal Avenue, Manila")});
    const QString pdf = QDir(fixture.dir.path()).filePath(QStringLiteral("list.pdf"));
    int rendered = 0;
    long at100 = 0, atEnd = 0;
    for (auto _ : state) {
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
BENCHMARK(BM_ListReportToPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

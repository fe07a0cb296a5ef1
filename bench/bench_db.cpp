// What the database layer costs over QtSql: one procedure call through
// platform/db against the same statement prepared and run directly.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "platform/hospital/passwords.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

const char *const kStatement = "SELECT DeptCode, Department FROM Build_File.tbCoDepartment WHERE DeptCode = ?";

struct Fixture {
    QTemporaryDir dir;
    db::ConnectionPtr connection;
    Fixture()
    {
        hospital::setMinimalHashCost(true);
        hospitaldb::SetupOptions options;
        options.demoPassword = QStringLiteral("bench");
        hospitaldb::setupEmbedded(dir.path(), options);
        auto registry = std::make_shared<db::ProcedureRegistry>();
        registry->addQuery(QStringLiteral("Bench_GetDepartment"), {QStringLiteral("code")},
                           QString::fromLatin1(kStatement));
        connection = db::Connection::open(hospitaldb::embeddedSettings(dir.path()), registry);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_ProcedureCall(benchmark::State &state)
{
    db::Connection &c = *fixture().connection;
    for (auto _ : state) {
        db::Recordset rs = c.call(QStringLiteral("Bench_GetDepartment"), {QStringLiteral("3")});
        benchmark::DoNotOptimize(rs.text(1));
    }
}
BENCHMARK(BM_ProcedureCall);

void BM_DirectQtSql(benchmark::State &state)
{
    QSqlDatabase handle = fixture().connection->handle();
    for (auto _ : state) {
        QSqlQuery q(handle);
        q.setForwardOnly(true);
        q.prepare(QString::fromLatin1(kStatement));
        q.addBindValue(QStringLiteral("3"));
        q.exec();
        q.next();
        benchmark::DoNotOptimize(q.value(1).toString());
    }
}
BENCHMARK(BM_DirectQtSql);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> realTime;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            realTime[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto call = reporter.realTime.find("BM_ProcedureCall");
    const auto direct = reporter.realTime.find("BM_DirectQtSql");
    if (call != reporter.realTime.end() && direct != reporter.realTime.end() && direct->second > 0)
        std::printf("\nprocedure call / direct QtSql = %.2f\n", call->second / direct->second);
    fixture().connection.reset();
    benchmark::Shutdown();
    return 0;
}

// What the database layer costs over QtSql: one procedure call and one
// statement through platform/db, against the same statement prepared once
// and run again through QtSql (what a database server's prepared call
// costs), and against QtSql preparing it anew on every run. The sides run
// in repetitions, interleaved, and are compared by their medians.
#include "bench/medians.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "platform/hospital/passwords.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The same statement twice: this one goes straight to SQLite, which separates database and table
// by one dot, while the layer's text uses the two-dot form. A change to one must be made to the
// other, or the sides no longer do the same work.
const char *const kStatement = "SELECT DeptCode, Department FROM Build_File.tbCoDepartment WHERE DeptCode = ?";
const char *const kLayerStatement = "SELECT DeptCode, Department FROM Build_File..tbCoDepartment WHERE DeptCode = ?";

// Members are destroyed in reverse order, so the connection closes before the temporary folder
// with its files is removed.
struct Fixture {
    QTemporaryDir dir;
    db::ConnectionPtr connection;
    Fixture()
    {
        hospital::setMinimalHashCost(true);
        hospitaldb::SetupOptions options;
        options.demoPassword = QStringLiteral("bench");
        hospitaldb::setupEmbedded(dir.path(), options);
        // The procedure holds the very statement that BM_LayerQuery sends, so those two sides
        // differ only in how the layer is asked.
        auto registry = std::make_shared<db::ProcedureRegistry>();
        registry->addQuery(QStringLiteral("Bench_GetDepartment"), {QStringLiteral("code")},
                           QString::fromLatin1(kLayerStatement));
        connection = db::Connection::open(hospitaldb::embeddedSettings(dir.path()), registry);
    }
};

// Built on the first call; main makes that call before the benchmarks run, which keeps the setup
// out of the timings.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Every side reads the whole result, one row here, as the layer does.
void readAll(QSqlQuery &q, benchmark::State &state)
{
    // SkipWithError does not leave the function. The loop below then ends at once, since next()
    // returns false on a query that is not active.
    if (!q.exec())
        state.SkipWithError("the statement failed");
    while (q.next()) {
        benchmark::DoNotOptimize(q.value(0).toString());
        benchmark::DoNotOptimize(q.value(1).toString());
    }
}

// Reads both columns as text, as readAll does on the QtSql sides.
void BM_ProcedureCall(benchmark::State &state)
{
    db::Connection &c = *fixture().connection;
    for (auto _ : state) {
        db::Recordset rs = c.call(QStringLiteral("Bench_GetDepartment"), {QStringLiteral("3")});
        benchmark::DoNotOptimize(rs.text(0));
        benchmark::DoNotOptimize(rs.text(1));
    }
}
BENCHMARK(BM_ProcedureCall);

void BM_LayerQuery(benchmark::State &state)
{
    db::Connection &c = *fixture().connection;
    const QString sql = QString::fromLatin1(kLayerStatement);
    for (auto _ : state) {
        db::Recordset rs = c.query(sql, {QStringLiteral("3")});
        benchmark::DoNotOptimize(rs.text(0));
        benchmark::DoNotOptimize(rs.text(1));
    }
}
BENCHMARK(BM_LayerQuery);

// Only binding, running and reading fall inside the loop. Each exec sets the bind position back,
// so addBindValue starts again at the first placeholder.
void BM_QtSqlPreparedOnce(benchmark::State &state)
{
    QSqlQuery q(fixture().connection->handle());
    // Set before the query runs; it spares QtSql from caching rows for moving backwards.
    q.setForwardOnly(true);
    q.prepare(QString::fromLatin1(kStatement));
    for (auto _ : state) {
        q.addBindValue(QStringLiteral("3"));
        readAll(q, state);
    }
}
BENCHMARK(BM_QtSqlPreparedOnce);

// Differs from the side above only in making and preparing the query inside the loop, so their
// ratio shows what preparing costs.
void BM_QtSqlPreparedEachTime(benchmark::State &state)
{
    QSqlDatabase handle = fixture().connection->handle();
    for (auto _ : state) {
        QSqlQuery q(handle);
        q.setForwardOnly(true);
        q.prepare(QString::fromLatin1(kStatement));
        q.addBindValue(QStringLiteral("3"));
        readAll(q, state);
    }
}
BENCHMARK(BM_QtSqlPreparedEachTime);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::Arguments args(argc, argv, 12);
    benchmark::Initialize(&args.argc(), args.argv());
    fixture();
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratios of the medians:\n");
    // Only this ratio is given a limit, 1.2, and only its answer sets the exit code; the two below
    // are just printed.
    bool ok = reporter.ratio("procedure call / QtSql prepared once", "BM_ProcedureCall", "BM_QtSqlPreparedOnce", 1.2);
    reporter.ratio("statement through the layer / QtSql prepared once", "BM_LayerQuery", "BM_QtSqlPreparedOnce");
    reporter.ratio("QtSql prepared each time / QtSql prepared once", "BM_QtSqlPreparedEachTime", "BM_QtSqlPreparedOnce");
    // The fixture is static and outlives app, so the connection is closed here while the
    // QCoreApplication still exists.
    fixture().connection.reset();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}

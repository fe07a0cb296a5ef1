// A bound list of 100,000 rows must show at once and scroll smoothly: reading
// the rows from the database into the list, binding rows already read, the
// first paint, a jump to the end and a page down, each with its painting.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "platform/hospital/passwords.h"
#include "platform/ui/grids/flexgrid.h"

#include <QApplication>
#include <QPixmap>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Also the count the reading benchmarks check against, and the last row the scrolling ones go to.
constexpr int kRows = 100000;

// Eight cells of mixed types, including an empty one. Row 101 gives C000101, a name, 4 (101 % 97),
// 251.5, a time, nothing, LB and N. The zero padding makes the text order of the first cell equal
// the row order, which the table's key and the ORDER BY rely on.
QVariantList rowOf(int r)
{
    return {QStringLiteral("C%1").arg(r, 6, 10, QLatin1Char('0')), QStringLiteral("DELA CRUZ, JUAN %1").arg(r), r % 97,
            150.5 + r, QStringLiteral("2026-01-02 10:30:00"), QVariant(), QStringLiteral("LB"),
            r % 2 == 0 ? QStringLiteral("Y") : QStringLiteral("N")};
}

// The eight names must keep pace with the cells of rowOf and the eight placeholders of the insert
// below.
QStringList columnNames()
{
    QStringList columns;
    for (int c = 0; c < 8; ++c)
        columns << QStringLiteral("Column%1").arg(c);
    return columns;
}

// Built once, on the first call. The binding benchmarks fetch it before their loops, so making the
// rows is not timed.
const db::Recordset &longResult()
{
    static const db::Recordset result = [] {
        QList<QVariantList> rows;
        rows.reserve(kRows);
        for (int r = 0; r < kRows; ++r)
            rows.append(rowOf(r));
        return db::Recordset(columnNames(), rows);
    }();
    return result;
}

// The same rows in a table of a hospital database of their own.
struct Database {
    QTemporaryDir dir;
    db::ConnectionPtr c;
    QString select;
    Database()
    {
        hospital::setMinimalHashCost(true);
        hospitaldb::SetupOptions options;
        options.demo = false;
        options.demoPassword = QStringLiteral("bench");
        hospitaldb::setupEmbedded(dir.path(), options);
        c = db::Connection::open(hospitaldb::embeddedSettings(dir.path()), hospitaldb::procedures());
        const QStringList columns = columnNames();
        // Kept in the order of the list's key, as an index would give it.
        c->execute(QStringLiteral("CREATE TABLE Laboratory.tbBenchList (%1 TEXT PRIMARY KEY, %2) WITHOUT ROWID")
                       .arg(columns.first(), columns.mid(1).join(QStringLiteral(", "))));
        // One transaction for all the inserts; otherwise SQLite would commit each of the 100,000
        // rows on its own.
        db::Transaction t(*c);
        const QString insert = QStringLiteral("INSERT INTO Laboratory..tbBenchList VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (int r = 0; r < kRows; ++r)
            c->execute(insert, rowOf(r));
        t.commit();
        // Ordering by the primary key of a table without rowid follows its storage order, so the
        // timings contain no sorting.
        select = QStringLiteral("SELECT %1 FROM Laboratory..tbBenchList ORDER BY Column0").arg(columns.join(QStringLiteral(", ")));
    }
};

Database &database()
{
    static Database d;
    return d;
}

// The grid benchmarks share this size and layout, since the number of visible cells decides what a
// paint costs.
std::unique_ptr<ui::FlexGrid> shownGrid()
{
    auto grid = std::make_unique<ui::FlexGrid>();
    grid->resize(1000, 700);
    grid->setFixedCols(0);
    grid->show();
    return grid;
}

// Renders straight into a pixmap, so the painting is finished within the timed pass instead of
// waiting for the event loop.
void paint(QWidget &w)
{
    QPixmap canvas(w.size());
    w.render(&canvas);
    benchmark::DoNotOptimize(canvas.cacheKey());
}

// The statement's rows read into a result, as a screen's list gets them.
void BM_ReadLongList(benchmark::State &state)
{
    Database &d = database();
    for (auto _ : state) {
        // Declared inside the loop, so freeing the rows counts in each pass, as it does for the
        // lists of the QtSql side.
        const db::Recordset rs = d.c->query(d.select);
        if (rs.recordCount() != kRows)
            state.SkipWithError("not every row was read");
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_ReadLongList)->Unit(benchmark::kMillisecond);

// The same rows through QtSql alone, for what the layer adds.
void BM_ReadLongListQtSql(benchmark::State &state)
{
    Database &d = database();
    // The select is written in the layer's two-dot form and must be translated for SQLite. Doing
    // it once, before the loop, keeps the translation out of this side's time.
    const QString sql = db::dialect::translate(d.select, db::Dialect::SQLite);
    for (auto _ : state) {
        QSqlQuery q(d.c->handle());
        q.setForwardOnly(true);
        q.exec(sql);
        QList<QVariantList> rows;
        // A query exposes only its current row, so the values are copied out to end with a full
        // list in memory, as the layer does.
        while (q.next()) {
            QVariantList row;
            row.reserve(8);
            for (int i = 0; i < 8; ++i)
                row << q.value(i);
            rows << std::move(row);
        }
        if (rows.size() != kRows)
            state.SkipWithError("not every row was read");
    }
}
BENCHMARK(BM_ReadLongListQtSql)->Unit(benchmark::kMillisecond);

// Read and bound: what the user waits for between asking and seeing.
void BM_ReadAndBindLongList(benchmark::State &state)
{
    Database &d = database();
    auto grid = shownGrid();
    for (auto _ : state) {
        grid->setDataSource(d.c->query(d.select));
        benchmark::DoNotOptimize(grid->Rows());
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_ReadAndBindLongList)->Unit(benchmark::kMillisecond);

// The rows are already in memory, so this is the binding alone; compare BM_ReadAndBindLongList,
// which also queries in each pass.
void BM_BindLongList(benchmark::State &state)
{
    const db::Recordset &result = longResult();
    auto grid = shownGrid();
    for (auto _ : state) {
        grid->setDataSource(result);
        benchmark::DoNotOptimize(grid->Rows());
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_BindLongList)->Unit(benchmark::kMillisecond);

// A grid has its first paint only once, so each pass makes a new one; creating and showing it are
// part of the time.
void BM_BindAndFirstPaint(benchmark::State &state)
{
    const db::Recordset &result = longResult();
    for (auto _ : state) {
        auto grid = shownGrid();
        grid->setDataSource(result);
        paint(*grid);
    }
}
BENCHMARK(BM_BindAndFirstPaint)->Unit(benchmark::kMillisecond);

void BM_ScrollToTheEnd(benchmark::State &state)
{
    auto grid = shownGrid();
    grid->setDataSource(longResult());
    paint(*grid);
    // Passes alternate between row 100,000 and row 1, so each one moves over the whole list.
    // Asking for the same top row again would leave nothing to scroll.
    bool atEnd = false;
    for (auto _ : state) {
        grid->setTopRow(atEnd ? 1 : kRows);
        atEnd = !atEnd;
        paint(*grid);
    }
}
BENCHMARK(BM_ScrollToTheEnd)->Unit(benchmark::kMillisecond);

void BM_PageDown(benchmark::State &state)
{
    auto grid = shownGrid();
    grid->setDataSource(longResult());
    paint(*grid);
    int top = 1;
    for (auto _ : state) {
        // The top row runs 31, 61 and so on up to 99,991; the next step would be 100,021, past the
        // end, so it starts over at 1.
        top = top + 30 > kRows ? 1 : top + 30;
        grid->setTopRow(top);
        paint(*grid);
    }
}
BENCHMARK(BM_PageDown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Lets the benchmark run without a display, yet keeps a platform the user has set. It must
    // come before QApplication, which reads the variable when it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Closes the connection while the application object still exists; the static Database itself
    // lives on until after main.
    database().c.reset();
    benchmark::Shutdown();
    return 0;
}

// A bound list of 100,000 rows must show at once and scroll smoothly: binding,
// the first paint, a jump to the end and a page down, each with its painting.
#include "platform/db/recordset.h"
#include "platform/ui/grids/flexgrid.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;

const db::Recordset &longResult()
{
    static const db::Recordset result = [] {
        QStringList columns;
        for (int c = 0; c < 8; ++c)
            columns << QStringLiteral("Column%1").arg(c);
        QList<QVariantList> rows;
        rows.reserve(kRows);
        for (int r = 0; r < kRows; ++r)
            rows.append({QStringLiteral("C%1").arg(r, 6, 10, QLatin1Char('0')), QStringLiteral("DELA CRUZ, JUAN %1").arg(r),
                         r % 97, 150.5 + r, QStringLiteral("2026-01-02 10:30:00"), QVariant(), QStringLiteral("LB"),
                         r % 2 == 0 ? QStringLiteral("Y") : QStringLiteral("N")});
        return db::Recordset(columns, rows);
    }();
    return result;
}

std::unique_ptr<ui::FlexGrid> shownGrid()
{
    auto grid = std::make_unique<ui::FlexGrid>();
    grid->resize(1000, 700);
    grid->setFixedCols(0);
    grid->show();
    return grid;
}

void paint(QWidget &w)
{
    QPixmap canvas(w.size());
    w.render(&canvas);
    benchmark::DoNotOptimize(canvas.cacheKey());
}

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
        top = top + 30 > kRows ? 1 : top + 30;
        grid->setTopRow(top);
        paint(*grid);
    }
}
BENCHMARK(BM_PageDown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

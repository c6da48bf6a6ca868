// The grid on 100,000 rows: a bulk load shown at once, and a sort by a shown text.

#include "kit/ui/ArrayCtrl.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;

// The same rows on every call, each holding the key and then one value per column in the order
// SetUp adds them. The tags are scattered: 7919 shares no factor with 100,000, so each number from
// 0 to 99,999 occurs once, with row 1 getting 7919 and row 13 getting 2947.
std::vector<std::vector<kit::Value>> MakeRows() {
    std::vector<std::vector<kit::Value>> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        rows.push_back({i,
                        kit::Value(kit::AttrText{QStringLiteral("Maker %1 - Game %2").arg(i % 997).arg(i),
                                                 0xFFFFFF, 0x008000}),
                        QStringLiteral("Original"), QStringLiteral("tag %1").arg(i * 7919 % kRows),
                        QStringLiteral("Shelf %1").arg(i % 13)});
    return rows;
}

void SetUp(kit::ArrayCtrl& grid) {
    grid.AddKey();
    grid.AddColumn(QStringLiteral("Game"));
    grid.AddColumn(QStringLiteral("Type"));
    grid.AddColumn(QStringLiteral("Tag"));
    grid.AddColumn(QStringLiteral("Location"));
    grid.ColumnWidths(QStringLiteral("346 82 81 82"));
    grid.resize(900, 600);
}

// Filled and painted once, as the user first sees it.
void BM_ArrayCtrl_Load100k(benchmark::State& state) {
    kit::ArrayCtrl grid;
    SetUp(grid);
    for (auto _ : state) {
        // Making the rows and emptying the grid stay off the clock; the time covers AddRows and
        // the paint that grab() forces.
        state.PauseTiming();
        auto rows = MakeRows();
        grid.Clear();
        state.ResumeTiming();
        grid.AddRows(std::move(rows));
        benchmark::DoNotOptimize(grid.grab());
    }
}

void BM_ArrayCtrl_SortByText100k(benchmark::State& state) {
    kit::ArrayCtrl grid;
    SetUp(grid);
    // Loaded once, before the loop, so each iteration sorts the order the previous one left.
    grid.AddRows(MakeRows());
    for (auto _ : state)
        grid.ToggleSort(2);
}

} // namespace

BENCHMARK(BM_ArrayCtrl_Load100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrayCtrl_SortByText100k)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Must be set before QApplication is made, which picks its platform then; a value from the
    // environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

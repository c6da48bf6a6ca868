// The main window's home at 100,000 boards (1.5 million log entries): each part's statement, and
// the whole home read and shown. On the sample as made, where nine boards in ten have an action
// not finished, and on a copy where, as on a collector's bench, one board in forty has one.

#include "app/HomeView.h"
#include "bench/BenchData.h"
#include "boards/Glance.h"
#include "db/Schema.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kBoards = 100000;

std::unique_ptr<kit::Session> sample, bench;

std::unique_ptr<kit::Session> Open(const QString& path) {
    auto s = std::make_unique<kit::Session>();
    s->Open(path);
    UpgradeSchema(*s); // the index of open actions
    return s;
}

// The sample with every action finished but those of one board in forty.
QString BenchCopy(const QString& from) {
    const QString path = QDir(QFileInfo(from).path()).filePath(QStringLiteral("home-bench-v1-%1.db").arg(kBoards));
    if (QFile::exists(path))
        return path;
    QFile::copy(from, path + QStringLiteral(".part"));
    {
        kit::Session s;
        s.Open(path + QStringLiteral(".part"));
        kit::Sql sql(s);
        sql.Execute(QStringLiteral("update PCB_ACTION set FINISHED = '1' where PARENT_ID <> 0 and PCB_ID % 40 <> 0"));
    }
    QFile::rename(path + QStringLiteral(".part"), path);
    return path;
}

kit::Session& Db(const benchmark::State& state) {
    return state.range(0) ? *bench : *sample;
}

void BM_Bench(benchmark::State& state) {
    Glance::BenchRows out;
    for (auto _ : state)
        Glance::ReadBench(Db(state), out);
    state.counters["boards"] = static_cast<double>(out.Size());
}

void BM_RecentlyChanged(benchmark::State& state) {
    std::vector<Glance::ChangedBoard> out;
    for (auto _ : state)
        Glance::ReadRecentlyChanged(Db(state), 10, out);
}

void BM_Counts(benchmark::State& state) {
    Glance::Counts out;
    for (auto _ : state)
        Glance::ReadCounts(Db(state), out);
}

void BM_TagFound(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Glance::BoardWithTag(Db(state), QStringLiteral("T54321")));
}

// The three statements, read on the home's own connection, and the home filled and painted.
void BM_HomeRefreshed(benchmark::State& state) {
    HomeView home(Db(state));
    home.resize(960, 560);
    home.show();
    for (auto _ : state) {
        home.Refresh();
        home.FinishReading();
        home.repaint();
    }
}

// What the window waits for: the read started, the home as it stands painted.
void BM_HomeRefreshReturns(benchmark::State& state) {
    HomeView home(Db(state));
    home.resize(960, 560);
    home.show();
    home.Refresh();
    home.FinishReading();
    for (auto _ : state) {
        home.Refresh();
        home.repaint();
        state.PauseTiming();
        home.FinishReading();
        state.ResumeTiming();
    }
}

// Argument 0: the sample as made; 1: one board in forty on the bench.
BENCHMARK(BM_Bench)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecentlyChanged)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Counts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TagFound)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeRefreshed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// A few reads: each waited for untimed takes as long as the whole home.
BENCHMARK(BM_HomeRefreshReturns)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString path = SampleDatabase(kBoards);
    sample = Open(path);
    bench = Open(BenchCopy(path));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sample.reset();
    bench.reset();
    return 0;
}

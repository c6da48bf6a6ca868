// DUVO's promises measured side by side: every operation beside its reference in the same run,
// over sample collections of 1,000, 10,000 and 100,000 boards, with a table of ratios at the end.
#include "app/DUVO.h"
#include "app/Schema.h"
#include "bench/BenchData.h"
#include "kit/sql/Session.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Opens a file as the program's start does: the connection, the schema scripts, the main window.
void StartOn(const QString& path) {
    kit::Session session;
    session.Open(path);
    kit::Session::SetDefault(&session);
    UpgradeSchema(session);
    session.ClearError();
    {
        DUVO w;
        w.show();
        QCoreApplication::processEvents();
        w.hide();
    }
    kit::Session::SetDefault(nullptr);
}

void BM_StartEmpty(benchmark::State& state) {
    const QString path = EmptyDatabase();
    for (auto _ : state)
        StartOn(path);
}

void BM_Start(benchmark::State& state) {
    const QString path = SampleDatabase(static_cast<int>(state.range(0)));
    for (auto _ : state)
        StartOn(path);
}

BENCHMARK(BM_StartEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Start)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Keeps every result so that the ratios can be printed once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Ratio(const std::string& what, const std::string& op, const std::string& ref) const {
        const auto a = times.find(op), b = times.find(ref);
        if (a == times.end() || b == times.end() || b->second <= 0)
            return;
        std::printf("  %-46s %8.2fx   (%s / %s)\n", what.c_str(), a->second / b->second, op.c_str(), ref.c_str());
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios (each operation over its reference, measured in this run):\n");
    for (const char* n : {"1000", "10000", "100000"})
        reporter.Ratio(std::string("start with ") + n + " boards / empty database",
                       std::string("BM_Start/") + n, "BM_StartEmpty");
    reporter.Ratio("start: 100,000 / 10,000 boards", "BM_Start/100000", "BM_Start/10000");
    benchmark::Shutdown();
    return 0;
}

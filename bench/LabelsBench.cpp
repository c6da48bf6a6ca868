// Labels for 1,000 boards previewed: from the boards' keys to the "Labels" window painted with
// every page laid out, on each kind of sheet.
#include "bench/BenchData.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "reports/LabelPreviewDlg.h"
#include "reports/LabelSheet.h"

#include <QApplication>
#include <QComboBox>
#include <QPrintPreviewWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;

// The sample collection the benchmarks read, opened by main().
kit::Session* collection = nullptr;

// Keys come in ID order, so each run labels the same boards; a collection with fewer than `count`
// gives a shorter list.
std::vector<int64_t> Boards(kit::Session& session, int count) {
    std::vector<int64_t> ids;
    kit::Sql sql(session);
    sql.Execute(kit::SqlFormat("select ID from PCB order by ID limit %i", {count}));
    while (sql.Fetch())
        ids.push_back(sql[0].ToInt64());
    return ids;
}

void BM_LabelsPreview(benchmark::State& state) {
    const auto kind = static_cast<LabelSheet::Kind>(state.range(0));
    const std::vector<int64_t> ids = Boards(*collection, 1000);
    int pages = 0;
    for (auto _ : state) {
        // The keys are read before the clock starts, and the dialog is destroyed after the time is
        // taken, so neither counts.
        const auto start = Clock::now();
        LabelPreviewDlg dlg(*collection, std::make_unique<LabelSheet>(*collection, ids), {});
        // The kind's number serves as the row in DL_Sheet, so the combo box must list the sheets
        // in the order of LabelSheet::Kind.
        dlg.DL_Sheet.setCurrentIndex(static_cast<int>(kind));
        dlg.show();
        QApplication::processEvents();
        // Grabbing renders the whole window into a pixmap, so painting is part of the time.
        benchmark::DoNotOptimize(dlg.grab());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        pages = dlg.Preview().pageCount();
        if (dlg.Sheet().Labels().size() != ids.size())
            state.SkipWithError("boards missing");
    }
    state.counters["pages"] = pages;
}

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Aggregate rows such as means are passed over. The adjusted time is per iteration in the
        // benchmark's own unit, so `worst` is in milliseconds only while the registration below
        // asks for them.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                worst = std::max(worst, r.GetAdjustedRealTime());
    }
    double worst = 0; // milliseconds
};

} // namespace

// DenseRange includes both ends, hence KindCount - 1. Manual time makes the reported figure the
// one given to SetIterationTime.
BENCHMARK(BM_LabelsPreview)
    ->DenseRange(0, LabelSheet::KindCount - 1)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Set before QApplication is built, which picks its platform then; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kit::Session session;
    if (!session.Open(SampleDatabase(1000)))
        return 1;
    collection = &session;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nLabels for 1,000 boards previewed, slowest sheet kind: %.0f ms   goal <= 2000 ms: %s\n",
                reporter.worst, reporter.worst <= 2000 ? "met" : "MISSED");
    benchmark::Shutdown();
    return 0;
}

// DUVO's promises measured side by side: every operation beside its reference in the same run,
// over sample collections of 1,000, 10,000 and 100,000 boards, with a table of ratios at the end.
//   DuvoBench [--list] [--quick] [benchmark flags]
// The PCB list is measured pair by pair (ListPairs.cpp); --list measures only that.
#include "app/DUVO.h"
#include "app/CollectionLock.h"
#include "app/StartUp.h"
#include "bench/BenchData.h"
#include "bench/ListPairs.h"
#include "boards/FaultBoxes.h"
#include "boards/PcbDlg.h"
#include "boards/PcbListQuery.h"
#include "boards/PcbsDlg.h"
#include "db/Backups.h"
#include "db/FaultOptions.h"
#include "db/Integrity.h"
#include "db/Schema.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/ui/Option.h"
#include "lists/GameDlg.h"
#include "sample/SampleCollection.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// One open collection per size, on which the windows measured run.
struct Collection {
    kit::Session session;
    int64_t deadState = 0;
    int64_t faultA = 0, faultB = 0;
};

Collection& Open(const QString& path) {
    static std::map<QString, std::unique_ptr<Collection>> open;
    auto& c = open[path];
    if (!c) {
        c = std::make_unique<Collection>();
        c->session.Open(path);
        kit::Sql sql(c->session);
        sql.Execute(QStringLiteral("select ID from PCB_STATE where LABEL = 'Dead'"));
        c->deadState = sql.Fetch() ? sql[0].ToInt64() : 0;
        sql.Execute(
            QStringLiteral("select ID from PCB_FAULT where LABEL in ('Graphics', 'Sound') order by LABEL"));
        c->faultA = sql.Fetch() ? sql[0].ToInt64() : 0;
        c->faultB = sql.Fetch() ? sql[0].ToInt64() : 0;
    }
    return *c;
}

// Times `op` with the window's pending work (layout, paint) done, as the user sees it; the
// operation itself and the drawing that follows are also reported apart (op_ms, paint_ms).
// `before` runs untimed ahead of each `op`.
template <class Op, class Before = void (*)()>
void Timed(
    benchmark::State& state, Op op, Before before = [] {}) {
    double opTotal = 0, paintTotal = 0;
    for (auto _ : state) {
        before();
        const auto t = Clock::now();
        op();
        const double done = Since(t);
        QApplication::processEvents();
        const double all = Since(t);
        state.SetIterationTime(all);
        opTotal += done;
        paintTotal += all - done;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["op_ms"] = opTotal / n * 1e3;
    state.counters["paint_ms"] = paintTotal / n * 1e3;
}

// --- Start: the program's own steps up to the main window shown (the lock, the open, the
// questions, the upgrade, the default rows); the check of the file and the day's backup then run in
// the background. Each start finds no backup of the day, so each takes one; the background work is
// waited for after the time is taken, and reported apart (background_ms, from the start).
struct StartTimes {
    double shown = 0;
    double background = 0;
};

StartTimes StartOn(const QString& path) {
    // The last start's backup goes, and what it wrote reaches the disk before this start is timed.
    QDir(Backups(path).Folder()).removeRecursively();
    ::sync();
    StartTimes times;
    const auto t = Clock::now();
    {
        CollectionLock lock(path);
        lock.Take();
        StartUp start(path, {});
        start.Open();
        start.Prepare();
        DUVO w(start.Session());
        start.StartChecks(w);
        w.show();
        QCoreApplication::processEvents();
        times.shown = Since(t);
        start.WaitForChecks();
        times.background = Since(t);
    }
    return times;
}

// The median too: a start now and then waits on the disk (the previous backup's writes), whatever
// the size of the file, and the mean of a few starts shows more of that than of the start.
void TimedStart(benchmark::State& state, const QString& path) {
    double background = 0;
    std::vector<double> shown;
    for (auto _ : state) {
        const StartTimes times = StartOn(path);
        state.SetIterationTime(times.shown);
        shown.push_back(times.shown);
        background += times.background;
    }
    std::sort(shown.begin(), shown.end());
    state.counters["median_ms"] = shown.empty() ? 0 : shown[shown.size() / 2] * 1e3;
    state.counters["background_ms"] = background / static_cast<double>(state.iterations()) * 1e3;
    state.counters["backups"] = static_cast<double>(Backups(path).Automatic().size());
}

// The start on the collection and on an empty file, one after the other in each iteration, so that
// a change in the machine's load falls on both alike; the ratio of their medians.
void BM_StartPaired(benchmark::State& state) {
    const QString full = SampleDatabase(static_cast<int>(state.range(0)));
    const QString empty = EmptyDatabase();
    StartOn(empty); // makes the empty file
    std::vector<double> a, b;
    for (auto _ : state) {
        const double t = StartOn(full).shown;
        b.push_back(StartOn(empty).shown);
        a.push_back(t);
        state.SetIterationTime(t);
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a.empty())
        return;
    state.counters["median_ms"] = a[a.size() / 2] * 1e3;
    state.counters["empty_median_ms"] = b[b.size() / 2] * 1e3;
    state.counters["ratio"] = a[a.size() / 2] / b[b.size() / 2];
}

void BM_StartEmpty(benchmark::State& state) {
    TimedStart(state, EmptyDatabase());
}

void BM_Start(benchmark::State& state) {
    TimedStart(state, SampleDatabase(static_cast<int>(state.range(0))));
}

// The check alone, on a connection of its own: whether it can keep the window waiting.
void BM_QuickCheck(benchmark::State& state) {
    const QString path = SampleDatabase(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        kit::Session s;
        s.OpenReadOnly(path);
        benchmark::DoNotOptimize(QuickCheck(s));
    }
}

// --- The board editor on a board with 1,000 log entries and 50 faults, in the 100,000 collection.
QString HeavyDatabase(int64_t& board) {
    const QString path =
        QDir(QFileInfo(SampleDatabase(100000)).path()).filePath(QStringLiteral("heavy-v1.db"));
    static int64_t id = 0;
    if (!QFile::exists(path)) {
        QFile::copy(SampleDatabase(100000), path + QStringLiteral(".part"));
        kit::Session s;
        s.Open(path + QStringLiteral(".part"));
        for (int i = 31; i <= 50; ++i)
            kit::Sql(s).Execute(QStringLiteral("insert into PCB_FAULT(LABEL) values(?)"),
                                {kit::Value(QStringLiteral("Fault %1").arg(i))});
        s.Close();
        AddHeavyBoard(path + QStringLiteral(".part"), 1000);
        QFile::rename(path + QStringLiteral(".part"), path);
    }
    if (!id) {
        kit::Session s;
        s.Open(path);
        kit::Sql sql(s);
        sql.Execute(QStringLiteral("select ID from PCB where TAG = 'heavy'"));
        id = sql.Fetch() ? sql[0].ToInt64() : 0;
    }
    board = id;
    return path;
}

void BM_PcbEditor(benchmark::State& state) {
    int64_t board = 0;
    Collection& c = Open(HeavyDatabase(board));
    int nodes = 0, faults = 0;
    Timed(state, [&] {
        PcbDlg dlg(c.session);
        dlg.PrepareExisting(board);
        dlg.show();
        QApplication::processEvents();
        nodes = dlg.Tree().GetNodeCount();
        faults = dlg.Faults().GetCount();
    });
    state.counters["entries"] = nodes - 1;
    state.counters["faults"] = faults;
}

// --- "Games list" with 20,000 games of 500 makers.
QString GamesDatabase() {
    const QString path = QDir(QFileInfo(EmptyDatabase()).path()).filePath(QStringLiteral("games-v1.db"));
    if (!QFile::exists(path)) {
        SampleSizes sizes;
        sizes.boards = 0;
        sizes.games = 20000;
        MakeSampleCollection(path, sizes);
    }
    return path;
}

void BM_GamesOpen(benchmark::State& state) {
    Collection& c = Open(GamesDatabase());
    Timed(state, [&] {
        GameDlg dlg(c.session);
        dlg.show();
        QApplication::processEvents();
    });
}
void BM_GamesOpen_Raw(benchmark::State& state) {
    Collection& c = Open(GamesDatabase());
    for (auto _ : state) {
        RawFetch(c.session.Handle(), {QStringLiteral("select * from MAKER order by MAKER_NAME"), {}});
        RawFetch(c.session.Handle(),
                 {QStringLiteral("select ID, MAKER_ID, GAME_NAME from GAME order by GAME_NAME"), {}});
    }
}
void BM_GamesByMaker(benchmark::State& state) {
    Collection& c = Open(GamesDatabase());
    GameDlg dlg(c.session);
    dlg.show();
    Timed(state, [&] { dlg.SortByColumn(0); });
}
void BM_GamesByMaker_Raw(benchmark::State& state) {
    Collection& c = Open(GamesDatabase());
    for (auto _ : state)
        RawFetch(c.session.Handle(),
                 {QStringLiteral("select GAME.ID, MAKER_NAME, GAME_NAME from GAME left join MAKER "
                                 "on MAKER.ID = GAME.MAKER_ID order by MAKER_NAME"),
                  {}});
}

constexpr auto ms = benchmark::kMillisecond;
BENCHMARK(BM_StartEmpty)->UseManualTime()->Unit(ms);
BENCHMARK(BM_Start)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(ms);
// Each start at 100,000 boards checks and copies some 300 MB in the background.
BENCHMARK(BM_Start)->Arg(100000)->Iterations(8)->UseManualTime()->Unit(ms);
BENCHMARK(BM_StartPaired)->Arg(1000)->Arg(10000)->Iterations(40)->UseManualTime()->Unit(ms);
BENCHMARK(BM_StartPaired)->Arg(100000)->Iterations(15)->UseManualTime()->Unit(ms);
BENCHMARK(BM_QuickCheck)->Arg(100000)->Iterations(3)->Unit(ms);
BENCHMARK(BM_PcbEditor)->UseManualTime()->Unit(ms);
BENCHMARK(BM_GamesOpen)->UseManualTime()->Unit(ms);
BENCHMARK(BM_GamesOpen_Raw)->Unit(ms);
BENCHMARK(BM_GamesByMaker)->UseManualTime()->Unit(ms);
BENCHMARK(BM_GamesByMaker_Raw)->Unit(ms);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
                const auto op = r.counters.find("op_ms");
                if (op != r.counters.end())
                    opTimes[r.benchmark_name()] = op->second.value;
                const auto median = r.counters.find("median_ms");
                if (median != r.counters.end())
                    medianTimes[r.benchmark_name()] = median->second.value;
                const auto emptyMedian = r.counters.find("empty_median_ms");
                if (emptyMedian != r.counters.end())
                    medianTimes[r.benchmark_name() + " empty"] = emptyMedian->second.value;
                const auto background = r.counters.find("background_ms");
                if (background != r.counters.end())
                    backgroundTimes[r.benchmark_name()] = background->second.value;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) const {
        const auto it = times.find(name);
        return it == times.end() ? -1 : it->second;
    }
    void Ratio(const std::string& what, const std::string& op, const std::string& ref,
               double goal = 0) const {
        const double a = Time(op), b = Time(ref);
        if (a < 0 || b <= 0)
            return;
        std::printf("  %-44s %7.2fx", what.c_str(), a / b);
        if (goal > 0)
            std::printf("   goal <= %.1fx: %-6s", goal, a / b <= goal ? "met" : "MISSED");
        // The same operation without the drawing that follows it (a cost that does not grow with
        // the collection); the benchmark's times are in milliseconds like op_ms.
        const auto o = opTimes.find(op);
        const auto r = opTimes.find(ref);
        if (o != opTimes.end())
            std::printf("   without drawing %.2fx", o->second / (r != opTimes.end() ? r->second : b));
        std::printf("\n");
    }
    std::map<std::string, double> times;
    std::map<std::string, double> opTimes;
    std::map<std::string, double> backgroundTimes;
    std::map<std::string, double> medianTimes;

    void MedianRatio(const std::string& what, const std::string& op, const std::string& ref,
                     double goal) const {
        const auto a = medianTimes.find(op), b = medianTimes.find(ref);
        if (a == medianTimes.end() || b == medianTimes.end() || b->second <= 0)
            return;
        const double r = a->second / b->second;
        std::printf("  %-44s %7.2fx   goal <= %.1fx: %-6s (medians %.2f / %.2f ms)\n", what.c_str(), r, goal,
                    r <= goal ? "met" : "MISSED", a->second, b->second);
    }
};

// The first start on a large file that lacks the log's index (as one from before it), against the
// starts after it: until the main window is shown, and until the index is built behind it.
void FirstStartOfAnOlderFile() {
    const QString million = QDir(QFileInfo(EmptyDatabase()).path())
                                .filePath(QStringLiteral("sample-v1-1000000-short-logs.db"));
    if (!QFile::exists(million)) {
        std::printf("(no million-board collection: run DuvoBench --list first)\n");
        return;
    }
    const QString copy = QDir(QFileInfo(million).path()).filePath(QStringLiteral("older-copy.db"));
    std::vector<double> first, firstDone, later;
    for (int rep = 0; rep < 3; ++rep) {
        QFile::remove(copy);
        QFile::copy(million, copy);
        {
            kit::Session s;
            s.Open(copy);
            s.Execute(QStringLiteral("drop index IDX_PCB_ACTION$PCB_ID"));
        }
        const StartTimes a = StartOn(copy);
        first.push_back(a.shown * 1e3);
        firstDone.push_back(a.background * 1e3);
        later.push_back(StartOn(copy).shown * 1e3);
    }
    QFile::remove(copy);
    QDir(Backups(copy).Folder()).removeRecursively();
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("First start of a million-board file without the log's index: window shown in %.0f ms (goal "
                "<= 200 ms: %s), checks, backup and index done %.0f ms after the start; later starts %.0f ms; "
                "ratio %.2f\n",
                median(first), median(first) <= 200 ? "met" : "MISSED", median(firstDone), median(later),
                median(first) / median(later));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int child = ListPairsChild(argc, argv);
    if (child >= 0)
        return child;
    // --list: only the PCB list's pairs; --quick: fewer pairs, for a look rather than figures.
    bool listOnly = false, quick = false;
    for (int i = 1; i < argc; ++i) {
        listOnly |= std::strcmp(argv[i], "--list") == 0;
        quick |= std::strcmp(argv[i], "--quick") == 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--first-start") == 0) {
        StartOn(EmptyDatabase());
        FirstStartOfAnOlderFile();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    StartOn(EmptyDatabase()); // the first window of a process pays for fonts and styles: not the file's doing
    if (listOnly) {
        RunListPairs(quick);
        return 0;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nRatios, each operation over its reference in this run:\n");
    const char* sizes[] = {"1000", "10000", "100000"};
    for (const char* n : sizes) {
        const std::string paired = std::string("BM_StartPaired/") + n +
                                   "/iterations:" + (std::strcmp(n, "100000") == 0 ? "15" : "40") +
                                   "/manual_time";
        reporter.MedianRatio(std::string("start, ") + n + " boards / empty file", paired, paired + " empty",
                             1.2);
    }
    std::printf("Growth from 10,000 to 100,000 boards (10x the boards; linear is about 10x):\n");
    reporter.Ratio("start", "BM_Start/100000/iterations:8/manual_time", "BM_Start/10000/manual_time");
    reporter.Ratio("Games list open / raw fetch", "BM_GamesOpen/manual_time", "BM_GamesOpen_Raw");
    reporter.Ratio("Games sorted by maker / database's sorted join", "BM_GamesByMaker/manual_time",
                   "BM_GamesByMaker_Raw");
    const double editor = reporter.Time("BM_PcbEditor/manual_time");
    if (editor >= 0)
        std::printf("  %-44s %7.1f ms\n", "board editor, 1,000 entries and 50 faults", editor);
    for (const auto& [name, background] : reporter.backgroundTimes)
        std::printf("  %-44s %7.1f ms after the start\n", ("check and backup done, " + name).c_str(),
                    background);
    const double check = reporter.Time("BM_QuickCheck/100000/iterations:3");
    if (check >= 0)
        std::printf("  %-44s %7.1f ms\n", "quick check alone, 100,000 boards", check);
    RunListPairs(quick);
    benchmark::Shutdown();
    return 0;
}

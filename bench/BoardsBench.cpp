// Times the PCB list and the board editor on generated collections of 10,000 and 100,000 boards,
// each list operation beside the raw SQLite fetch of the very statement it runs (prepare, step
// every row, read every column): "x_raw" is the operation's time (the statement, the rows into the
// grid) over the fetch's; "paint_ms" is the paint of the window that follows, which costs the
// same for any number of rows.
#include "app/DUVO.h"
#include "app/Schema.h"
#include "boards/FaultBoxes.h"
#include "boards/PcbDlg.h"
#include "boards/PcbListQuery.h"
#include "boards/PcbsDlg.h"
#include "kit/sql/Session.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <sqlite3.h>

namespace {

// Fill inserts 44 of these (Faults - 6) beside the rows the table already holds; PcbEditor reports
// the number as a counter.
constexpr int Faults = 50;
constexpr int BigLog = 1000;

// The order of the members matters: they are destroyed in reverse, so the session goes before the
// directory that holds its file is deleted.
struct Collection {
    QTemporaryDir dir;
    kit::Session session;
    int64_t bigBoard = 0;
    int64_t deadState = 0;
    int64_t soundFault = 0;
};

void Exec(sqlite3* db, const char* sql) {
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Prepared once and run many times, which spares the bulk inserts a parse per row. Run() takes a
// single step, enough for an insert, and resets the statement so that it can be bound again; a
// query is stepped by its caller through `st`. It must be gone before its connection closes.
struct Stmt {
    sqlite3_stmt* st = nullptr;
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Stmt() { sqlite3_finalize(st); }
    void Run() {
        sqlite3_step(st);
        sqlite3_reset(st);
    }
};

void Text(sqlite3_stmt* st, int i, const QString& s) {
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, as `u` is gone when this function returns.
    // Parameters count from 1.
    sqlite3_bind_text(st, i, u.constData(), u.size(), SQLITE_TRANSIENT);
}

// Reference rows as the program makes them, then `boards` boards with three log entries each,
// and one board with a long log.
void Fill(Collection& c, int boards) {
    sqlite3* db = c.session.Handle();
    // Seeded with the size, so a collection of a given size gets the same random choices on each
    // run and timings can be compared.
    std::mt19937 rng(boards);
    // One transaction around all the inserts; otherwise each would be a commit of its own, and
    // 100,000 boards with their logs would take far longer.
    Exec(db, "BEGIN");
    {
        Stmt fault(db, "insert into PCB_FAULT(LABEL) values(?)");
        for (int i = 0; i < Faults - 6; ++i) {
            Text(fault.st, 1, QString("Fault %1").arg(i, 2, 10, QChar('0')));
            fault.Run();
        }
        Stmt maker(db, "insert into MAKER(MAKER_NAME) values(?)");
        for (int i = 0; i < 100; ++i) {
            Text(maker.st, 1, QString("Maker %1").arg(i));
            maker.Run();
        }
        Stmt game(db, "insert into GAME(MAKER_ID, GAME_NAME) values(?, ?)");
        for (int i = 0; i < 2000; ++i) {
            sqlite3_bind_int(game.st, 1, 1 + rng() % 100);
            Text(game.st, 2, QString("Game number %1").arg(i));
            game.Run();
        }
        Stmt location(db, "insert into LOCATION(LABEL) values(?)");
        for (int i = 0; i < 20; ++i) {
            Text(location.st, 1, QString("Shelf %1").arg(i));
            location.Run();
        }
    }
    // Read back after the inserts, so that the boards' fault strings also cover the faults that
    // were in the table before Fill.
    std::vector<int64_t> faultIds;
    {
        Stmt ids(db, "select ID from PCB_FAULT order by LABEL");
        while (sqlite3_step(ids.st) == SQLITE_ROW)
            faultIds.push_back(sqlite3_column_int64(ids.st, 0));
    }
    Stmt pcb(db, "insert into PCB(GAME_ID, PCB_TYPE_ID, PCB_STATE_ID, PCB_FAULT_OPTION, TAG, LOCATION_ID,"
                 " ORIGIN_ID, LAST_TEST_DATE) values(?, ?, ?, ?, ?, ?, NULL, '2011-03-05')");
    Stmt action(db,
                "insert into PCB_ACTION(PCB_ID, PARENT_ID, ACTION_DATE, COMMENTARY, FINISHED, ACTION_TYPE)"
                " values(?, ?, ?, ?, ?, ?)");
    // An entry without a parent gets action type 0, one with a parent type 1. The date is derived
    // from n, an hour per step within a day: n = 700 gives month 1 + 1, day 1 + 29 % 28 and hour
    // 4, so "2011-02-02 04:00:00".
    auto entry = [&](int64_t board, int parent, int n, const QString& comment, bool finished) {
        sqlite3_bind_int64(action.st, 1, board);
        sqlite3_bind_int(action.st, 2, parent);
        Text(action.st, 3,
             QString("2011-%1-%2 %3:00:00")
                 .arg(1 + n / 600 % 12, 2, 10, QChar('0'))
                 .arg(1 + n / 24 % 28, 2, 10, QChar('0'))
                 .arg(n % 24, 2, 10, QChar('0')));
        Text(action.st, 4, comment);
        Text(action.st, 5, finished ? "1" : "0");
        sqlite3_bind_int(action.st, 6, parent ? 1 : 0);
        action.Run();
    };
    // Runs one past `boards`: the extra, last board is the one that gets the long log.
    for (int b = 0; b <= boards; ++b) {
        QString faults;
        // Each fault is listed as id:flag, with the flag 1 about one time in eight; ids 1 and 2
        // with only the second set give "1:0;2:1;".
        for (int64_t id : faultIds)
            faults += QString("%1:%2;").arg(id).arg(rng() % 8 == 0 ? 1 : 0);
        sqlite3_bind_int(pcb.st, 1, 1 + rng() % 2000);
        sqlite3_bind_int(pcb.st, 2, 1 + rng() % 3);
        sqlite3_bind_int(pcb.st, 3, 1 + rng() % 8);
        Text(pcb.st, 4, faults);
        Text(pcb.st, 5, QString("T%1").arg(b));
        sqlite3_bind_int(pcb.st, 6, 1 + rng() % 20);
        pcb.Run();
        const int64_t board = sqlite3_last_insert_rowid(db);
        if (b == boards) {
            // The long log: analyses, each followed by a few actions, some nested, some finished.
            c.bigBoard = board;
            for (int n = 0; n < BigLog; ++n) {
                // Groups of five. n = 5 is an analysis with parent 0; n = 6 gets 6, the place of
                // that analysis counted from 1; n = 7, 8 and 9 get 7, 8 and 9, each the entry just
                // before, so the nesting deepens within the group.
                const bool analysis = n % 5 == 0;
                entry(board, analysis ? 0 : (n % 5 == 1 ? n / 5 * 5 + 1 : n), n,
                      QString("Entry %1 of the long log").arg(n), n % 3 == 0);
            }
            continue;
        }
        entry(board, 0, b, "Looked at it", false);
        entry(board, 1, b + 1, "Reflowed the edge connector", true);
        entry(board, 2, b + 2, "Checked the voltages", false);
    }
    Exec(db, "COMMIT");
}

// Made on first use and kept until the program ends, because the library may call a benchmark
// function several times while it settles the number of iterations. Callers fetch it ahead of
// their timed loop, so the filling is not measured.
Collection& CollectionOf(int boards) {
    static std::map<int, std::unique_ptr<Collection>> made;
    auto& c = made[boards];
    if (!c) {
        c = std::make_unique<Collection>();
        fprintf(stderr, "%s\n", qPrintable(c->dir.path()));
        c->session.Open(c->dir.filePath("DUVO.db"));
        kit::Session::SetDefault(&c->session);
        // The order counts: the tables must exist before the default rows go in, and Fill adds to
        // both.
        UpgradeSchema(c->session);
        { DUVO main; } // the default rows and the date format, as at every start
        Fill(*c, boards);
        kit::Sql sql;
        sql.Execute("select ID from PCB_STATE where LABEL = 'Dead'");
        c->deadState = sql.Fetch() ? sql[0].ToInt64() : 0;
        sql.Execute("select ID from PCB_FAULT where LABEL = 'Sound'");
        c->soundFault = sql.Fetch() ? sql[0].ToInt64() : 0;
    }
    // Set on each call, not just when made: the collection of another size may have been the
    // default since, and the dialogs are given no session of their own.
    kit::Session::SetDefault(&c->session);
    return *c;
}

// Prepare, bind, step every row and read every column of `st`; the number of rows.
int RawFetch(sqlite3* db, const kit::SqlStatement& st) {
    const QByteArray text = st.text.toUtf8();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, text.constData(), text.size(), &s, nullptr);
    for (size_t i = 0; i < st.params.size(); ++i)
        Text(s, static_cast<int>(i) + 1, st.params[i].ToText());
    int rows = 0;
    size_t bytes = 0;
    const int n = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < n; ++c) {
            // Integers are read as such and the rest as text with its length, so the fetch pays
            // for getting the values out and not just for stepping. DoNotOptimize keeps the
            // compiler from dropping reads whose results are unused.
            if (sqlite3_column_type(s, c) == SQLITE_INTEGER) {
                benchmark::DoNotOptimize(sqlite3_column_int64(s, c));
            } else {
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
                bytes += sqlite3_column_bytes(s, c);
            }
        }
    }
    benchmark::DoNotOptimize(bytes);
    sqlite3_finalize(s);
    return rows;
}

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The median time of the raw fetch of `st`.
double RawSeconds(sqlite3* db, const kit::SqlStatement& st) {
    // The median shrugs off a single slow run: 9, 4, 5, 4 and 6 ms sort to 4, 4, 5, 6, 9 and give
    // 5, where the mean would be 5.6.
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto t = std::chrono::steady_clock::now();
        RawFetch(db, st);
        times.push_back(Seconds(t));
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

// `total` and `paint` are sums in seconds over all iterations, so this belongs after the loop,
// when the iteration count is final. With 3 s over 10 iterations and a raw fetch of 0.1 s, x_raw
// is 0.3 / 0.1 = 3.
void Report(benchmark::State& state, Collection& c, const kit::SqlStatement& statement, double total,
            double paint) {
    const double raw = RawSeconds(c.session.Handle(), statement);
    state.counters["raw_ms"] = raw * 1e3;
    state.counters["x_raw"] = total / state.iterations() / raw;
    state.counters["paint_ms"] = paint / state.iterations() * 1e3;
}

// Runs `op` per iteration, then lets the window paint; reports the operation's time beside the
// raw fetch of `statement`, and the paint apart.
template <class Op>
void Measure(benchmark::State& state, Collection& c, QWidget& window, const kit::SqlStatement& statement,
             Op op) {
    // Shown and painted once beforehand, so that the first iteration does not carry the cost of
    // the window's first appearance.
    window.show();
    QApplication::processEvents();
    double total = 0;
    double paint = 0;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        op();
        const double s = Seconds(t);
        const auto p = std::chrono::steady_clock::now();
        QApplication::processEvents();
        paint += Seconds(p);
        total += s;
        // Only the operation's time is handed over; with UseManualTime that is what the library
        // reports, and the paint shows up just in its counter.
        state.SetIterationTime(s);
    }
    Report(state, c, statement, total, paint);
}

void ListOpen(benchmark::State& state) {
    Collection& c = CollectionOf(static_cast<int>(state.range(0)));
    std::unique_ptr<PcbsDlg> dlg;
    double total = 0;
    double paint = 0;
    for (auto _ : state) {
        // The previous dialog is destroyed before the clock starts. The pointer lives outside the
        // loop so that the last dialog is still there for the row count.
        dlg.reset();
        const auto t = std::chrono::steady_clock::now();
        dlg = std::make_unique<PcbsDlg>();
        const double s = Seconds(t);
        const auto p = std::chrono::steady_clock::now();
        dlg->show();
        QApplication::processEvents();
        paint += Seconds(p);
        total += s;
        state.SetIterationTime(s);
    }
    state.counters["rows"] = dlg->TAB_pcbs.GetCount();
    Report(state, c, PcbListStatement(0, {}, true), total, paint);
}

void StateFilter(benchmark::State& state) {
    Collection& c = CollectionOf(static_cast<int>(state.range(0)));
    PcbsDlg dlg;
    dlg.DL_State.SetData(c.deadState);
    Measure(state, c, dlg, PcbListStatement(c.deadState, {}, true), [&] { dlg.ApplyFilters(); });
    state.counters["rows"] = dlg.TAB_pcbs.GetCount();
}

void FaultTick(benchmark::State& state) {
    Collection& c = CollectionOf(static_cast<int>(state.range(0)));
    PcbsDlg dlg;
    kit::Option* box = dlg.Faults().Find(c.soundFault);
    dlg.show();
    QApplication::processEvents();
    // Each iteration is one tick: the box goes on (a load with the filter); it goes off untimed.
    double total = 0;
    double paint = 0;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        box->setChecked(true);
        const double s = Seconds(t);
        const auto p = std::chrono::steady_clock::now();
        QApplication::processEvents();
        paint += Seconds(p);
        total += s;
        state.SetIterationTime(s);
        state.PauseTiming();
        // Needed before the next round: ticking a box that is already on changes nothing, so no
        // load would be measured.
        box->setChecked(false);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    // The loop leaves the box off; it is ticked once more so that the row count is that of the
    // filtered list.
    box->setChecked(true);
    state.counters["rows"] = dlg.TAB_pcbs.GetCount();
    Report(state, c, PcbListStatement(0, {c.soundFault}, true), total, paint);
}

void GameHeader(benchmark::State& state) {
    Collection& c = CollectionOf(static_cast<int>(state.range(0)));
    PcbsDlg dlg;
    // Every click reverses the direction; the raw fetch is of the descending statement.
    Measure(state, c, dlg, PcbListStatement(0, {}, false), [&] { dlg.SortByColumn(0); });
    state.counters["rows"] = dlg.TAB_pcbs.GetCount();
}

void PcbEditor(benchmark::State& state) {
    Collection& c = CollectionOf(static_cast<int>(state.range(0)));
    int nodes = 0;
    for (auto _ : state) {
        // Unlike the list benchmarks, this time includes the first paint. The dialog's destruction
        // falls outside it, since that comes after SetIterationTime.
        const auto t = std::chrono::steady_clock::now();
        PcbDlg dlg;
        dlg.PrepareExisting(c.bigBoard);
        dlg.show();
        QApplication::processEvents(); // an editor is open once it shows
        nodes = dlg.TC_AnalysisAction.GetNodeCount();
        state.SetIterationTime(Seconds(t));
    }
    // One node is taken off the tree's count, as it is no log entry.
    state.counters["entries"] = nodes - 1;
    state.counters["faults"] = Faults;
}

} // namespace

BENCHMARK(ListOpen)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StateFilter)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FaultTick)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(GameHeader)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PcbEditor)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The collections sit in a static map that outlives main, so the default is cleared before
    // their sessions are destroyed and it would point at nothing.
    kit::Session::SetDefault(nullptr);
    return 0;
}

// Opening the reference lists on 20,000 rows, and sorting 20,000 games by maker name, each beside
// the raw SQLite fetch of the same rows in the same run.

#include "db/Schema.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "lists/GameDlg.h"
#include "lists/LookupMAKERIDMAKER_NAME.h"
#include "lists/MakerDlg.h"
#include "lists/PcbFaultDlg.h"
#include "lists/PcbTypeDlg.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int kRows = 20000;

QTemporaryDir* folder = nullptr;
kit::Session* db = nullptr;

QString Name(QRandomGenerator& random, const char* prefix) {
    static const char* syllables[] = {"ka", "ro", "mi", "tes", "zu", "lan", "do", "vi", "qu", "ny"};
    QString s = QString::fromLatin1(prefix);
    for (int i = 0; i < 3; ++i)
        s += QString::fromLatin1(syllables[random.bounded(10)]);
    return s + QString::number(random.bounded(100000));
}

void Fill(const char* insert, int count, const std::function<std::vector<kit::Value>(int)>& values) {
    kit::Transaction transaction(*db);
    kit::Sql sql(*db);
    for (int i = 0; i < count; ++i)
        sql.Execute(QString::fromLatin1(insert), values(i));
    transaction.Commit();
}

void MakeDatabase() {
    folder = new QTemporaryDir;
    db = new kit::Session;
    db->Open(folder->filePath(QStringLiteral("DUVO.db")));
    UpgradeSchema(*db);
    QRandomGenerator random(20240601);
    Fill("insert into MAKER(MAKER_NAME) values(?)", kRows,
         [&](int) { return std::vector<kit::Value>{Name(random, "")}; });
    // Every game of a maker that exists, spread over all the makers.
    Fill("insert into GAME(MAKER_ID, GAME_NAME) values(?, ?)", kRows, [&](int) {
        return std::vector<kit::Value>{static_cast<int>(random.bounded(kRows)) + 1, Name(random, "G ")};
    });
    Fill("insert into PCB_TYPE(LABEL) values(?)", kRows,
         [&](int) { return std::vector<kit::Value>{Name(random, "T ")}; });
    Fill("insert into PCB_FAULT(LABEL) values(?)", kRows,
         [&](int) { return std::vector<kit::Value>{Name(random, "F ")}; });
}

// The rows as SQLite gives them, read into texts: what any list must do at the least.
void RawFetch(benchmark::State& state, const char* select) {
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db->Handle(), select, -1, &st, nullptr);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                benchmark::DoNotOptimize(QString::fromUtf8(text, sqlite3_column_bytes(st, c)));
            }
            ++rows;
        }
        sqlite3_finalize(st);
        if (rows != kRows)
            state.SkipWithError("wrong row count");
    }
}

// Built, loaded and painted once, as the user first sees it.
template <class Dlg> void Open(benchmark::State& state) {
    for (auto _ : state) {
        Dlg dlg(*db);
        benchmark::DoNotOptimize(dlg.grab());
    }
}

void BM_Makers_RawFetch(benchmark::State& s) {
    RawFetch(s, "select ID, MAKER_NAME from MAKER order by MAKER_NAME");
}
void BM_Makers_Open(benchmark::State& s) {
    Open<MakerDlg>(s);
}
void BM_Games_RawFetch(benchmark::State& s) {
    RawFetch(s, "select ID, MAKER_ID, GAME_NAME from GAME order by GAME_NAME");
}
void BM_Games_Open(benchmark::State& s) {
    Open<GameDlg>(s);
}
void BM_PcbTypes_RawFetch(benchmark::State& s) {
    RawFetch(s, "select ID, LABEL from PCB_TYPE order by LABEL");
}
void BM_PcbTypes_Open(benchmark::State& s) {
    Open<PcbTypeDlg>(s);
}
void BM_PcbFaults_RawFetch(benchmark::State& s) {
    RawFetch(s, "select ID, LABEL from PCB_FAULT order by LABEL");
}
void BM_PcbFaults_Open(benchmark::State& s) {
    Open<PcbFaultDlg>(s);
}

// The database sorting the same games by maker name, with the names joined in.
void BM_GamesByMaker_RawFetch(benchmark::State& s) {
    RawFetch(s, "select GAME.ID, MAKER.MAKER_NAME, GAME.GAME_NAME from GAME left join MAKER on "
                "MAKER.ID = GAME.MAKER_ID order by MAKER.MAKER_NAME");
}

// A click on "Maker" with every name already cached: no statement at all.
void BM_GamesByMaker_Sort(benchmark::State& state) {
    GameDlg dlg(*db);
    dlg.SortByColumn(0);
    for (auto _ : state)
        dlg.SortByColumn(0);
}

// The same click once the cache has expired: one select per maker, each only once.
void BM_GamesByMaker_SortColdCache(benchmark::State& state) {
    QDateTime now = QDateTime::currentDateTime();
    LookupMAKERIDMAKER_NAME::Instance().SetClock([&] { return now; });
    GameDlg dlg(*db);
    for (auto _ : state) {
        now = now.addSecs(601);
        dlg.SortByColumn(0);
    }
    LookupMAKERIDMAKER_NAME::Instance().SetClock({});
}

} // namespace

BENCHMARK(BM_Makers_RawFetch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Makers_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Games_RawFetch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Games_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PcbTypes_RawFetch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PcbTypes_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PcbFaults_RawFetch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PcbFaults_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GamesByMaker_RawFetch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GamesByMaker_Sort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GamesByMaker_SortColdCache)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    MakeDatabase();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete db;
    delete folder;
    return 0;
}

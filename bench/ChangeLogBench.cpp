// What the change log costs a write, paired: the same writes on the same file with the change
// log, and with its table dropped (as a file no DUVO of this version has opened keeps none).
//   a board saved: three of its fields changed by one checked write;
//   a board removed with 1,000 log entries and 50 photos of 2 MB each.
#include "bench/BenchData.h"
#include "boards/BoardRemoval.h"
#include "db/Schema.h"
#include "db/Tables.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/sql/StoredRow.h"

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

QString Fresh(bool logged) {
    const QString path = EmptyDatabase();
    kit::Session db;
    db.Open(path);
    UpgradeSchema(db);
    if (!logged)
        db.Execute(QStringLiteral("drop table CHANGE_LOG"));
    return path;
}

void BoardSave(benchmark::State& state) {
    kit::Session db;
    db.Open(Fresh(state.range(0) == 1));
    kit::Sql sql(db);
    sql.Execute(QStringLiteral("insert into PCB(GAME_ID, TAG, LOCATION_ID, LAST_TEST_DATE) values(1, 'A', 1, "
                               "'2011-03-05')"));
    const int64_t id = db.GetInsertedId();
    int i = 0;
    for (auto _ : state) {
        ++i;
        const kit::WriteOutcome o = kit::Write(
            db, kit::RowWrite::Update(PCB, ID, id, {TAG, LOCATION_ID, LAST_TEST_DATE},
                                      {QStringLiteral("T%1").arg(i), kit::Value(int64_t(i % 2 + 1)),
                                       QStringLiteral("2011-03-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0'))}));
        if (o != kit::WriteOutcome::Done)
            state.SkipWithError(db.GetLastError().toStdString().c_str());
    }
}

void BoardRemovalBench(benchmark::State& state) {
    kit::Session db;
    db.Open(Fresh(state.range(0) == 1));
    QByteArray photo(2 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator random(3);
    for (char& c : photo)
        c = static_cast<char>(random.bounded(256));
    for (auto _ : state) {
        state.PauseTiming();
        kit::Sql sql(db);
        db.Begin();
        sql.Execute(QStringLiteral("insert into PCB(GAME_ID, TAG) values(1, 'Doomed')"));
        const int64_t id = db.GetInsertedId();
        for (int e = 0; e < 1000; ++e)
            sql.Execute(QStringLiteral("insert into PCB_ACTION(PCB_ID, PARENT_ID, ACTION_DATE, COMMENTARY, FINISHED, "
                                       "ACTION_TYPE) values(?, ?, '2011-03-05 10:00:00', ?, '0', ?)"),
                        {id, e % 2, QStringLiteral("Entry %1 with a comment of some length").arg(e), e % 2});
        for (int p = 0; p < 50; ++p)
            sql.Execute(QStringLiteral("insert into PCB_PICTURE(PCB_ID, ADDED, IMAGE, THUMB, WIDTH, HEIGHT) "
                                       "values(?, '2024-01-02 03:04:05', ?, ?, 4000, 3000)"),
                        {id, kit::Value(photo), kit::Value(photo.left(20000))});
        db.Commit();
        state.ResumeTiming();
        if (BoardRemoval::Remove(db, id) != kit::WriteOutcome::Done)
            state.SkipWithError(db.GetLastError().toStdString().c_str());
        state.PauseTiming();
        // The change log's copy of the photos goes too, so that every round starts the same.
        sql.Execute(QStringLiteral("delete from CHANGE_LOG"));
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BoardSave)->ArgName("logged")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BoardRemovalBench)->ArgName("logged")->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// What the change log costs a write, paired: the same writes on the same file with the change
// log, and with its table dropped (as a file no DUVO of this version has opened keeps none).
//   a board saved: three of its fields changed by one checked write;
//   a board removed with 1,000 log entries and 50 photos of 2 MB each;
// and what it costs the file: a year of daily use, 20,000 actions of a collector's mix, on a
// file with the change log and on one without, their sizes compared, then the bytes of the
// pictures removed more than 30 days ago let go as the start-up does.
#include "bench/BenchData.h"
#include "boards/BoardRemoval.h"
#include "db/BoardHistory.h"
#include "db/RemovedItems.h"
#include "db/Schema.h"
#include "db/Tables.h"
#include "kit/sql/ChangeLog.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/sql/StoredRow.h"
#include "pictures/PictureFile.h"
#include "pictures/PictureStore.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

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

// A year of one collector's use, action by action, through the program's own writes: of every
// 100 actions 40 board saves, 25 log entries added, 15 entries edited, 8 pictures added, 4
// captions, 3 pictures removed, 3 entries removed, 1 board removed (with its log and pictures),
// 1 board added. Photos are `photoKb` KB each (the removed ones are the log's large part).
struct YearFigures {
    int64_t actions = 0, logRows = 0, logBytes = 0, pictureBytes = 0;
    int64_t fileBytes = 0, afterPurge = 0, freedByPurge = 0;
    double historyMs = 0; // "History…" read and put in words, for one board, at the year's end
};

int64_t FileSize(kit::Session& db) {
    kit::Sql sql(db);
    return sql.Execute(QStringLiteral("select page_count * page_size from pragma_page_count, pragma_page_size")) &&
                   sql.Fetch()
               ? sql[0].ToInt64()
               : 0;
}

YearFigures Year(bool logged, int actions, int photoKb) {
    YearFigures f;
    kit::Session db;
    db.Open(Fresh(logged));
    QRandomGenerator random(11);
    PreparedPicture photo;
    photo.image = QByteArray(photoKb * 1024, Qt::Uninitialized);
    for (char& c : photo.image)
        c = static_cast<char>(random.bounded(256));
    photo.thumb = photo.image.left(6 * 1024);
    photo.width = 4000;
    photo.height = 3000;
    std::vector<int64_t> boards, entries, pictures;
    const auto pick = [&](std::vector<int64_t>& from) -> int64_t {
        return from.empty() ? 0 : from[random.bounded(static_cast<quint32>(from.size()))];
    };
    const auto drop = [](std::vector<int64_t>& from, int64_t id) { from.erase(std::remove(from.begin(), from.end(), id), from.end()); };
    const auto addBoard = [&] {
        kit::WriteSeen seen;
        kit::Write(db, kit::RowWrite::Insert(PCB, {GAME_ID, PCB_TYPE_ID, PCB_STATE_ID, TAG, LOCATION_ID},
                                             {int64_t(random.bounded(1, 400)), 1, 6,
                                              QStringLiteral("T%1").arg(random.bounded(100000)), 1}),
                   &seen);
        boards.push_back(seen.insertedId);
        return seen.insertedId;
    };
    const auto addEntry = [&](int64_t board, int day) {
        const kit::ChangeAction action(db);
        kit::WriteSeen seen;
        kit::Write(db, kit::RowWrite::Insert(PCB_ACTION, {PCB_ID, PARENT_ID, ACTION_DATE, COMMENTARY, FINISHED, ACTION_TYPE},
                                             {board, int64_t(random.bounded(2)),
                                              QDate(2025, 1, 1).addDays(day).toString(QStringLiteral("yyyy-MM-dd 10:00:00")),
                                              QStringLiteral("Checked the %1 section; replaced a capacitor and reflowed the "
                                                             "edge connector, works for an hour")
                                                  .arg(random.bounded(1000)),
                                              QStringLiteral("0"), int64_t(random.bounded(2))}),
                   &seen);
        entries.push_back(seen.insertedId);
    };
    // A collection of 300 boards with a little log each, before the year starts (not timed).
    for (int b = 0; b < 300; ++b) {
        const int64_t id = addBoard();
        for (int e = 0; e < 3; ++e)
            addEntry(id, e);
    }
    db.Execute(QStringLiteral("delete from CHANGE_LOG"));
    const int64_t start = FileSize(db);
    for (int a = 0; a < actions; ++a) {
        const int day = a * 365 / actions;
        const int kind = static_cast<int>(random.bounded(100));
        const int64_t board = pick(boards);
        if (kind < 40) {
            kit::Write(db, kit::RowWrite::Update(PCB, ID, board, {PCB_STATE_ID, LAST_TEST_DATE, TAG},
                                                 {int64_t(random.bounded(1, 9)),
                                                  QDate(2025, 1, 1).addDays(day).toString(QStringLiteral("yyyy-MM-dd")),
                                                  QStringLiteral("T%1").arg(random.bounded(100000))}));
        } else if (kind < 65) {
            addEntry(board, day);
        } else if (kind < 80) {
            kit::Write(db, kit::RowWrite::Update(PCB_ACTION, ID, pick(entries), {COMMENTARY},
                                                 {QStringLiteral("Edited: the fault was a cold joint at %1, now fixed")
                                                      .arg(random.bounded(1000))}));
        } else if (kind < 88) {
            const int64_t id = PictureStore::Add(db, board, 0, photo);
            if (id)
                pictures.push_back(id);
        } else if (kind < 92) {
            const int64_t id = pick(pictures);
            kit::Sql sql(db);
            if (id && sql.Execute(QStringLiteral("select PCB_ID from PCB_PICTURE where ID = ?"), {id}) && sql.Fetch())
                PictureStore::SetCaption(db, sql[0].ToInt64(), 0, id,
                                         QStringLiteral("Solder side, %1").arg(random.bounded(1000)));
        } else if (kind < 95) {
            const int64_t id = pick(pictures);
            kit::Sql sql(db);
            if (id && sql.Execute(QStringLiteral("select PCB_ID from PCB_PICTURE where ID = ?"), {id}) && sql.Fetch())
                PictureStore::Remove(db, sql[0].ToInt64(), 0, id);
            drop(pictures, id);
        } else if (kind < 98) {
            const int64_t id = pick(entries);
            const kit::ChangeAction action(db);
            kit::Transaction t(db, kit::Transaction::Lock::Immediate);
            if (PictureStore::RemoveOfEntry(db, id) == kit::WriteOutcome::Done &&
                kit::Write(db, kit::RowWrite::Delete(PCB_ACTION, ID, id)) == kit::WriteOutcome::Done)
                t.Commit();
            drop(entries, id);
        } else if (kind < 99) {
            kit::Sql sql(db);
            std::vector<int64_t> gone;
            sql.Execute(QStringLiteral("select ID from PCB_PICTURE where PCB_ID = ?"), {board});
            while (sql.Fetch())
                gone.push_back(sql[0].ToInt64());
            sql.Execute(QStringLiteral("select ID from PCB_ACTION where PCB_ID = ?"), {board});
            while (sql.Fetch())
                drop(entries, sql[0].ToInt64());
            if (BoardRemoval::Remove(db, board) == kit::WriteOutcome::Done) {
                drop(boards, board);
                for (int64_t p : gone)
                    drop(pictures, p);
            }
            addBoard(); // the collection keeps its size
        } else {
            addBoard();
        }
    }
    f.actions = actions;
    f.fileBytes = FileSize(db) - start;
    if (logged) {
        kit::Sql sql(db);
        sql.Execute(QStringLiteral("select count(*), coalesce(sum(length(CHANGED) + length(TABLE_NAME) + "
                                   "length(COLUMN_NAME) + coalesce(length(OLD_VALUE), 0) + coalesce(length(NEW_VALUE), "
                                   "0) + 24), 0), coalesce(sum(case when COLUMN_NAME in ('IMAGE', 'THUMB') then "
                                   "length(OLD_VALUE) end), 0), count(distinct ACTION_ID) from CHANGE_LOG"));
        if (sql.Fetch()) {
            f.logRows = sql[0].ToInt64();
            f.logBytes = sql[1].ToInt64();
            f.pictureBytes = sql[2].ToInt64();
        }
        // A board's history at the year's end, as "History…" reads it and puts it in words.
        QElapsedTimer timer;
        timer.start();
        constexpr int Boards = 20;
        for (int b = 0; b < Boards; ++b) {
            std::vector<BoardHistory::Action> history;
            const int64_t board = pick(boards);
            BoardHistory::Read(db, board, history);
            for (const BoardHistory::Action& a : history)
                BoardHistory::Describe(db, a);
        }
        f.historyMs = double(timer.nsecsElapsed()) / 1e6 / Boards;
        // The year's dates, as a year of use would have stamped them; then the start-up's purge.
        const QDateTime now = QDateTime::currentDateTime();
        sql.Execute(QStringLiteral("update CHANGE_LOG set CHANGED = datetime(?, '-' || (365 - (ACTION_ID - "
                                   "(select min(ACTION_ID) from CHANGE_LOG)) * 365 / ?) || ' days')"),
                    {now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), int64_t(actions)});
        RemovedItems::PurgePictures(db, now.addDays(-30));
        sql.Execute(QStringLiteral("select freelist_count * page_size from pragma_freelist_count, pragma_page_size"));
        f.freedByPurge = sql.Fetch() ? sql[0].ToInt64() : 0;
        f.afterPurge = f.fileBytes - f.freedByPurge;
    }
    return f;
}

// One run of the year with the change log and one without: the counters are the figures.
void ChangeLogYear(benchmark::State& state) {
    const int photoKb = static_cast<int>(state.range(0));
    YearFigures with, without;
    for (auto _ : state) {
        with = Year(true, 20000, photoKb);
        without = Year(false, 20000, photoKb);
    }
    const double mb = 1024.0 * 1024.0;
    state.counters["actions"] = double(with.actions);
    state.counters["log_rows"] = double(with.logRows);
    state.counters["log_bytes_per_action"] = double(with.logBytes - with.pictureBytes) / double(with.actions);
    state.counters["removed_picture_MB"] = double(with.pictureBytes) / mb;
    state.counters["growth_logged_MB"] = double(with.fileBytes) / mb;
    state.counters["growth_unlogged_MB"] = double(without.fileBytes) / mb;
    state.counters["log_share_of_growth_MB"] = double(with.fileBytes - without.fileBytes) / mb;
    state.counters["file_bytes_per_action"] = double(with.fileBytes - without.fileBytes) / double(with.actions);
    state.counters["freed_by_30_day_purge_MB"] = double(with.freedByPurge) / mb;
    state.counters["logged_growth_after_purge_MB"] = double(with.afterPurge) / mb;
    state.counters["history_of_a_board_ms"] = with.historyMs;
}

} // namespace

BENCHMARK(BoardSave)->ArgName("logged")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BoardRemovalBench)->ArgName("logged")->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);
// Photos of 256 KB keep the run to a few hundred MB of disk; the picture figures grow with the
// photos' size, the rest does not.
BENCHMARK(ChangeLogYear)->ArgName("photo_kb")->Arg(256)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

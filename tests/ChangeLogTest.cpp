// The change log: every write DUVO makes is in it, in the write's transaction, with each changed
// column's old and new stored values exactly, one action per thing the user did.
#include "app/DUVO.h"
#include "db/Tables.h"
#include "kit/sql/StoredRow.h"
#include "reports/BoardImport.h"
#include "reports/CsvReader.h"
#include "tests/support/WriteAttempts.h"

#include <map>
#include <set>
#include <tuple>

namespace {

const QStringList Tables = {"MAKER", "GAME",  "PCB_TYPE", "PCB_STATE", "PCB_FAULT",
                            "PCB",   "PCB_ACTION", "LOCATION", "ORIGIN", "PCB_PICTURE"};

// (table, row, column) -> quote() of the stored value; NULLs are left out.
using Cells = std::map<std::tuple<QString, int64_t, QString>, QString>;
// (table, row, column, old, new), each value as quote() gives it.
using Change = std::tuple<QString, int64_t, QString, QString, QString>;

class ChangeLogTest : public CollectionFixture {
protected:
    void SetUp() override {
        CollectionFixture::SetUp();
        // The board to remove has a picture, whose bytes the log must keep, and a linked action.
        const int64_t analysis = Scalar("select ID from PCB_ACTION where PCB_ID = ?", {doomed}).ToInt64();
        ASSERT_TRUE(Exec("insert into PCB_ACTION(PCB_ID, PARENT_ID, ACTION_DATE, COMMENTARY, FINISHED, "
                         "ACTION_TYPE) values(?, 1, '2011-03-06 10:00:00', 'Doomed action', '1', 1)",
                         {doomed}));
        ASSERT_TRUE(Exec("insert into PCB_PICTURE(PCB_ID, PCB_ACTION_ID, ADDED, IMAGE, THUMB, WIDTH, HEIGHT) "
                         "values(?, ?, '2024-01-02 03:04:05', x'00ff10', x'0102', 3, 1)",
                         {doomed, analysis}));
    }

    std::map<QString, std::set<QString>> Blobs() {
        std::map<QString, std::set<QString>> blobs;
        for (const QString& t : Tables)
            for (const auto& r : Rows("select name from pragma_table_info(?) where type = 'blob'", {t}))
                blobs[t].insert(r[0].ToText());
        return blobs;
    }

    Cells Snapshot() {
        Cells cells;
        for (const QString& t : Tables) {
            for (const auto& c : Rows("select name from pragma_table_info(?)", {t})) {
                const QString column = c[0].ToText();
                for (const auto& r : Rows(QString("select rowid, quote(%1) from %2 where %1 is not null")
                                              .arg(column, t)))
                    cells[{t, r[0].ToInt64(), column}] = r[1].ToText();
            }
        }
        return cells;
    }

    // What changed between two snapshots, as the log should tell it: a picture's bytes only
    // for a row that is gone.
    std::multiset<Change> Diff(const Cells& before, const Cells& after) {
        auto blobs = Blobs();
        std::set<std::tuple<QString, int64_t>> rowsAfter;
        for (const auto& [key, v] : after)
            rowsAfter.insert({std::get<0>(key), std::get<1>(key)});
        std::multiset<Change> out;
        auto keys = before;
        for (const auto& kv : after)
            keys.insert(kv);
        for (const auto& [key, unused] : keys) {
            const auto& [table, row, column] = key;
            const auto b = before.find(key);
            const auto a = after.find(key);
            const QString old = b == before.end() ? "NULL" : b->second;
            const QString now = a == after.end() ? "NULL" : a->second;
            if (old == now)
                continue;
            if (blobs[table].count(column) && rowsAfter.count({table, row}))
                continue;
            out.insert({table, row, column, old, now});
        }
        return out;
    }

    int64_t LastAction() { return Scalar("select coalesce(max(ACTION_ID), 0) from CHANGE_LOG").ToInt64(); }

    std::multiset<Change> Logged(int64_t after) {
        std::multiset<Change> out;
        for (const auto& r : Rows("select TABLE_NAME, ROW_ID, COLUMN_NAME, quote(OLD_VALUE), quote(NEW_VALUE) "
                                  "from CHANGE_LOG where ACTION_ID > ?",
                                  {after}))
            out.insert({r[0].ToText(), r[1].ToInt64(), r[2].ToText(), r[3].ToText(), r[4].ToText()});
        return out;
    }

    void ExpectLoggedExactly(const std::string& name, const Cells& before, int64_t lastAction) {
        const std::multiset<Change> diff = Diff(before, Snapshot());
        EXPECT_FALSE(diff.empty()) << name << " changed nothing";
        EXPECT_EQ(Logged(lastAction), diff) << name;
        // One thing the user did, one action, dated now.
        EXPECT_EQ(Scalar("select count(distinct ACTION_ID) from CHANGE_LOG where ACTION_ID > ?", {lastAction}),
                  kit::Value(1))
            << name;
        EXPECT_EQ(Scalar("select count(*) from CHANGE_LOG where ACTION_ID > ? and "
                         "abs(julianday(CHANGED) - julianday('now', 'localtime')) > 0.01",
                         {lastAction}),
                  kit::Value(0))
            << name;
    }
};

TEST_F(ChangeLogTest, EveryWriteOfEveryWindowIsLoggedWithItsExactOldAndNewValues) {
    DUVO main(session);
    RecordingUi ui;
    for (const WriteAttempt& a : Attempts()) {
        ui.Reset();
        const Cells before = Snapshot();
        const int64_t last = LastAction();
        ASSERT_TRUE(Run(a, main, ui)) << a.name << " could not be attempted";
        ASSERT_TRUE(IsStored(a)) << a.name;
        ExpectLoggedExactly(a.name, before, last);
    }
}

TEST_F(ChangeLogTest, AnImportIsOneActionWithEveryRowItAdded) {
    BoardImport import(ReadCsv("Game,Maker,Type,State,Tag,Location\n"
                               "New game,New maker,Original,Dead,IMP-1,New place\n"
                               "Strider,Capcom,Original,Dead,IMP-2,\n"));
    import.GuessColumns();
    ASSERT_TRUE(import.Resolve(session));
    ASSERT_EQ(import.Boards().size(), 2u);
    const Cells before = Snapshot();
    const int64_t last = LastAction();
    ASSERT_TRUE(import.Store(session, {}));
    ExpectLoggedExactly("import", before, last);
    // The log keeps each value's type: a key as an integer, a tag as a text.
    EXPECT_EQ(Scalar("select typeof(NEW_VALUE) || typeof(ROW_ID) from CHANGE_LOG where ACTION_ID > ? and "
                     "TABLE_NAME = 'PCB' and COLUMN_NAME = 'TAG' and NEW_VALUE = 'IMP-1'",
                     {last}),
              kit::Value("textinteger"));
}

// A value another program stored in an unusual type is logged in that type, not as DUVO would
// have written it, and a column set to what it held already is not logged.
TEST_F(ChangeLogTest, OldValuesKeepTheirStoredTypeAndUnchangedColumnsAreLeftOut) {
    ASSERT_TRUE(Exec("update PCB set TAG = x'4b656570', LAST_TEST_DATE = 2455626.5 where ID = ?", {keep}));
    kit::Session& db = session;
    const int64_t last = LastAction();
    ASSERT_EQ(kit::Write(db, kit::RowWrite::Update(PCB, ID, keep, {TAG, LAST_TEST_DATE, LOCATION_ID},
                                                   {kit::Value("Kept"), kit::Value(2455626.5),
                                                    kit::Value(shelf)})),
              kit::WriteOutcome::Done);
    EXPECT_EQ(Rows("select COLUMN_NAME, typeof(OLD_VALUE), quote(OLD_VALUE), quote(NEW_VALUE) from CHANGE_LOG "
                   "where ACTION_ID > ?",
                   {last}),
              (std::vector<std::vector<kit::Value>>{{"TAG", "blob", "X'4B656570'", "'Kept'"}}));
}

} // namespace

/*
 * Checks the text form of fault options and the tree shape of a repair log on plain in-memory
 * values, without a database session. A log is a list of entries, each an id with its parent's
 * number, and that number is a position in the list, so it can go stale when entries move. The
 * shape tests pin how numbers resolve to parents. The renumbering tests build on that: a log
 * before and one after a change go into Renumber, which returns the numbers to rewrite.
 */
#include "db/RepairLog.h"
#include "db/FaultOptions.h"

#include <gtest/gtest.h>
#include <random>

TEST(FaultOptions, EncodesEveryFaultInOrder) {
    // Unticked faults are written too, as 0, so the text keeps each fault passed in and not just
    // the ticked ones.
    EXPECT_EQ(FaultOptions::Encode({{2, false}, {3, false}, {6, true}}), "2:0;3:0;6:1;");
    EXPECT_EQ(FaultOptions::Encode({}), "");
}

// Ids are compared whole, so 13 never matches 3, and a leading space spoils the match. An id that
// isn't a number is skipped rather than read as 0, while any non-zero number after the colon, such
// as 2, counts as ticked.
TEST(FaultOptions, ReadsStoredTextsTidyOrNot) {
    const struct {
        const char* stored;
        int64_t id;
        bool ticked;
    } cases[] = {
        {"2:0;3:0;6:1;", 6, true}, {"2:0;3:0;6:1;", 3, false}, {"2:0;3:0;6:1;", 4, false},
        {"2:0;3:0;6:1", 6, false},                         // text after the last ";" is never read
        {"3:1;3:0;", 3, true},     {"3:0;3:1;", 3, false}, // the first entry decides
        {"3;3:1;", 3, true},                               // an entry without ":" matches nothing
        {"a:1;3:1;", 3, true},     {"x:1;", 0, false},         {":1;", 0, false},
        {"3:x;", 3, false},        {"3:;", 3, false},          {"3:2;", 3, true},
        {"3:1:1;", 3, false},      {"13:1;", 3, false},        {"3:1;", 13, false},
        {" 3:1;", 3, false},       {"-1:1;", -1, true},        {"", 3, false},
        {";;;", 3, false},         {"3:1;;", 3, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FaultOptions::IsTicked(QString::fromUtf8(c.stored), c.id), c.ticked)
            << c.stored << " id " << c.id;
}

namespace {
std::vector<int> Parents(const RepairLog& log) {
    std::vector<int> out;
    for (int i = 0; i < log.Count(); ++i)
        out.push_back(log.ParentOf(i));
    return out;
}
} // namespace

TEST(RepairLog, ShapeOfTidyAndUntidyLogs) {
    const struct {
        const char* what;
        // The second value is the parent's number counted from 1, with 0 for the root.
        std::vector<RepairLog::Entry> entries;
        // Indexes counted from 0, with -1 for the root, so a stored 2 resolves to 1.
        std::vector<int> parents;
        // A parent comes before its children even when it stands later in the log.
        std::vector<int> order;
    } cases[] = {
        {"tidy", {{10, 0}, {11, 1}, {12, 0}, {13, 2}}, {-1, 0, -1, 1}, {0, 1, 2, 3}},
        {"parent later in the log", {{10, 2}, {11, 0}}, {1, -1}, {1, 0}},
        {"numbers naming no other entry", {{10, 5}, {11, -3}, {12, 3}}, {-1, -1, -1}, {0, 1, 2}},
        {"a loop of two", {{10, 2}, {11, 1}}, {-1, 0}, {0, 1}},
        {"a loop with a tail", {{10, 0}, {11, 3}, {12, 4}, {13, 2}}, {-1, -1, 3, 1}, {0, 1, 3, 2}},
        // The tail (the first entry) is met first; of the loop 2 -> 3 -> 4 -> 2, the earliest
        // member goes to the root, not the tail nor the entry through which the loop was entered.
        {"a loop entered through a tail", {{10, 4}, {11, 3}, {12, 4}, {13, 2}}, {3, -1, 3, 1}, {1, 3, 0, 2}},
        {"siblings keep log order", {{10, 3}, {11, 0}, {12, 0}, {13, 3}}, {2, -1, -1, 2}, {1, 2, 0, 3}},
    };
    for (const auto& c : cases) {
        const RepairLog log(c.entries);
        EXPECT_EQ(Parents(log), c.parents) << c.what;
        EXPECT_EQ(log.AddOrder(), c.order) << c.what;
    }
    const RepairLog log({{10, 0}, {11, 1}});
    EXPECT_EQ(log.NumberOf(11), 2);
    // An unknown id gives 0, which can't be mistaken for a position because numbers start at 1.
    EXPECT_EQ(log.NumberOf(99), 0);
    EXPECT_EQ(log.ParentIdOf(11), 10);
    EXPECT_EQ(log.ParentIdOf(10), 0);
}

TEST(RepairLog, ALongChainNeedsNoDeepRecursion) {
    // Each action linked under the one before, stored in reverse date order.
    std::vector<RepairLog::Entry> entries;
    const int n = 200000;
    // Entry i names number i + 2, which is index i + 1; the last entry gets 0 and is the only
    // root, so the order must run from n - 1 down to 0.
    for (int i = 0; i < n; ++i)
        entries.push_back({i + 1, i + 2 <= n ? i + 2 : 0});
    const RepairLog log(entries);
    ASSERT_EQ(static_cast<int>(log.AddOrder().size()), n);
    EXPECT_EQ(log.AddOrder().front(), n - 1);
    EXPECT_EQ(log.AddOrder().back(), 0);
}

// Changes pair an entry's id with its new number, listing only entries whose stored number must
// differ. When 12 is put before 10 and 11, entry 10 moves from number 1 to 2, so 11 is rewritten
// to 2. A new entry has no parent in the earlier log, so parentOfNew supplies it by id.
TEST(RepairLog, RenumberKeepsEveryParentWhenNumbersShift) {
    const struct {
        const char* what;
        std::vector<RepairLog::Entry> before;
        std::vector<RepairLog::Entry> after;
        std::map<int64_t, int64_t> parentOfNew;
        std::vector<std::pair<int64_t, int64_t>> changes;
    } cases[] = {
        {"an analysis dated first", {{10, 0}, {11, 1}}, {{12, 0}, {10, 0}, {11, 1}}, {}, {{11, 2}}},
        {"an action dated before its parent", {{10, 0}}, {{12, 1}, {10, 0}}, {{12, 10}}, {{12, 2}}},
        {"an entry removed", {{10, 0}, {11, 0}, {12, 2}}, {{11, 0}, {12, 2}}, {}, {{12, 1}}},
        {"a parent re-dated last", {{10, 0}, {11, 0}, {12, 1}}, {{11, 0}, {12, 1}, {10, 0}}, {}, {{12, 3}}},
        {"nothing shifts", {{10, 0}, {11, 1}}, {{10, 0}, {11, 1}, {12, 2}}, {{12, 11}}, {}},
        {"an action under the root keeps naming itself",
         {{10, 7}, {11, 0}},
         {{11, 0}, {10, 7}},
         {},
         {{10, 2}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RepairLog::Renumber(RepairLog(c.before), RepairLog(c.after), c.parentOfNew), c.changes)
            << c.what;
}

// Random logs, random moves of one entry to another place (as a re-dating does) and removals of
// leaves: after the rewrite every remaining entry hangs under the same entry as before.
TEST(RepairLog, RenumberIsSoundOnRandomLogs) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 2000; ++round) {
        const int n = 1 + static_cast<int>(rng() % 12);
        std::vector<RepairLog::Entry> entries;
        for (int i = 0; i < n; ++i)
            entries.push_back({100 + i, static_cast<int64_t>(rng() % (n + 3)) - 1});
        const RepairLog before(entries);
        std::vector<RepairLog::Entry> changed = entries;
        const int from = static_cast<int>(rng() % n);
        const RepairLog::Entry moved = changed[from];
        changed.erase(changed.begin() + from);
        bool removed = false;
        if (rng() % 3 == 0) {
            bool hasChildren = false;
            for (int i = 0; i < n; ++i)
                hasChildren |= before.ParentOf(i) == from;
            removed = !hasChildren;
        }
        if (!removed)
            changed.insert(changed.begin() + rng() % (changed.size() + 1), moved);
        // Still holds the old numbers at the new positions, which is the state Renumber has to
        // correct.
        RepairLog after(changed);
        for (const auto& [id, parent] : RepairLog::Renumber(before, after))
            for (auto& e : changed)
                if (e.id == id)
                    e.parent = parent;
        // Built again because the shape must be resolved from the rewritten numbers.
        after = RepairLog(changed);
        for (const auto& e : changed)
            ASSERT_EQ(after.ParentIdOf(e.id), before.ParentIdOf(e.id))
                << "round " << round << " entry " << e.id;
    }
}

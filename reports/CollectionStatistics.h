#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace kit {
class Session;
}

// The collection at a glance; each figure is read with one statement through `session` (a worker
// thread reads through a connection of its own). When `failed` is given it tells whether that read
// failed (the session holds why), so that no figure passes a part of the collection for the whole.
namespace CollectionStatistics {

struct StateCount {
    int64_t id = 0; // 0 for boards without a state, or whose state is gone
    QString label;
    int ink = -1, paper = -1;
    int boards = 0;
};
// Every state in the states' own order, boards or not; then the boards without one, if any.
std::vector<StateCount> BoardsPerState(kit::Session& session, bool* failed = nullptr);

struct FaultCount {
    int64_t id = 0;
    QString label;
    int boards = 0;
};
// Every fault by label, with the boards on which it is ticked as the board editor reads them.
std::vector<FaultCount> BoardsPerFault(kit::Session& session, bool* failed = nullptr);

struct MonthCount {
    QDate month; // its first day
    int entries = 0;
};
// Repair-log entries per month over the 24 months that end with `today`'s, oldest first.
std::vector<MonthCount> EntriesPerMonth(kit::Session& session, const QDate& today, bool* failed = nullptr);

// A state the board works in: its label says "working" ("Fully working", "Working with things to
// be done"), and not "not working" or "non-working".
bool IsWorkingState(const QString& label);
// Boards brought back to working per month over the 24 months that end with `today`'s, oldest
// first: changes of a board's state from one that is not working to one that is, as the change
// log keeps them (so DUVO's own changes only). A change that was undone, and the undo itself,
// do not count. `entries` holds the count.
std::vector<MonthCount> BroughtBackPerMonth(kit::Session& session, const QDate& today, bool* failed = nullptr);

struct Untested {
    int64_t id = 0;
    QString game, tag;
    QDate tested;
    int days = 0; // since the last test, up to `today`
};
struct UntestedBoards {
    std::vector<Untested> boards; // the ten tested longest ago, oldest first
    int neverTested = 0;          // boards with no test date at all
};
UntestedBoards LongestUntested(kit::Session& session, const QDate& today, int count = 10,
                               bool* failed = nullptr);

} // namespace CollectionStatistics

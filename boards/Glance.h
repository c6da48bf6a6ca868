#pragma once

#include "kit/sql/Value.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace kit {
class Session;
}

// What the main window shows of the collection, each part read with one statement: the boards
// on the bench, the boards changed last, and the counts. Every read returns false when the
// statement failed (the session holds why); what it gave is then not to be shown as the whole.
namespace Glance {

struct Colours {
    int ink = -1, paper = -1; // the state's colours; -1 for none
};

// A board with at least one action not finished. The board's newest open action is the one shown.
struct BenchBoard {
    int64_t id = 0;
    QString game; // "Maker - Game" as the PCB list shows it; "" without a game
    QString tag;
    QString state;
    Colours colours;
    kit::Value actionDate; // the open action's ACTION_DATE as stored
    QString comment;
    kit::Value latest; // the newest entry of the whole log, as stored
};
// Every board on the bench, the one whose log moved last first.
bool ReadBench(kit::Session& db, std::vector<BenchBoard>& out);

// A board whose record or log changed lately. What the file keeps of a change: the dates of the
// log entries, the board's last test date and the dates pictures were added. The newest of them
// is the board's change date.
struct ChangedBoard {
    int64_t id = 0;
    QString game;
    QString tag;
    kit::Value changed; // as stored
};
// The `count` boards changed last, newest first. Found among the newest 1,000 log entries and
// pictures and the newest test dates, through their indexes: a board with more than 990 of the
// newest entries could leave fewer than `count` boards listed.
bool ReadRecentlyChanged(kit::Session& db, int count, std::vector<ChangedBoard>& out);

struct StateCount {
    int64_t stateId = 0; // 0: no state, or one that is not in the list of states
    QString label;
    Colours colours;
    int64_t boards = 0;
};
struct Counts {
    int64_t boards = 0;
    int64_t neverTested = 0; // no test date
    std::vector<StateCount> states; // states with boards, in the states' order; no state last
};
bool ReadCounts(kit::Session& db, Counts& out);

// The board whose tag is exactly `tag`; 0 when none has it or more than one does.
int64_t BoardWithTag(kit::Session& db, const QString& tag);

// "Maker - Game" as the lists show it.
QString GameText(const QString& maker, const QString& game);
// A stored date (and time) shown as the user reads dates; the stored text when it is no date.
QString ShownDate(const kit::Value& stored, bool withTime = false);

} // namespace Glance

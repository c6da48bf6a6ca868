#pragma once

#include "kit/sql/Value.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <map>
#include <tuple>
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
    int64_t action = 0;    // the open action shown
    kit::Value actionDate; // its ACTION_DATE as stored
    QString comment;
};

// The bench as the main window keeps it: what each row shows and no more, its texts in one
// buffer and each game and state once, so that a bench of a hundred thousand boards takes a few
// megabytes. A comment is kept as the row shows it, on one line and cut; CommentIsWhole() says
// whether that is all of it (else ActionComment() reads it for the one row that wants it).
class BenchRows {
public:
    struct State {
        QString label;
        Colours colours;
    };
    int Size() const { return static_cast<int>(rows_.size()); }
    int64_t Id(int row) const { return rows_[row].id; }
    const QString& Game(int row) const { return games_[rows_[row].game]; }
    QString Tag(int row) const;
    const State& StateOf(int row) const { return states_[rows_[row].state]; }
    QString Since(int row) const; // the open action's date as the user reads dates
    QString Comment(int row) const;
    bool CommentIsWhole(int row) const { return rows_[row].whole; }
    int64_t Action(int row) const { return rows_[row].action; }
    // The row of board `id`; -1 when it is not on the bench.
    int Find(int64_t id) const;

    void Add(const BenchBoard& board);
    void Clear();
    // Gives back the room kept for further rows.
    void Squeeze();

private:
    struct Row {
        int64_t id, action;
        uint64_t start; // of its texts in text_: tag, date, comment
        uint32_t game, state;
        uint32_t tag, since, comment; // lengths
        bool whole;
    };
    QString Text(uint64_t from, uint32_t size) const;

    std::vector<Row> rows_;
    QString text_;
    std::vector<QString> games_;
    QHash<QString, uint32_t> gameIndex_;
    std::vector<State> states_;
    std::map<std::tuple<QString, int, int>, uint32_t> stateIndex_;
};
// Every board on the bench, the one whose log moved last first.
bool ReadBench(kit::Session& db, BenchRows& out);
// The whole comment of the log entry `action`; "" when it has none or is gone.
QString ActionComment(kit::Session& db, int64_t action);
// A comment of several lines shown on one, and not so long that drawing it takes time.
QString OneLine(const QString& text);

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

// Whether the collection has a board; true too when that could not be read (the parts will say why).
bool HasBoards(kit::Session& db);

// The board whose tag is exactly `tag`; 0 when none has it or more than one does.
int64_t BoardWithTag(kit::Session& db, const QString& tag);

// "Maker - Game" as the lists show it.
QString GameText(const QString& maker, const QString& game);
// A stored date (and time) shown as the user reads dates; the stored text when it is no date.
QString ShownDate(const kit::Value& stored, bool withTime = false);

} // namespace Glance

#pragma once

#include "kit/sql/StoredRow.h"
#include "kit/sql/Value.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace kit {
class Session;
}

// A board's history as the change log keeps it: what was done to the board's row, its repair
// log and its pictures, one action per thing the user did, each of which can be undone.
namespace BoardHistory {

// One logged column of one row.
struct Change {
    int64_t logId = 0; // the CHANGE_LOG row
    QString table;
    int64_t row = 0;
    QString column;
    kit::Value oldValue, newValue; // as stored
};

struct Action {
    int64_t id = 0; // its ACTION_ID
    QDateTime when;
    std::vector<Change> changes; // in the order they were written
    bool undone = false;         // undone since, by an undo or a restore
    int64_t undoes = 0;          // the action this one undid, if it was an undo
};

// The actions that touched board `pcbId` since it was last added, newest first; false when
// the log could not be read (the session holds why). A file without a change log has none.
bool Read(kit::Session& session, int64_t pcbId, std::vector<Action>& out);

// The action's changes in words, one line each, values as the windows show them: names of
// states, games, locations, faults; dates in the one date format.
QStringList Describe(kit::Session& session, const Action& action);
// One line for the action itself: its date and what kind of thing it was.
QString Heading(const Action& action);

// Whether the action can be undone: not undone already, and not the board's own addition.
bool CanUndo(const Action& action);

// Applies the reverse of `action` as one new action, through the checked write: Changed when a
// field it would set back was changed since (unless `overwrite`), Removed when it was undone
// already or there is nothing left to undo, OwnerRemoved when the board is gone. A removal is put
// back as "Recently removed" puts it back. `undoAction` gets the new action's number.
kit::WriteOutcome Undo(kit::Session& session, int64_t pcbId, const Action& action, bool overwrite,
                       int64_t* undoAction = nullptr);

// The newest action on board `pcbId` after action `after` that changed its repair log or its
// pictures and is not undone (Ctrl+Z in the board editor); false when there is none or the log
// could not be read.
bool LastLogChange(kit::Session& session, int64_t pcbId, int64_t after, Action& out);
// "analysis added", "picture removed", ... : what Ctrl+Z would undo, for its menu entry.
QString ShortWhat(const Action& action);
// The newest action number in the log, 0 when none (or no log).
int64_t LastActionId(kit::Session& session);

} // namespace BoardHistory

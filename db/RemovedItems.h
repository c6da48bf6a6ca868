#pragma once

#include "kit/sql/StoredRow.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

namespace kit {
class Session;
}

// What the user removed, as the change log keeps it: boards with their log and pictures,
// single log entries with theirs, and single pictures. Each can be put back whole, once.
namespace RemovedItems {

struct Item {
    int64_t action = 0;   // the removal's ACTION_ID
    bool board = false;   // a board, or one entry of a board's log
    bool picture = false; // or one picture of a board or of an entry
    int64_t rowId = 0;    // the board's or the entry's ID when removed
    QDateTime removed;    // when
    QString what;         // "Strider (S-1)", the entry's comment, or the picture's board
};

// Newest first; false when the log could not be read (the session holds why).
bool List(kit::Session& session, std::vector<Item>& out);

// Puts the removal `action` back in one transaction, as one action of its own: each row with its
// stored values exactly, under its old ID when that is free, else under a new one, the log
// following its board (and the pictures their board and entry) in the same order, so that the
// log keeps its shape. An entry or a picture goes back only under its board (OwnerRemoved
// otherwise), a picture of an entry only under that entry (ParentRemoved otherwise). `id` gets
// the board's or the entry's ID as restored. Removed when there is nothing (left) to restore.
kit::WriteOutcome Restore(kit::Session& session, int64_t action, int64_t& id);

// Lets go of the bytes of the pictures removed before `before` (the records are kept); false
// when that failed.
bool PurgePictures(kit::Session& session, const QDateTime& before);
// Every removal leaves the list, and the bytes of its pictures are let go.
bool Empty(kit::Session& session);

} // namespace RemovedItems

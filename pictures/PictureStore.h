#pragma once

#include "kit/sql/StoredRow.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <set>
#include <vector>

struct PreparedPicture;
namespace kit {
class Session;
}

// A picture as the strips show it: everything but the original bytes.
struct PictureThumb {
    int64_t id = 0;
    QString caption;
    QByteArray thumb;
    int width = 0;
    int height = 0;
};

// The pictures of boards and of their log entries in PCB_PICTURE, each read and write on the session
// given. A board's own pictures have no entry (entry 0 here, NULL in the file). Failures leave the
// session's error.
class PictureStore {
public:
    // In the order they were added; false when they could not all be read.
    static bool ReadThumbs(kit::Session& session, int64_t pcbId, int64_t entryId,
                           std::vector<PictureThumb>& out);
    // The picture's bytes as they were given; empty when it can't be read.
    static QByteArray ReadImage(kit::Session& session, int64_t id);
    // Every write below is refused, storing nothing, when the board (or the entry) the picture
    // hangs under is no longer stored: OwnerRemoved for the board, Removed for the entry.
    // The new picture's id, or 0, with the outcome in `outcome` when given.
    static int64_t Add(kit::Session& session, int64_t pcbId, int64_t entryId, const PreparedPicture& picture,
                       kit::WriteOutcome* outcome = nullptr);
    static kit::WriteOutcome SetCaption(kit::Session& session, int64_t pcbId, int64_t entryId, int64_t id,
                                        const QString& caption);
    static kit::WriteOutcome Remove(kit::Session& session, int64_t pcbId, int64_t entryId, int64_t id);
    // For the removal of a board or of one log entry, inside the caller's transaction on `session`.
    static kit::WriteOutcome RemoveOfBoard(kit::Session& session, int64_t pcbId);
    static kit::WriteOutcome RemoveOfEntry(kit::Session& session, int64_t entryId);
    // The board's log entries that have pictures; false when they could not all be read.
    static bool EntriesWithPictures(kit::Session& session, int64_t pcbId, std::set<int64_t>& out);
};

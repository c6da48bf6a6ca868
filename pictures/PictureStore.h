#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <set>
#include <vector>

struct PreparedPicture;

// A picture as the strips show it: everything but the original bytes.
struct PictureThumb {
    int64_t id = 0;
    QString caption;
    QByteArray thumb;
    int width = 0;
    int height = 0;
};

// The pictures of boards and of their log entries in PCB_PICTURE, on the default session. A board's
// own pictures have no entry (entry 0 here, NULL in the file). Failures leave the session's error.
class PictureStore {
public:
    // In the order they were added; false when they could not all be read.
    static bool ReadThumbs(int64_t pcbId, int64_t entryId, std::vector<PictureThumb>& out);
    // The picture's bytes as they were given; empty when it can't be read.
    static QByteArray ReadImage(int64_t id);
    // The new picture's id, or 0.
    static int64_t Add(int64_t pcbId, int64_t entryId, const PreparedPicture& picture);
    static bool SetCaption(int64_t id, const QString& caption);
    static bool Remove(int64_t id);
    // For the removal of a board or of one log entry, inside the caller's transaction.
    static bool RemoveOfBoard(int64_t pcbId);
    static bool RemoveOfEntry(int64_t entryId);
    // The board's log entries that have pictures; false when they could not all be read.
    static bool EntriesWithPictures(int64_t pcbId, std::set<int64_t>& out);
};

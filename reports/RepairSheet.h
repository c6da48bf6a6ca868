#pragma once

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QPagedPaintDevice;
class QTextCursor;
class QTextDocument;

namespace kit {
class Session;
}

// One board's sheet, to print or to send: its game and maker, type, state in its colours, tag,
// location, origin, last test and ticked faults, beside the QR code of its label; then its whole
// repair log as an indented, dated list; then its pictures with their captions, two per row, when
// the file keeps pictures.
//
// The sheet keeps the board's fields, the log's shape (each entry's key and depth) and the
// pictures' captions and sizes; the entries' texts and the pictures themselves are read as each
// page is laid out and painted, so that a log of any length prints in the same memory.
class RepairSheet {
public:
    struct Entry {
        int depth = 0; // 0 for an entry hanging from the log's root
        QDateTime date;
        bool analysis = true;
        bool finished = false;
        QString commentary;
    };
    struct Picture {
        QString caption;
        QImage image; // null when the stored bytes are not an image
    };

    RepairSheet(kit::Session& session, int64_t pcbId);
    ~RepairSheet();

    bool IsFound() const { return found; }
    // Whether a read failed (the session holds why): the sheet would then pass a part for the whole.
    // A read that fails while the pages are made sets it too, and the page goes without that part.
    bool ReadFailed() const { return readFailed; }
    QString Game() const { return game; } // "Maker - Game", or "" for a board without one
    // The whole log in the sheet's order, and every picture, each read anew (to check what prints).
    std::vector<Entry> Log() const;
    std::vector<Picture> Pictures() const;

    // The sheet laid out for pages of the printer's size, then printed on it, page by page. Gives
    // the number of pages.
    int Print(QPagedPaintDevice& printer) const;

private:
    struct Place; // an entry's key, depth and kind, in the sheet's order
    struct Shown; // a picture's key, caption and size on paper
    struct Span;  // a page: from where, in the document of which part on
    struct Page;  // the lengths of a page

    void ReadBoard(int64_t pcbId);
    void ReadLog(int64_t pcbId);
    void ReadPictures(int64_t pcbId);
    Entry ReadEntry(const Place& place) const;
    QImage ReadPicture(int64_t rowid) const;
    // The parts of the sheet, in order: its head (title, fields, the log's heading), each log
    // entry, the pictures' heading, each row of two pictures.
    int PartCount() const;
    // Lays out in `doc` the parts from `first` on, until the document is taller than `until` or
    // the parts run out; `images` decodes the pictures to paint them. Gives the top of each part
    // laid out (first to last) and the blocks that must stay on the page of the block after them.
    std::vector<qreal> Compose(QTextDocument& doc, const Page& page, int first, qreal until, bool images,
                               std::vector<int>& keepWithNext) const;
    void ComposePart(QTextCursor& c, QTextDocument& doc, const Page& page, int part, bool images,
                     std::vector<int>& keepWithNext) const;
    // Every page of the sheet, each with the document its part begins.
    std::vector<Span> Paginate(const Page& page) const;

    kit::Session& session;
    int64_t id;
    bool found = false;
    mutable bool readFailed = false;
    QString game, maker, type, state, tag, location, origin;
    int ink = -1, paper = -1;
    QDate tested;
    QStringList faults;
    std::vector<Place> log;
    std::vector<Shown> pictures;
};

// "Repair sheet…" of the board editor: the sheet of board `pcbId` in a print preview.
void ShowRepairSheet(kit::Session& session, int64_t pcbId);

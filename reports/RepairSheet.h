#pragma once

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <set>
#include <vector>

namespace kit {
class Session;
}

class QPagedPaintDevice;
class QTextDocument;

// One board's sheet, to print or to send: its game and maker, type, state in its colours, tag,
// location, origin, last test and ticked faults, beside the QR code of its label; then its whole
// repair log as an indented, dated list; then its pictures with their captions, two per row, when
// the file keeps pictures.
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
    bool ReadFailed() const { return readFailed; }
    QString Game() const { return game; } // "Maker - Game", or "" for a board without one
    const std::vector<Entry>& Log() const { return log; }
    const std::vector<Picture>& Pictures() const { return pictures; }

    // The sheet laid out for pages of the printer's size, then printed on it.
    void Print(QPagedPaintDevice& printer) const;

private:
    void ReadBoard(kit::Session& session, int64_t pcbId);
    void ReadLog(kit::Session& session, int64_t pcbId);
    void ReadPictures(kit::Session& session, int64_t pcbId);
    // Fills `doc`, whose text width is set; `pt` is the length of a point in its units, `page`
    // the height of a page. Gives the blocks that must stay on the page of the block after them.
    std::set<int> Build(QTextDocument& doc, qreal pt, qreal page) const;
    // Where each page begins, in the document's coordinates.
    static std::vector<qreal> PageTops(QTextDocument& doc, qreal page, const std::set<int>& keepWithNext);

    int64_t id;
    bool found = false;
    bool readFailed = false;
    QString game, maker, type, state, tag, location, origin;
    int ink = -1, paper = -1;
    QDate tested;
    QStringList faults;
    std::vector<Entry> log;
    std::vector<Picture> pictures;
};

// "Repair sheet…" of the board editor: the sheet of board `pcbId` in a print preview.
void ShowRepairSheet(kit::Session& session, int64_t pcbId);

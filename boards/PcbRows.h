#pragma once

#include "kit/sql/Value.h"

#include <QDate>
#include <QString>
#include <atomic>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kit {
class Session;
class Statement;
} // namespace kit

// Every board of the collection in memory, as the PCB list needs it: the references resolved
// to the rows of the small tables, the state id and the ticked faults kept for the filters.
// Filters, orders and removals then work on these rows without reading the file again. A
// board is listed whatever it lacks: a missing game, type, state or location gives an empty
// cell, as in the list's statement.
class PcbRows {
public:
    struct Game {
        QString text;   // "Maker - Game"
        int maker = -1; // index into Makers()
        QString name;
        bool nameNull = true;
    };
    struct Named {
        int64_t id = 0;
        QString text;
        QString other;            // an origin's NAME (its text is its ORIGIN, the place)
        int ink = -1, paper = -1; // states only
    };
    struct Board {
        int64_t id = 0;
        int64_t stateId = 0; // as stored: the state filter compares it
        bool stateNull = true;
        int32_t game = -1, type = -1, state = -1, location = -1, origin = -1; // -1: missing
        QString tag;
        QDate tested;
        bool removed = false;
    };

    // Positions by ID: a plain table for the usual small, dense IDs, a hash for the others.
    class IdIndex {
    public:
        void Clear();
        void Set(int64_t id, int at);
        void Erase(int64_t id);
        int Find(int64_t id) const;

    private:
        std::vector<int> dense_;
        std::unordered_map<int64_t, int> sparse_;
        int64_t count_ = 0;
    };

    // Reads every board. `faults` (id, label) are the faults the list offers, in box order: only
    // those are remembered as ticked or not.
    // False when a read failed: the error is left on the session and no board is kept.
    bool Load(kit::Session& session, const std::vector<std::pair<int64_t, QString>>& faults);
    // The same, the boards read in pieces on connections of their own to the file at `path`
    // (read-only), at the same time as the small tables on `session`.
    bool LoadInPieces(kit::Session& session, const QString& path,
                      const std::vector<std::pair<int64_t, QString>>& faults);
    // Reads board `id` again (after an edit, or a new one); -1 when it is not in the file. A read
    // that fails leaves the board as it was.
    int Reload(kit::Session& session, int64_t id);
    void Remove(int board);

    int Count() const { return static_cast<int>(boards_.size()); }
    int Listed() const { return Count() - removed_; } // boards not removed
    const Board& At(int board) const { return boards_[board]; }
    int IndexOf(int64_t id) const;
    const IdIndex& Positions() const { return boardAt_; }

    // Held by a reader on another thread (the search) while it reads the rows: a change
    // meanwhile (Load, Reload, Remove) is refused, loudly, instead of racing with it.
    class Reading {
    public:
        explicit Reading(const PcbRows& rows) : rows_(rows) { ++rows_.readers_; }
        ~Reading() { --rows_.readers_; }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        const PcbRows& rows_;
    };

    // The boards that pass the state filter (0: every state) and have every ticked box (box
    // indexes) stored as ticked, as the board editor reads the stored faults, in the maker/game order,
    // ascending or descending; boards with the same maker and game stay in ID order. With
    // `only`, a board must also be set in it (a search's boards found).
    std::vector<int> Filtered(int64_t stateFilter, const std::vector<int>& tickedBoxes, bool ascending,
                              const std::vector<bool>* only = nullptr) const;
    bool HasFault(int board, int box) const;
    // The board's place in the maker/game order; boards of one maker and game share it.
    int Rank(int board) const;

    // Texts of a board's cells.
    kit::AttrText GameCell(int board) const;
    const QString& MakerName(int board) const;
    const QString& GameName(int board) const;
    // Texts held once for every board that shows them: a cell shares the text, it makes no copy.
    const QString& TypeLabel(int board) const { return Label(types_, boards_[board].type); }
    const QString& LocationLabel(int board) const { return Label(locations_, boards_[board].location); }
    const QString& StateLabel(int board) const { return Label(states_, boards_[board].state); }
    const QString& OriginPlace(int board) const { return Label(origins_, boards_[board].origin); }
    QString OriginName(int board) const;
    QString FaultLabels(int board) const; // ticked faults' labels in box order, comma-separated

    // Counts and newest dates of the boards' logs, read on first use.
    bool LoadLogSummary(kit::Session& session); // false when the read failed
    bool HasLogSummary() const { return !logCount_.empty(); }
    int LogCount(int board) const;
    QDate LastEntry(int board) const;

    const std::vector<Game>& Games() const { return games_; }
    const std::vector<Named>& Makers() const { return makers_; }
    const std::vector<Named>& Types() const { return types_; }
    const std::vector<Named>& States() const { return states_; }
    const std::vector<Named>& Locations() const { return locations_; }
    const std::vector<Named>& Origins() const { return origins_; }

private:
    static const QString& Label(const std::vector<Named>& list, int i) {
        return i < 0 ? none_ : list[i].text;
    }
    static const QString none_;
    static const QString noGame_;
    void CheckUnread() const;
    void LoadReferences(kit::Session& session);
    void RankGames();
    // A reference kept aside while the boards are read: one whose ID does not fit the index field.
    struct Wide {
        size_t board;
        int reference; // 0 game, 1 type, 2 location, 3 origin
        int64_t id;
    };
    // Boards as read, their references still IDs, until the small tables are there to resolve them.
    struct Piece {
        std::vector<Board> boards;
        std::vector<uint64_t> bits;
        std::vector<Wide> wide;
        bool failed = false;
    };
    void Clear(const std::vector<std::pair<int64_t, QString>>& faults);
    void ReadPiece(kit::Session& session, int64_t from, int64_t to, Piece& piece) const;
    void ReadBoard(Piece& piece, size_t board, const kit::Statement& statement, std::vector<uint64_t>& decided) const;
    bool Finish(const std::vector<Piece*>& pieces);
    void Resolve(size_t board);
    void Order();
    uint64_t* FaultWords(int board) { return &faultBits_[static_cast<size_t>(board) * words_]; }
    const uint64_t* FaultWords(int board) const { return &faultBits_[static_cast<size_t>(board) * words_]; }

    std::vector<Named> makers_, types_, states_, locations_, origins_;
    std::vector<Game> games_;
    std::vector<int> gameRank_;  // per game, its place in the maker/game order
    int missingRank_ = 0;        // a board without a game: NULL maker, NULL game
    std::vector<int> ascending_; // every board in the maker/game order, then ID
    IdIndex makerAt_, gameAt_, typeAt_, stateAt_, locationAt_, originAt_;
    std::vector<int64_t> faultIds_;
    std::vector<QString> faultLabels_;
    IdIndex faultAt_;
    size_t words_ = 1; // 64-bit words of fault bits per board
    std::vector<Board> boards_;
    std::vector<uint64_t> faultBits_;
    IdIndex boardAt_;
    int removed_ = 0;
    bool failed_ = false;
    std::vector<Wide> wide_;
    std::vector<int32_t> logCount_;
    std::vector<QDate> lastEntry_;
    mutable std::atomic<int> readers_{0};
};

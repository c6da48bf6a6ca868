/*
 * Keeps the boards in memory and filters, sorts and describes them without further queries. A load
 * runs in fixed steps: Clear() sets up the fault boxes, ReadPiece() reads boards with their
 * references still as IDs, LoadReferences() reads the small tables, and Finish() joins the pieces,
 * turns IDs into places and computes the maker/game order. From then on a board is known by its
 * place in boards_, which stays valid until the next load because Remove() only marks a board and
 * Reload() overwrites or appends.
 */
#include "boards/PcbRows.h"

#include "db/FaultOptions.h"
#include "db/StateColors.h"
#include "kit/sql/Dates.h"
#include "kit/sql/Session.h"
#include "kit/sql/Statement.h"
#include "kit/ui/Colors.h"

#include <QStringList>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <numeric>
#include <thread>
#include <sqlite3.h> // the storage classes a column is read by
#include <tuple>

namespace {

// A prepared statement stepped row by row: the boards are read straight from SQLite, without a
// value object per cell, since there may be a million of them. A statement that fails, to
// prepare or at any step, leaves its error on the session and sets `failed`.
class Rows {
public:
    // `failed` is only ever set, never reset, so one flag can gather the outcome of several
    // statements; it has to outlive this object.
    Rows(kit::Session& session, const char* sql, bool& failed)
        : st_(session, QString::fromLatin1(sql)), failed_(failed) {
        if (!st_.IsValid())
            failed_ = true;
    }
    bool Next() {
        // A statement that could not be prepared acts as an empty result, so callers can loop
        // without checking it first.
        if (!st_.IsValid())
            return false;
        const kit::Statement::Step step = st_.Next();
        if (step == kit::Statement::Step::Failed)
            failed_ = true;
        return step == kit::Statement::Step::Row;
    }
    void Bind(int i, int64_t v) {
        if (!st_.BindInt64(i, v))
            failed_ = true;
    }
    const kit::Statement& Get() const { return st_; }

private:
    kit::Statement st_;
    bool& failed_;
};

using Row = kit::Statement;

QByteArray Bytes(const Row& st, int c) {
    int n = 0;
    const char* p = st.Utf8(c, n);
    // Copies the bytes, since SQLite's own buffer is good only until the next step. NULL gives an
    // empty array, so callers that must tell NULL from "" ask IsNull().
    return p ? QByteArray(p, n) : QByteArray();
}

// A reference as the join sees it: only an integer can equal a row's ID.
bool Reference(const Row& st, int c, int64_t& id) {
    if (st.Type(c) != SQLITE_INTEGER)
        return false;
    id = st.Int64(c);
    return true;
}

// A stored date by the one date rule; the common storage form is read in place, without a copy.
QDate StoredDate(const Row& st, int c) {
    switch (st.Type(c)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return kit::Value(st.Double(c)).ToDate();
    case SQLITE_TEXT:
        break;
    default:
        // NULL and blobs give an invalid QDate, which stands for "no date" throughout.
        return {};
    }
    int n = 0;
    const char* p = st.Utf8(c, n);
    QDate date;
    if (kit::ReadStorageDate(p, n, date))
        return date;
    return kit::Value(QString::fromUtf8(p, n)).ToDate();
}

// PCB_STATE.INK and PAPER as every window reads them (a value of the stored kind, then the one rule).
int Colour(const Row& st, int c) {
    switch (st.Type(c)) {
    case SQLITE_INTEGER:
        return StateColor(kit::Value(static_cast<int64_t>(st.Int64(c))));
    case SQLITE_FLOAT:
        return StateColor(kit::Value(st.Double(c)));
    case SQLITE_NULL:
        return StateColor(kit::Value());
    default:
        return StateColor(kit::Value(st.Text(c)));
    }
}

} // namespace

void PcbRows::IdIndex::Clear() {
    dense_.clear();
    sparse_.clear();
    count_ = 0;
}

void PcbRows::IdIndex::Set(int64_t id, int at) {
    // Counts calls, not distinct IDs, and Erase() does not lower it; it only steers how far the
    // dense table may grow.
    ++count_;
    // Small IDs index a plain vector, outliers go to the map. The limit is at least 65536 and
    // grows with the count: ID 70000 set first goes to the map, but set as the 20000th entry
    // (limit 80000) it goes to the vector. This bounds the memory a single huge ID can cost.
    if (id >= 0 && id < std::max<int64_t>(1 << 16, 4 * count_)) {
        // Grows at least twofold so that rising IDs do not resize on each call: size 64 and ID 100
        // give 128 slots. New slots hold -1, meaning no entry.
        if (id >= static_cast<int64_t>(dense_.size()))
            dense_.resize(std::max<size_t>(static_cast<size_t>(id) + 1, dense_.size() * 2), -1);
        dense_[id] = at;
    } else {
        sparse_[id] = at;
    }
}

void PcbRows::IdIndex::Erase(int64_t id) {
    if (id >= 0 && id < static_cast<int64_t>(dense_.size()))
        dense_[id] = -1;
    // Both stores are cleared, since the limit moves and an ID set twice may have landed in each.
    sparse_.erase(id);
}

int PcbRows::IdIndex::Find(int64_t id) const {
    // An empty dense slot is not yet an answer: the ID may have been set while the limit was lower
    // and so be in the map.
    if (id >= 0 && id < static_cast<int64_t>(dense_.size()) && dense_[id] >= 0)
        return dense_[id];
    if (sparse_.empty())
        return -1;
    const auto it = sparse_.find(id);
    return it == sparse_.end() ? -1 : it->second;
}

namespace {

int Find(const PcbRows::IdIndex& at, const Row& st, int c) {
    int64_t id = 0;
    return Reference(st, c, id) ? at.Find(id) : -1;
}

const char* const kBoards =
    "select ID, GAME_ID, PCB_TYPE_ID, PCB_STATE_ID, PCB_FAULT_OPTION, TAG, LOCATION_ID, "
    "ORIGIN_ID, LAST_TEST_DATE from PCB";

} // namespace

void PcbRows::LoadReferences(kit::Session& session) {
    // Fills one small table and its index from ID to place. Column 2 is either the second text or
    // the ink, so `colours` and `place` exclude each other.
    auto named = [&](const char* sql, std::vector<Named>& list, IdIndex& at, bool colours, bool place) {
        list.clear();
        at.Clear();
        Rows r(session, sql, failed_);
        while (r.Next()) {
            Named n;
            n.id = r.Get().Int64(0);
            n.text = r.Get().Text(1);
            if (place)
                n.other = r.Get().Text(2);
            if (colours) {
                n.ink = Colour(r.Get(), 2);
                n.paper = Colour(r.Get(), 3);
            }
            // Set before the push, when the list's size is the place the new entry will take.
            at.Set(n.id, static_cast<int>(list.size()));
            list.push_back(std::move(n));
        }
    };
    // ORIGIN's place comes first: it is what the board editor shows for an origin.
    named("select ID, MAKER_NAME from MAKER", makers_, makerAt_, false, false);
    named("select ID, LABEL from PCB_TYPE", types_, typeAt_, false, false);
    named("select ID, LABEL, INK, PAPER from PCB_STATE", states_, stateAt_, true, false);
    named("select ID, LABEL from LOCATION", locations_, locationAt_, false, false);
    named("select ID, ORIGIN, NAME from ORIGIN", origins_, originAt_, false, true);

    // The maker/game order is SQLite's: NULL first, then texts by their UTF-8 bytes.
    std::vector<bool> makerNull(makers_.size());
    std::vector<QByteArray> makerBytes(makers_.size());
    {
        // Matched to makers_ by position, so this statement has to return its rows in the same
        // order as the one that filled makers_; the size check guards against rows added in
        // between.
        Rows r(session, "select ID, MAKER_NAME from MAKER", failed_);
        for (size_t i = 0; r.Next() && i < makers_.size(); ++i) {
            makerNull[i] = r.Get().IsNull(1);
            makerBytes[i] = Bytes(r.Get(), 1);
        }
    }
    using Key = std::tuple<bool, QByteArray, bool, QByteArray>;
    std::vector<Key> keys;
    games_.clear();
    gameAt_.Clear();
    Rows r(session, "select ID, MAKER_ID, GAME_NAME from GAME", failed_);
    while (r.Next()) {
        Game g;
        g.maker = Find(makerAt_, r.Get(), 1);
        g.name = r.Get().Text(2);
        g.nameNull = r.Get().IsNull(2);
        const QString maker = g.maker < 0 ? QString() : makers_[g.maker].text;
        g.text =
            maker.isEmpty() || g.name.isEmpty() ? maker + g.name : maker + QStringLiteral(" - ") + g.name;
        const bool mNull = g.maker < 0 || makerNull[g.maker];
        // The flags are negated because false sorts before true: a NULL maker gets false and comes
        // ahead of even an empty name.
        keys.emplace_back(!mNull, mNull ? QByteArray() : makerBytes[g.maker], !g.nameNull, Bytes(r.Get(), 2));
        gameAt_.Set(r.Get().Int64(0), static_cast<int>(games_.size()));
        games_.push_back(std::move(g));
    }
    // A board without a game sorts as a NULL maker and a NULL game name.
    keys.emplace_back(false, QByteArray(), false, QByteArray());
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    std::vector<int> ranks(keys.size(), 0);
    int rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // Equal keys share a rank: sorted keys A, A, B get 0, 0, 1. Boards of games with the same
        // maker and name therefore form one group, as they would in SQL.
        if (i > 0 && keys[order[i - 1]] < keys[order[i]])
            ++rank;
        ranks[order[i]] = rank;
    }
    // The extra key was added last, so its rank is at the back; it is removed again to leave one
    // rank per game. No key is smaller, so this rank is 0.
    missingRank_ = ranks.back();
    ranks.pop_back();
    gameRank_ = std::move(ranks);
}

void PcbRows::CheckUnread() const {
    // A caller that changes the rows under the search's feet is a fault of the program: better
    // stopped here than a list made of freed memory.
    if (readers_ != 0)
        qFatal("PcbRows changed while the search reads them (pause the search first)");
}

void PcbRows::Clear(const std::vector<std::pair<int64_t, QString>>& faults) {
    CheckUnread();
    failed_ = false;
    faultIds_.clear();
    faultLabels_.clear();
    faultAt_.Clear();
    for (const auto& [id, label] : faults) {
        faultAt_.Set(id, static_cast<int>(faultIds_.size()));
        faultIds_.push_back(id);
        faultLabels_.push_back(label);
    }
    // One bit per fault, 64 to a word: 64 faults take one word, 65 take two. With no faults there
    // is still one, so each board has a word to point at.
    words_ = std::max<size_t>(1, (faultIds_.size() + 63) / 64);
    boards_.clear();
    faultBits_.clear();
    boardAt_.Clear();
    removed_ = 0;
    logCount_.clear();
    lastEntry_.clear();
}

bool PcbRows::Load(kit::Session& session, const std::vector<std::pair<int64_t, QString>>& faults) {
    Clear(faults);
    LoadReferences(session);
    // One piece over the whole range of int64_t, so negative IDs are read too.
    Piece all;
    ReadPiece(session, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), all);
    return Finish({&all});
}

bool PcbRows::LoadInPieces(kit::Session& session, const QString& path,
                           const std::vector<std::pair<int64_t, QString>>& faults) {
    Clear(faults);
    // The boards by ID in two halves, each on a connection of its own, while this one reads the
    // small tables; then the references are resolved here.
    int64_t low = 0, high = -1;
    {
        Rows r(session, "select min(ID), max(ID) from PCB", failed_);
        if (r.Next() && !r.Get().IsNull(0)) {
            low = r.Get().Int64(0);
            high = r.Get().Int64(1);
        }
    }
    // IDs 1 to 9 give 0 + 4 = 4: one piece ends at 4, the other starts at 5. Halving before adding
    // keeps the sum from overflowing. An empty table gives 0 from the defaults.
    const int64_t middle = low / 2 + high / 2; // never past either end, whatever their signs
    Piece first, second;
    // Runs on its own thread, so a failure goes to the piece and not to failed_, which
    // LoadReferences() may be writing meanwhile. The read uses only what Clear() has already set
    // up: the fault index and the word count.
    auto read = [this, &path](int64_t from, int64_t to, Piece& piece) {
        kit::Session db;
        if (!db.OpenReadOnly(path)) {
            piece.failed = true;
            return;
        }
        db.SetBusyTimeout(2000);
        ReadPiece(db, from, to, piece);
    };
    // The outer bounds are the limits of the type, not low and high, so a board added after those
    // were read still falls into a piece.
    std::thread one(read, std::numeric_limits<int64_t>::min(), middle, std::ref(first));
    std::thread two(read, middle + 1, std::numeric_limits<int64_t>::max(), std::ref(second));
    LoadReferences(session);
    // Both threads write to locals of this function, so they have to end before Finish() takes the
    // pieces.
    one.join();
    two.join();
    return Finish({&first, &second});
}

void PcbRows::ReadPiece(kit::Session& session, int64_t from, int64_t to, Piece& piece) const {
    const QByteArray select = QByteArray(kBoards) + " where ID between ? and ?";
    Rows r(session, select.constData(), piece.failed);
    r.Bind(1, from);
    r.Bind(2, to);
    // Scratch space for ReadBoard(), made once here to spare an allocation per board.
    std::vector<uint64_t> decided(words_);
    while (r.Next()) {
        piece.boards.emplace_back();
        piece.bits.resize(piece.boards.size() * words_, 0);
        ReadBoard(piece, piece.boards.size() - 1, r.Get(), decided);
    }
}

bool PcbRows::Finish(const std::vector<Piece*>& pieces) {
    for (Piece* piece : pieces) {
        failed_ |= piece->failed;
        // Taken before the append: it is the shift for this piece's wide references. With 500
        // boards already joined, the piece's board 3 becomes 503.
        const size_t at = boards_.size();
        if (boards_.empty()) {
            boards_ = std::move(piece->boards);
            faultBits_ = std::move(piece->bits);
        } else {
            std::move(piece->boards.begin(), piece->boards.end(), std::back_inserter(boards_));
            faultBits_.insert(faultBits_.end(), piece->bits.begin(), piece->bits.end());
        }
        for (const Wide& w : piece->wide)
            wide_.push_back({w.board + at, w.reference, w.id});
        *piece = Piece();
    }
    // All or nothing: after any failed read, of a small table too, the list is left empty instead
    // of partly filled.
    if (failed_) {
        boards_.clear();
        faultBits_.clear();
    }
    // Resolving comes before ordering, because the order is looked up by a game's place and not by
    // its ID.
    for (size_t board = 0; board < boards_.size(); ++board)
        Resolve(board);
    wide_.clear();
    Order();
    return !failed_;
}

namespace {

// A reference as read, before the small tables are: its ID when it fits in the index field, kWide
// when it is kept aside, -1 when it names no row (NULL, a text).
constexpr int32_t kWide = -3;

int32_t RawReference(const Row& st, int c, int64_t& wide) {
    int64_t id = 0;
    if (!Reference(st, c, id))
        return -1;
    // ID 5 is stored as 5. ID -7 would look like a marker and 3000000000 does not fit in 32 bits,
    // so both are kept aside.
    if (id >= 0 && id <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(id);
    wide = id;
    return kWide;
}

} // namespace

void PcbRows::ReadBoard(Piece& piece, size_t board, const kit::Statement& st, std::vector<uint64_t>& decided) const {
    Board& b = piece.boards[board];
    b.id = st.Int64(0);
    // The order game, type, location, origin is shared with Resolve(): a wide reference records
    // only its position k, so both lists have to change together.
    int32_t* refs[] = {&b.game, &b.type, &b.location, &b.origin};
    const int columns[] = {1, 2, 6, 7};
    for (int k = 0; k < 4; ++k) {
        int64_t wide = 0;
        *refs[k] = RawReference(st, columns[k], wide);
        if (*refs[k] == kWide)
            piece.wide.push_back({board, k, wide});
    }
    // The raw state ID is kept beside the later place, so that filtering by state works even when
    // PCB_STATE has no such row.
    b.stateNull = !Reference(st, 3, b.stateId);
    b.tag = st.Text(5);
    b.tested = StoredDate(st, 8);
    b.removed = false;
    uint64_t* bits = &piece.bits[board * words_];
    std::fill(bits, bits + words_, 0);
    std::fill(decided.begin(), decided.end(), 0);
    int faultBytes = 0;
    if (const char* p = st.Utf8(4, faultBytes))
        FaultOptions::ForEachEntry(p, faultBytes, [&](int64_t id, bool ticked) {
            const int box = faultAt_.Find(id);
            if (box < 0)
                return false;
            const uint64_t bit = uint64_t(1) << (box % 64);
            // `decided` is needed because a clear bit cannot tell "unticked" from "not seen yet":
            // an entry that unticks a fault has to hold against a later one that ticks it.
            if (decided[box / 64] & bit)
                return false; // the first entry for a fault decides
            decided[box / 64] |= bit;
            if (ticked)
                bits[box / 64] |= bit;
            return false;
        });
}

// Replaces IDs by places in the same fields, so it may run only once per freshly read board; a
// second run would take the places for IDs. Afterwards -1 means no row, whether the reference was
// NULL or named a missing one.
void PcbRows::Resolve(size_t board) {
    Board& b = boards_[board];
    const IdIndex* at[] = {&gameAt_, &typeAt_, &locationAt_, &originAt_};
    int32_t* refs[] = {&b.game, &b.type, &b.location, &b.origin};
    for (int k = 0; k < 4; ++k) {
        if (*refs[k] >= 0) {
            *refs[k] = at[k]->Find(*refs[k]);
        } else if (*refs[k] == kWide) {
            *refs[k] = -1;
            // A linear search, run only for references that were kept aside; the -1 set before it
            // stands if the ID is not in the table.
            for (const Wide& w : wide_)
                if (w.board == board && w.reference == k)
                    *refs[k] = at[k]->Find(w.id);
        }
    }
    b.state = b.stateNull ? -1 : stateAt_.Find(b.stateId);
    boardAt_.Set(b.id, static_cast<int>(board));
}

int PcbRows::Rank(int board) const {
    return boards_[board].game < 0 ? missingRank_ : gameRank_[boards_[board].game];
}

void PcbRows::Order() {
    const int n = Count();
    std::vector<int> byId(n);
    std::iota(byId.begin(), byId.end(), 0);
    if (!std::is_sorted(boards_.begin(), boards_.end(),
                        [](const Board& a, const Board& b) { return a.id < b.id; }))
        std::sort(byId.begin(), byId.end(), [&](int a, int b) { return boards_[a].id < boards_[b].id; });
    // Counted out by rank, each rank's boards in ID order.
    std::vector<int> start(games_.size() + 2, 0);
    for (int i : byId)
        ++start[Rank(i) + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    ascending_.assign(n, 0);
    for (int i : byId)
        ascending_[start[Rank(i)]++] = i;
}

// Brings one board in line with the database and returns its place, or -1 when its row is gone.
// References are looked up in the small tables as last loaded.
int PcbRows::Reload(kit::Session& session, int64_t id) {
    CheckUnread();
    Piece read;
    ReadPiece(session, id, id, read);
    int board = IndexOf(id);
    if (read.boards.empty()) {
        if (read.failed)
            return board; // unread: the board stays as it was
        if (board >= 0)
            Remove(board);
        return -1;
    }
    bool failed = false;
    if (board < 0) {
        boards_.emplace_back();
        faultBits_.resize(boards_.size() * words_, 0);
        board = Count() - 1;
        // Empty log vectors mean the summary was not loaded; otherwise they have to keep one entry
        // per board.
        if (!logCount_.empty()) {
            logCount_.push_back(0);
            lastEntry_.emplace_back();
        }
    } else if (boards_[board].removed) {
        --removed_;
    }
    boards_[board] = std::move(read.boards[0]);
    std::copy(read.bits.begin(), read.bits.begin() + static_cast<std::ptrdiff_t>(words_), FaultWords(board));
    wide_ = std::move(read.wide);
    // In the piece read the board's place was 0; Resolve() looks for its real one.
    for (Wide& w : wide_)
        w.board = static_cast<size_t>(board);
    Resolve(board);
    wide_.clear();
    // The whole order is redone, since the board may be new or have another game and so another
    // rank.
    Order();
    if (!logCount_.empty()) {
        Rows log(session, "select count(*), max(ACTION_DATE) from PCB_ACTION where PCB_ID = ?", failed);
        log.Bind(1, id);
        // An aggregate without "group by" returns a row even for an empty log: count 0 and a NULL
        // date, which clears the old figures.
        if (log.Next()) {
            logCount_[board] = static_cast<int>(log.Get().Int64(0));
            lastEntry_[board] = StoredDate(log.Get(), 1);
        }
    }
    return board;
}

void PcbRows::Remove(int board) {
    CheckUnread();
    if (board < 0 || board >= Count() || boards_[board].removed)
        return;
    // Only marked: erasing it would shift the places of all later boards, which callers and the
    // sorted order hold. The check above keeps a repeated call from counting it twice.
    boards_[board].removed = true;
    boardAt_.Erase(boards_[board].id);
    ++removed_;
}

int PcbRows::IndexOf(int64_t id) const {
    return boardAt_.Find(id);
}

bool PcbRows::HasFault(int board, int box) const {
    // Box 70 is bit 6 of word 1.
    return (FaultWords(board)[box / 64] >> (box % 64)) & 1;
}

std::vector<int> PcbRows::Filtered(int64_t stateFilter, const std::vector<int>& tickedBoxes, bool ascending,
                                   const std::vector<bool>* only) const {
    std::vector<uint64_t> need(words_, 0);
    // One mask for all ticked boxes, so a board is tested a word at a time. With nothing ticked
    // the mask is 0 and no board fails on faults.
    for (int box : tickedBoxes)
        need[box / 64] |= uint64_t(1) << (box % 64);
    // Decided in the boards' own order, which reads them front to back; the maker/game order
    // then only looks at the answers, a few bits per board instead of a board each.
    const size_t n = boards_.size();
    std::vector<bool> passes(n);
    for (size_t i = 0; i < n; ++i) {
        // `only` goes by place; a board past its end, such as one added after it was made, counts
        // as left out.
        if (only && (i >= only->size() || !(*only)[i]))
            continue;
        const Board& b = boards_[i];
        if (b.removed || (stateFilter != 0 && (b.stateNull || b.stateId != stateFilter)))
            continue;
        const uint64_t* bits = FaultWords(static_cast<int>(i));
        bool all = true;
        for (size_t w = 0; w < words_ && all; ++w)
            all = (bits[w] & need[w]) == need[w];
        passes[i] = all;
    }
    std::vector<int> out;
    out.reserve(n);
    if (ascending) {
        for (int i : ascending_)
            if (passes[i])
                out.push_back(i);
        return out;
    }
    // Descending: the groups of one maker and game in reverse, each group still in ID order.
    auto rank = [&](int i) { return boards_[i].game < 0 ? missingRank_ : gameRank_[boards_[i].game]; };
    size_t end = ascending_.size();
    while (end > 0) {
        // Walks back to the start of the group, then copies it forwards: boards A, B of rank 0 and
        // C of rank 1 come out as C, A, B. Simply reversing the list would turn the ID order round
        // as well.
        size_t begin = end - 1;
        while (begin > 0 && rank(ascending_[begin - 1]) == rank(ascending_[end - 1]))
            --begin;
        for (size_t k = begin; k < end; ++k)
            if (passes[ascending_[k]])
                out.push_back(ascending_[k]);
        end = begin;
    }
    return out;
}

kit::AttrText PcbRows::GameCell(int board) const {
    const Board& b = boards_[board];
    // A board without a game says so in grey instead of showing an empty coloured bar.
    if (b.game < 0 || games_[b.game].text.isEmpty())
        return {noGame_, kit::FromQColor(QColor(Qt::gray)), -1};
    const Named* state = b.state < 0 ? nullptr : &states_[b.state];
    // -1 means no colour of its own, as for a board whose state is missing.
    return kit::AttrText{games_[b.game].text, state ? state->ink : -1, state ? state->paper : -1};
}

// Lives as long as the program, so that the functions returning a reference have an empty text to
// refer to.
const QString PcbRows::none_;
const QString PcbRows::noGame_ = QStringLiteral("(no game)");

const QString& PcbRows::MakerName(int board) const {
    const int g = boards_[board].game;
    return g < 0 || games_[g].maker < 0 ? none_ : makers_[games_[g].maker].text;
}

const QString& PcbRows::GameName(int board) const {
    const int g = boards_[board].game;
    return g < 0 ? none_ : games_[g].name;
}

QString PcbRows::OriginName(int board) const {
    const int o = boards_[board].origin;
    return o < 0 ? QString() : origins_[o].other;
}

QString PcbRows::FaultLabels(int board) const {
    QStringList labels;
    // Labels come in the order of the fault list given at loading, not in the order the board
    // stored them.
    for (size_t box = 0; box < faultIds_.size(); ++box)
        if (HasFault(board, static_cast<int>(box)))
            labels << faultLabels_[box];
    return labels.join(QStringLiteral(", "));
}

bool PcbRows::LoadLogSummary(kit::Session& session) {
    // Starting from zeros matters: the grouped query returns no row for a board without log
    // entries.
    logCount_.assign(boards_.size(), 0);
    lastEntry_.assign(boards_.size(), QDate());
    bool failed = false;
    Rows r(session, "select PCB_ID, count(*), max(ACTION_DATE) from PCB_ACTION group by PCB_ID", failed);
    while (r.Next()) {
        int64_t id = 0;
        if (!Reference(r.Get(), 0, id))
            continue;
        const int board = IndexOf(id);
        // Entries of boards that are not loaded or were removed are passed over.
        if (board < 0)
            continue;
        logCount_[board] = static_cast<int>(r.Get().Int64(1));
        lastEntry_[board] = StoredDate(r.Get(), 2);
    }
    return !failed;
}

int PcbRows::LogCount(int board) const {
    // Before the summary is loaded the vector is empty, and each board reports 0 entries;
    // LastEntry() gives an invalid date in the same way.
    return board < static_cast<int>(logCount_.size()) ? logCount_[board] : 0;
}

QDate PcbRows::LastEntry(int board) const {
    return board < static_cast<int>(lastEntry_.size()) ? lastEntry_[board] : QDate();
}

/*
 * Finds the boards that hold every typed word, in their own cells or in their log entries, on a
 * search thread of its own that hands the result to the receiver. Search leaves the newest text in
 * pending_ and raises serial_; Run takes it, Find works it out, and the result goes out through
 * ready_ only while its serial is still the current one. Loader threads read the logs into blocks
 * of folded text, which Find scans as they arrive. mutex_ guards the requests and the result,
 * loadMutex_ the blocks and the loaders' error. The rows are changed between Pause and Resume,
 * with Changed called for a board to be read again.
 */
#include "boards/PcbSearch.h"

#include "boards/SearchText.h"
#include "kit/sql/Session.h"
#include "kit/sql/Statement.h"

#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>

namespace {

// A block is handed to the searches once its text reaches this size.
constexpr size_t kBlockText = size_t(1) << 20;
// The highest value there is, so the first entry found is lower and replaces it in ScanBlock.
constexpr int64_t kNoEntry = std::numeric_limits<int64_t>::max();

// One typed word with what it is found in among the small tables, worked out once per search.
struct Word {
    std::string text;
    // One flag per row of each small table, under the same index as the references in
    // PcbRows::Board.
    std::vector<bool> makers, games, types, states, locations, origins;
    // Per board, the lowest ID of the log entries holding the word; kNoEntry for none.
    std::unique_ptr<std::atomic<int64_t>[]> entry;

    explicit Word(const std::string& w) : text(w) {}
    // Bytes are compared as they are, so the text must have been folded before.
    bool In(const char* folded, size_t size) const {
        return text.size() <= size && memmem(folded, size, text.data(), text.size()) != nullptr;
    }
    bool In(const std::string& folded) const { return In(folded.data(), folded.size()); }
};

// Each table row is tested once here, so that testing a board later is only a lookup by its
// reference.
std::vector<bool> Hits(const Word& w, const std::vector<std::string>& folded) {
    std::vector<bool> out(folded.size());
    for (size_t i = 0; i < folded.size(); ++i)
        out[i] = w.In(folded[i]);
    return out;
}

// Keeps the order of the list: position i in the result is row i of the table.
template <class List, class Get> std::vector<std::string> FoldAll(const List& list, Get get) {
    std::vector<std::string> out;
    out.reserve(list.size());
    for (const auto& item : list)
        out.push_back(SearchText::Fold(get(item)));
    return out;
}

// What SQLite said of the session's failed read, with its extended code.
QString Why(const kit::Session& db) {
    return QStringLiteral("%1 (%2)").arg(db.GetLastError()).arg(db.GetLastErrorCode());
}

// Appends the folded text of column `c` of the row `st` is on to `block`, as one entry.
void AppendEntry(const kit::Statement& st, int c, int32_t board, int64_t id, PcbSearch::Block& block) {
    // The start is noted before the text is added. Two entries folded to "abc" and "de" give the
    // text "abc\nde\n" and the starts 0 and 4.
    block.starts.push_back(static_cast<uint32_t>(block.text.size()));
    block.boards.push_back(board);
    block.ids.push_back(id);
    int n = 0;
    const char* text = st.Utf8(c, n);
    SearchText::AppendFoldedUtf8(text, n, block.text);
    // Keeps the end of one entry and the start of the next from reading as one text.
    block.text += '\n';
}

// Where `word` is in each entry of `block`: the entry's board gets the lowest entry ID.
void ScanBlock(const PcbSearch::Block& block, Word& w) {
    const char* base = block.text.data();
    const char* end = base + block.text.size();
    const size_t n = block.starts.size();
    size_t e = 0;
    for (const char* p = base; p < end;) {
        // One search runs over the whole block rather than one per entry, which is why the entry
        // has to be worked out from the offset of the hit.
        const void* hit = memmem(p, static_cast<size_t>(end - p), w.text.data(), w.text.size());
        if (!hit)
            return;
        const auto offset = static_cast<uint32_t>(static_cast<const char*>(hit) - base);
        // Hits come in rising order, so e only moves forward. With starts 0, 4 and 9, a hit at 5
        // belongs to entry 1.
        while (e + 1 < n && block.starts[e + 1] <= offset)
            ++e;
        const int32_t board = block.boards[e];
        // ReadLog sets -1 on entries it has replaced.
        if (board >= 0) {
            std::atomic<int64_t>& first = w.entry[board];
            int64_t seen = first.load(std::memory_order_relaxed);
            // Several threads may lower the same board's ID at once. A failed exchange loads the
            // current value into seen, so the loop ends when this ID is stored or a lower one is
            // there.
            while (block.ids[e] < seen && !first.compare_exchange_weak(seen, block.ids[e]))
                ;
        }
        // The rest of the entry can tell nothing more.
        p = e + 1 < n ? base + block.starts[e + 1] : end;
    }
}

} // namespace

// The folded texts of the small tables, filled by PrepareIndex and compared with the words in
// Find.
struct PcbSearchTables {
    std::vector<std::string> makers, games, types, states, locations, origins;
};

PcbSearch::PcbSearch(const PcbRows& rows, QString dbPath, QObject* receiver, std::function<void(Result)> done)
    : rows_(rows), dbPath_(std::move(dbPath)), receiver_(receiver), done_(std::move(done)) {
    // Started in the body, when all members exist, because Run uses the mutex and the conditions
    // at once.
    thread_ = std::thread([this] { Run(); });
}

PcbSearch::~PcbSearch() {
    stopLoad_ = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        pending_.reset();
        // A Find still running sees that its serial is out of date and gives up at its next check.
        ++serial_;
    }
    wake_.notify_all();
    thread_.join();
    // Comes after the join because the search thread starts loaders itself.
    StopLoaders();
}

void PcbSearch::Prepare() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (prepared_ || prepare_)
            return;
        prepare_ = true;
        // Raised with the request already, before the search thread has woken up and started the
        // loaders.
        reading_ = true;
    }
    wake_.notify_all();
}

void PcbSearch::Search(const QString& text) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!prepared_)
            reading_ = true; // the first search reads the logs
        // Kept so that Resume can start the same search again.
        lastText_ = text;
        // A text not yet taken is overwritten, so only the newest one is searched, and the new
        // serial makes a running Find out of date.
        pending_.emplace(text, ++serial_);
        ready_.reset();
    }
    wake_.notify_all();
}

void PcbSearch::Cancel() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Without this, Resume would bring the cancelled search back. A running Find is not waited
    // for: its result is dropped by its serial.
    lastText_.clear();
    pending_.reset();
    ++serial_;
    ready_.reset();
}

void PcbSearch::Pause() {
    // The log readers go on: they read the file, not the rows.
    std::unique_lock<std::mutex> lock(mutex_);
    pending_.reset();
    ++serial_;
    // Run lowers running_ after its PcbRows::Reading has ended, so past this wait that search no
    // longer holds the rows.
    idle_.wait(lock, [this] { return !running_; });
    // Drops a result whose queued call has not run yet; its board indexes belong to the rows
    // before the change.
    ready_.reset();
}

void PcbSearch::Changed(int board) {
    // Called while paused: the search thread is idle.
    if (prepared_)
        reread_.push_back(board);
}

void PcbSearch::Resume() {
    QString text;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Copied out so that the lock is released before Search, which takes the same mutex.
        text = lastText_;
    }
    if (!text.trimmed().isEmpty())
        Search(text);
}

bool PcbSearch::Finish() {
    std::optional<Result> result;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Waits for the search under way and delivers its result on the calling thread instead of
        // through the queued call.
        idle_.wait(lock, [this] { return !running_ && !pending_; });
        // Empties ready_, so the queued call finds nothing and done_ is not called twice for one
        // result. Nothing here means it was delivered or dropped before.
        result.swap(ready_);
    }
    if (!result)
        return false;
    done_(std::move(*result));
    return true;
}

void PcbSearch::Run() {
    for (;;) {
        std::optional<std::pair<QString, uint64_t>> job;
        bool prepare = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || pending_ || prepare_; });
            if (quit_)
                return;
            job.swap(pending_);
            prepare = prepare_;
            prepare_ = false;
            // Set under the same lock that empties pending_, so Finish and Pause cannot see a
            // moment when a taken job counts as neither pending nor running.
            running_ = true;
        }
        std::optional<Result> result;
        {
            // Held for this block only: it must be released before running_ is lowered and Pause
            // lets the rows change.
            const PcbRows::Reading reading(rows_);
            if (prepare && !prepared_)
                PrepareIndex();
            if (job)
                result = Find(job->first, job->second);
        }
        bool deliver = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            running_ = false;
            // Search, Cancel and Pause raise serial_ under this mutex, so an outdated result
            // cannot slip in after the comparison.
            if (result && result->serial == serial_) {
                ready_ = std::move(result);
                deliver = true;
            }
        }
        idle_.notify_all();
        if (deliver && receiver_) {
            QMetaObject::invokeMethod(
                receiver_.data(),
                [this] {
                    // The call does not carry the result but takes it when it runs, so a Search,
                    // Cancel, Pause or Finish that came first leaves it nothing to deliver.
                    std::optional<Result> r;
                    {
                        std::lock_guard<std::mutex> lock(mutex_);
                        r.swap(ready_);
                    }
                    if (r)
                        done_(std::move(*r));
                },
                Qt::QueuedConnection);
        }
    }
}

void PcbSearch::FoldTag(int board) {
    const std::string folded = SearchText::Fold(rows_.At(board).tag);
    // Offset and length in tagText_: a folded tag of 3 bytes added after 10 bytes gives {10, 3}. A
    // tag folded again goes to the end and its old bytes stay, no longer pointed to.
    tags_[board] = {static_cast<uint32_t>(tagText_.size()), static_cast<uint32_t>(folded.size())};
    tagText_ += folded;
}

// The board's log as the file has it now; its entries read before are left out of the searches.
void PcbSearch::ReadLog(int board) {
    {
        std::lock_guard<std::mutex> lock(loadMutex_);
        for (auto& block : blocks_)
            for (int32_t& b : block->boards)
                if (b == board)
                    b = -1;
    }
    if (!session_->IsOpen())
        return;
    session_->ClearError();
    kit::Statement st(*session_,
                      QStringLiteral("select ID, COMMENTARY from PCB_ACTION where PCB_ID = ? order by ID"));
    auto block = std::make_unique<Block>();
    // Starts as Failed so that a bind that fails is reported like a read that fails.
    kit::Statement::Step step = kit::Statement::Step::Failed;
    if (st.BindInt64(1, rows_.At(board).id))
        while ((step = st.Next()) == kit::Statement::Step::Row)
            AppendEntry(st, 1, board, st.Int64(0), *block);
    if (step == kit::Statement::Step::Failed) {
        const QString why = Why(*session_);
        std::lock_guard<std::mutex> lock(loadMutex_);
        // Makes Find leave the logs out of this search, and the next search start the loaders
        // again.
        loadError_ = why;
    }
    if (!block->ids.empty()) {
        std::lock_guard<std::mutex> lock(loadMutex_);
        blocks_.push_back(std::move(block));
    }
}

void PcbSearch::PrepareIndex() {
    prepared_ = true;
    reread_.clear();
    // The logs are read while the boards' own texts are folded here.
    StartLoaders();
    tables_ = std::make_unique<PcbSearchTables>();
    tables_->makers = FoldAll(rows_.Makers(), [](const PcbRows::Named& n) { return n.text; });
    // Only the game's own name: the maker is matched through its own table, by Game::maker.
    tables_->games = FoldAll(rows_.Games(), [](const PcbRows::Game& g) { return g.name; });
    tables_->types = FoldAll(rows_.Types(), [](const PcbRows::Named& n) { return n.text; });
    tables_->states = FoldAll(rows_.States(), [](const PcbRows::Named& n) { return n.text; });
    tables_->locations = FoldAll(rows_.Locations(), [](const PcbRows::Named& n) { return n.text; });
    tables_->origins = FoldAll(rows_.Origins(),
                               [](const PcbRows::Named& n) { return n.text + QLatin1Char('\n') + n.other; });
    const int n = rows_.Count();
    tagText_.clear();
    tags_.assign(n, {0, 0});
    for (int i = 0; i < n; ++i)
        FoldTag(i);
    tagText_.shrink_to_fit();
}

void PcbSearch::StartLoaders() {
    // Earlier readers must have ended before their blocks and their error are cleared.
    StopLoaders();
    reading_ = true;
    stopLoad_ = false;
    blocks_.clear();
    loadError_.clear();
    if (!session_ || !session_->IsOpen()) {
        session_ = std::make_unique<kit::Session>();
        if (!dbPath_.isEmpty() && session_->OpenReadOnly(dbPath_))
            session_->SetBusyTimeout(5000);
    }
    if (!session_->IsOpen()) {
        // A collection only in memory: the boards' own texts are searched.
        if (!dbPath_.isEmpty())
            loadError_ = session_->GetLastError();
        reading_ = false;
        return;
    }
    // The log table is cut by ID into a piece for each reader. Each end on its own: SQLite reads
    // a lone min() or max() off the end of the table, but both at once scan all of it.
    int64_t low = 0, high = -1;
    bool big = false, read = false;
    {
        session_->ClearError();
        kit::Statement st(*session_, QStringLiteral("select (select min(ID) from PCB_ACTION), "
                                                    "(select max(ID) from PCB_ACTION)"));
        if (st.Next() == kit::Statement::Step::Row) {
            read = true;
            if (!st.IsNull(0)) {
                low = st.Int64(0);
                high = st.Int64(1);
                // Subtracted as unsigned, since the distance between two extreme signed IDs would
                // overflow.
                big = static_cast<uint64_t>(high) - static_cast<uint64_t>(low) > 20000;
            }
        }
    }
    if (!read)
        loadError_ = Why(*session_);
    // An empty table leaves low at 0 and high at -1, so no reader is started for it.
    if (!read || high < low) {
        reading_ = false;
        return;
    }
    // Half the hardware threads, from 1 to 8: 12 threads give 6 readers. A count of 0 or 1 halves
    // to 0 and is raised to 1.
    const int readers =
        big ? std::min(8, std::max(1, static_cast<int>(std::thread::hardware_concurrency()) / 2)) : 1;
    // A copy that the readers share, because they go on during Pause, while the rows and their
    // positions may change.
    auto boards = std::make_shared<const PcbRows::IdIndex>(rows_.Positions());
    const uint64_t span = static_cast<uint64_t>(high) - static_cast<uint64_t>(low) + 1;
    // Set before the first reader starts, as each one counts itself off at its end.
    loadersLeft_ = readers;
    for (int r = 0; r < readers; ++r) {
        // IDs 1 to 100000 with 4 readers give pieces of 25000: up to 25000, 25001 to 50000, 50001
        // to 75000, and from 75001 on. The outer ends are open, so the last piece takes the
        // remainder of the division and entries added outside the measured range are still read.
        const int64_t from = r == 0 ? std::numeric_limits<int64_t>::min()
                                    : static_cast<int64_t>(static_cast<uint64_t>(low) + span / readers * r);
        const int64_t to =
            r + 1 == readers
                ? std::numeric_limits<int64_t>::max()
                : static_cast<int64_t>(static_cast<uint64_t>(low) + span / readers * (r + 1)) - 1;
        loaders_.emplace_back([this, from, to, boards] { Load(from, to, boards); });
    }
}

void PcbSearch::StopLoaders() {
    stopLoad_ = true;
    for (std::thread& t : loaders_)
        t.join();
    loaders_.clear();
    // Lowered again after the joins, or the next readers would stop at their first row.
    stopLoad_ = false;
}

void PcbSearch::Publish(std::unique_ptr<Block> block) {
    block->starts.shrink_to_fit();
    block->boards.shrink_to_fit();
    block->ids.shrink_to_fit();
    {
        std::lock_guard<std::mutex> lock(loadMutex_);
        // The vector holds pointers, so when it grows the blocks stay where they are while Find
        // scans them without the lock.
        blocks_.push_back(std::move(block));
    }
    loaded_.notify_all();
}

void PcbSearch::LoadFailed(const QString& why) {
    std::lock_guard<std::mutex> lock(loadMutex_);
    // The first error is kept when several readers fail.
    if (loadError_.isEmpty())
        loadError_ = why;
}

// One reader: the entries with IDs from `from` to `to`, in the table's order.
void PcbSearch::Load(int64_t from, int64_t to, std::shared_ptr<const PcbRows::IdIndex> boards) {
    // Each reader has its own connection, so the pieces are read at the same time.
    kit::Session db;
    if (!db.OpenReadOnly(dbPath_)) {
        LoadFailed(db.GetLastError());
    } else {
        db.SetBusyTimeout(5000);
        kit::Statement st(
            db, QStringLiteral("select PCB_ID, ID, COMMENTARY from PCB_ACTION where ID between ? and ?"));
        auto block = std::make_unique<Block>();
        // The extra 4096 bytes leave room for the entry that takes the text past the limit, so the
        // buffer seldom has to grow.
        block->text.reserve(kBlockText + 4096);
        kit::Statement::Step step = kit::Statement::Step::Failed;
        if (st.BindInt64(1, from) && st.BindInt64(2, to)) {
            for (int row = 0; (step = st.Next()) == kit::Statement::Step::Row; ++row) {
                // Looked at on rows 0, 4096, 8192 and so on. The step becomes Done so that a stop
                // is not recorded as a failed read.
                if ((row & 4095) == 0 && stopLoad_) {
                    step = kit::Statement::Step::Done;
                    break;
                }
                if (!st.IsInteger(0))
                    continue;
                // A board added after the positions were copied is not found here; its log comes
                // in through Changed and ReadLog.
                const int board = boards->Find(st.Int64(0));
                if (board < 0)
                    continue;
                AppendEntry(st, 2, board, st.Int64(1), *block);
                if (block->text.size() >= kBlockText) {
                    Publish(std::move(block));
                    block = std::make_unique<Block>();
                    block->text.reserve(kBlockText + 4096);
                }
            }
        }
        if (step == kit::Statement::Step::Failed)
            LoadFailed(Why(db));
        if (!block->ids.empty()) {
            block->text.shrink_to_fit();
            Publish(std::move(block));
        }
    }
    {
        // Reached after a failure too, or Find would wait for this reader without end. It comes
        // after the last Publish, so a count of 0 means that all blocks are in blocks_.
        std::lock_guard<std::mutex> lock(loadMutex_);
        if (--loadersLeft_ == 0)
            reading_ = false;
    }
    loaded_.notify_all();
}

// The words may be found in different places: "red fuse" finds a board with "red" in its tag and
// "fuse" in its log. Gives nothing when a newer request has raised serial_ meanwhile.
std::optional<PcbSearch::Result> PcbSearch::Find(const QString& text, uint64_t serial) {
    const std::vector<std::string> typed = SearchText::Words(text);
    if (!prepared_)
        PrepareIndex();
    {
        // A read that failed is tried again, once the last one is over.
        std::unique_lock<std::mutex> lock(loadMutex_);
        const bool retry = loadersLeft_ == 0 && !loadError_.isEmpty();
        lock.unlock();
        if (retry)
            StartLoaders();
    }
    const int n = rows_.Count();
    // Boards added since the index was built get an empty tag, which FoldTag fills below for those
    // in reread_.
    if (static_cast<int>(tags_.size()) < n)
        tags_.resize(n, {0, 0});
    if (!reread_.empty()) {
        // The boards read again replace what the readers bring: they must be done first.
        std::unique_lock<std::mutex> lock(loadMutex_);
        // A block published after ReadLog had marked the old entries would bring them back.
        loaded_.wait(lock, [this] { return loadersLeft_ == 0; });
        // ReadLog takes this mutex itself.
        lock.unlock();
        for (int board : reread_) {
            FoldTag(board);
            ReadLog(board);
        }
        reread_.clear();
    }

    std::vector<Word> words;
    words.reserve(typed.size());
    for (const std::string& t : typed) {
        Word& w = words.emplace_back(t);
        w.makers = Hits(w, tables_->makers);
        w.games = Hits(w, tables_->games);
        w.types = Hits(w, tables_->types);
        w.states = Hits(w, tables_->states);
        w.locations = Hits(w, tables_->locations);
        w.origins = Hits(w, tables_->origins);
        w.entry.reset(new std::atomic<int64_t>[static_cast<size_t>(n)]);
        // Before C++20 an atomic made without a value holds nothing defined, so each one is set
        // before the scan.
        for (int i = 0; i < n; ++i)
            w.entry[i].store(kNoEntry, std::memory_order_relaxed);
    }

    // The logs, block by block as the readers bring them, a few blocks at once.
    const int hardware = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    // Blocks taken so far. During the loop blocks_ only grows: what clears it runs on this same
    // thread.
    size_t scanned = 0;
    // Without words there is nothing to scan, and every board not removed passes below.
    while (!words.empty()) {
        if (serial_ != serial)
            return std::nullopt; // a newer search has started
        std::vector<const Block*> batch;
        bool done = false;
        {
            std::unique_lock<std::mutex> lock(loadMutex_);
            // The time limit brings the loop back to the serial check even when no block arrives.
            loaded_.wait_for(lock, std::chrono::milliseconds(20),
                             [&] { return blocks_.size() > scanned || loadersLeft_ == 0; });
            // Only the pointers are taken under the lock; the scan runs outside it so that the
            // readers can go on publishing.
            for (; scanned < blocks_.size(); ++scanned)
                batch.push_back(blocks_[scanned].get());
            // Worked out under the same lock as the batch, so no block can arrive unseen between
            // the two.
            done = loadersLeft_ == 0 && scanned == blocks_.size();
        }
        if (!batch.empty()) {
            std::atomic<size_t> next{0};
            auto work = [&] {
                // The shared counter gives each block to one thread, whichever is free next.
                for (size_t b; (b = next++) < batch.size();)
                    for (Word& w : words)
                        ScanBlock(*batch[b], w);
            };
            // This thread is one of them: 3 blocks on 8 hardware threads give 3 threads, so 2
            // helpers.
            const int threads = std::min<int>({4, hardware, static_cast<int>(batch.size())});
            std::vector<std::thread> helpers;
            for (int t = 1; t < threads; ++t)
                helpers.emplace_back(work);
            work();
            // The helpers use the batch and the words by reference, and the joins also make the
            // IDs they stored visible to the relaxed loads below.
            for (std::thread& h : helpers)
                h.join();
        }
        if (done)
            break;
    }
    QString logError;
    {
        std::lock_guard<std::mutex> lock(loadMutex_);
        logError = loadError_;
    }
    // After a failed read no log hits count at all, not even those from blocks that did arrive;
    // the result carries the error.
    const bool logsRead = logError.isEmpty();

    // Whether the word is in one of the board's own cells. A missing reference is -1 and matches
    // nothing.
    auto inFields = [&](const Word& w, int i) {
        const PcbRows::Board& b = rows_.At(i);
        if (b.game >= 0) {
            const PcbRows::Game& g = rows_.Games()[b.game];
            if (w.games[b.game] || (g.maker >= 0 && w.makers[g.maker]))
                return true;
        }
        return (b.type >= 0 && w.types[b.type]) || (b.state >= 0 && w.states[b.state]) ||
               (b.location >= 0 && w.locations[b.location]) || (b.origin >= 0 && w.origins[b.origin]) ||
               w.In(tagText_.data() + tags_[i].first, tags_[i].second);
    };
    // Bytes rather than vector<bool>, whose neighbouring bits share memory: threads writing boards
    // next to each other would race.
    std::vector<uint8_t> found(n, 0);
    std::vector<int64_t> entryOf(n, kNoEntry);
    auto combine = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            if (rows_.At(i).removed)
                continue;
            bool all = true;
            int64_t entry = kNoEntry;
            for (const Word& w : words) {
                if (inFields(w, i))
                    continue;
                const int64_t e = logsRead ? w.entry[i].load(std::memory_order_relaxed) : kNoEntry;
                if (e == kNoEntry) {
                    all = false;
                    break;
                }
                // The first typed word that needed the log decides the entry: with "red" in the
                // tag and "fuse" first in entry 12, the board gets 12.
                if (entry == kNoEntry)
                    entry = e;
            }
            if (all) {
                found[i] = 1;
                entryOf[i] = entry;
            }
        }
    };
    constexpr int kPerThread = 20000;
    // One thread per 20000 boards begun, at most 4: 50000 boards give 3. No boards give 0, and
    // combine then runs over an empty range.
    const int threads = std::min({4, hardware, (n + kPerThread - 1) / kPerThread});
    if (threads <= 1) {
        combine(0, n);
    } else {
        // Rounded up so that no board is left over: 50000 boards on 3 threads give 0 to 16667,
        // 16667 to 33334 and 33334 to 50000, each end excluded.
        const int chunk = (n + threads - 1) / threads;
        std::vector<std::thread> helpers;
        for (int t = 1; t < threads; ++t)
            helpers.emplace_back(combine, t * chunk, std::min(n, (t + 1) * chunk));
        combine(0, std::min(n, chunk));
        for (std::thread& h : helpers)
            h.join();
    }
    if (serial_ != serial)
        return std::nullopt;
    Result result;
    result.serial = serial;
    result.text = text;
    result.logError = logError;
    result.found.assign(found.begin(), found.end());
    // Only boards that needed a log entry for some word are listed here, in index order; the
    // others matched by their cells alone.
    for (int i = 0; i < n; ++i)
        if (found[i] && entryOf[i] != kNoEntry)
            result.byEntry.emplace_back(i, entryOf[i]);
    return result;
}

#include "boards/PcbSearch.h"

#include "boards/PcbRows.h"
#include "boards/SearchText.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"

#include <QMetaObject>
#include <algorithm>
#include <functional>
#include <sqlite3.h>
#include <thread>

namespace {

// One typed word with what it is found in among the small tables, worked out once per search.
struct Word {
    std::string text;
    std::boyer_moore_horspool_searcher<std::string::const_iterator> searcher;
    std::vector<bool> makers, games, types, states, locations, origins;

    explicit Word(const std::string& w) : text(w), searcher(text.begin(), text.end()) {}
    bool In(const std::string& folded) const { return folded.find(text) != std::string::npos; }
};

std::vector<bool> Hits(const Word& w, const std::vector<std::string>& folded) {
    std::vector<bool> out(folded.size());
    for (size_t i = 0; i < folded.size(); ++i)
        out[i] = w.In(folded[i]);
    return out;
}

template <class List, class Get> std::vector<std::string> FoldAll(const List& list, Get get) {
    std::vector<std::string> out;
    out.reserve(list.size());
    for (const auto& item : list)
        out.push_back(SearchText::Fold(get(item)));
    return out;
}

} // namespace

struct PcbSearchTables {
    std::vector<std::string> makers, games, types, states, locations, origins;
};

PcbSearch::PcbSearch(const PcbRows& rows, QString dbPath, QObject* receiver, std::function<void(Result)> done)
    : rows_(rows), dbPath_(std::move(dbPath)), receiver_(receiver), done_(std::move(done)) {
    thread_ = std::thread([this] { Run(); });
}

PcbSearch::~PcbSearch() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        pending_.reset();
        ++serial_;
    }
    stopLoad_ = true;
    wake_.notify_all();
    thread_.join();
}

void PcbSearch::Search(const QString& text) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lastText_ = text;
        pending_.emplace(text, ++serial_);
        ready_.reset();
    }
    wake_.notify_all();
}

void PcbSearch::Cancel() {
    std::lock_guard<std::mutex> lock(mutex_);
    lastText_.clear();
    pending_.reset();
    ++serial_;
    ready_.reset();
}

void PcbSearch::Pause() {
    std::unique_lock<std::mutex> lock(mutex_);
    pending_.reset();
    ++serial_;
    stopLoad_ = true;
    idle_.wait(lock, [this] { return !running_; });
    stopLoad_ = false;
    ready_.reset();
}

void PcbSearch::Changed(int board) {
    // Called while paused: the search thread is idle.
    if (loaded_)
        reread_.push_back(board);
}

void PcbSearch::Resume() {
    QString text;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        text = lastText_;
    }
    if (!text.trimmed().isEmpty())
        Search(text);
}

bool PcbSearch::Finish() {
    std::optional<Result> result;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return !running_ && !pending_; });
        result.swap(ready_);
    }
    if (!result)
        return false;
    done_(std::move(*result));
    return true;
}

void PcbSearch::Run() {
    for (;;) {
        std::pair<QString, uint64_t> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || pending_; });
            if (quit_)
                return;
            job = *pending_;
            pending_.reset();
            running_ = true;
        }
        std::optional<Result> result = Find(job.first, job.second);
        bool deliver = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            running_ = false;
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

void PcbSearch::ReadLog(int board, Log& log) {
    log = Log();
    if (!session_->IsOpen())
        return; // a collection only in memory: the boards' own texts are searched
    kit::Sql sql(*session_);
    sql.Execute(QStringLiteral("select ID, COMMENTARY from PCB_ACTION where PCB_ID = ? order by ID"),
                {kit::Value(rows_.At(board).id)});
    while (sql.Fetch()) {
        log.starts.push_back(static_cast<uint32_t>(log.text.size()));
        log.ids.push_back(sql[0].ToInt64());
        log.text += SearchText::Fold(sql[1].ToText());
        log.text += '\n';
    }
}

void PcbSearch::FoldBoard(int board) {
    if (static_cast<int>(tags_.size()) < rows_.Count()) {
        tags_.resize(rows_.Count());
        logs_.resize(rows_.Count());
    }
    tags_[board] = SearchText::Fold(rows_.At(board).tag);
    ReadLog(board, logs_[board]);
}

void PcbSearch::LoadIndex() {
    if (!session_) {
        session_ = std::make_unique<kit::Session>();
        if (!dbPath_.isEmpty() && session_->OpenReadOnly(dbPath_))
            session_->SetBusyTimeout(5000);
    }
    tables_ = std::make_unique<PcbSearchTables>();
    tables_->makers = FoldAll(rows_.Makers(), [](const PcbRows::Named& n) { return n.text; });
    tables_->games = FoldAll(rows_.Games(), [](const PcbRows::Game& g) { return g.name; });
    tables_->types = FoldAll(rows_.Types(), [](const PcbRows::Named& n) { return n.text; });
    tables_->states = FoldAll(rows_.States(), [](const PcbRows::Named& n) { return n.text; });
    tables_->locations = FoldAll(rows_.Locations(), [](const PcbRows::Named& n) { return n.text; });
    tables_->origins = FoldAll(rows_.Origins(),
                               [](const PcbRows::Named& n) { return n.text + QLatin1Char('\n') + n.other; });
    const int n = rows_.Count();
    tags_.assign(n, {});
    logs_.assign(n, {});
    for (int i = 0; i < n; ++i)
        tags_[i] = SearchText::Fold(rows_.At(i).tag);
    // One pass over the log table in its own order; each comment joins its board's text.
    sqlite3_stmt* st = nullptr;
    if (session_->IsOpen())
        sqlite3_prepare_v2(session_->Handle(), "select PCB_ID, ID, COMMENTARY from PCB_ACTION", -1, &st,
                           nullptr);
    for (int row = 0; st && sqlite3_step(st) == SQLITE_ROW; ++row) {
        if ((row & 4095) == 0 && stopLoad_)
            break;
        if (sqlite3_column_type(st, 0) != SQLITE_INTEGER)
            continue;
        const int board = rows_.IndexOf(sqlite3_column_int64(st, 0));
        if (board < 0)
            continue;
        Log& log = logs_[board];
        log.starts.push_back(static_cast<uint32_t>(log.text.size()));
        log.ids.push_back(sqlite3_column_int64(st, 1));
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        if (p)
            log.text += SearchText::FoldUtf8(p, sqlite3_column_bytes(st, 2));
        log.text += '\n';
    }
    sqlite3_finalize(st);
    loaded_ = !stopLoad_;
    if (!loaded_) {
        tags_.clear();
        logs_.clear();
    }
    reread_.clear();
}

std::optional<PcbSearch::Result> PcbSearch::Find(const QString& text, uint64_t serial) {
    const std::vector<std::string> typed = SearchText::Words(text);
    if (!loaded_)
        LoadIndex();
    if (!loaded_)
        return std::nullopt;
    for (int board : reread_)
        FoldBoard(board);
    reread_.clear();
    if (static_cast<int>(tags_.size()) < rows_.Count()) {
        tags_.resize(rows_.Count());
        logs_.resize(rows_.Count());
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
    }
    auto inFields = [&](const Word& w, int i) {
        const PcbRows::Board& b = rows_.At(i);
        if (b.game >= 0) {
            const PcbRows::Game& g = rows_.Games()[b.game];
            if (w.games[b.game] || (g.maker >= 0 && w.makers[g.maker]))
                return true;
        }
        return (b.type >= 0 && w.types[b.type]) || (b.state >= 0 && w.states[b.state]) ||
               (b.location >= 0 && w.locations[b.location]) || (b.origin >= 0 && w.origins[b.origin]) ||
               w.In(tags_[i]);
    };

    const int n = rows_.Count();
    std::vector<uint8_t> found(n, 0);
    std::atomic<bool> cancelled{false};
    // Boards [from, to): each piece of the collection is searched by a thread of its own, with its
    // own list of boards found through their logs.
    auto scan = [&](int from, int to, std::unordered_map<int, int64_t>& byEntry) {
        for (int i = from; i < to; ++i) {
            if ((i & 255) == 0 && serial_ != serial) {
                cancelled = true; // a newer search has started
                return;
            }
            if (rows_.At(i).removed)
                continue;
            bool all = true;
            bool viaLog = false;
            int64_t entry = 0;
            for (const Word& w : words) {
                if (inFields(w, i))
                    continue;
                const Log& log = logs_[i];
                const auto at = std::search(log.text.begin(), log.text.end(), w.searcher);
                if (at == log.text.end()) {
                    all = false;
                    break;
                }
                if (!viaLog) {
                    viaLog = true;
                    const auto offset = static_cast<uint32_t>(at - log.text.begin());
                    const auto e = std::upper_bound(log.starts.begin(), log.starts.end(), offset) - 1;
                    entry = log.ids[e - log.starts.begin()];
                }
            }
            if (!all)
                continue;
            found[i] = 1;
            if (viaLog)
                byEntry.emplace(i, entry);
        }
    };
    constexpr int kPerThread = 20000;
    const int threads = std::min({4, std::max(1, static_cast<int>(std::thread::hardware_concurrency())),
                                  (n + kPerThread - 1) / kPerThread});
    std::vector<std::unordered_map<int, int64_t>> byEntry(std::max(1, threads));
    if (threads <= 1) {
        scan(0, n, byEntry[0]);
    } else {
        const int chunk = (n + threads - 1) / threads;
        std::vector<std::thread> helpers;
        for (int t = 1; t < threads; ++t)
            helpers.emplace_back(scan, t * chunk, std::min(n, (t + 1) * chunk), std::ref(byEntry[t]));
        scan(0, std::min(n, chunk), byEntry[0]);
        for (std::thread& h : helpers)
            h.join();
    }
    if (cancelled)
        return std::nullopt;
    Result result;
    result.serial = serial;
    result.text = text;
    result.found.assign(found.begin(), found.end());
    result.byEntry = std::move(byEntry[0]);
    for (size_t t = 1; t < byEntry.size(); ++t)
        result.byEntry.insert(byEntry[t].begin(), byEntry[t].end());
    return result;
}

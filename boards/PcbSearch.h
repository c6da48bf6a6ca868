#pragma once

#include "boards/PcbRows.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct PcbSearchTables;
namespace kit {
class Session;
}

// The PCB list's search, off the window's thread so that typing never waits on it. Each typed
// text is a new search that cancels the one still running; the newest result is handed to the
// window's thread. The boards' own texts are folded once, and so are the repair logs, which are
// read by a few threads with connections of their own as soon as the list asks for it (once it
// has painted); a search typed before they are all read scans what is read and waits only for
// the rest.
//
// While a search runs it reads the rows it was given: the window changes them only after
// Pause(), which cancels and waits for the search to stop. The rows refuse a change while the
// search holds them (PcbRows::Reading).
class PcbSearch {
public:
    struct Result {
        uint64_t serial = 0;
        QString text;
        std::vector<bool> found;                  // per board of the rows
        std::vector<std::pair<int, int64_t>> byEntry; // board -> log entry that found it, by board
        // Why the logs could not be searched; `found` then holds the boards found by their own
        // texts only.
        QString logError;
    };

    // `dbPath` is read through connections of the search's own; `done` runs on `receiver`'s
    // thread with each finished search.
    PcbSearch(const PcbRows& rows, QString dbPath, QObject* receiver, std::function<void(Result)> done);
    ~PcbSearch(); // cancels the search and waits for its threads
    PcbSearch(const PcbSearch&) = delete;
    PcbSearch& operator=(const PcbSearch&) = delete;

    // Starts reading the repair logs now, ahead of the first search.
    void Prepare();
    // Whether the logs are still being read: a search waits for them.
    bool Reading() const { return reading_; }

    // Starts searching `text` (empty: nothing to search, every board found).
    void Search(const QString& text);
    // Cancels the search without waiting for it: its result is dropped.
    void Cancel();
    // Cancels the search and waits until nothing runs; Resume() restarts the last text.
    void Pause();
    // The boards changed (`board` read again, or removed): its texts are folded anew.
    void Changed(int board);
    void Resume();
    // Waits for the newest search and hands its result over at once (instead of through the
    // receiver's event queue). For callers that must see it now.
    bool Finish();
    uint64_t Serial() const { return serial_; }

    // The folded logs: entries in blocks of about a mebibyte, each block's text one string.
    struct Block {
        std::string text;             // folded comments, each ended by '\n'
        std::vector<uint32_t> starts; // offset of each entry in `text`
        std::vector<int32_t> boards;  // the entry's board; -1 once its log was read again
        std::vector<int64_t> ids;     // the entries' IDs
    };

private:
    void Run();
    void PrepareIndex();
    void StartLoaders();
    void StopLoaders();
    void Load(int64_t from, int64_t to, std::shared_ptr<const PcbRows::IdIndex> boards);
    void Publish(std::unique_ptr<Block> block);
    void LoadFailed(const QString& why);
    void FoldTag(int board);
    void ReadLog(int board);
    std::optional<Result> Find(const QString& text, uint64_t serial);

    const PcbRows& rows_;
    QString dbPath_;
    QPointer<QObject> receiver_;
    std::function<void(Result)> done_;

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<std::pair<QString, uint64_t>> pending_;
    std::optional<Result> ready_;
    bool running_ = false, quit_ = false, prepare_ = false;
    std::atomic<uint64_t> serial_{0};
    QString lastText_;
    std::thread thread_;

    // The log readers; blocks are added under `loadMutex_` and never change after, except the
    // boards of entries read again, which only the search thread touches.
    std::mutex loadMutex_;
    std::condition_variable loaded_;
    std::vector<std::unique_ptr<Block>> blocks_;
    std::vector<std::thread> loaders_;
    int loadersLeft_ = 0;
    QString loadError_;
    std::atomic<bool> reading_{false};
    std::atomic<bool> stopLoad_{false};

    // The boards' texts; only the search thread touches them, or the window while paused.
    std::atomic<bool> prepared_{false};
    std::unique_ptr<kit::Session> session_;
    std::unique_ptr<PcbSearchTables> tables_;
    std::string tagText_;
    std::vector<std::pair<uint32_t, uint32_t>> tags_; // per board: offset and size in tagText_
    std::vector<int> reread_;                         // boards to fold again before the next search
};

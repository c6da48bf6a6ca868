#pragma once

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
#include <unordered_map>
#include <vector>

class PcbRows;
struct PcbSearchTables;
namespace kit {
class Session;
}

// The PCB list's search, off the window's thread so that typing never waits on it. Each typed
// text is a new search that cancels the one still running; the newest result is handed to the
// window's thread. The boards' own texts are folded once, and so are the repair logs, which are
// read from the file on the first search (opening the list does not pay for them).
//
// While a search runs it reads the rows it was given: the window changes them only after
// Pause(), which cancels and waits for the search to stop.
class PcbSearch {
public:
    struct Result {
        uint64_t serial = 0;
        QString text;
        std::vector<bool> found;                  // per board of the rows
        std::unordered_map<int, int64_t> byEntry; // board -> log entry that found it
    };

    // `dbPath` is read through a connection of the search's own; `done` runs on `receiver`'s
    // thread with each finished search.
    PcbSearch(const PcbRows& rows, QString dbPath, QObject* receiver, std::function<void(Result)> done);
    ~PcbSearch(); // cancels the search and waits for its thread
    PcbSearch(const PcbSearch&) = delete;
    PcbSearch& operator=(const PcbSearch&) = delete;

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

private:
    struct Log {
        std::string text;             // folded comments, each ended by '\n'
        std::vector<uint32_t> starts; // offset of each entry in `text`
        std::vector<int64_t> ids;     // the entries' IDs
    };
    void Run();
    void LoadIndex();
    void FoldBoard(int board);
    void ReadLog(int board, Log& log);
    std::optional<Result> Find(const QString& text, uint64_t serial);

    const PcbRows& rows_;
    QString dbPath_;
    QPointer<QObject> receiver_;
    std::function<void(Result)> done_;

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<std::pair<QString, uint64_t>> pending_;
    std::optional<Result> ready_;
    bool running_ = false, quit_ = false;
    std::atomic<uint64_t> serial_{0};
    std::atomic<bool> stopLoad_{false};
    QString lastText_;
    std::thread thread_;

    // The index; only the search thread touches it, or the window while paused.
    bool loaded_ = false;
    std::unique_ptr<kit::Session> session_;
    std::unique_ptr<PcbSearchTables> tables_;
    std::vector<std::string> tags_;
    std::vector<Log> logs_;   // per board
    std::vector<int> reread_; // boards to fold again before the next search
};

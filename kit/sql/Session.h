#pragma once

#include <QString>
#include <cstdint>
#include <memory>

struct sqlite3;

namespace kit {

// One SQLite connection. Never throws: every failure is kept as the last error (text and statement)
// until ClearError(). One session can be made the process-wide default, on which cursors run.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Opens read-write, creating the file when missing; a read-only file opens for reading.
    bool Open(const QString& path);
    // Opens an existing file for reading only, as SQLite does with a file it may not write.
    bool OpenReadOnly(const QString& path);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    bool IsReadOnly() const;
    sqlite3* Handle() const { return db_.get(); }
    // Different for every opening of any session of the process, so that what was read through one
    // connection is never taken for what another would read.
    uint64_t OpenSerial() const { return openSerial_; }

    void SetBusyTimeout(int ms);
    int64_t GetInsertedId() const;

    // The last error stays until cleared, so that a caller can show it after a failed step.
    bool WasError() const { return !lastError_.isEmpty(); }
    QString GetLastError() const { return lastError_; }
    QString GetErrorStatement() const { return errorStatement_; }
    void ClearError();
    void SetError(const QString& text, const QString& statement);

    // Runs one statement with no result rows wanted.
    bool Execute(const QString& sql);
    bool Begin() { return Execute(QStringLiteral("BEGIN;")); }
    // Takes the write lock at once. A transaction that reads before it writes needs this to wait
    // for another program's lock: SQLite never waits to turn a read into a write.
    bool BeginImmediate() { return Execute(QStringLiteral("BEGIN IMMEDIATE;")); }
    bool Commit() { return Execute(QStringLiteral("COMMIT;")); }
    bool Rollback() { return Execute(QStringLiteral("ROLLBACK;")); }

    static Session* Default();
    static void SetDefault(Session* session);

private:
    bool OpenWith(const QString& path, int flags);
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
    QString lastError_;
    QString errorStatement_;
    uint64_t openSerial_ = 0;
};

// Rolls back unless committed; Commit() reports whether the commit went through.
class Transaction {
public:
    enum class Lock { Deferred, Immediate };
    explicit Transaction(Session& session, Lock lock = Lock::Deferred);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool IsOpen() const { return open_; }
    bool Commit();
    void Rollback();

private:
    Session& session_;
    bool open_ = false;
};

} // namespace kit

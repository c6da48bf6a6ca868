#pragma once

#include "kit/sql/Value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kit {

// One SQLite connection. Never throws: every failure is kept as the last error (text, SQLite's
// extended result code and statement) until ClearError(). There is no process-wide session: the
// program opens the collection once and hands it to every window and rule it opens.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Opens read-write, creating the file when missing; a read-only file opens for reading.
    // Statements can use STORED_DATE(x), the date x holds by the one date rule as yyyy-MM-dd.
    // Every connection treats the file's schema as untrusted (a received file's triggers and
    // views can't call functions with side effects) and refuses writes that could corrupt it.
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
    // The full path of the open file; empty when closed.
    QString FileName() const;
    // The files any session of the process has open (full paths, each once), so that nothing is
    // ever saved over one of them.
    static QStringList OpenFiles();

    // What tells whether the file may have changed since something was read from it: this
    // opening, the rows this connection changed, and the file's data version as other connections
    // (another program, a restore) changed it. Equal known stamps: nothing changed in between.
    struct DataStamp {
        uint64_t serial = 0;
        long long changes = -1;
        long long version = -1; // -1 when it could not be read
        bool IsKnown() const { return version >= 0; }
        bool operator==(const DataStamp& o) const {
            return serial == o.serial && changes == o.changes && version == o.version;
        }
        bool operator!=(const DataStamp& o) const { return !(*this == o); }
    };
    DataStamp GetDataStamp();

    void SetBusyTimeout(int ms);
    // Waits up to `ms` for a lock another connection holds, as the busy timeout does, but gives
    // up as soon as `goOn` returns false (a read no longer wanted).
    void SetBusyWait(int ms, std::function<bool()> goOn);

    // The change log's current action on this connection (see ChangeAction); 0 when none is
    // open or none was numbered yet.
    int64_t& ActionSlot() { return actionId_; }
    int& ActionDepth() { return actionDepth_; }
    // Calls `goOn` every `steps` steps of the statement running (about ten steps a row read);
    // false from it ends the statement with SQLITE_INTERRUPT. An empty function removes it. A
    // connection has one such handler: a second call replaces the first.
    void SetProgressHandler(int steps, std::function<bool()> goOn);
    int64_t GetInsertedId() const;
    // What GetInsertedId() gives until the next insert (after bookkeeping rows were inserted).
    void SetInsertedId(int64_t id);
    // Rows changed by the last insert, update or delete that completed on this connection; a
    // write a trigger ignored changed none.
    int64_t GetChanges() const;

    // The last error stays until cleared, so that a caller can show it after a failed step.
    bool WasError() const { return !lastError_.isEmpty(); }
    QString GetLastError() const { return lastError_; }
    // SQLite's extended result code of the last error (SQLITE_CORRUPT, SQLITE_READONLY_DBMOVED,
    // ...); SQLITE_ERROR for a failure of our own making, 0 when there is none.
    int GetLastErrorCode() const { return lastErrorCode_; }
    QString GetErrorStatement() const { return errorStatement_; }
    void ClearError();
    void SetError(const QString& text, const QString& statement, int code = 1);
    // Keeps the connection's own error: its message and extended result code.
    void SetErrorFromDatabase(const QString& statement);

    // A scalar SQL function of `args` arguments for this connection's statements, computed by
    // `fn` from the arguments' values (as a cursor reads them, without the date types); it must
    // give the same result for the same arguments. Defined once per connection: a name already
    // defined keeps its first definition. False when the connection refused it.
    using Function = std::function<Value(const std::vector<Value>&)>;
    bool DefineFunction(const QString& name, int args, Function fn);

    // Runs one statement with no result rows wanted.
    bool Execute(const QString& sql);
    bool Begin() { return Execute(QStringLiteral("BEGIN;")); }
    // Takes the write lock at once. A transaction that reads before it writes needs this to wait
    // for another program's lock: SQLite never waits to turn a read into a write.
    bool BeginImmediate() { return Execute(QStringLiteral("BEGIN IMMEDIATE;")); }
    // Whether a transaction begun on this connection is still open.
    bool InTransaction() const;
    bool Commit() { return Execute(QStringLiteral("COMMIT;")); }
    bool Rollback() { return Execute(QStringLiteral("ROLLBACK;")); }

    // The prepared statements behind Statement: a text is prepared once and its statement
    // reused; one still in use is never handed out twice. nullptr (the error kept) on failure.
    sqlite3_stmt* TakeStatement(const QString& text);
    void GiveBackStatement(const QString& text, sqlite3_stmt* st);

private:
    bool OpenWith(const QString& path, int flags);
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
    std::set<QString> functions_;        // defined on the open connection
    QHash<QString, sqlite3_stmt*> idle_; // prepared, not in use: one per text
    std::unique_ptr<std::function<bool()>> progress_;
    struct BusyWait {
        int tries;
        std::function<bool()> goOn;
    };
    std::unique_ptr<BusyWait> busy_;
    QString lastError_;
    int lastErrorCode_ = 0;
    QString errorStatement_;
    uint64_t openSerial_ = 0;
    QString fileName_; // as counted in OpenFiles()
    int64_t actionId_ = 0;
    int actionDepth_ = 0;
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

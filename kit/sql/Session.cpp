/*
 * Owns a SQLite connection together with what depends on it: idle prepared statements, SQL
 * functions, callbacks and the last error. OpenWith() closes what was open before it sets up the
 * new connection, and Close() takes things down in the order SQLite needs. Statements leave the
 * idle store while in use and come back reset. A mutex guards the process-wide count of open
 * files, which OpenWith() raises and Close() lowers. Transaction wraps begin, commit and rollback,
 * and keeps the first error through a rollback.
 */
#include "kit/sql/Session.h"

#include "kit/sql/Dates.h"
#include "kit/sql/Sql.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace kit {

namespace {
// The files open on any session, with how many sessions have each; sessions open and close on
// several threads.
std::mutex openFilesMutex;
// Callers must hold openFilesMutex for as long as they use the returned map.
std::map<QString, int>& OpenFileCounts() {
    static std::map<QString, int> counts;
    return counts;
}

Value FromSql(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return Value();
    case SQLITE_INTEGER:
        return Value(static_cast<int64_t>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return Value(sqlite3_value_double(v));
    default: {
        // The text is fetched before its byte count, because fetching may convert the value and
        // change its length. Blobs also come this way and are read as UTF-8.
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return Value(QString::fromUtf8(text, sqlite3_value_bytes(v)));
    }
    }
}

void ToSql(sqlite3_context* context, const Value& v) {
    switch (v.GetKind()) {
    case Value::Kind::Null:
        sqlite3_result_null(context);
        break;
    case Value::Kind::Int:
        sqlite3_result_int64(context, v.ToInt64());
        break;
    case Value::Kind::Double:
        sqlite3_result_double(context, v.ToDouble());
        break;
    default: {
        const QByteArray utf8 = v.ToText().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 ends with
        // this block.
        sqlite3_result_text(context, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
    }
    }
}

void CallFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    // The function object was handed over by DefineFunction() and lives until SQLite calls
    // DeleteFunction().
    const auto& fn = *static_cast<const Session::Function*>(sqlite3_user_data(context));
    std::vector<Value> args;
    args.reserve(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i)
        args.push_back(FromSql(argv[i]));
    ToSql(context, fn(args));
}

void DeleteFunction(void* fn) {
    delete static_cast<Session::Function*>(fn);
}

// STORED_DATE(x): the date x holds by the one date rule, as yyyy-MM-dd, or NULL. The storage form
// itself is passed through untouched, so that a scan of a large table stays cheap.
void StoredDateFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        QDate d;
        // Both tests are needed: ReadStorageDate() also returns true for an impossible day, and
        // such a text must not be passed through as a date.
        if (ReadStorageDate(p, sqlite3_value_bytes(v), d) && d.isValid()) {
            sqlite3_result_text(context, p, 10, SQLITE_TRANSIENT);
            return;
        }
    }
    const QDate d = FromSql(v).ToDate();
    if (!d.isValid()) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray iso = d.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    sqlite3_result_text(context, iso.constData(), iso.size(), SQLITE_TRANSIENT);
}

} // namespace

// With sqlite3_close_v2() a connection that still has unfinalized statements lives on until the
// last of them is finalized, instead of refusing to close.
void Session::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

Session::Session() = default;

Session::~Session() {
    Close();
}

bool Session::Open(const QString& path) {
    return OpenWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

bool Session::OpenReadOnly(const QString& path) {
    return OpenWith(path, SQLITE_OPEN_READONLY);
}

bool Session::OpenWith(const QString& path, int flags) {
    Close();
    sqlite3* raw = nullptr;
    const QByteArray utf8 = path.toUtf8();
    const int rc = sqlite3_open_v2(utf8.constData(), &raw, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually gives a handle even when opening fails. It holds the message, so it is
        // read first and closed after; without a handle, the result code alone supplies the text.
        SetError(raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QString::fromUtf8(sqlite3_errstr(rc)),
                 QString(), raw ? sqlite3_extended_errcode(raw) : rc);
        sqlite3_close_v2(raw);
        return false;
    }
    db_.reset(raw);
    // Sessions are opened on the window's thread and on the search's and the checks' own.
    static std::atomic<uint64_t> openings{0};
    // Taken from one counter for the whole process, so reopening the same file also gets a new
    // serial and older data stamps no longer match.
    openSerial_ = ++openings;
    functions_.clear();
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, static_cast<int*>(nullptr));
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, static_cast<int*>(nullptr));
    SetBusyTimeout(3000);
    // SQLITE_INNOCUOUS lets views and triggers of the untrusted schema call STORED_DATE. Functions
    // from DefineFunction() lack the flag and work only in statements run directly.
    sqlite3_create_function_v2(raw, "STORED_DATE", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                               nullptr, StoredDateFunction, nullptr, nullptr, nullptr);
    // The name is kept as SQLite reports it, so that Close() lowers the same entry after the
    // connection has gone. A database without a file has an empty name and is not counted.
    fileName_ = FileName();
    if (!fileName_.isEmpty()) {
        const std::lock_guard<std::mutex> lock(openFilesMutex);
        ++OpenFileCounts()[fileName_];
    }
    return true;
}

void Session::Close() {
    // Idle statements belong to the connection and must be finalized before it is closed, or it
    // would stay alive behind them.
    for (sqlite3_stmt* st : std::as_const(idle_))
        sqlite3_finalize(st);
    idle_.clear();
    db_.reset();
    if (!fileName_.isEmpty()) {
        const std::lock_guard<std::mutex> lock(openFilesMutex);
        auto& counts = OpenFileCounts();
        const auto it = counts.find(fileName_);
        // The entry goes when its last session closes, so that OpenFiles() lists only files still
        // open.
        if (it != counts.end() && --it->second == 0)
            counts.erase(it);
        fileName_.clear();
    }
    // Released after the connection, which holds a bare pointer to this function.
    progress_.reset();
    functions_.clear();
}

sqlite3_stmt* Session::TakeStatement(const QString& text) {
    if (!db_) {
        SetError(QStringLiteral("database is not open"), text, SQLITE_MISUSE);
        return nullptr;
    }
    // take() removes the statement from the store, so a second cursor with the same text finds
    // none and prepares its own.
    if (sqlite3_stmt* st = idle_.take(text))
        return st;
    const QByteArray utf8 = text.toUtf8();
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), utf8.constData(), static_cast<int>(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    // An empty text or a lone comment prepares without an error but gives no statement, and counts
    // as a failure too. The error is read before another SQLite call can replace it.
    if (rc != SQLITE_OK || !st) {
        SetErrorFromDatabase(text);
        sqlite3_finalize(st);
        return nullptr;
    }
    return st;
}

void Session::GiveBackStatement(const QString& text, sqlite3_stmt* st) {
    // The reset ends the run and lets go of its locks; clearing the bindings keeps old parameters
    // from reaching the next user of the text.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    // A few hundred texts at most are worth keeping; the rest (statements made for one use) go.
    constexpr int Kept = 256;
    // Two cursors may have used the same text at once. The second one back is finalized, since
    // inserting it would overwrite the stored pointer and lose that statement.
    if (idle_.contains(text) || idle_.size() >= Kept) {
        sqlite3_finalize(st);
        return;
    }
    idle_.insert(text, st);
}

bool Session::DefineFunction(const QString& name, int args, Function fn) {
    if (!db_) {
        SetError(QStringLiteral("database is not open"), QString(), SQLITE_MISUSE);
        return false;
    }
    // Only the name is compared, so the same name with another number of arguments also keeps the
    // first definition.
    if (functions_.count(name))
        return true;
    const QByteArray utf8 = name.toUtf8();
    // SQLite owns the copy from here on, and deletes it with the connection, also on failure.
    const int rc = sqlite3_create_function_v2(db_.get(), utf8.constData(), args,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC, new Function(std::move(fn)),
                                              CallFunction, nullptr, nullptr, DeleteFunction);
    if (rc != SQLITE_OK) {
        SetErrorFromDatabase(QString());
        return false;
    }
    functions_.insert(name);
    return true;
}

QString Session::FileName() const {
    const char* name = db_ ? sqlite3_db_filename(db_.get(), "main") : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

QStringList Session::OpenFiles() {
    const std::lock_guard<std::mutex> lock(openFilesMutex);
    QStringList out;
    for (const auto& [name, count] : OpenFileCounts())
        out << name;
    return out;
}

bool Session::IsReadOnly() const {
    return db_ && sqlite3_db_readonly(db_.get(), "main") == 1;
}

void Session::SetProgressHandler(int steps, std::function<bool()> goOn) {
    if (!db_)
        return;
    if (!goOn) {
        sqlite3_progress_handler(db_.get(), 0, nullptr, nullptr);
        progress_.reset();
        return;
    }
    progress_ = std::make_unique<std::function<bool()>>(std::move(goOn));
    // SQLite stops on a nonzero result, hence the reversal: true from goOn becomes 0. The function
    // sits on the heap in progress_, so its address holds while the connection uses it.
    sqlite3_progress_handler(
        db_.get(), steps, [](void* fn) { return (*static_cast<std::function<bool()>*>(fn))() ? 0 : 1; },
        progress_.get());
}

void Session::SetBusyTimeout(int ms) {
    if (db_)
        sqlite3_busy_timeout(db_.get(), ms);
}

// How often a wait for another connection's lock looks again.
constexpr int kBusyStepMs = 10;

// Replaces the busy timeout, as a connection has just one busy handler; a later SetBusyTimeout()
// replaces this one in turn. `goOn` must not be empty, because it is called without a check.
void Session::SetBusyWait(int ms, std::function<bool()> goOn) {
    if (!db_)
        return;
    // The wait is counted in steps: 3000 ms gives 300 tries, and anything under 20 ms gives one.
    // SQLite counts from 0, so calls 0 to 299 sleep and call 300 gives up.
    busy_ = std::make_unique<BusyWait>(BusyWait{std::max(1, ms / kBusyStepMs), std::move(goOn)});
    sqlite3_busy_handler(
        db_.get(),
        [](void* wait, int tries) {
            const BusyWait& w = *static_cast<const BusyWait*>(wait);
            if (tries >= w.tries || !w.goOn())
                return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(kBusyStepMs));
            return 1;
        },
        busy_.get());
}

int64_t Session::GetInsertedId() const {
    return db_ ? sqlite3_last_insert_rowid(db_.get()) : 0;
}

void Session::SetInsertedId(int64_t id) {
    if (db_)
        sqlite3_set_last_insert_rowid(db_.get(), id);
}

int64_t Session::GetChanges() const {
    return db_ ? sqlite3_changes64(db_.get()) : 0;
}

bool Session::InTransaction() const {
    // SQLite is asked directly because it can roll back by itself after some errors, which a flag
    // kept here would miss.
    return db_ && sqlite3_get_autocommit(db_.get()) == 0;
}

void Session::ClearError() {
    lastError_.clear();
    lastErrorCode_ = 0;
    errorStatement_.clear();
}

void Session::SetError(const QString& text, const QString& statement, int code) {
    // The text must never be empty, since WasError() tells an error by it. In the same way the
    // code never stays SQLITE_OK.
    lastError_ = text.isEmpty() ? QStringLiteral("unknown database error") : text;
    lastErrorCode_ = code == SQLITE_OK ? SQLITE_ERROR : code;
    errorStatement_ = statement;
}

void Session::SetErrorFromDatabase(const QString& statement) {
    if (!db_) {
        SetError(QStringLiteral("database is not open"), statement, SQLITE_MISUSE);
        return;
    }
    SetError(QString::fromUtf8(sqlite3_errmsg(db_.get())), statement, sqlite3_extended_errcode(db_.get()));
}

Session::DataStamp Session::GetDataStamp() {
    DataStamp stamp;
    if (!db_)
        return stamp;
    stamp.serial = openSerial_;
    stamp.changes = static_cast<long long>(sqlite3_total_changes64(db_.get()));
    Sql sql(*this);
    if (sql.Execute(QStringLiteral("pragma data_version")) && sql.Fetch())
        stamp.version = sql[0].ToInt64();
    return stamp;
}

bool Session::Execute(const QString& sql) {
    Sql cursor(*this);
    return cursor.Execute(sql);
}

Transaction::Transaction(Session& session, Lock lock) : session_(session) {
    // SQLite does not nest BEGIN, so inside an open transaction this fails and open_ stays false.
    // The inner object then neither commits nor rolls back the outer transaction.
    open_ = lock == Lock::Immediate ? session_.BeginImmediate() : session_.Begin();
}

Transaction::~Transaction() {
    if (open_)
        Rollback();
}

bool Transaction::Commit() {
    if (!open_)
        return false;
    // A commit that fails, for instance on a lock, can leave the transaction open in SQLite, so it
    // is rolled back here.
    if (!session_.Commit()) {
        Rollback();
        return false;
    }
    open_ = false;
    return true;
}

void Transaction::Rollback() {
    if (!open_)
        return;
    // Cleared first, so that the destructor does not roll back a second time.
    open_ = false;
    // Keep the error that made us roll back, not the rollback's own.
    const QString error = session_.GetLastError();
    const int code = session_.GetLastErrorCode();
    const QString statement = session_.GetErrorStatement();
    session_.Rollback();
    if (!error.isEmpty())
        session_.SetError(error, statement, code);
}

} // namespace kit

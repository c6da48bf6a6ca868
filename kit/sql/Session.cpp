#include "kit/sql/Session.h"

#include "kit/sql/Sql.h"

#include <sqlite3.h>

namespace kit {

namespace {
Session* defaultSession = nullptr;
}

void Session::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

Session::Session() = default;

Session::~Session() {
    if (defaultSession == this)
        defaultSession = nullptr;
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
        SetError(raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QString::fromUtf8(sqlite3_errstr(rc)),
                 QString());
        sqlite3_close_v2(raw);
        return false;
    }
    db_.reset(raw);
    static uint64_t openings = 0;
    openSerial_ = ++openings;
    sqlite3_extended_result_codes(raw, 1);
    SetBusyTimeout(3000);
    return true;
}

void Session::Close() {
    db_.reset();
}

bool Session::IsReadOnly() const {
    return db_ && sqlite3_db_readonly(db_.get(), "main") == 1;
}

void Session::SetBusyTimeout(int ms) {
    if (db_)
        sqlite3_busy_timeout(db_.get(), ms);
}

int64_t Session::GetInsertedId() const {
    return db_ ? sqlite3_last_insert_rowid(db_.get()) : 0;
}

void Session::ClearError() {
    lastError_.clear();
    errorStatement_.clear();
}

void Session::SetError(const QString& text, const QString& statement) {
    lastError_ = text.isEmpty() ? QStringLiteral("unknown database error") : text;
    errorStatement_ = statement;
}

bool Session::Execute(const QString& sql) {
    Sql cursor(*this);
    return cursor.Execute(sql);
}

Session* Session::Default() {
    return defaultSession;
}

void Session::SetDefault(Session* session) {
    defaultSession = session;
}

Transaction::Transaction(Session& session, Lock lock) : session_(session) {
    open_ = lock == Lock::Immediate ? session_.BeginImmediate() : session_.Begin();
}

Transaction::~Transaction() {
    if (open_)
        Rollback();
}

bool Transaction::Commit() {
    if (!open_)
        return false;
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
    open_ = false;
    // Keep the error that made us roll back, not the rollback's own.
    const QString error = session_.GetLastError();
    const QString statement = session_.GetErrorStatement();
    session_.Rollback();
    if (!error.isEmpty())
        session_.SetError(error, statement);
}

} // namespace kit

/*
 * Wraps one prepared SQLite statement: it is taken from the session, bound, stepped, read and
 * given back. The session's opening number is kept with the handle, so that a statement left from
 * an earlier opening is neither stepped nor returned to the session. An empty statement, whether
 * default-made, moved from or not prepared, fails on binding and stepping and reads as null, zero
 * or empty. For each further row of a loop, call Reset() before binding again, because SQLite
 * refuses to bind while a statement is in mid-run.
 */
#include "kit/sql/Statement.h"

#include "kit/sql/Session.h"

#include <sqlite3.h>
#include <utility>

namespace kit {

Statement::Statement(Session& session, const QString& text) : session_(&session), text_(text) {
    st_ = session.TakeStatement(text);
    serial_ = session.OpenSerial();
}

Statement::~Statement() {
    Release();
}

// The source loses its handle, so that its destructor does not release the statement a second
// time.
Statement::Statement(Statement&& other) noexcept
    : session_(std::exchange(other.session_, nullptr)), st_(std::exchange(other.st_, nullptr)),
      text_(std::move(other.text_)), serial_(other.serial_) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // The statement held so far is released first, while its own session, text and serial are
        // still in place.
        Release();
        session_ = std::exchange(other.session_, nullptr);
        st_ = std::exchange(other.st_, nullptr);
        text_ = std::move(other.text_);
        serial_ = other.serial_;
    }
    return *this;
}

void Statement::Release() {
    // Reuse is possible only on the connection that prepared the statement. After a close or a
    // reopening the handle is finalized instead. The session object itself must still exist, as it
    // is asked here.
    if (st_ && session_ && session_->IsOpen() && session_->OpenSerial() == serial_)
        session_->GiveBackStatement(text_, st_);
    else if (st_)
        sqlite3_finalize(st_);
    st_ = nullptr;
}

bool Statement::Bind(int index, const Value& v) {
    if (!st_)
        return false;
    int rc = SQLITE_OK;
    switch (v.GetKind()) {
    case Value::Kind::Null:
        rc = sqlite3_bind_null(st_, index);
        break;
    case Value::Kind::Int:
        rc = sqlite3_bind_int64(st_, index, v.ToInt64());
        break;
    case Value::Kind::Double:
        rc = sqlite3_bind_double(st_, index, v.ToDouble());
        break;
    case Value::Kind::Blob: {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, which is needed because
        // this array is gone before the step.
        const QByteArray bytes = v.ToBytes();
        rc = sqlite3_bind_blob64(st_, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                 SQLITE_TRANSIENT);
        break;
    }
    // Kinds not listed above, such as text, are bound as their text.
    default:
        return BindText(index, v.ToText().toUtf8());
    }
    if (rc != SQLITE_OK)
        session_->SetErrorFromDatabase(text_);
    return rc == SQLITE_OK;
}

bool Statement::BindInt64(int index, int64_t value) {
    if (!st_)
        return false;
    const int rc = sqlite3_bind_int64(st_, index, value);
    if (rc != SQLITE_OK)
        session_->SetErrorFromDatabase(text_);
    return rc == SQLITE_OK;
}

bool Statement::BindText(int index, const QByteArray& utf8) {
    if (!st_)
        return false;
    // An empty array still gives a non-null pointer, so it is bound as empty text and not as NULL.
    const int rc = sqlite3_bind_text64(st_, index, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK)
        session_->SetErrorFromDatabase(text_);
    return rc == SQLITE_OK;
}

void Statement::Reset() {
    // The result is ignored: sqlite3_reset() repeats the error of the last step, which Next() has
    // already reported.
    if (st_)
        sqlite3_reset(st_);
}

Statement::Step Statement::Next() {
    if (!st_)
        return Step::Failed;
    // The handle belongs to the connection it was prepared on, so this is checked before SQLite is
    // called. The error is set by hand, as the current connection has none to report.
    if (!session_->IsOpen() || session_->OpenSerial() != serial_) {
        session_->SetError(QStringLiteral("the connection this statement was prepared on is closed"), text_,
                           SQLITE_MISUSE);
        return Step::Failed;
    }
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW)
        return Step::Row;
    if (rc == SQLITE_DONE)
        return Step::Done;
    // The error is recorded before the reset, which ends the failed run and lets go of its locks.
    session_->SetErrorFromDatabase(text_);
    sqlite3_reset(st_);
    return Step::Failed;
}

int Statement::Columns() const {
    return st_ ? sqlite3_column_count(st_) : 0;
}

QString Statement::ColumnName(int c) const {
    return st_ ? QString::fromUtf8(sqlite3_column_name(st_, c)) : QString();
}

QByteArray Statement::DeclaredType(int c) const {
    // SQLite gives no declared type for an expression, which then reads as empty; a column
    // declared "DATE" gives "date".
    const char* decl = st_ ? sqlite3_column_decltype(st_, c) : nullptr;
    return QByteArray(decl ? decl : "").trimmed().toLower();
}

int Statement::Type(int c) const {
    return st_ ? sqlite3_column_type(st_, c) : SQLITE_NULL;
}

bool Statement::IsNull(int c) const {
    return Type(c) == SQLITE_NULL;
}

bool Statement::IsInteger(int c) const {
    return Type(c) == SQLITE_INTEGER;
}

int64_t Statement::Int64(int c) const {
    return st_ ? sqlite3_column_int64(st_, c) : 0;
}

double Statement::Double(int c) const {
    return st_ ? sqlite3_column_double(st_, c) : 0;
}

const char* Statement::Utf8(int c, int& n) const {
    // The text is fetched before its length, because fetching may convert the cell, and the length
    // must be that of the UTF-8 result. NULL gives a null pointer, while empty text gives a valid
    // pointer and length 0.
    const auto* p = st_ ? reinterpret_cast<const char*>(sqlite3_column_text(st_, c)) : nullptr;
    n = p ? sqlite3_column_bytes(st_, c) : 0;
    return p;
}

QString Statement::Text(int c) const {
    int n = 0;
    const char* p = Utf8(c, n);
    return p ? QString::fromUtf8(p, n) : QString();
}

QByteArray Statement::Bytes(int c) const {
    if (!st_)
        return {};
    // SQLite returns a null pointer for a blob of no bytes as well as for NULL, so both give an
    // empty array; IsNull() tells them apart.
    const void* p = sqlite3_column_blob(st_, c);
    return p ? QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st_, c)) : QByteArray();
}

Value Statement::Get(int c) const {
    // The type is read before the value, since a converting read leaves the reported type
    // undefined.
    switch (Type(c)) {
    case SQLITE_INTEGER:
        return Value(Int64(c));
    case SQLITE_FLOAT:
        return Value(Double(c));
    case SQLITE_BLOB:
        return Value(Bytes(c));
    case SQLITE_TEXT:
        return Value(Text(c));
    default:
        return Value();
    }
}

} // namespace kit

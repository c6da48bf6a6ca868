#pragma once

#include "kit/sql/Value.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

struct sqlite3_stmt;

namespace kit {

class Session;

// One prepared statement of a session, for loops over many rows: bound, stepped and read column by
// column without a Value per cell. Preparing the same text again takes the session's prepared copy
// (prepared once, reused), so an import's insert is prepared once for all its rows. Failures go to
// the session's last error with SQLite's extended code and the statement's text. Move-only; it
// must not outlive its session.
class Statement {
public:
    Statement() = default;
    Statement(Session& session, const QString& text);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool IsValid() const { return st_ != nullptr; }
    const QString& Text() const { return text_; }

    // Parameters count from 1, as in the statement's text.
    bool Bind(int index, const Value& value);
    bool BindInt64(int index, int64_t value);
    bool BindText(int index, const QByteArray& utf8);
    // Back to before the first step, the bindings kept; for the next row of a loop.
    void Reset();

    enum class Step { Row, Done, Failed };
    Step Next();
    // Runs a statement without result rows: true when it went through.
    bool Run() { return Next() != Step::Failed && (Reset(), true); }

    int Columns() const;
    QString ColumnName(int c) const;
    // The declared type of a column read straight from a table ("date", "integer"...), lower case.
    QByteArray DeclaredType(int c) const;
    // SQLite's storage class of the current row's column: SQLITE_INTEGER ... SQLITE_NULL.
    int Type(int c) const;
    bool IsNull(int c) const;
    bool IsInteger(int c) const;
    int64_t Int64(int c) const;
    double Double(int c) const;
    // The column's text as stored, without a copy: valid until the next step; n gets its length.
    const char* Utf8(int c, int& n) const;
    QString Text(int c) const;
    QByteArray Bytes(int c) const;
    // The cell as a value of its storage class (a text, a number, a blob's bytes, or null).
    Value Get(int c) const;

private:
    void Release();
    Session* session_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
    QString text_;
    uint64_t serial_ = 0; // the session's opening it was prepared on
};

} // namespace kit

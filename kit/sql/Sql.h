#pragma once

#include "kit/sql/Statement.h"
#include "kit/sql/Value.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <vector>

namespace kit {

class Session;

// A statement text with its bound parameters, as the statement builders make them.
struct SqlStatement {
    QString text;
    std::vector<Value> params;
};

// A cursor on a session. Execute() prepares, binds and runs
// the statement; Fetch() steps through the result rows. Failures go to the session's last error.
// A step that fails in the middle of a result ends the rows as the end would, but WasError()
// then tells the two apart: a reader checks it after its last Fetch(), so that a damaged page
// never passes for the end of the data.
// Values come back by the column's declared type: "date" gives a Date, "datetime" a DateTime,
// "blob" the bytes as stored.
class Sql {
public:
    explicit Sql(Session& session);
    ~Sql();
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;

    bool Execute(const QString& sql, const std::vector<Value>& params = {});
    bool Execute(const SqlStatement& statement) { return Execute(statement.text, statement.params); }
    // The next row; false at the end of the rows and after a failure.
    bool Fetch();
    // Whether the last Execute(), or a step since, failed.
    bool WasError() const { return failed_; }

    int GetColumns() const { return static_cast<int>(names_.size()); }
    QString GetColumnName(int i) const;
    Value operator[](int i) const;
    const std::vector<Value>& GetRow() const { return row_; }

    Session& GetSession() const { return session_; }

private:
    enum class TypeHint { Plain, Date, DateTime, Blob };

    void ReadRow();
    bool Step();

    Session& session_;
    Statement stmt_;
    QString text_;
    std::vector<QString> names_;
    std::vector<TypeHint> hints_;
    std::vector<Value> row_;
    bool pending_ = false;
    bool failed_ = false;
};

// "%i" replaced in order by the given integers, in decimal.
QString SqlFormat(const char* format, std::initializer_list<long long> ints);
// A text as a quoted SQL literal with its apostrophes doubled; null gives NULL.
QString SqlQuote(const QString& text);
// A value as an SQL literal: NULL, a decimal number, a quoted text or a blob in hexadecimal.
QString SqlLiteral(const Value& v);

} // namespace kit

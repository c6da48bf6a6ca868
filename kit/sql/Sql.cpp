/*
 * Runs one SQL text as a cursor that stays one step ahead of its reader. Execute() binds the
 * parameters, notes the column names and type hints, and takes the first step, so a write is done
 * and its errors are known when it returns. Fetch() copies the waiting row into row_ and then
 * steps again. When the rows end or a step fails, the statement is let go, while the copied row
 * stays readable. The helpers at the end build SQL text from numbers and values.
 */
#include "kit/sql/Sql.h"

#include "kit/sql/Session.h"

#include <sqlite3.h>

namespace kit {

Sql::Sql(Session& session) : session_(session) {}

Sql::~Sql() = default;

namespace {

// Only the storage forms become date values, so that a cursor's row written back stays byte for
// byte what was read; every other form stays a text, which ToDate() still reads.
QDate CanonicalDate(const QString& s) {
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

// Tries the longest form first: with seconds, without them, then the date alone, which becomes
// midnight. An invalid result tells ReadRow() to keep the text.
QDateTime CanonicalDateTime(const QString& s) {
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm"));
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

} // namespace

bool Sql::Execute(const QString& sql, const std::vector<Value>& params) {
    // The old statement is let go before the new one is requested, so that running the same text
    // again can reuse it.
    stmt_ = Statement();
    names_.clear();
    hints_.clear();
    row_.clear();
    pending_ = false;
    failed_ = true; // until the first step has gone through
    text_ = sql;
    if (!session_.IsOpen()) {
        session_.SetError(QStringLiteral("database is not open"), sql, SQLITE_MISUSE);
        return false;
    }
    stmt_ = Statement(session_, sql);
    if (!stmt_.IsValid())
        return false;
    for (size_t i = 0; i < params.size(); ++i)
        if (!stmt_.Bind(static_cast<int>(i) + 1, params[i])) {
            stmt_ = Statement();
            return false;
        }
    const int n = stmt_.Columns();
    for (int i = 0; i < n; ++i) {
        names_.push_back(stmt_.ColumnName(i));
        const QByteArray type = stmt_.DeclaredType(i);
        // The comparison is exact, so a declared type such as "date" gets a hint only in this
        // lower-case spelling. Everything else is read by its stored type alone.
        hints_.push_back(type == "date"       ? TypeHint::Date
                         : type == "datetime" ? TypeHint::DateTime
                         : type == "blob"     ? TypeHint::Blob
                                              : TypeHint::Plain);
    }
    return Step();
}

bool Sql::Step() {
    switch (stmt_.Next()) {
    case Statement::Step::Row:
        failed_ = false;
        pending_ = true;
        return true;
    case Statement::Step::Done:
        failed_ = false;
        pending_ = false;
        stmt_ = Statement(); // back to the session, for the next use of the same text
        return true;
    case Statement::Step::Failed:
        break;
    }
    failed_ = true;
    pending_ = false;
    stmt_ = Statement();
    return false;
}

bool Sql::Fetch() {
    // After the last row pending_ is false, so the next call empties row_ and returns false. Until
    // then the last row can still be read.
    if (!pending_ || !stmt_.IsValid()) {
        row_.clear();
        return false;
    }
    // The row must be copied before the step, because stepping invalidates the statement's column
    // values.
    ReadRow();
    // The row just read stands; a failure of the step after it is told by WasError() once the
    // rows have ended.
    Step();
    return true;
}

void Sql::ReadRow() {
    const int n = static_cast<int>(names_.size());
    row_.resize(n);
    for (int i = 0; i < n; ++i) {
        // SQLite stores a type with each value, not just with the column, so every cell is asked
        // anew. A number in a date column therefore stays a number; the hints matter only for text
        // and blobs.
        switch (stmt_.Type(i)) {
        case SQLITE_NULL:
            row_[i] = Value();
            break;
        case SQLITE_INTEGER:
            row_[i] = Value(stmt_.Int64(i));
            break;
        case SQLITE_FLOAT:
            row_[i] = Value(stmt_.Double(i));
            break;
        default: {
            // Bytes are kept only in a column declared as blob; a blob stored in another column is
            // read as text.
            if (hints_[i] == TypeHint::Blob) {
                row_[i] = Value(stmt_.Bytes(i));
                break;
            }
            const QString s = stmt_.Text(i);
            if (hints_[i] == TypeHint::Date) {
                const QDate d = CanonicalDate(s);
                row_[i] = d.isValid() ? Value(d) : Value(s);
            } else if (hints_[i] == TypeHint::DateTime) {
                const QDateTime dt = CanonicalDateTime(s);
                row_[i] = dt.isValid() ? Value(dt) : Value(s);
            } else {
                row_[i] = Value(s);
            }
        }
        }
    }
}

QString Sql::GetColumnName(int i) const {
    return i >= 0 && i < GetColumns() ? names_[i] : QString();
}

// An index out of range gives a null value, as does any index before the first Fetch().
Value Sql::operator[](int i) const {
    return i >= 0 && i < static_cast<int>(row_.size()) ? row_[i] : Value();
}

QString SqlFormat(const char* format, std::initializer_list<long long> ints) {
    const QString f = QString::fromUtf8(format);
    QString out;
    auto it = ints.begin();
    for (int i = 0; i < f.size(); ++i) {
        // Only "%i" is replaced, in order. Once the numbers run out it stays as written: "A=%i and
        // B=%i" with {7} gives "A=7 and B=%i". Surplus numbers are ignored.
        if (f[i] == QLatin1Char('%') && i + 1 < f.size() && f[i + 1] == QLatin1Char('i') &&
            it != ints.end()) {
            out += QString::number(*it++);
            ++i;
        } else {
            out += f[i];
        }
    }
    return out;
}

QString SqlQuote(const QString& text) {
    // An empty text becomes NULL, not ''. Otherwise apostrophes are doubled, so it's becomes
    // 'it''s'.
    if (text.isEmpty())
        return QStringLiteral("NULL");
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString SqlLiteral(const Value& v) {
    switch (v.GetKind()) {
    case Value::Kind::Null:
        return QStringLiteral("NULL");
    case Value::Kind::Int:
    case Value::Kind::Double:
        return v.ToText();
    case Value::Kind::Blob:
        // Blobs are written as hexadecimal literals: the bytes 10 and 255 give X'0aff'.
        return QStringLiteral("X'%1'").arg(QString::fromLatin1(v.ToBytes().toHex()));
    default:
        return SqlQuote(v.ToText());
    }
}

} // namespace kit

#include "kit/sql/Sql.h"

#include "kit/sql/Session.h"

#include <sqlite3.h>

namespace kit {

void Sql::Finalizer::operator()(sqlite3_stmt* st) const {
    sqlite3_finalize(st);
}

Sql::Sql() : session_(&Session::Current()) {}

Sql::Sql(Session& session) : session_(&session) {}

Sql::~Sql() = default;

namespace {

// Only the storage forms become date values, so that a cursor's row written back stays byte for
// byte what was read; every other form stays a text, which ToDate() still reads.
QDate CanonicalDate(const QString& s) {
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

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

bool BindValue(sqlite3_stmt* st, int index, const Value& v) {
    switch (v.GetKind()) {
    case Value::Kind::Null:
        return sqlite3_bind_null(st, index) == SQLITE_OK;
    case Value::Kind::Int:
        return sqlite3_bind_int64(st, index, v.ToInt64()) == SQLITE_OK;
    case Value::Kind::Double:
        return sqlite3_bind_double(st, index, v.ToDouble()) == SQLITE_OK;
    case Value::Kind::Blob: {
        const QByteArray bytes = v.ToBytes();
        return sqlite3_bind_blob64(st, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                   SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default: {
        const QByteArray utf8 = v.ToText().toUtf8();
        return sqlite3_bind_text(st, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    }
}

} // namespace

bool Sql::Execute(const QString& sql, const std::vector<Value>& params) {
    stmt_.reset();
    names_.clear();
    hints_.clear();
    row_.clear();
    pending_ = false;
    failed_ = true; // until the first step has gone through
    text_ = sql;
    if (!session_ || !session_->IsOpen()) {
        if (session_)
            session_->SetError(QStringLiteral("database is not open"), sql, SQLITE_MISUSE);
        return false;
    }
    sqlite3* db = session_->Handle();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), utf8.size(), &raw, nullptr);
    if (rc != SQLITE_OK || !raw) {
        session_->SetErrorFromDatabase(sql);
        sqlite3_finalize(raw);
        return false;
    }
    stmt_.reset(raw);
    for (size_t i = 0; i < params.size(); ++i) {
        if (!BindValue(raw, static_cast<int>(i) + 1, params[i])) {
            session_->SetErrorFromDatabase(sql);
            stmt_.reset();
            return false;
        }
    }
    const int n = sqlite3_column_count(raw);
    for (int i = 0; i < n; ++i) {
        names_.push_back(QString::fromUtf8(sqlite3_column_name(raw, i)));
        const char* decl = sqlite3_column_decltype(raw, i);
        const QByteArray type = QByteArray(decl ? decl : "").trimmed().toLower();
        hints_.push_back(type == "date"       ? TypeHint::Date
                         : type == "datetime" ? TypeHint::DateTime
                         : type == "blob"     ? TypeHint::Blob
                                              : TypeHint::Plain);
    }
    return Step();
}

bool Sql::Step() {
    sqlite3_stmt* st = stmt_.get();
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        failed_ = false;
        pending_ = rc == SQLITE_ROW;
        if (!pending_)
            stmt_.reset();
        return true;
    }
    session_->SetErrorFromDatabase(text_);
    failed_ = true;
    pending_ = false;
    stmt_.reset();
    return false;
}

bool Sql::Fetch() {
    if (!pending_ || !stmt_) {
        row_.clear();
        return false;
    }
    ReadRow();
    // The row just read stands; a failure of the step after it is told by WasError() once the
    // rows have ended.
    Step();
    return true;
}

void Sql::ReadRow() {
    sqlite3_stmt* st = stmt_.get();
    const int n = static_cast<int>(names_.size());
    row_.resize(n);
    for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_NULL:
            row_[i] = Value();
            break;
        case SQLITE_INTEGER:
            row_[i] = Value(static_cast<int64_t>(sqlite3_column_int64(st, i)));
            break;
        case SQLITE_FLOAT:
            row_[i] = Value(sqlite3_column_double(st, i));
            break;
        default: {
            if (hints_[i] == TypeHint::Blob) {
                const void* bytes = sqlite3_column_blob(st, i);
                row_[i] = Value(QByteArray(static_cast<const char*>(bytes), sqlite3_column_bytes(st, i)));
                break;
            }
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            const QString s = QString::fromUtf8(text, sqlite3_column_bytes(st, i));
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

Value Sql::operator[](int i) const {
    return i >= 0 && i < static_cast<int>(row_.size()) ? row_[i] : Value();
}

QString SqlFormat(const char* format, std::initializer_list<long long> ints) {
    const QString f = QString::fromUtf8(format);
    QString out;
    auto it = ints.begin();
    for (int i = 0; i < f.size(); ++i) {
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
        return QStringLiteral("X'%1'").arg(QString::fromLatin1(v.ToBytes().toHex()));
    default:
        return SqlQuote(v.ToText());
    }
}

} // namespace kit

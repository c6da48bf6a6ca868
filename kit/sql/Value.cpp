/*
 * Turns a Value into the type a caller asks for, whatever kind it holds. The constructors here
 * leave data_ untouched, and so null, for empty or invalid input. Conversions choose by the held
 * kind and give a fallback instead of failing; dates kept in other kinds are read through
 * ReadStoredDateTime().
 */
#include "kit/sql/Value.h"

#include "kit/sql/Dates.h"

namespace kit {

Value::Value(const QString& s) {
    if (!s.isEmpty())
        data_ = s;
}

Value::Value(const QDate& d) {
    if (d.isValid())
        data_ = d;
}

Value::Value(const QDateTime& dt) {
    if (dt.isValid())
        data_ = dt;
}

Value::Value(const QByteArray& bytes) {
    if (!bytes.isEmpty())
        data_ = bytes;
}

int64_t Value::ToInt64(int64_t ifNull) const {
    switch (GetKind()) {
    case Kind::Int:
        return std::get<int64_t>(data_);
    case Kind::Double: {
        // A REAL in an integer column may be anything; outside int64_t (or NaN) it has no integer.
        const double d = std::get<double>(data_);
        constexpr double Limit = 9223372036854775808.0; // 2^63
        // The upper bound is exclusive because 2^63 itself does not fit, and casting a double out
        // of range is undefined. NaN fails both comparisons. The cast drops the fraction: -2.7
        // gives -2.
        return d >= -Limit && d < Limit ? static_cast<int64_t>(d) : ifNull;
    }
    case Kind::Text: {
        bool ok = false;
        // The whole trimmed text must be an integer: " 42 " gives 42, "4.2" gives ifNull.
        const qlonglong v = std::get<QString>(data_).trimmed().toLongLong(&ok);
        return ok ? v : ifNull;
    }
    default:
        return ifNull;
    }
}

double Value::ToDouble() const {
    switch (GetKind()) {
    case Kind::Int:
        return static_cast<double>(std::get<int64_t>(data_));
    case Kind::Double:
        return std::get<double>(data_);
    case Kind::Text:
        return std::get<QString>(data_).toDouble();
    default:
        return 0;
    }
}

QString Value::ToText() const {
    switch (GetKind()) {
    case Kind::Null:
        return {};
    case Kind::Int:
        return QString::number(std::get<int64_t>(data_));
    case Kind::Double:
        // Seventeen digits bring back the same double when read again; 0.1 is written as
        // 0.10000000000000001.
        return QString::number(std::get<double>(data_), 'g', 17);
    case Kind::Text:
        return std::get<QString>(data_);
    case Kind::Date:
        return std::get<QDate>(data_).toString(QStringLiteral("yyyy-MM-dd"));
    case Kind::DateTime:
        return std::get<QDateTime>(data_).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case Kind::Attr:
        return std::get<AttrText>(data_).text;
    case Kind::Blob:
        return {};
    }
    return {};
}

QDate Value::ToDate() const {
    QDate date;
    QTime time;
    return ReadStoredDateTime(*this, date, time) ? date : QDate();
}

QDateTime Value::ToDateTime() const {
    // Returned as held, milliseconds included; the path below rebuilds it from a date and a time.
    if (GetKind() == Kind::DateTime)
        return std::get<QDateTime>(data_);
    QDate date;
    QTime time;
    if (!ReadStoredDateTime(*this, date, time))
        return {};
    return QDateTime(date, time);
}

AttrText Value::ToAttr() const {
    if (GetKind() == Kind::Attr)
        return std::get<AttrText>(data_);
    return AttrText{ToText(), -1, -1};
}

QByteArray Value::ToBytes() const {
    if (GetKind() == Kind::Blob)
        return std::get<QByteArray>(data_);
    if (GetKind() == Kind::Text)
        return std::get<QString>(data_).toUtf8();
    return {};
}

} // namespace kit

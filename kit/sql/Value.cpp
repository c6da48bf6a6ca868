#include "kit/sql/Value.h"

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

int64_t Value::ToInt64(int64_t ifNull) const {
    switch (GetKind()) {
    case Kind::Int:
        return std::get<int64_t>(data_);
    case Kind::Double: {
        // A REAL in an integer column may be anything; outside int64_t (or NaN) it has no integer.
        const double d = std::get<double>(data_);
        constexpr double Limit = 9223372036854775808.0; // 2^63
        return d >= -Limit && d < Limit ? static_cast<int64_t>(d) : ifNull;
    }
    case Kind::Text: {
        bool ok = false;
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
        return QString::number(std::get<double>(data_), 'g', 17);
    case Kind::Text:
        return std::get<QString>(data_);
    case Kind::Date:
        return std::get<QDate>(data_).toString(QStringLiteral("yyyy-MM-dd"));
    case Kind::DateTime:
        return std::get<QDateTime>(data_).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case Kind::Attr:
        return std::get<AttrText>(data_).text;
    }
    return {};
}

QDate Value::ToDate() const {
    switch (GetKind()) {
    case Kind::Date:
        return std::get<QDate>(data_);
    case Kind::DateTime:
        return std::get<QDateTime>(data_).date();
    case Kind::Text:
        return QDate::fromString(std::get<QString>(data_).left(10), QStringLiteral("yyyy-MM-dd"));
    default:
        return {};
    }
}

QDateTime Value::ToDateTime() const {
    switch (GetKind()) {
    case Kind::DateTime:
        return std::get<QDateTime>(data_);
    case Kind::Date:
        return QDateTime(std::get<QDate>(data_), QTime(0, 0));
    case Kind::Text: {
        const QString& s = std::get<QString>(data_);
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
    default:
        return {};
    }
}

AttrText Value::ToAttr() const {
    if (GetKind() == Kind::Attr)
        return std::get<AttrText>(data_);
    return AttrText{ToText(), -1, -1};
}

} // namespace kit

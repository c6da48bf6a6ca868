#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <cstdint>
#include <variant>

namespace kit {

// A text drawn in its own colours; colours are 0xBBGGRR integers, -1 meaning "no colour".
struct AttrText {
    QString text;
    int ink = -1;
    int paper = -1;
    bool operator==(const AttrText& o) const { return text == o.text && ink == o.ink && paper == o.paper; }
};

// One value with a real null. An empty text is null, so "" and NULL are one and the same.
// Dates and date-times are kept apart from texts: a column declared "date" gives a Date, and
// one declared "blob" gives its bytes untouched (an empty blob is null too).
class Value {
public:
    enum class Kind { Null, Int, Double, Text, Date, DateTime, Attr, Blob };

    Value() = default;
    Value(int v) : data_(static_cast<int64_t>(v)) {}
    Value(int64_t v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(const QString& s);
    Value(const char* s) : Value(QString::fromUtf8(s)) {}
    Value(const QDate& d);
    Value(const QDateTime& dt);
    Value(const AttrText& a) : data_(a) {}
    explicit Value(const QByteArray& bytes);

    Kind GetKind() const { return static_cast<Kind>(data_.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsNumber() const { return GetKind() == Kind::Int || GetKind() == Kind::Double; }

    // Conversions never fail: a value that does not convert gives the stated fallback.
    int64_t ToInt64(int64_t ifNull = 0) const;
    int ToInt(int ifNull = 0) const { return static_cast<int>(ToInt64(ifNull)); }
    double ToDouble() const;
    QString ToText() const; // null gives ""; dates in storage form (yyyy-MM-dd, yyyy-MM-dd hh:mm:ss)
    // A stored date in any form the one date rule reads (see Dates.h); invalid when unreadable.
    QDate ToDate() const;
    QDateTime ToDateTime() const;
    // The date or date-time held as such; invalid for any other kind.
    QDate AsDate() const { return GetKind() == Kind::Date ? std::get<QDate>(data_) : QDate(); }
    QDateTime AsDateTime() const {
        return GetKind() == Kind::DateTime ? std::get<QDateTime>(data_) : QDateTime();
    }
    AttrText ToAttr() const;
    QByteArray ToBytes() const; // a blob's bytes; a text's UTF-8; empty otherwise

    bool operator==(const Value& o) const { return data_ == o.data_; }
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    std::variant<std::monostate, int64_t, double, QString, QDate, QDateTime, AttrText, QByteArray> data_;
};

} // namespace kit

// Item models carry values whole (a grid's edit role, a drop list's keys).
Q_DECLARE_METATYPE(kit::Value)

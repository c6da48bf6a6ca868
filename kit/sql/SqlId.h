#pragma once

#include <QString>

namespace kit {

// A named SQL identifier (table or column), declared once and used to build statements.
class SqlId {
public:
    constexpr explicit SqlId(const char* name) : name_(name) {}
    const char* Name() const { return name_; }
    QString ToString() const { return QString::fromLatin1(name_); }
    // "TABLE.COLUMN", for joins.
    QString Of(const SqlId& table) const { return table.ToString() + QLatin1Char('.') + ToString(); }
    bool operator==(const SqlId& o) const;

private:
    const char* name_;
};

} // namespace kit

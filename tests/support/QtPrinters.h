/*
 * Gives GoogleTest readable texts for failure messages; it finds each PrintTo through the
 * namespace of the type printed.
 */
#pragma once

#include "kit/sql/Value.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QDate& d, std::ostream* os) {
    *os << (d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string("invalid date"));
}
inline void PrintTo(const QDateTime& t, std::ostream* os) {
    *os << (t.isValid() ? t.toString(Qt::ISODate).toStdString() : std::string("invalid date-time"));
}
// Two items print as {a | b}, an empty list as {}.
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{' << l.join(QStringLiteral(" | ")).toStdString() << '}';
}
namespace kit {
// Must stay in kit, Value's namespace; long texts are cut to 80 characters.
inline void PrintTo(const Value& v, std::ostream* os) {
    *os << (v.IsNull() ? std::string("NULL") : v.ToText().left(80).toStdString());
}
} // namespace kit

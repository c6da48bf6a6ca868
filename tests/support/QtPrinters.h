#pragma once

#include "kit/sql/Value.h"

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{' << l.join(QStringLiteral(" | ")).toStdString() << '}';
}
namespace kit {
inline void PrintTo(const Value& v, std::ostream* os) {
    *os << (v.IsNull() ? std::string("NULL") : v.ToText().left(80).toStdString());
}
} // namespace kit

#pragma once

#include <QColor>

namespace kit {

// Colours are stored as red + 256 * green + 65536 * blue; -1 means "no colour".
inline bool IsColor(int value) {
    return value >= 0 && value <= 0xFFFFFF;
}
inline QColor ToQColor(int value) {
    return IsColor(value) ? QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF) : QColor();
}
inline int FromQColor(const QColor& c) {
    return c.isValid() ? c.red() + 256 * c.green() + 65536 * c.blue() : -1;
}

} // namespace kit

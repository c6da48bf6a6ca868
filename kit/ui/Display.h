#pragma once

#include "kit/sql/Value.h"

#include <QColor>
#include <QRect>
#include <QSize>

class QPainter;

namespace kit {

// Paints one cell's value. ink and paper are the colours the grid would use; style is unused.
class Display {
public:
    virtual ~Display() = default;
    virtual void PaintBackground(QPainter& p, const QRect& r, const Value& v, QColor ink, QColor paper,
                                 int style) const;
    virtual void Paint(QPainter& p, const QRect& r, const Value& v, QColor ink, QColor paper,
                       int style) const;
    virtual QSize GetStdSize(const Value& v) const;
};

} // namespace kit

#pragma once

#include "kit/ui/Display.h"

// Fills a cell with the colour its value holds; a null value or -1 (no colour) paints nothing.
// One instance serves the whole program.
class CellDisplay : public kit::Display {
public:
    static const CellDisplay& Instance();

    void Paint(QPainter& p, const QRect& r, const kit::Value& v, QColor ink, QColor paper,
               int style) const override;
};

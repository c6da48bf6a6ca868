/*
 * Paints a cell's rectangle in its value's colour; null or a number kit::IsColor() rejects paints
 * nothing.
 */
#include "lists/CellDisplay.h"

#include "kit/ui/Colors.h"

#include <QPainter>

void PaintColorCell(QPainter& p, const QRect& r, const kit::Value& v) {
    if (v.IsNull())
        return;
    const int color = v.ToInt(-1);
    if (kit::IsColor(color))
        p.fillRect(r, kit::ToQColor(color));
}

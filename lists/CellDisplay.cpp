#include "lists/CellDisplay.h"

#include "kit/ui/Colors.h"

#include <QPainter>

const CellDisplay& CellDisplay::Instance() {
    static const CellDisplay display; // made on first use, kept until the program ends
    return display;
}

void CellDisplay::Paint(QPainter& p, const QRect& r, const kit::Value& v, QColor, QColor, int) const {
    if (v.IsNull())
        return;
    const int color = v.ToInt(-1);
    if (kit::IsColor(color))
        p.fillRect(r, kit::ToQColor(color));
}

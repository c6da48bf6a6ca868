/*
 * Draws a cell in two steps, the background first so that the text lands on top of it, and leaves
 * a colour alone when the caller passes an invalid QColor.
 */
#include "kit/ui/Display.h"

#include <QPainter>

namespace kit {

void Display::PaintBackground(QPainter& p, const QRect& r, const Value&, QColor, QColor paper, int) const {
    if (paper.isValid())
        p.fillRect(r, paper);
}

void Display::Paint(QPainter& p, const QRect& r, const Value& v, QColor ink, QColor paper, int style) const {
    PaintBackground(p, r, v, ink, paper, style);
    if (ink.isValid())
        p.setPen(ink);
    // The text keeps 3 pixels clear of the left and right edges.
    p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, v.ToText());
}

QSize Display::GetStdSize(const Value&) const {
    return QSize(1, 1);
}

} // namespace kit

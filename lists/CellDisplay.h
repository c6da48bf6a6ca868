#pragma once

#include "kit/sql/Value.h"

#include <QRect>

class QPainter;

// Fills a cell with the colour its value holds; a null value or -1 (no colour) paints nothing.
void PaintColorCell(QPainter& p, const QRect& r, const kit::Value& v);

/*
 * Encodes a text with libqrencode into a grid of dark and light modules, kept row by row, and
 * paints it as one black shape on a white square. A text that cannot be encoded leaves the side at
 * zero, and Paint then draws nothing and returns an empty rectangle.
 */
#include "reports/QrCode.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <qrencode.h>

QrCode::QrCode(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // Case-sensitive, so that upper-case letters and digits go in the compact alphanumeric mode.
    QRcode* code = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return;
    side = code->width;
    dark.resize(static_cast<size_t>(side * side));
    for (int i = 0; i < side * side; ++i)
        dark[static_cast<size_t>(i)] = code->data[i] & 1; // the lowest bit is the module's colour
    QRcode_free(code);
}

QRectF QrCode::Paint(QPainter& p, const QRectF& square) const {
    if (IsNull())
        return {};
    const qreal across = std::min(square.width(), square.height());
    qreal module = across / SideWithQuietZone();
    // A code of 21 modules is 29 across with its quiet zone: in a square of 200 a module is 6.9,
    // cut to 6, and the code takes 174; in 100 it stays about 3.45.
    if (module >= 4)
        module = std::floor(module); // every module as wide as the next on the printer's grid
    const qreal size = module * SideWithQuietZone();
    const QRectF whole(square.left(), square.top() + (square.height() - size) / 2, size, size);
    p.fillRect(whole, Qt::white);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const QPointF origin = whole.topLeft() + QPointF(QuietModules * module, QuietModules * module);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side;) {
            if (!IsDark(x, y)) {
                ++x;
                continue;
            }
            // Neighbouring dark modules of a row become one rectangle, and x then jumps past them;
            // the bound is tested before IsDark, which does not check it.
            int run = x;
            while (run < side && IsDark(run, y))
                ++run;
            path.addRect(
                QRectF(origin.x() + x * module, origin.y() + y * module, (run - x) * module, module));
            x = run;
        }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(path, Qt::black);
    p.restore();
    return whole;
}

#include "pictures/CameraMark.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

QPixmap Marked(const QIcon& image, int side) {
    QPixmap out(side, side);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    image.paint(&p, out.rect());
    // The camera takes the lower right two thirds, outlined in white so that it stands out from
    // the image under it, and large enough to read at a glance.
    const double u = side / 16.0;
    const QRectF body(3.2 * u, 6.6 * u, 12.4 * u, 9 * u);
    QPainterPath camera;
    camera.addRoundedRect(body, 1.8 * u, 1.8 * u);
    camera.addRoundedRect(QRectF(6.4 * u, 4.6 * u, 5 * u, 3 * u), 0.9 * u, 0.9 * u);
    const QColor ink(30, 50, 100);
    p.setPen(QPen(Qt::white, 1.6 * u));
    p.setBrush(ink);
    p.drawPath(camera.simplified());
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(body.center(), 3 * u, 3 * u);
    p.setBrush(ink);
    p.drawEllipse(body.center(), 1.7 * u, 1.7 * u);
    return out;
}

} // namespace

QIcon CameraMark::On(const QIcon& image) {
    static QHash<qint64, QIcon> marked;
    auto it = marked.find(image.cacheKey());
    if (it == marked.end()) {
        QIcon icon;
        for (int side : {16, 20, 24, 32, 48})
            icon.addPixmap(Marked(image, side));
        it = marked.insert(image.cacheKey(), icon);
    }
    return *it;
}

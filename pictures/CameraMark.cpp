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
    // The camera takes the lower right corner, outlined in white so that it stands out from the
    // image under it.
    const double u = side / 16.0;
    const QRectF body(5.5 * u, 8.5 * u, 10 * u, 7 * u);
    QPainterPath camera;
    camera.addRoundedRect(body, 1.5 * u, 1.5 * u);
    camera.addRoundedRect(QRectF(8 * u, 6.8 * u, 4 * u, 2.5 * u), 0.8 * u, 0.8 * u);
    const QColor ink(30, 50, 100);
    p.setPen(QPen(Qt::white, 1.6 * u));
    p.setBrush(ink);
    p.drawPath(camera.simplified());
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(body.center(), 2.4 * u, 2.4 * u);
    p.setBrush(ink);
    p.drawEllipse(body.center(), 1.3 * u, 1.3 * u);
    return out;
}

} // namespace

QIcon CameraMark::On(const QIcon& image) {
    static QHash<qint64, QIcon> marked;
    auto it = marked.find(image.cacheKey());
    if (it == marked.end()) {
        QIcon icon;
        for (int side : {16, 32})
            icon.addPixmap(Marked(image, side));
        it = marked.insert(image.cacheKey(), icon);
    }
    return *it;
}

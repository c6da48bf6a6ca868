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
    // The camera fills the lower right quarter and a little more, on a light ground so that it
    // stands out from any image under it.
    const double u = side / 16.0;
    const QRectF body(7.5 * u, 9.5 * u, 8 * u, 6 * u);
    QPainterPath camera;
    camera.addRoundedRect(body, 1.2 * u, 1.2 * u);
    camera.addRect(QRectF(9.5 * u, 8.2 * u, 3 * u, 1.6 * u));
    p.setPen(QPen(QColor(250, 250, 250), 1.4 * u));
    p.setBrush(QColor(40, 60, 110));
    p.drawPath(camera.simplified());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(body.center(), 1.9 * u, 1.9 * u);
    p.setBrush(QColor(40, 60, 110));
    p.drawEllipse(body.center(), 1.0 * u, 1.0 * u);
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

// Draws DUVO's images and writes them as PNG files into forms/images (or the folder given as the
// first argument). Run it by hand when a drawing changes and commit the PNGs; the program loads
// them as compiled-in resources.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>

namespace {

// Every image is drawn at eight times its size and scaled down, so that 16 x 16 edges come out
// smooth instead of stair-stepped.
constexpr int Over = 8;

QImage Canvas(int size) {
    QImage img(size * Over, size * Over, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QImage Finish(const QImage& big, int size) {
    return big.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

void Begin(QPainter& p, QImage& img) {
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(Over, Over); // draw in image pixels
}

QPainterPath Gear(QPointF c, double outer, double inner, double hole, int teeth) {
    QPainterPath path;
    const double step = 2 * M_PI / teeth;
    for (int i = 0; i < teeth; ++i) {
        const double a = i * step;
        // Each tooth: a flat top between two flanks, then the root circle to the next tooth.
        const QPointF p1 = c + QPointF(std::cos(a - step * 0.30), std::sin(a - step * 0.30)) * inner;
        const QPointF p2 = c + QPointF(std::cos(a - step * 0.17), std::sin(a - step * 0.17)) * outer;
        const QPointF p3 = c + QPointF(std::cos(a + step * 0.17), std::sin(a + step * 0.17)) * outer;
        const QPointF p4 = c + QPointF(std::cos(a + step * 0.30), std::sin(a + step * 0.30)) * inner;
        if (i == 0)
            path.moveTo(p1);
        else
            path.lineTo(p1);
        path.lineTo(p2);
        path.lineTo(p3);
        path.lineTo(p4);
        const QPointF next = c + QPointF(std::cos(a + step * 0.70), std::sin(a + step * 0.70)) * inner;
        path.lineTo(next);
    }
    path.closeSubpath();
    path.addEllipse(c, hole, hole);
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

void DrawGear(QPainter& p) {
    const QPainterPath gear = Gear(QPointF(8, 8), 7.6, 5.6, 2.2, 8);
    QLinearGradient fill(QPointF(2, 1), QPointF(14, 15));
    fill.setColorAt(0, QColor(0xE8, 0x96, 0x3C));
    fill.setColorAt(1, QColor(0xA8, 0x58, 0x18));
    p.setPen(QPen(QColor(0x5A, 0x2E, 0x0C), 0.9));
    p.setBrush(fill);
    p.drawPath(gear);
}

QImage Action() {
    QImage img = Canvas(16);
    QPainter p;
    Begin(p, img);
    DrawGear(p);
    p.end();
    return Finish(img, 16);
}

QImage ActionDone() {
    QImage img = Canvas(16);
    QPainter p;
    Begin(p, img);
    DrawGear(p);
    // The check mark sits over the gear's lower right, with a light rim so it reads on the gear.
    QPainterPath tick;
    tick.moveTo(4.2, 9.0);
    tick.lineTo(7.6, 12.6);
    tick.lineTo(14.6, 3.6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 230), 4.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.setPen(QPen(QColor(0x1E, 0x9A, 0x2A), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.end();
    return Finish(img, 16);
}

QImage Analysis() {
    QImage img = Canvas(16);
    QPainter p;
    Begin(p, img);
    // Handle first, so that the rim of the lens covers its end.
    p.setPen(QPen(QColor(0x3A, 0x2A, 0x1E), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.6, 9.6), QPointF(14.4, 14.4));
    p.setPen(QPen(QColor(0x8A, 0x62, 0x3A), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.6, 10.6), QPointF(13.8, 13.8));
    QRadialGradient glass(QPointF(5, 5), 6);
    glass.setColorAt(0, QColor(255, 255, 255, 235));
    glass.setColorAt(1, QColor(0x9C, 0xC8, 0xEC, 200));
    p.setBrush(glass);
    p.setPen(QPen(QColor(0x30, 0x38, 0x44), 1.6));
    p.drawEllipse(QPointF(6.4, 6.4), 4.9, 4.9);
    // A glint on the glass.
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(3.2, 3.2, 6.4, 6.4), 100 * 16, 70 * 16);
    p.end();
    return Finish(img, 16);
}

QImage Icon() {
    QImage img = Canvas(48);
    QPainter p;
    Begin(p, img);
    // The board.
    QLinearGradient board(QPointF(0, 0), QPointF(48, 48));
    board.setColorAt(0, QColor(0x2E, 0x8B, 0x3E));
    board.setColorAt(1, QColor(0x17, 0x5E, 0x26));
    p.setPen(QPen(QColor(0x0C, 0x3A, 0x14), 1.2));
    p.setBrush(board);
    p.drawRoundedRect(QRectF(1.5, 1.5, 45, 45), 5, 5);
    // Traces running out to the edges, ending on gold pads.
    const QColor trace(0x7C, 0xD0, 0x7E);
    const QColor pad(0xE8, 0xC0, 0x4A);
    p.setPen(QPen(trace, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int i = 0; i < 4; ++i) {
        const double y = 17 + i * 4.6;
        p.drawPolyline(QPolygonF{QPointF(14, y), QPointF(8, y), QPointF(5.5, y - 2.5)});
        p.drawPolyline(QPolygonF{QPointF(34, y), QPointF(40, y), QPointF(42.5, y + 2.5)});
    }
    p.drawPolyline(QPolygonF{QPointF(24, 12), QPointF(24, 6), QPointF(30, 6)});
    p.drawPolyline(QPolygonF{QPointF(20, 36), QPointF(20, 42), QPointF(13, 42)});
    p.setPen(QPen(QColor(0x8A, 0x6A, 0x10), 0.6));
    p.setBrush(pad);
    for (int i = 0; i < 4; ++i) {
        const double y = 17 + i * 4.6;
        p.drawEllipse(QPointF(5.5, y - 2.5), 1.5, 1.5);
        p.drawEllipse(QPointF(42.5, y + 2.5), 1.5, 1.5);
    }
    p.drawEllipse(QPointF(30, 6), 1.5, 1.5);
    p.drawEllipse(QPointF(13, 42), 1.5, 1.5);
    // The chip: a black package with silver legs on both long sides and the notch at the top.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0xCC, 0xD2));
    for (int i = 0; i < 4; ++i) {
        const double y = 15.6 + i * 4.6;
        p.drawRect(QRectF(12.6, y, 3.4, 2.6));
        p.drawRect(QRectF(32.0, y, 3.4, 2.6));
    }
    QLinearGradient body(QPointF(16, 12), QPointF(32, 36));
    body.setColorAt(0, QColor(0x3A, 0x3C, 0x42));
    body.setColorAt(1, QColor(0x12, 0x12, 0x16));
    p.setPen(QPen(QColor(0x05, 0x05, 0x08), 0.8));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(15.5, 12.5, 17, 23), 1.5, 1.5);
    p.setBrush(QColor(0x0A, 0x0A, 0x0C));
    p.drawChord(QRectF(21.5, 10.0, 5, 5), 180 * 16, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8A, 0x8E, 0x96));
    p.drawEllipse(QPointF(18.8, 16.0), 1.1, 1.1); // pin 1 mark
    p.end();
    return Finish(img, 48);
}

} // namespace

int main(int argc, char** argv) {
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(DUVO_IMAGES_DIR);
    QDir().mkpath(dir);
    const struct {
        const char* name;
        QImage image;
    } images[] = {
        {"Icon", Icon()}, {"analysis", Analysis()}, {"action", Action()}, {"actionDone", ActionDone()}};
    for (const auto& i : images) {
        const QString path = QDir(dir).filePath(QString::fromLatin1(i.name) + QStringLiteral(".png"));
        if (!i.image.save(path, "PNG")) {
            std::fprintf(stderr, "can't write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

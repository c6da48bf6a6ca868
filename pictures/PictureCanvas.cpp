/*
 * Draws one picture and turns wheel and drag into a scale and a centre. While fitted_ is set, the
 * scale is worked out from the widget's size at each use; zooming or dragging fixes it in scale_.
 * Painting, zooming and dragging share one relation: widget point = middle + (picture point -
 * centre_) * scale.
 */
#include "pictures/PictureCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
// Bounds for Zoom() only; a fitted scale is not held to them.
constexpr double Smallest = 0.01;
constexpr double Largest = 32;
} // namespace

PictureCanvas::PictureCanvas(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Picture"));
    // Qt then doesn't erase the background, so paintEvent() must fill the whole exposed area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureCanvas::SetImage(const QImage& image, const QString& message) {
    image_ = image;
    message_ = message;
    reduced_ = QImage();
    // The reduced copy is recognised by its scale alone. No real scale is 0, so this forces a new
    // copy for the new picture.
    reducedScale_ = 0;
    Fit();
}

// A 4000 x 2000 picture in an 800 x 600 widget gives min(1, 0.2, 0.3) = 0.2. The result is never
// 0, since callers divide by it.
double PictureCanvas::FitScale() const {
    if (image_.isNull() || width() <= 0 || height() <= 0)
        return 1;
    // A small picture is shown at its own size rather than blown up.
    return std::min({1.0, static_cast<double>(width()) / image_.width(),
                     static_cast<double>(height()) / image_.height()});
}

double PictureCanvas::Scale() const {
    return fitted_ ? FitScale() : scale_;
}

void PictureCanvas::Fit() {
    fitted_ = true;
    centre_ = QPointF(image_.width() / 2.0, image_.height() / 2.0);
    update();
    emit ScaleChanged();
}

void PictureCanvas::Zoom(double factor, QPointF at) {
    if (image_.isNull())
        return;
    const QPointF middle(width() / 2.0, height() / 2.0);
    if (at.x() < 0)
        at = middle;
    const double before = Scale();
    const double after = std::clamp(before * factor, Smallest, Largest);
    // With the middle at 400, `at` at 600, the centre at 1000 and a zoom from 0.5 to 1, the point
    // is 1000 + 200 / 0.5 = 1400 and the new centre 1400 - 200 = 1200, which puts the point at 600
    // again.
    const QPointF point = centre_ + (at - middle) / before;
    fitted_ = false;
    scale_ = after;
    centre_ = point - (at - middle) / after;
    KeepInside();
    update();
    emit ScaleChanged();
}

void PictureCanvas::KeepInside() {
    centre_.setX(std::clamp(centre_.x(), 0.0, static_cast<double>(image_.width())));
    centre_.setY(std::clamp(centre_.y(), 0.0, static_cast<double>(image_.height())));
}

void PictureCanvas::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), QColor(48, 48, 48));
    if (image_.isNull()) {
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, message_);
        return;
    }
    const double s = Scale();
    const QPointF topLeft = QPointF(width() / 2.0, height() / 2.0) - centre_ * s;
    if (s < 1) {
        if (reducedScale_ != s) {
            // A very thin picture could round to a side of 0, so each side keeps at least one
            // pixel.
            const QSize size(std::max(1, static_cast<int>(std::lround(image_.width() * s))),
                             std::max(1, static_cast<int>(std::lround(image_.height() * s))));
            reduced_ = image_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            reducedScale_ = s;
        }
        p.drawImage(topLeft.toPoint(), reduced_);
        return;
    }
    // Enlarged: only the part in view is drawn, each picture pixel a sharp square.
    const QRectF shown((QPointF(event->rect().topLeft()) - topLeft) / s, QSizeF(event->rect().size()) / s);
    // Rounded out to whole picture pixels, with the target computed from the result, so that a
    // partial repaint lines up with what is already drawn.
    const QRectF source = shown.intersected(QRectF(image_.rect())).toAlignedRect();
    const QRectF target(topLeft + source.topLeft() * s, source.size() * s);
    p.drawImage(target, image_, source);
}

void PictureCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
    if (fitted_)
        emit ScaleChanged();
}

void PictureCanvas::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y();
    if (steps == 0)
        return;
    // An ordinary wheel notch is 120, a factor of 1.25; finer steps zoom in proportion, and
    // turning back undoes the zoom.
    Zoom(std::pow(1.25, steps / 120.0), event->position());
    event->accept();
}

void PictureCanvas::mousePressEvent(QMouseEvent* event) {
    dragFrom_ = event->pos();
    setFocus();
}

void PictureCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || image_.isNull())
        return;
    const double s = Scale();
    if (fitted_) {
        fitted_ = false;
        scale_ = s;
    }
    // At scale 0.5, dragging 30 widget pixels right moves the centre 60 picture pixels left.
    centre_ -= QPointF(event->pos() - dragFrom_) / s;
    dragFrom_ = event->pos();
    KeepInside();
    update();
}

#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

// One picture drawn fitted to the widget, or zoomed about a point and dragged about.
class PictureCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PictureCanvas(QWidget* parent = nullptr);

    // A null image shows `message` instead.
    void SetImage(const QImage& image, const QString& message = {});
    const QImage& Image() const { return image_; }

    void Fit();
    bool IsFitted() const { return fitted_; }
    // Zooms by `factor` keeping the picture's point under `at` (widget coordinates) in place;
    // the centre without one.
    void Zoom(double factor, QPointF at = QPointF(-1, -1));
    // Displayed pixels per picture pixel.
    double Scale() const;

signals:
    // The scale shown changed: zoomed, fitted, or fitted to a new size.
    void ScaleChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    double FitScale() const;
    void KeepInside();

    QImage image_;
    QString message_;
    bool fitted_ = true;
    double scale_ = 1;
    QPointF centre_; // the picture's point at the middle of the widget
    QPoint dragFrom_;
    // The whole picture at the scale shown, when that is smaller: drawing it from the full
    // picture each time would be slow for a photo.
    mutable QImage reduced_;
    mutable double reducedScale_ = 0;
};

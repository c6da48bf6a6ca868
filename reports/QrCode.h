#pragma once

#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

// A QR code of a text (medium error correction, the smallest version that holds it), made by
// libqrencode. It is painted as one filled shape of its dark modules, so that no seam shows
// between two of them at any resolution, with its quiet zone of four light modules around.
class QrCode {
public:
    static constexpr int QuietModules = 4;

    explicit QrCode(const QString& text);

    bool IsNull() const { return side == 0; }
    int Side() const { return side; } // modules across, without the quiet zone
    int SideWithQuietZone() const { return side + 2 * QuietModules; }
    bool IsDark(int x, int y) const { return dark[static_cast<size_t>(y * side + x)]; }

    // Paints the code and its quiet zone in the largest square within `square` whose module is a
    // whole number of device pixels (when a module is at least a few pixels); gives the square
    // painted, quiet zone included.
    QRectF Paint(QPainter& p, const QRectF& square) const;

private:
    int side = 0;
    std::vector<bool> dark;
};

#pragma once

#include "reports/QrCode.h"

#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace kit {
class Session;
}

class QPagedPaintDevice;
class QPainter;

// Labels for boards, to stick on their bags, boxes and shelves: each one a QR code of the
// board's code (DUVO-PCB-<ID>), the game and its maker, the tag in large letters and the
// location, every text shortened by whole characters to fit. Printed on sheets of die-cut labels
// (positions as the makers of those sheets give them) or, one label a page, on a label printer's
// roll.
class LabelSheet {
public:
    enum Kind { A4_3x8, A4_2x7, Letter_3x10, Roll_62x29, KindCount };
    struct Format {
        QString name; // as the sheet kind's list shows it
        QPageSize page;
        int columns, rows;    // labels across and down a page
        qreal width, height;  // of a label, in millimetres
        qreal left, top;      // of the first label on the page
        qreal pitchX, pitchY; // from one label to the next
        int PerPage() const { return columns * rows; }
    };
    struct Label {
        int64_t id = 0;
        QString code; // DUVO-PCB-<ID>
        QString game, maker, tag, location;
    };

    static const Format& FormatOf(Kind kind);
    // The page of `kind`, without margins: the labels are placed from the paper's edges.
    static QPageLayout PageLayout(Kind kind);

    // Reads boards `ids` from `session`, in that order; a board removed meanwhile gets no label.
    LabelSheet(kit::Session& session, const std::vector<int64_t>& ids);
    explicit LabelSheet(std::vector<Label> labels);

    // Whether a read failed (the session holds why): the sheet would pass a part for the whole.
    bool ReadFailed() const { return readFailed; }
    const std::vector<Label>& Labels() const { return labels; }

    // The first label goes in place `startAt` (from 1, across then down) of the first page, for a
    // sheet already partly used; a roll always starts at its next label.
    static int FirstPlace(Kind kind, int startAt);
    int PageCount(Kind kind, int startAt) const;
    // Where place `place` (from 0) of a page lies on the paper, in millimetres.
    static QRectF PlaceRect(Kind kind, int place);
    // The label `index` of the sheet: its page (from 0) and its place there.
    static std::pair<int, int> PageAndPlace(Kind kind, int startAt, int index);
    // The side of the QR code's modules on a label of `kind`, in millimetres, for `code`.
    static qreal ModuleSize(Kind kind, const QString& code);

    // `outlines` draws the labels' edges, as a preview shows the sheet: on paper the sheet has them.
    void Print(QPagedPaintDevice& printer, Kind kind, int startAt, bool outlines = false) const;
    // One label painted in `rect` (device pixels), `mm` device pixels to the millimetre.
    static void PaintLabel(QPainter& p, const QRectF& rect, qreal mm, const Label& label);

private:
    void Read(kit::Session& session, const std::vector<int64_t>& ids);

    std::vector<Label> labels;
    bool readFailed = false;
};

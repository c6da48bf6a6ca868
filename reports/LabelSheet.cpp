/*
 * Board labels are laid out in millimetres from a table of sheet formats and turned into device
 * pixels only when painted. Reading fills the labels in the order the ids were given, a part of
 * the ids per statement, and remembers a failure. Print then asks for each label's page and place,
 * takes the place's rectangle and paints the code with the texts beside it. The page count comes
 * from the same arithmetic as the printing, so the two agree as long as both get the same sheet
 * kind and start place.
 */
#include "reports/LabelSheet.h"

#include "db/BoardLabel.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <unordered_map>

namespace {

// Millimetres to the inch: turns the Letter sheet's inch measures into millimetres and, in Print,
// the device's dots per inch into dots per millimetre (300 dpi gives about 11.8).
constexpr qreal Inch = 25.4;
// The QR code keeps this far from the label's edges, the texts twice as far: a sheet is cut and
// fed with a millimetre of play.
constexpr qreal CodeMargin = 1.0;
constexpr qreal TextMargin = 2.0;
// Modules larger than this only take the texts' room; every sheet allows at least 0.5 mm.
constexpr qreal LargestModule = 0.85;
// Boards read per statement.
constexpr size_t ReadChunk = 500;

// Indexed by LabelSheet::Kind, so the entries must keep the enum's order. The figures follow
// Format's fields. A pitch larger than the label leaves a gap: on the first sheet 66.0 - 63.5 =
// 2.5 mm between columns, while its rows touch.
const LabelSheet::Format Formats[LabelSheet::KindCount] = {
    {QStringLiteral("A4, 3 × 8 of 63.5 × 33.9 mm"), QPageSize(QPageSize::A4), 3, 8, 63.5, 33.9, 7.25, 12.9,
     66.0, 33.9},
    {QStringLiteral("A4, 2 × 7 of 99.1 × 38.1 mm"), QPageSize(QPageSize::A4), 2, 7, 99.1, 38.1, 4.65, 15.15,
     101.6, 38.1},
    {QStringLiteral("US Letter, 3 × 10 of 66.7 × 25.4 mm"), QPageSize(QPageSize::Letter), 3, 10, 2.625 * Inch,
     1.0 * Inch, 0.1875 * Inch, 0.5 * Inch, 2.75 * Inch, 1.0 * Inch},
    {QStringLiteral("Roll, single labels of 62 × 29 mm"),
     QPageSize(QSizeF(62, 29), QPageSize::Millimeter, QStringLiteral("Label 62 × 29 mm"),
               QPageSize::ExactMatch),
     1, 1, 62, 29, 0, 0, 62, 29},
};

// A text made of blanks and line breaks alone comes out empty, and PaintLabel then gives it no
// line.
QString OneLine(QString text) {
    for (QChar& c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text.simplified();
}

// The QR code's square on a label of height `height` (mm), quiet zone included.
qreal CodeSide(qreal height, const QrCode& code) {
    // At least 1, so that a code without modules does not divide by zero. With 29 modules a 25.4
    // mm label gives 23.4 / 29 = 0.81 mm each; a 33.9 mm label would give 1.1 mm and is held at
    // 0.85, a side of 24.65 mm.
    const int n = std::max(1, code.SideWithQuietZone());
    const qreal module = std::min((height - 2 * CodeMargin) / n, LargestModule);
    return module * n;
}

// Sized in device pixels, as the label's rectangle is; fractions are cut off, and the floor of 1
// is there because Qt refuses a pixel size of 0.
QFont SizedFont(qreal pixels, bool bold) {
    QFont f;
    f.setPixelSize(std::max(1, static_cast<int>(pixels)));
    f.setBold(bold);
    return f;
}

} // namespace

const LabelSheet::Format& LabelSheet::FormatOf(Kind kind) {
    // A value outside the enum falls back to the nearest format instead of reading past the table.
    return Formats[std::clamp(static_cast<int>(kind), 0, KindCount - 1)];
}

QPageLayout LabelSheet::PageLayout(Kind kind) {
    const Format& f = FormatOf(kind);
    // The roll's page is its label, wider than high.
    const QSizeF mm = f.page.size(QPageSize::Millimeter);
    // Landscape swaps the page's sides, so it is chosen only when a single label is wider than
    // high but its page size is not. A page size already 62 wide and 29 high stays Portrait.
    const QPageLayout::Orientation orientation =
        f.PerPage() == 1 && f.width > f.height && mm.width() < mm.height() ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait;
    return QPageLayout(f.page, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

LabelSheet::LabelSheet(kit::Session& session, const std::vector<int64_t>& ids) {
    Read(session, ids);
}

LabelSheet::LabelSheet(std::vector<Label> labels_) : labels(std::move(labels_)) {}

void LabelSheet::Read(kit::Session& session, const std::vector<int64_t>& ids) {
    // SQL returns the rows of an "in" list in no set order, so they are gathered by ID first and
    // put in the order of `ids` afterwards.
    std::unordered_map<int64_t, Label> byId;
    kit::Sql sql(session);
    // 1200 ids take three statements of 500, 500 and 200; no ids take none, so an empty "in ()" is
    // never sent. A failed statement ends the loop, and the labels read until then are kept.
    for (size_t from = 0; from < ids.size() && !readFailed; from += ReadChunk) {
        // The keys are the program's own integers, written as decimals.
        QStringList keys;
        for (size_t i = from; i < std::min(ids.size(), from + ReadChunk); ++i)
            keys << QString::number(ids[i]);
        // Left joins keep a board that has no game, maker or location. The columns are read by
        // position below, so their order matters.
        sql.Execute(QStringLiteral("select PCB.ID, GAME.GAME_NAME, MAKER.MAKER_NAME, PCB.TAG, LOCATION.LABEL "
                                   "from PCB left join GAME on PCB.GAME_ID = GAME.ID "
                                   "left join MAKER on GAME.MAKER_ID = MAKER.ID "
                                   "left join LOCATION on PCB.LOCATION_ID = LOCATION.ID where PCB.ID in (") +
                    keys.join(QLatin1Char(',')) + QLatin1Char(')'));
        while (sql.Fetch()) {
            Label l;
            l.id = sql[0].ToInt64();
            l.code = BoardLabel::Code(l.id);
            l.game = sql[1].ToText();
            l.maker = sql[2].ToText();
            l.tag = sql[3].ToText();
            l.location = sql[4].ToText();
            byId[l.id] = std::move(l);
        }
        readFailed |= sql.WasError();
    }
    labels.reserve(byId.size());
    // Labels are copied out of the map, not moved, so an id given twice yields two full labels.
    for (int64_t id : ids) {
        const auto it = byId.find(id);
        if (it != byId.end())
            labels.push_back(it->second);
    }
}

int LabelSheet::FirstPlace(Kind kind, int startAt) {
    // From a place counted from 1 to one counted from 0: on a sheet of 24, 0 gives the first place
    // and 30 the last.
    return std::clamp(startAt, 1, FormatOf(kind).PerPage()) - 1;
}

// On a sheet of 24 started at 23, label 5 stands at 22 + 5 = 27, which is page 1, place 3.
std::pair<int, int> LabelSheet::PageAndPlace(Kind kind, int startAt, int index) {
    const int at = FirstPlace(kind, startAt) + index;
    const int perPage = FormatOf(kind).PerPage();
    return {at / perPage, at % perPage};
}

int LabelSheet::PageCount(Kind kind, int startAt) const {
    // A sheet without labels still has one page, which Print leaves blank or fills with outlines.
    if (labels.empty())
        return 1;
    return PageAndPlace(kind, startAt, static_cast<int>(labels.size()) - 1).first + 1;
}

QRectF LabelSheet::PlaceRect(Kind kind, int place) {
    const Format& f = FormatOf(kind);
    // Places run across, then down: place 4 of three columns is column 1, row 1, on the first
    // sheet 73.25 mm from the left and 46.8 mm from the top.
    const int column = place % f.columns, row = place / f.columns;
    return QRectF(f.left + column * f.pitchX, f.top + row * f.pitchY, f.width, f.height);
}

qreal LabelSheet::ModuleSize(Kind kind, const QString& code) {
    const QrCode qr(code);
    return CodeSide(FormatOf(kind).height, qr) / std::max(1, qr.SideWithQuietZone());
}

void LabelSheet::PaintLabel(QPainter& p, const QRectF& rect, qreal mm, const Label& label) {
    const QrCode qr(label.code);
    // The margins and the module limit are in millimetres, so the height is converted before the
    // call and the side back after it.
    const qreal side = CodeSide(rect.height() / mm, qr) * mm;
    const QRectF drawn =
        qr.Paint(p, QRectF(rect.left() + CodeMargin * mm, rect.center().y() - side / 2, side, side));

    // The texts, right of the code's quiet zone, one line each.
    const qreal left = drawn.isValid() ? drawn.right() : rect.left() + TextMargin * mm;
    const QRectF area(left, rect.top() + TextMargin * mm, rect.right() - TextMargin * mm - left,
                      rect.height() - 2 * TextMargin * mm);
    // Where the code leaves no room for texts, the label keeps the code alone.
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const qreal h = area.height();
    struct Line {
        QString text;
        QFont font;
        int smallest; // in tenths of its size: the tag and the game get smaller before they are shortened
    };
    std::vector<Line> lines;
    // A text's size is a share of the free height up to a limit in millimetres. With 29.9 mm free,
    // the tag gets 8.97 mm, while the game's 5.08 is cut to 4.2. Empty texts add no line, so the
    // others close up.
    auto add = [&](const QString& text, qreal share, qreal largest, bool bold, int smallest) {
        const QString one = OneLine(text);
        if (!one.isEmpty())
            lines.push_back({one, SizedFont(std::min(h * share, largest * mm), bold), smallest});
    };
    add(label.game, 0.17, 4.2, true, 8);
    add(label.maker, 0.13, 3.5, false, 10);
    add(label.tag, 0.30, 9.0, true, 6);
    add(label.location, 0.13, 3.5, false, 10);
    // Smaller all together when the lines are higher than the label.
    qreal total = 0;
    for (const Line& l : lines)
        total += QFontMetricsF(l.font, p.device()).height();
    if (total > h)
        for (Line& l : lines)
            l.font.setPixelSize(std::max(1, static_cast<int>(l.font.pixelSize() * h / total)));
    total = 0;
    for (Line& l : lines) {
        // The floor is taken from the size after the common shrinking: a tag at 100 pixels may go
        // down to 60 in steps of about 5 %. Maker and location have a floor of their full size, so
        // they are only shortened.
        const int smallest = l.font.pixelSize() * l.smallest / 10;
        while (l.font.pixelSize() * 19 / 20 >= smallest &&
               QFontMetricsF(l.font, p.device()).horizontalAdvance(l.text) > area.width())
            l.font.setPixelSize(l.font.pixelSize() * 19 / 20);
        total += QFontMetricsF(l.font, p.device()).height();
    }
    // The lines are centred as one block; if rounding leaves them higher than the area, they start
    // at its top.
    qreal y = area.top() + std::max<qreal>(0, (h - total) / 2);
    p.setPen(Qt::black);
    for (const Line& l : lines) {
        const QFontMetricsF fm(l.font, p.device());
        p.setFont(l.font);
        // Shortened by whole characters: a letter is shown whole or not at all.
        const QString shown = fm.elidedText(l.text, Qt::ElideRight, area.width());
        p.drawText(QRectF(area.left(), y, area.width(), fm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, shown);
        y += fm.height();
    }
}

// The page layout must be set on `printer` beforehand: Print reads it but does not choose one for
// `kind`.
void LabelSheet::Print(QPagedPaintDevice& printer, Kind kind, int startAt, bool outlines) const {
    QPainter p(&printer);
    const qreal dpi = printer.logicalDpiX();
    const qreal mm = dpi / Inch;
    // Placed from the paper's edges, whatever margins the printer keeps.
    const QPageLayout layout = printer.pageLayout();
    const QRect full = layout.fullRectPixels(qRound(dpi));
    const QRect paint = layout.paintRectPixels(qRound(dpi));
    // The painter's origin is the corner of the printable area. With margins of 35 pixels this
    // shifts by -35, which puts 0, 0 on the paper's corner.
    p.translate(full.topLeft() - paint.topLeft());
    const int pages = PageCount(kind, startAt);
    const int perPage = FormatOf(kind).PerPage();
    auto outline = [&] {
        if (!outlines)
            return;
        p.save();
        // A pen of width 0 is one pixel wide at every resolution; save and restore keep it from
        // reaching the labels' painting.
        p.setPen(QPen(QColor(190, 190, 190), 0));
        for (int place = 0; place < perPage; ++place) {
            const QRectF r = PlaceRect(kind, place);
            p.drawRect(QRectF(r.left() * mm, r.top() * mm, r.width() * mm, r.height() * mm));
        }
        p.restore();
    };
    outline();
    int page = 0;
    for (size_t i = 0; i < labels.size(); ++i) {
        const auto [onPage, place] = PageAndPlace(kind, startAt, static_cast<int>(i));
        // A new page is begun only when a label needs it, so no blank page follows the last one.
        for (; page < onPage && page + 1 < pages; ++page) {
            printer.newPage();
            outline();
        }
        const QRectF r = PlaceRect(kind, place);
        PaintLabel(p, QRectF(r.left() * mm, r.top() * mm, r.width() * mm, r.height() * mm), mm, labels[i]);
    }
}

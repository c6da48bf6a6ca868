/*
 * Lays out and draws one chart, as horizontal bars, a line over months or a message, at the size
 * it is given. The setters fill one of these and clear the others; Lay then turns the figures and
 * a size into rectangles, lines and texts. Painting, finding the bar under a click, tool tips and
 * the wanted height all go through Lay, and no layout is kept between calls, so there is none to
 * bring up to date. The mouse, the arrow keys and the focus frame share one current bar.
 */
#include "reports/Chart.h"

#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <cmath>

// What one call of Lay works out. `bars` and `rows` have the indexes of bars_, and `points` those
// of months_, which Paint and BarAt depend on. The vectors that belong to the kind not shown stay
// empty.
struct Chart::Layout {
    std::vector<Text> texts;
    std::vector<QRectF> bars;    // per bar, as drawn
    std::vector<QRectF> rows;    // per bar, its whole row (name, bar and value)
    std::vector<QLineF> grid;    // the scale's lines
    std::vector<QPointF> points; // per month
    QRectF plot;
    double needed = 0; // the height at which nothing would be cut at this width
};

namespace {

const QChar Ellipsis(0x2026);

// Joins the lines Wrap made, so that a shown text can be compared with the whole one to tell
// whether it was cut.
QString Flat(QString shown) {
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return shown;
}

struct Wrapped {
    QString shown;
    double width = 0; // of the longest line
    int lines = 0;    // needed for the whole text (may be more than shown)
};

// A line is measured at most this long: far wider than any chart, and a name of a hundred
// thousand characters is not shaped whole each time the chart is laid out.
constexpr qsizetype LongestLine = 1000;

// `text` in lines of at most `width`, by words; beyond `maxLines` the last line shown is
// shortened by words and ends with "…". The lines are counted up to maxLines + 1: past the
// lines shown, only that there are more matters.
Wrapped Wrap(const QString& text, double width, int maxLines, const QFontMetricsF& fm) {
    const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList lines;
    for (const QString& word : words) {
        const QString shown = word.size() > LongestLine ? word.left(LongestLine - 1) + Ellipsis : word;
        // The length is tested first, so a line past LongestLine is not measured. With maxLines 2
        // a third line is still filled, and the first word that does not fit on it ends the loop:
        // the count is then 3, however much text is left.
        if (!lines.isEmpty() && lines.back().size() + 1 + shown.size() <= LongestLine &&
            fm.horizontalAdvance(lines.back() + QLatin1Char(' ') + shown) <= width)
            lines.back() += QLatin1Char(' ') + shown;
        else if (lines.size() > maxLines)
            break;
        else
            lines << shown;
    }
    Wrapped out;
    out.lines = static_cast<int>(lines.size());
    bool cut = false;
    if (lines.size() > maxLines) {
        cut = true;
        QString last = lines[maxLines - 1];
        lines = lines.mid(0, maxLines);
        // Words go from the end until the rest fits with its "…". A single word left over may
        // still be too wide; the loop below then elides it.
        while (last.contains(QLatin1Char(' ')) && fm.horizontalAdvance(last + Ellipsis) > width)
            last = last.left(last.lastIndexOf(QLatin1Char(' ')));
        lines.back() = last + Ellipsis;
    }
    for (QString& line : lines) {
        // A single word wider than the room has nothing to wrap at: it is cut, as a last resort.
        if (fm.horizontalAdvance(line) > width) {
            line = fm.elidedText(line, Qt::ElideRight, width);
            cut = true;
        }
        out.width = std::max(out.width, fm.horizontalAdvance(line));
    }
    // A word cut inside its line is reported as one line too many, so that the caller sees the
    // text did not fit although its lines were few enough.
    if (cut && out.lines <= maxLines)
        out.lines = maxLines + 1;
    out.shown = lines.join(QLatin1Char('\n'));
    return out;
}

// A step of 1, 2 or 5 times a power of ten, at least 1, near `rough`.
int NiceStep(double rough) {
    if (rough <= 1)
        return 1;
    // Splits `rough` into a power of ten and a factor, and rounds the factor up: 37 is 10 times
    // 3.7, the factor becomes 5 and the step 50. Rounding up means the scale never gets more steps
    // than the caller found room for.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double f = rough / power;
    const double nice = f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10;
    return static_cast<int>(nice * power);
}

QString Number(int n) {
    return QString::number(n);
}

} // namespace

Chart::Chart(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt then leaves the background unpainted, which obliges Paint to fill the whole area itself
    // before it draws.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(240, 160);
}

Chart::~Chart() = default;

void Chart::SetTitle(const QString& title) {
    title_ = title;
    setAccessibleName(title);
    update();
}

void Chart::SetBars(std::vector<Bar> bars, const QString& valueTitle) {
    bars_ = std::move(bars);
    months_.clear();
    valueTitle_ = valueTitle;
    message_.clear();
    // The choice is kept by index when the figures change: 7 becomes 4 if there are now five bars,
    // and -1 becomes 0. No bars is a case of its own because clamp needs a lower limit not above
    // the upper.
    current_ = bars_.empty() ? -1 : std::clamp(current_, 0, static_cast<int>(bars_.size()) - 1);
    updateGeometry();
    update();
}

void Chart::SetMonths(std::vector<Month> months, const QString& valueTitle) {
    months_ = std::move(months);
    bars_.clear();
    valueTitle_ = valueTitle;
    message_.clear();
    current_ = -1;
    updateGeometry();
    update();
}

void Chart::SetMessage(const QString& message) {
    bars_.clear();
    months_.clear();
    message_ = message;
    current_ = -1;
    updateGeometry();
    update();
}

QFont Chart::TextFont(bool bold) const {
    // In pixels, so that a picture or a page gets the text as large as the screen does.
    QFont f = font();
    // QFontInfo gives a pixel size even for a font set in points, for which QFont::pixelSize() is
    // -1.
    f.setPixelSize(std::max(8, QFontInfo(font()).pixelSize()));
    f.setBold(bold);
    return f;
}

// Places everything from the top down in units of L, the height of a text line, so the chart
// follows the font. `needed` is worked out from the width and the font but not from the height
// given, and HeightFor relies on that.
Chart::Layout Chart::Lay(QSizeF size) const {
    Layout out;
    const QFont font = TextFont(), bold = TextFont(true);
    const QFontMetricsF fm(font), fmBold(bold);
    const double W = size.width(), H = size.height();
    const double L = fm.height();
    const double pad = std::round(L * 0.6), gap = std::round(L * 0.4);
    auto add = [&](const QString& shown, const QString& whole, const QRectF& r, int flags, bool isBold = false,
                   QColor color = QColor(30, 30, 30)) {
        // The whole text is simplified because Wrap simplifies too; a name with a double space
        // would otherwise look cut to the tool tip.
        out.texts.push_back({shown, whole.simplified(), r, flags, isBold, color});
    };

    double y = pad;
    const Wrapped title = Wrap(title_, W - 2 * pad, 3, fmBold);
    const double titleH = std::max(1, std::min(title.lines, 3)) * fmBold.height();
    add(title.shown, title_, QRectF(pad, y, W - 2 * pad, titleH), Qt::AlignHCenter | Qt::AlignTop, true);
    y += titleH + gap;

    if (bars_.empty() && months_.empty()) {
        const QString text = message_.isEmpty() ? tr("Nothing to show") : message_;
        const Wrapped m = Wrap(text, W - 2 * pad, 4, fm);
        add(m.shown, text, QRectF(pad, y, W - 2 * pad, std::max(L * m.lines, H - y - pad)), Qt::AlignCenter,
            false, QColor(90, 90, 90));
        out.needed = y + L * (std::min(m.lines, 4) + 2) + pad;
        return out;
    }

    if (!bars_.empty()) {
        const int n = static_cast<int>(bars_.size());
        int most = 0;
        double valueW = 0, naturalW = 0;
        for (const Bar& b : bars_) {
            most = std::max(most, b.value);
            valueW = std::max(valueW, fm.horizontalAdvance(Number(b.value)));
            naturalW = std::max(naturalW, fm.horizontalAdvance(b.name.simplified().left(LongestLine)));
        }
        const double bottom = H - pad - L - (valueTitle_.isEmpty() ? 0 : L);
        const double rowH = std::max(1.0, (bottom - y) / n);
        const double maxCol = std::max(L * 4, W * 0.45);
        // Two lines a name at most, and only where a row is tall enough for them.
        const int linesRoom = std::clamp(static_cast<int>(std::floor(rowH / (L * 1.05))), 1, 2);
        double col = std::min(naturalW, maxCol);
        std::vector<Wrapped> names;
        int needLines = 1;
        for (const Bar& b : bars_) {
            names.push_back(Wrap(b.name, col, linesRoom, fm));
            // Wrapped a second time with two lines allowed whatever the row height, since `needed`
            // must reflect what the names want and not what this height grants them.
            needLines = std::max(needLines, std::min(2, Wrap(b.name, maxCol, 2, fm).lines));
        }
        if (naturalW > col) {
            col = 0;
            for (const Wrapped& w : names)
                col = std::max(col, w.width);
        }
        // A row needs 1.3 line heights for names of one line and 2.2 for two, just over the 2.1 at
        // which linesRoom allows two. With L at 16, ten bars take 208 or 352 pixels.
        out.needed = y + n * std::max(L * 1.3, needLines * L * 1.1) + L + (valueTitle_.isEmpty() ? 0 : L) + pad;

        const double left = pad + col + gap;
        // The scale: as many steps as its numbers have room for, the top above the longest bar.
        const double tickW = fm.horizontalAdvance(Number(std::max(10, most * 2)));
        // tickW is measured on twice the largest value because the real top depends on the number
        // of steps, and that on tickW. The right side must hold both the value beside the longest
        // bar and half of the last scale number, which is centred on its line.
        const double rightRoom = std::max(valueW + gap, tickW / 2);
        const double plotW = std::max(L, W - pad - rightRoom - left);
        const int steps = std::max(1, static_cast<int>(plotW / (tickW + L * 1.5)));
        const int step = NiceStep(std::max(1, most) / static_cast<double>(steps));
        // The largest value is rounded up to a whole step: 37 in four steps gives 9.25, so a step
        // of 10 and a top of 40. If all values are 0, step and top are both 1, and the divisions
        // by `top` still work.
        const int top = std::max(step, (most + step - 1) / step * step);
        out.plot = QRectF(left, y, plotW, rowH * n);
        for (int t = 0; t <= top; t += step) {
            const double x = left + plotW * t / top;
            out.grid.push_back(QLineF(x, y, x, y + rowH * n));
            add(Number(t), Number(t), QRectF(x - tickW / 2, y + rowH * n, tickW, L), Qt::AlignCenter, false,
                QColor(80, 80, 80));
        }
        if (!valueTitle_.isEmpty())
            add(valueTitle_, valueTitle_, QRectF(left, y + rowH * n + L, plotW, L), Qt::AlignCenter, true);
        for (int i = 0; i < n; ++i) {
            const double top0 = y + rowH * i;
            // The value is placed by this true length, while the bar is drawn at least one pixel
            // long so that a 0 leaves a mark.
            const double length = plotW * bars_[i].value / top;
            out.rows.push_back(QRectF(0, top0, W, rowH));
            out.bars.push_back(QRectF(left, top0 + rowH * 0.18, std::max(length, 1.0), rowH * 0.64));
            add(names[i].shown, bars_[i].name, QRectF(pad, top0, col, rowH), Qt::AlignRight | Qt::AlignVCenter);
            add(Number(bars_[i].value), Number(bars_[i].value),
                QRectF(left + length + gap, top0, valueW + 1, rowH), Qt::AlignLeft | Qt::AlignVCenter);
        }
        return out;
    }

    // Months: the count over the months, its scale at the left, the months' names below.
    const int n = static_cast<int>(months_.size());
    int most = 0;
    for (const Month& m : months_)
        most = std::max(most, m.value);
    if (!valueTitle_.isEmpty()) {
        add(valueTitle_, valueTitle_, QRectF(pad, y, W - 2 * pad, L), Qt::AlignLeft | Qt::AlignVCenter, true);
        y += L;
    }
    const double bottom = H - pad - L;
    const double plotH = std::max(L, bottom - y - L / 2);
    const double plotTop = y + L / 2;
    const int steps = std::max(1, static_cast<int>(plotH / (L * 1.8)));
    // At most eight steps, however tall the chart: 37 over eight is 4.6, which gives a step of 5
    // and a top of 40.
    const int step = NiceStep(std::max(1, most) / static_cast<double>(std::min(steps, 8)));
    const int top = std::max(step, (most + step - 1) / step * step);
    const double numberW = fm.horizontalAdvance(Number(top));
    const QLocale english(QLocale::English);
    auto monthName = [&](const QDate& d) { return english.toString(d, QStringLiteral("MMM yy")); };
    double labelW = 0;
    for (const Month& m : months_)
        labelW = std::max(labelW, fm.horizontalAdvance(monthName(m.month)));
    const double left = pad + numberW + gap;
    const double right = W - pad - labelW / 2;
    const double plotW = std::max(L, right - left);
    out.plot = QRectF(left, plotTop, plotW, plotH);
    out.needed = plotTop + L * 6 + L + pad;
    for (int t = 0; t <= top; t += step) {
        const double yy = plotTop + plotH - plotH * t / top;
        out.grid.push_back(QLineF(left, yy, left + plotW, yy));
        add(Number(t), Number(t), QRectF(pad, yy - L / 2, numberW, L), Qt::AlignRight | Qt::AlignVCenter, false,
            QColor(80, 80, 80));
    }
    const double monthW = plotW / std::max(1, n);
    // Finds the smallest interval at which the names keep apart. With months 20 pixels wide, names
    // 40 wide and L at 16, 49.6 pixels are wanted: every second month gives 40, every third 60, so
    // it is 3. When nothing fits it stays 12.
    int every = 12;
    for (int k : {1, 2, 3, 4, 6, 12})
        if (k * monthW >= labelW + L * 0.6) {
            every = k;
            break;
        }
    for (int i = 0; i < n; ++i) {
        const double x = left + monthW * (i + 0.5);
        out.points.push_back(QPointF(x, plotTop + plotH - plotH * months_[i].value / top));
        if ((n - 1 - i) % every != 0) // the latest month is always named
            continue;
        const QString name = monthName(months_[i].month);
        const double x0 = std::clamp(x - labelW / 2, 0.0, W - labelW);
        add(name, name, QRectF(x0, plotTop + plotH + L * 0.2, labelW, L), Qt::AlignCenter, false,
            QColor(80, 80, 80));
        out.grid.push_back(QLineF(x, plotTop + plotH, x, plotTop + plotH + L * 0.2));
    }
    return out;
}

std::vector<Chart::Text> Chart::Texts(QSizeF size) const {
    return Lay(size).texts;
}

int Chart::HeightFor(int width) const {
    return static_cast<int>(std::ceil(Lay(QSizeF(width, 100000)).needed));
}

int Chart::BarAt(QPointF at) const {
    // Laid out at the widget's present size, so the point must be in widget coordinates. Rows span
    // the full width, which makes a short bar as easy to hit as a long one; the title and the
    // scale give -1.
    const Layout l = Lay(size());
    for (size_t i = 0; i < l.rows.size(); ++i)
        if (l.rows[i].contains(at))
            return static_cast<int>(i);
    return -1;
}

// Draws from back to front, with the texts last so that no line or bar covers them. The painter's
// state is restored because paintEvent goes on drawing with it.
void Chart::Paint(QPainter& p, QSizeF size) const {
    const Layout l = Lay(size);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    p.setPen(QPen(QColor(225, 225, 225), 1));
    for (const QLineF& line : l.grid)
        p.drawLine(line);
    if (!l.bars.empty() || !l.points.empty()) {
        p.setPen(QPen(QColor(150, 150, 150), 1));
        p.drawLine(l.plot.bottomLeft(), l.plot.bottomRight());
        p.drawLine(l.plot.topLeft(), l.plot.bottomLeft());
    }
    for (size_t i = 0; i < l.bars.size(); ++i) {
        const QColor color = bars_[i].color.isValid() ? bars_[i].color : QColor(0x4a, 0x7a, 0xb5);
        p.setPen(QPen(color.darker(140), 1));
        p.setBrush(color);
        p.drawRect(l.bars[i]);
    }
    if (!l.points.empty()) {
        QPainterPath path(l.points.front());
        for (size_t i = 1; i < l.points.size(); ++i)
            path.lineTo(l.points[i]);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xd0, 0x8a, 0x2e), 2));
        p.drawPath(path);
        p.setBrush(QColor(0xd0, 0x8a, 0x2e));
        for (const QPointF& point : l.points)
            p.drawEllipse(point, 2.5, 2.5);
    }
    const QFont font = TextFont(), bold = TextFont(true);
    for (const Text& t : l.texts) {
        p.setFont(t.bold ? bold : font);
        p.setPen(t.color);
        p.drawText(t.rect, t.flags, t.shown);
    }
    p.restore();
}

QImage Chart::Render(QSize size, qreal ratio) const {
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    // From here the painter counts in logical pixels: 400 by 300 at ratio 2 makes an image of 800
    // by 600 pixels with the layout of 400 by 300.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter p(&image);
    Paint(p, size);
    return image;
}

void Chart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Paint(p, size());
    if (hasFocus()) {
        // The chart with the focus is framed, and so is the bar the arrow keys are on.
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        if (current_ >= 0) {
            const Layout l = Lay(size());
            if (static_cast<size_t>(current_) < l.rows.size()) {
                p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
                p.drawRect(l.rows[current_].adjusted(3, 0, -4, -1));
            }
        }
    }
}

void Chart::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const int bar = BarAt(event->position());
    if (bar < 0)
        return;
    // Set before the signal, so that a receiver asking CurrentBar() gets the bar just clicked.
    current_ = bar;
    update();
    emit barChosen(bar);
}

void Chart::keyPressEvent(QKeyEvent* event) {
    const int n = static_cast<int>(bars_.size());
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (n > 0) {
            // Stops at the first and last bar instead of going round; from -1 either key leads to
            // bar 0.
            current_ = std::clamp(current_ + (event->key() == Qt::Key_Down ? 1 : -1), 0, n - 1);
            update();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Taken only without modifiers, with a bar chosen and something connected to barChosen.
        // Otherwise QWidget gets the key and ignores it, so that a parent such as a dialog can act
        // on it.
        if (event->modifiers() == Qt::NoModifier && current_ >= 0 && current_ < n &&
            isSignalConnected(QMetaMethod::fromSignal(&Chart::barChosen))) {
            emit barChosen(current_);
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void Chart::contextMenuEvent(QContextMenuEvent* event) {
    const bool keyboard = event->reason() != QContextMenuEvent::Mouse;
    emit menuRequested(keyboard ? mapToGlobal(QPoint(width() / 3, height() / 3)) : event->globalPos(), keyboard);
}

void Chart::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (current_ < 0 && !bars_.empty())
        current_ = 0;
    // The frame and the dashed row are drawn only with the focus, so gaining it calls for a
    // repaint, as losing it does.
    update();
}

void Chart::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

bool Chart::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // Looks for a text under the pointer that was shortened. One that was merely wrapped
        // equals its whole once Flat has joined the lines, and so gets no tip.
        for (const Text& t : Texts())
            if (t.rect.contains(help->pos()) && Flat(t.shown) != t.whole) {
                QToolTip::showText(help->globalPos(), t.whole, this);
                return true;
            }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

/*
 * A list is printed as a table whose column widths, row heights and page breaks are measured on
 * the device that prints it. Every source is reduced to titles, a row count and a function that
 * yields one row, so a long grid is read row by row instead of being copied. Measure reads all
 * rows to fix the widths, then again for the heights, and Print reads them once more while
 * painting; the rows must not change in between. The orientation is settled earlier, from the
 * widths the texts would need on one line each.
 */
#include "reports/ListPrint.h"

#include "kit/sql/Dates.h"
#include "reports/PrintPreview.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <numeric>

// Made by Measure for one device and page layout, and wrong for any other. `starts` has at least
// one entry, even for a list without rows.
struct ListPrint::Metrics {
    QRectF page; // the printable rectangle, in device pixels
    double scale = 1; // of the list's text
    double pad = 0, line = 0;
    double head = 0;      // the title, the date and filters, and the count on the first page
    double titleRow = 0;  // the column titles
    double foot = 0;
    std::vector<double> widths;   // per column, filling the page's width
    std::vector<double> heights;  // per row
    std::vector<size_t> starts;   // the first row of each page
};

namespace {

// The list's text; smaller (down to 70 %) when the columns' longest words do not fit the page.
QFont ListFont(double scale = 1) {
    QFont f;
    f.setPointSizeF(9 * scale);
    return f;
}

QFont BoldFont(double scale = 1) {
    QFont f = ListFont(scale);
    f.setBold(true);
    return f;
}

QFont BigFont() {
    QFont f = BoldFont();
    // The title keeps this size when the list's text is made smaller.
    f.setPointSizeF(14);
    return f;
}

QString OneLine(QString text) {
    // Replaced before the single characters, so that a Windows line break becomes one blank, not
    // two. Cells pass through here both when measured and when painted, which keeps the two in
    // step.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return text;
}

// Words stay whole where they fit; a word longer than its column is broken.
QTextOption Wrapping(Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop) {
    // LineCount and the painting share this option; if they wrapped differently, a row's height
    // would no longer match its text.
    QTextOption o(align);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return o;
}

// Lays the text out without painting it and counts the lines. An empty text counts as one, so its
// row keeps a line's height.
int LineCount(const QString& text, const QFont& font, QPaintDevice* device, double width) {
    QTextLayout layout(text, font, device);
    layout.setTextOption(Wrapping());
    layout.beginLayout();
    int n = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++n;
    }
    layout.endLayout();
    return std::max(1, n);
}

double LongestWord(const QString& text, const QFontMetricsF& fm) {
    double most = 0;
    // Only blanks part words, so a cell's line breaks and tabs have to be made blanks first.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        most = std::max(most, fm.horizontalAdvance(word));
    return most;
}

// What a column's texts already measured gave: a list repeats its games, types, states and
// locations row after row, and finding a text again costs far less than laying it out. Kept to
// a bounded number of texts, so a million different tags cost no more memory than a few pages.
template <class T> class Measured {
public:
    // The pointer leads into the hash and may dangle after the next Keep, so use it at once.
    const T* Find(const QString& text) const {
        const auto it = known_.constFind(text);
        return it == known_.constEnd() ? nullptr : &*it;
    }
    void Keep(const QString& text, T value) {
        // Once full, it keeps what it has and takes no more; a text not kept is measured again
        // each time, with the same result.
        if (known_.size() < kKept)
            known_.insert(text, value);
    }

private:
    static constexpr int kKept = 20000;
    QHash<QString, T> known_;
};

// The columns' natural widths (every text on one line) and least widths (the longest word).
struct Needs {
    std::vector<double> natural, least;
};

Needs Measure(const ListPrint::Rows& rows, QPaintDevice* device, double pad, double scale = 1) {
    const QFontMetricsF fm(ListFont(scale), device), bold(BoldFont(scale), device);
    Needs n;
    const size_t columns = static_cast<size_t>(rows.titles.size());
    n.natural.assign(columns, 0);
    n.least.assign(columns, 0);
    for (size_t c = 0; c < columns; ++c) {
        const QString t = rows.titles[static_cast<int>(c)];
        // The titles are bold, so they are measured in bold, and they set the width that the cells
        // can only raise.
        n.natural[c] = bold.horizontalAdvance(t);
        n.least[c] = LongestWord(t, bold);
    }
    // A text seen before in its column can raise neither of the column's widths.
    std::vector<Measured<bool>> seen(columns);
    for (size_t r = 0; r < rows.count; ++r) {
        const std::vector<ShownTable::Cell> row = rows.at(r);
        for (size_t c = 0; c < row.size() && c < columns; ++c) {
            if (seen[c].Find(row[c].text))
                continue;
            seen[c].Keep(row[c].text, true);
            const QString text = OneLine(row[c].text);
            const double w = fm.horizontalAdvance(text);
            if (w > n.natural[c])
                n.natural[c] = w;
            // No word is wider than its whole text, so the words are looked at only when the text
            // exceeds the widest word so far.
            if (w > n.least[c])
                n.least[c] = std::max(n.least[c], LongestWord(text, fm));
        }
    }
    for (size_t c = 0; c < columns; ++c) {
        // Padding on both sides, and one pixel more so that rounding does not wrap a text that
        // just fits: 300 pixels with a pad of 40 need 381.
        n.natural[c] += 2 * pad + 1;
        n.least[c] += 2 * pad + 1;
    }
    return n;
}

double Sum(const std::vector<double>& v) {
    return std::accumulate(v.begin(), v.end(), 0.0);
}

} // namespace

ListPrint::ListPrint(Rows rows_, QString title_, QString filters_, QString count_, QDate printed_)
    : rows(std::move(rows_)), title(std::move(title_)), filters(std::move(filters_)), count(std::move(count_)),
      printed(printed_) {}

ListPrint::ListPrint(ShownTable table_, QString title_, QString filters_, QString count_, QDate printed_)
    : ListPrint(Rows{}, std::move(title_), std::move(filters_), std::move(count_), printed_) {
    // Shared, because the row function must be copyable: copies of the list then use one table
    // instead of copying it.
    auto table = std::make_shared<const ShownTable>(std::move(table_));
    rows.titles = table->titles;
    rows.count = table->rows.size();
    rows.at = [table](size_t r) { return table->rows[r]; };
}

// The rows are read from `view` when they are measured or printed, not here, so the view must
// outlive the list and keep its rows until then.
ListPrint ListPrint::OfGrid(const QTableView& view, const QString& title, const QString& filters,
                            const QString& count, const std::function<QString(int row)>& state, QDate printed) {
    ShownTable header = ShownTable::Header(view);
    int column = static_cast<int>(header.titles.indexOf(QStringLiteral("State")));
    // `state` is used only when the grid shows no "State" column itself and a function was given.
    // With neither, `column` stays -1 and each cell is painted in its own colours.
    const bool addState = column < 0 && bool(state);
    if (addState) {
        header.titles << QStringLiteral("State");
        column = static_cast<int>(header.titles.size()) - 1;
    }
    Rows rows;
    rows.titles = header.titles;
    rows.count = header.sourceRows.size();
    // The count is taken before this line, since the move empties the header's row numbers.
    auto sourceRows = std::make_shared<const std::vector<int>>(std::move(header.sourceRows));
    rows.at = [&view, sourceRows, addState, state](size_t r) {
        // `r` counts the list's rows, while the view and `state` are asked by the view's own row
        // number.
        const int source = (*sourceRows)[r];
        std::vector<ShownTable::Cell> cells = ShownTable::RowOf(view, source);
        if (addState)
            cells.push_back({state(source), {}, {}, {}});
        return cells;
    };
    ListPrint list(std::move(rows), title, filters, count, printed);
    list.SetColourColumn(column);
    return list;
}

// Reads every row into a full copy of the list.
ShownTable ListPrint::Table() const {
    ShownTable table;
    table.titles = rows.titles;
    for (size_t r = 0; r < rows.count; ++r)
        table.rows.push_back(rows.at(r));
    return table;
}

QString ListPrint::HeaderLine() const {
    QString line = QStringLiteral("Printed ") + kit::FormatDate(printed);
    if (!filters.isEmpty())
        line += QStringLiteral(" · ") + filters;
    return line;
}

std::vector<double> ListPrint::ColumnWidths(QPagedPaintDevice& printer) const {
    return Measure(printer).widths;
}

// Measured on a PDF in memory that is never painted on, so no printer is needed to choose the
// orientation. The text counts at full size, each cell on one line.
bool ListPrint::FitsPortrait() const {
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&sink);
    pdf.setResolution(1200);
    pdf.setPageLayout(DefaultPageLayout());
    const double width = pdf.pageLayout().paintRectPixels(pdf.resolution()).width();
    // The same quarter of the text's height that Measure takes as padding; a different one here
    // would judge other widths than those printed.
    const double pad = QFontMetricsF(ListFont(), &pdf).height() / 4;
    // The leading :: reaches the function above, which the member of the same name hides.
    return Sum(::Measure(rows, &pdf, pad).natural) <= width;
}

QPageLayout ListPrint::PageLayout() const {
    QPageLayout layout = DefaultPageLayout();
    // Turning the page comes before shrinking: only Measure makes the text smaller, when even the
    // longest words do not fit the page it is given.
    if (!FitsPortrait())
        layout.setOrientation(QPageLayout::Landscape);
    return layout;
}

ListPrint::Metrics ListPrint::Measure(QPagedPaintDevice& printer) const {
    Metrics m;
    m.page = printer.pageLayout().paintRectPixels(printer.logicalDpiY());
    // The painter's origin is the corner of the printable area, so the margins' offset is dropped.
    m.page.moveTo(0, 0);
    const double width = m.page.width();

    // Widths from the texts on paper: what each needs on one line, else a share of the room in
    // proportion to what it misses, never below its longest word: where the longest words do
    // not fit side by side, the text is made smaller until they do (down to 70 %).
    m.pad = QFontMetricsF(ListFont(), &printer).height() / 4;
    Needs needs = ::Measure(rows, &printer, m.pad);
    if (Sum(needs.least) > width) {
        // Longest words of 1250 pixels on a page of 1000 give 1000 / 1250 * 0.98 = 0.784; the 2 %
        // are spare because text widths do not shrink exactly with the font size. At 2000 pixels
        // the limit of 0.7 applies. The texts are then measured anew at that size.
        m.scale = std::max(0.7, width / Sum(needs.least) * 0.98);
        m.pad *= m.scale;
        needs = ::Measure(rows, &printer, m.pad, m.scale);
    }
    const QFont font = ListFont(m.scale), bold = BoldFont(m.scale);
    const QFontMetricsF fm(font, &printer);
    m.line = fm.lineSpacing();
    const double natural = Sum(needs.natural), least = Sum(needs.least);
    const size_t columns = needs.natural.size();
    m.widths.assign(columns, 0);
    for (size_t c = 0; c < columns; ++c) {
        // On a page of 1000, natural widths of 200 and 300 grow to 400 and 600. Natural widths of
        // 600 and 900 with least ones of 200 and 300 share the 500 left over by what each misses,
        // 400 to 600, and also end at 400 and 600. If the least widths still exceed the page, all
        // are squeezed in proportion and long words break.
        if (natural <= width)
            m.widths[c] = needs.natural[c] + (width - natural) * needs.natural[c] / natural;
        else if (least >= width)
            m.widths[c] = needs.least[c] * width / least;
        else
            m.widths[c] = needs.least[c] + (width - least) * (needs.natural[c] - needs.least[c]) /
                                               std::max(1.0, natural - least);
    }

    const QFontMetricsF big(BigFont(), &printer);
    // One and a half lines of the title's font, the date and filters as often as they wrap, one
    // line for the count and half a line of space. Print places the same parts again, so both must
    // change together.
    m.head = big.lineSpacing() * 1.5 +
             m.line * (LineCount(HeaderLine(), font, &printer, width) + 1) + m.line * 0.5;
    m.foot = m.line * 2;
    m.titleRow = 0;
    // Needs the final widths: the row is as high as the title that wraps most, in bold.
    for (size_t c = 0; c < columns; ++c)
        m.titleRow = std::max(m.titleRow, LineCount(rows.titles[static_cast<int>(c)], bold, &printer,
                                                    m.widths[c] - 2 * m.pad) *
                                              m.line);
    m.titleRow += 2 * m.pad;

    // Each row as tall as its longest cell; pages cut between rows.
    m.heights.reserve(rows.count);
    // Kept per column, because the same text can take a different number of lines in another
    // width.
    std::vector<Measured<int>> linesOf(columns);
    for (size_t r = 0; r < rows.count; ++r) {
        const std::vector<ShownTable::Cell> row = rows.at(r);
        int lines = 1;
        for (size_t c = 0; c < row.size() && c < columns; ++c) {
            if (const int* known = linesOf[c].Find(row[c].text)) {
                lines = std::max(lines, *known);
                continue;
            }
            const QString text = OneLine(row[c].text);
            const double inner = m.widths[c] - 2 * m.pad;
            // Only a text wider than the cell is laid out; the cheaper width check settles the
            // others as one line.
            const int cell = fm.horizontalAdvance(text) > inner ? LineCount(text, font, &printer, inner) : 1;
            linesOf[c].Keep(row[c].text, cell);
            lines = std::max(lines, cell);
        }
        m.heights.push_back(lines * m.line + 2 * m.pad);
    }
    // The first page exists without any row, so an empty list still prints its heading and column
    // titles.
    m.starts.push_back(0);
    double room = m.page.height() - m.head - m.titleRow - m.foot;
    double used = 0;
    for (size_t r = 0; r < m.heights.size(); ++r) {
        // With room for 1000, the third row of 400 starts a new page. `used > 0` lets a row higher
        // than the room stay at the top of its page; without it, such a row would leave a page
        // without rows before it.
        if (used > 0 && used + m.heights[r] > room) {
            m.starts.push_back(r);
            // Pages after the first have no heading, so they hold more rows.
            room = m.page.height() - m.titleRow - m.foot;
            used = 0;
        }
        used += m.heights[r];
    }
    return m;
}

// Measures the whole list for the printer's present page layout, so the answer changes with paper,
// orientation and margins.
int ListPrint::PageCount(QPagedPaintDevice& printer) const {
    return static_cast<int>(Measure(printer).starts.size());
}

void ListPrint::Print(QPagedPaintDevice& printer) const {
    const Metrics m = Measure(printer);
    QPainter p(&printer);
    const QFont font = ListFont(m.scale), bold = BoldFont(m.scale), big = BigFont();
    const int pages = static_cast<int>(m.starts.size());
    // "Page 1 of 9" counts all the pages measured, even where PagesToPaint lets fewer be painted.
    const int painted = PagesToPaint(printer, pages);
    // Fills first, then writes on the fill. An invalid colour means no fill, or black text. The
    // font is the painter's current one, so the caller sets bold or plain beforehand.
    auto cell = [&](double x, double y, double w, double h, const QString& text, const QColor& ink,
                    const QColor& paper) {
        const QRectF r(x, y, w, h);
        if (paper.isValid())
            p.fillRect(r, paper);
        p.setPen(ink.isValid() ? ink : QColor(Qt::black));
        p.drawText(r.adjusted(m.pad, m.pad, -m.pad, -m.pad), OneLine(text), Wrapping());
    };
    for (int page = 0; page < painted; ++page) {
        if (page > 0)
            printer.newPage();
        double y = 0;
        if (page == 0) {
            p.setFont(big);
            p.setPen(Qt::black);
            const double titleH = QFontMetricsF(big, &printer).lineSpacing() * 1.5;
            p.drawText(QRectF(0, 0, m.page.width(), titleH), title, QTextOption(Qt::AlignLeft | Qt::AlignVCenter));
            p.setFont(font);
            y = titleH;
            const double infoH = m.line * LineCount(HeaderLine(), font, &printer, m.page.width());
            p.drawText(QRectF(0, y, m.page.width(), infoH), HeaderLine(), Wrapping());
            y += infoH;
            p.drawText(QRectF(0, y, m.page.width(), m.line), count, Wrapping());
            // Set to the measured height, not to the sum of the parts, so the table starts just
            // where the page breaks assume.
            y = m.head;
        }
        p.setFont(bold);
        double x = 0;
        for (size_t c = 0; c < m.widths.size(); ++c) {
            cell(x, y, m.widths[c], m.titleRow, rows.titles[static_cast<int>(c)], {}, QColor(225, 225, 225));
            x += m.widths[c];
        }
        y += m.titleRow;
        p.setFont(font);
        // A page ends where the next one starts; the last page runs to the end of the list.
        const size_t end = page + 1 < pages ? m.starts[page + 1] : rows.count;
        for (size_t row = m.starts[page]; row < end; ++row) {
            x = 0;
            const std::vector<ShownTable::Cell> cells = rows.at(row);
            // The row's colours, from whichever of its cells the grid paints in them.
            QColor ink, paper;
            // The first cell with either colour gives both, so the row's colours are found even
            // when the column that shows them has none.
            for (const ShownTable::Cell& v : cells)
                if (v.paper.isValid() || v.ink.isValid()) {
                    ink = v.ink;
                    paper = v.paper;
                    break;
                }
            for (size_t c = 0; c < cells.size() && c < m.widths.size(); ++c) {
                const ShownTable::Cell& v = cells[c];
                // Without a colour column each cell keeps its own colours. With one, only that
                // column takes the row's colours, and the rest is black on plain paper.
                if (colourColumn < 0)
                    cell(x, y, m.widths[c], m.heights[row], v.text, v.ink, v.paper);
                else if (static_cast<int>(c) == colourColumn)
                    cell(x, y, m.widths[c], m.heights[row], v.text, ink, paper);
                else
                    cell(x, y, m.widths[c], m.heights[row], v.text, {}, {});
                x += m.widths[c];
            }
            p.setPen(QColor(200, 200, 200));
            p.drawLine(QPointF(0, y + m.heights[row]), QPointF(m.page.width(), y + m.heights[row]));
            y += m.heights[row];
        }
        // The lines under the rows leave the pen grey. The page number takes the lower of the two
        // lines kept for the foot, which leaves one blank above it.
        p.setPen(Qt::black);
        p.drawText(QRectF(0, m.page.height() - m.line, m.page.width(), m.line),
                   QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages),
                   QTextOption(Qt::AlignRight | Qt::AlignVCenter));
    }
}

void PrintShownList(const ListPrint& list, const QString& title) {
    // The painting function holds `list` by reference, so the list must live for as long as the
    // preview can still paint.
    RunPrintPreview(
        QStringLiteral("Print list"), title + QStringLiteral(".pdf"),
        [&list](QPagedPaintDevice& printer) { list.Print(printer); }, list.PageLayout());
}

#include "reports/ListPrint.h"

#include "reports/PrintPreview.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <numeric>

struct ListPrint::Metrics {
    QRect page;   // the printable rectangle, in device pixels
    int line = 0; // height of one row
    int head = 0; // height of the title, filters and count on the first page
    int firstRows = 0, otherRows = 0;
    int pages = 1;
    std::vector<int> widths; // per column, filling the page's width
};

namespace {

QFont ListFont() {
    QFont f;
    f.setPointSizeF(9);
    return f;
}

QString OneLine(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return text;
}

} // namespace

ListPrint::ListPrint(ShownTable table_, QString title_, QString filters_, QString count_)
    : table(std::move(table_)), title(std::move(title_)), filters(std::move(filters_)),
      count(std::move(count_)) {}

ListPrint::Metrics ListPrint::Measure(QPagedPaintDevice& printer) const {
    Metrics m;
    m.page = printer.pageLayout().paintRectPixels(printer.logicalDpiY());
    m.page.moveTo(0, 0);
    const QFontMetrics fm(ListFont(), &printer);
    m.line = fm.height() * 13 / 10;
    m.head = m.line * (filters.isEmpty() ? 3 : 4);
    const int foot = m.line * 2;
    m.firstRows = std::max(1, (m.page.height() - m.head - foot) / m.line - 1);
    m.otherRows = std::max(1, (m.page.height() - foot) / m.line - 1);
    const int rows = static_cast<int>(table.rows.size());
    if (rows > m.firstRows)
        m.pages = 1 + (rows - m.firstRows + m.otherRows - 1) / m.otherRows;
    // The columns keep the proportions they have on screen.
    const int shown = std::max(1, std::accumulate(table.widths.begin(), table.widths.end(), 0));
    for (int w : table.widths)
        m.widths.push_back(static_cast<int>(static_cast<qint64>(w) * m.page.width() / shown));
    return m;
}

int ListPrint::PageCount(QPagedPaintDevice& printer) const {
    return Measure(printer).pages;
}

void ListPrint::Print(QPagedPaintDevice& printer) const {
    const Metrics m = Measure(printer);
    QPainter p(&printer);
    const QFont font = ListFont();
    QFont bold = font;
    bold.setBold(true);
    QFont big = bold;
    big.setPointSizeF(14);
    const int pad = m.line / 4;
    auto cell = [&](int x, int y, int w, const QString& text, const QColor& ink, const QColor& paper) {
        const QRect r(x, y, w, m.line);
        if (paper.isValid())
            p.fillRect(r, paper);
        p.setPen(ink.isValid() ? ink : QColor(Qt::black));
        const QRect inner = r.adjusted(pad, 0, -pad, 0);
        p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(OneLine(text), Qt::ElideRight, inner.width()));
    };
    size_t row = 0;
    for (int page = 0; page < m.pages; ++page) {
        if (page > 0)
            printer.newPage();
        int y = 0;
        if (page == 0) {
            p.setFont(big);
            p.setPen(Qt::black);
            p.drawText(QRect(0, 0, m.page.width(), m.line * 2), Qt::AlignLeft | Qt::AlignVCenter, title);
            p.setFont(font);
            y = m.line * 2;
            if (!filters.isEmpty()) {
                p.drawText(QRect(0, y, m.page.width(), m.line), Qt::AlignLeft | Qt::AlignVCenter, filters);
                y += m.line;
            }
            p.drawText(QRect(0, y, m.page.width(), m.line), Qt::AlignLeft | Qt::AlignVCenter, count);
            y = m.head;
        }
        p.setFont(bold);
        int x = 0;
        for (size_t c = 0; c < m.widths.size(); ++c) {
            cell(x, y, m.widths[c], table.titles[static_cast<int>(c)], {}, QColor(225, 225, 225));
            x += m.widths[c];
        }
        y += m.line;
        p.setFont(font);
        const int rows = page == 0 ? m.firstRows : m.otherRows;
        for (int i = 0; i < rows && row < table.rows.size(); ++i, ++row) {
            x = 0;
            for (size_t c = 0; c < table.rows[row].size() && c < m.widths.size(); ++c) {
                const ShownTable::Cell& v = table.rows[row][c];
                cell(x, y, m.widths[c], v.text, v.ink, v.paper);
                x += m.widths[c];
            }
            p.setPen(QColor(200, 200, 200));
            p.drawLine(0, y + m.line, m.page.width(), y + m.line);
            y += m.line;
        }
        p.setPen(Qt::black);
        p.drawText(QRect(0, m.page.height() - m.line, m.page.width(), m.line),
                   Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Page %1 of %2").arg(page + 1).arg(m.pages));
    }
}

void PrintShownList(ShownTable table, const QString& title, const QString& filters, const QString& count) {
    const ListPrint list(std::move(table), title, filters, count);
    RunPrintPreview(QStringLiteral("Print list"), title + QStringLiteral(".pdf"),
                    [&list](QPagedPaintDevice& printer) { list.Print(printer); });
}

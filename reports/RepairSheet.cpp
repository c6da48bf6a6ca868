#include "reports/RepairSheet.h"

#include "db/BoardLabel.h"
#include "db/FaultOptions.h"
#include "db/RepairLog.h"
#include "db/StateColors.h"
#include "kit/sql/Dates.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/sql/Statement.h"
#include "kit/ui/Colors.h"
#include "kit/ui/Prompts.h"
#include "reports/PrintPreview.h"
#include "reports/QrCode.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <memory>

namespace {

// Deep chains of actions stop indenting here, so that no entry runs off the page.
constexpr int DeepestIndent = 8;
// Pictures are printed at most this size; a photo's full resolution would only fill memory.
constexpr int PictureSide = 1200;
// The board's label code at the top right of the first page, beside the title and the fields.
constexpr qreal CodeMillimetres = 18;

QString Date(const QDate& d) {
    return kit::FormatDate(d);
}

QImage ReadImage(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > PictureSide)
        reader.setScaledSize(size.scaled(PictureSide, PictureSide, Qt::KeepAspectRatio));
    return reader.read();
}

QTextCharFormat Bold(qreal points = 0) {
    QTextCharFormat f;
    f.setFontWeight(QFont::Bold);
    if (points > 0)
        f.setFontPointSize(points);
    return f;
}

void Heading(QTextCursor& c, const QString& text, qreal pt) {
    QTextBlockFormat block;
    block.setTopMargin(14 * pt);
    block.setBottomMargin(4 * pt);
    c.insertBlock(block, Bold(12));
    c.insertText(text);
}

void Prepare(QTextDocument& doc, qreal width) {
    QFont font;
    font.setPointSizeF(9);
    doc.setDefaultFont(font);
    doc.setTextWidth(width);
    doc.setDocumentMargin(0);
}

// A piece of the document a page may not cut: a block, a table, or a log entry's two blocks.
struct Piece {
    int position; // of its first character in the document
    qreal top, bottom;
    std::vector<QTextBlock> blocks; // empty for a table
};

std::vector<Piece> Pieces(QTextDocument& doc, const std::vector<int>& keepWithNext) {
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    std::vector<Piece> pieces;
    bool joinNext = false;
    for (QTextFrame::iterator it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        Piece piece{0, 0, 0, {}};
        if (QTextFrame* frame = it.currentFrame()) {
            // A table's rectangle begins where its first cell's text does, below its top margin:
            // a page cut there would show the top edge of a picture drawn at that very line.
            // Cut above the margin instead, in the blank between the table and what precedes it.
            const QRectF r = layout->frameBoundingRect(frame);
            const qreal margin = frame->frameFormat().topMargin();
            piece = {frame->firstPosition(), r.top() - margin, r.bottom() - margin, {}};
        } else {
            const QRectF r = layout->blockBoundingRect(it.currentBlock());
            piece = {it.currentBlock().position(), r.top(), r.bottom(), {it.currentBlock()}};
        }
        if (joinNext && !pieces.empty() && !pieces.back().blocks.empty() && !piece.blocks.empty()) {
            pieces.back().bottom = piece.bottom;
            pieces.back().blocks.push_back(piece.blocks.front());
        } else {
            pieces.push_back(piece);
        }
        joinNext = !piece.blocks.empty() && std::find(keepWithNext.begin(), keepWithNext.end(),
                                                      piece.blocks.front().blockNumber()) != keepWithNext.end();
    }
    return pieces;
}

// Where the page after the one that begins at `top` begins: the sheet is cut into pages between
// its pieces, never through a line; a piece taller than a page is cut between its lines. -1 when
// everything from `top` on fits the page.
qreal NextTop(const std::vector<Piece>& pieces, qreal top, qreal page) {
    for (const Piece& piece : pieces) {
        if (piece.bottom <= top + page)
            continue;
        if (piece.top > top && piece.bottom - piece.top <= page)
            return piece.top;
        for (const QTextBlock& block : piece.blocks) {
            const QTextLayout* lines = block.layout();
            for (int i = 0; i < lines->lineCount(); ++i) {
                const QRectF line = lines->lineAt(i).rect().translated(lines->position());
                if (line.bottom() > top + page && line.top() > top)
                    return line.top();
            }
        }
        if (piece.blocks.empty())
            return top + page; // a table taller than a page
    }
    return -1;
}

} // namespace

struct RepairSheet::Place {
    int64_t id;
    int depth;
    bool analysis;
};

struct RepairSheet::Shown {
    int64_t rowid;
    QString caption;
    QSize size; // as printed at most (PictureSide); invalid when the bytes are not an image
};

struct RepairSheet::Span {
    int part;      // the document of the page begins with this part
    qreal offset;  // the page's top, from that part's top
    qreal end;     // the page's bottom likewise; -1 on the last page, which ends with the sheet
};

struct RepairSheet::Page {
    qreal pt;     // a point, in the document's units
    qreal height; // the room for the sheet on a page (above its foot)
    qreal width;
};

RepairSheet::RepairSheet(kit::Session& session_, int64_t pcbId) : session(session_), id(pcbId) {
    ReadBoard(pcbId);
    if (!found)
        return;
    ReadLog(pcbId);
    ReadPictures(pcbId);
}

RepairSheet::~RepairSheet() = default;

void RepairSheet::ReadBoard(int64_t pcbId) {
    kit::Sql sql(session);
    sql.Execute(QStringLiteral("select MAKER.MAKER_NAME, GAME.GAME_NAME, PCB_TYPE.LABEL, PCB_STATE.LABEL, "
                               "PCB_STATE.INK, PCB_STATE.PAPER, PCB.TAG, LOCATION.LABEL, ORIGIN.NAME, "
                               "ORIGIN.ORIGIN, PCB.LAST_TEST_DATE, PCB.PCB_FAULT_OPTION from PCB "
                               "left join GAME on PCB.GAME_ID = GAME.ID "
                               "left join MAKER on GAME.MAKER_ID = MAKER.ID "
                               "left join PCB_TYPE on PCB.PCB_TYPE_ID = PCB_TYPE.ID "
                               "left join PCB_STATE on PCB.PCB_STATE_ID = PCB_STATE.ID "
                               "left join LOCATION on PCB.LOCATION_ID = LOCATION.ID "
                               "left join ORIGIN on PCB.ORIGIN_ID = ORIGIN.ID where PCB.ID = ?"),
                {pcbId});
    if (!sql.Fetch()) {
        readFailed = sql.WasError();
        return;
    }
    found = true;
    maker = sql[0].ToText();
    const QString gameName = sql[1].ToText();
    game =
        maker.isEmpty() || gameName.isEmpty() ? maker + gameName : maker + QStringLiteral(" - ") + gameName;
    type = sql[2].ToText();
    state = sql[3].ToText();
    ink = StateColor(sql[4]);
    paper = StateColor(sql[5]);
    tag = sql[6].ToText();
    location = sql[7].ToText();
    // The place, as the board editor lists it, with the name of whom it came from.
    const QString name = sql[8].ToText(), place = sql[9].ToText();
    origin = name.isEmpty() || place.isEmpty() ? place + name
                                               : place + QStringLiteral(" (") + name + QLatin1Char(')');
    tested = sql[10].ToDate();
    const QString stored = sql[11].ToText();
    const std::vector<int64_t> ticked = FaultOptions::TickedIds(stored);
    sql.Execute(QStringLiteral("select ID, LABEL from PCB_FAULT order by LABEL"));
    while (sql.Fetch())
        if (std::find(ticked.begin(), ticked.end(), sql[0].ToInt64()) != ticked.end())
            faults << sql[1].ToText();
    readFailed |= sql.WasError();
}

void RepairSheet::ReadLog(int64_t pcbId) {
    // Only the shape: the texts are read as the pages are made.
    std::vector<RepairLog::Entry> shape;
    kit::Statement st(session, QStringLiteral("select ID, PARENT_ID from PCB_ACTION where PCB_ID = ?") +
                                   QLatin1String(RepairLog::OrderClause));
    st.BindInt64(1, pcbId);
    kit::Statement::Step step;
    while ((step = st.Next()) == kit::Statement::Step::Row)
        shape.push_back({st.Int64(0), st.Int64(1)});
    if (step != kit::Statement::Step::Done) {
        readFailed = true;
        return;
    }
    // In the tree's order and at its depths, so that the sheet reads as the editor shows it:
    // each entry followed by everything that hangs under it, siblings in log order.
    const RepairLog tree(std::move(shape));
    std::vector<std::vector<int>> children(tree.Count() + 1); // the last one is the root's
    for (int i : tree.AddOrder()) {
        const int parent = tree.ParentOf(i);
        children[parent < 0 ? tree.Count() : parent].push_back(i);
    }
    for (auto& c : children)
        std::sort(c.begin(), c.end());
    std::vector<std::pair<int, int>> stack; // (entry, depth), next on top
    for (auto it = children.back().rbegin(); it != children.back().rend(); ++it)
        stack.emplace_back(*it, 0);
    log.reserve(static_cast<size_t>(tree.Count()));
    while (!stack.empty()) {
        const auto [i, depth] = stack.back();
        stack.pop_back();
        // As the tree draws them: an entry stored under the root is an analysis.
        log.push_back({tree.At(i).id, depth, tree.At(i).parent == 0});
        for (auto it = children[i].rbegin(); it != children[i].rend(); ++it)
            stack.emplace_back(*it, depth + 1);
    }
}

RepairSheet::Entry RepairSheet::ReadEntry(const Place& place) const {
    Entry e;
    e.depth = place.depth;
    e.analysis = place.analysis;
    kit::Statement st(session,
                      QStringLiteral("select ACTION_DATE, COMMENTARY, FINISHED from PCB_ACTION where ID = ?"));
    st.BindInt64(1, place.id);
    if (st.Next() != kit::Statement::Step::Row) {
        readFailed = true; // gone meanwhile, or unreadable
        return e;
    }
    e.date = st.Get(0).ToDateTime();
    e.commentary = st.Text(1);
    e.finished = !e.analysis && st.Get(2).ToText() != QLatin1String("0");
    return e;
}

std::vector<RepairSheet::Entry> RepairSheet::Log() const {
    std::vector<Entry> out;
    for (const Place& place : log)
        out.push_back(ReadEntry(place));
    return out;
}

void RepairSheet::ReadPictures(int64_t pcbId) {
    kit::Sql sql(session);
    sql.Execute(
        QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = 'PCB_PICTURE'"));
    if (!sql.Fetch() || sql[0].ToInt() == 0)
        return;
    // Each picture is read once here for its size, then let go: it is read again for its page.
    kit::Statement st(
        session, QStringLiteral("select rowid, CAPTION, IMAGE from PCB_PICTURE where PCB_ID = ? order by rowid"));
    if (!st.IsValid()) {
        session.ClearError();
        return; // a table of that name laid out otherwise: the sheet goes without pictures
    }
    st.BindInt64(1, pcbId);
    kit::Statement::Step step;
    while ((step = st.Next()) == kit::Statement::Step::Row) {
        const QImage image = ReadImage(st.Bytes(2));
        pictures.push_back({st.Int64(0), st.Text(1), image.isNull() ? QSize() : image.size()});
    }
    if (step == kit::Statement::Step::Failed)
        readFailed = true; // the session keeps why, with SQLite's own code
}

QImage RepairSheet::ReadPicture(int64_t rowid) const {
    kit::Statement st(session, QStringLiteral("select IMAGE from PCB_PICTURE where rowid = ?"));
    st.BindInt64(1, rowid);
    if (st.Next() != kit::Statement::Step::Row) {
        readFailed = true;
        return {};
    }
    return ReadImage(st.Bytes(0));
}

std::vector<RepairSheet::Picture> RepairSheet::Pictures() const {
    std::vector<Picture> out;
    for (const Shown& p : pictures)
        out.push_back({p.caption, ReadPicture(p.rowid)});
    return out;
}

int RepairSheet::PartCount() const {
    const int rows = static_cast<int>((pictures.size() + 1) / 2);
    return 1 + static_cast<int>(log.size()) + (rows > 0 ? 1 + rows : 0);
}

void RepairSheet::ComposePart(QTextCursor& c, QTextDocument& doc, const Page& page, int part, bool images,
                              std::vector<int>& keepWithNext) const {
    const qreal pt = page.pt;
    const int entries = static_cast<int>(log.size());
    if (part == 0) {
        const qreal codeRoom = (CodeMillimetres + 3) * pt * 72 / 25.4;
        QTextBlockFormat title;
        title.setRightMargin(codeRoom);
        c.setBlockFormat(title);
        c.setCharFormat(Bold(16));
        c.insertText(game.isEmpty() ? QStringLiteral("(no game)") : game);
        c.insertBlock();

        QTextTableFormat table;
        table.setBorder(0);
        table.setCellPadding(2 * pt);
        table.setTopMargin(8 * pt);
        table.setRightMargin(codeRoom);
        const QList<std::pair<QString, QString>> fields = {
            {QStringLiteral("Maker"), maker},
            {QStringLiteral("Type"), type},
            {QStringLiteral("State"), state},
            {QStringLiteral("Tag"), tag},
            {QStringLiteral("Location"), location},
            {QStringLiteral("Origin"), origin},
            {QStringLiteral("Tested last"), Date(tested)},
            {QStringLiteral("Fault(s)"), faults.join(QStringLiteral(", "))}};
        QTextTable* t = c.insertTable(static_cast<int>(fields.size()), 2, table);
        for (int r = 0; r < fields.size(); ++r) {
            t->cellAt(r, 0).firstCursorPosition().insertText(fields[r].first, Bold());
            QTextCharFormat value;
            if (fields[r].first == QLatin1String("State")) {
                if (kit::IsColor(ink))
                    value.setForeground(kit::ToQColor(ink));
                if (kit::IsColor(paper))
                    value.setBackground(kit::ToQColor(paper));
            }
            t->cellAt(r, 1).firstCursorPosition().insertText(fields[r].second, value);
        }
        c.movePosition(QTextCursor::End);

        Heading(c, QStringLiteral("Repair log"), pt);
        if (log.empty()) {
            c.insertBlock(QTextBlockFormat(), QTextCharFormat());
            c.insertText(QStringLiteral("No entries."));
        }
        return;
    }
    if (part <= entries) {
        const Entry e = ReadEntry(log[static_cast<size_t>(part - 1)]);
        QTextBlockFormat block;
        block.setLeftMargin(14 * pt * std::min(e.depth, DeepestIndent));
        block.setTopMargin(5 * pt);
        c.insertBlock(block, Bold());
        keepWithNext.push_back(c.blockNumber());
        QString head = e.date.isValid()
                           ? kit::FormatDate(e.date.date()) + e.date.toString(QStringLiteral(" hh:mm"))
                           : QStringLiteral("(no date)");
        head += QStringLiteral(" · ") + (e.analysis ? QStringLiteral("Analysis") : QStringLiteral("Action"));
        c.insertText(head);
        if (!e.analysis)
            c.insertText(e.finished ? QStringLiteral(", finished") : QStringLiteral(", not finished"),
                         QTextCharFormat());
        QTextBlockFormat text = block;
        text.setTopMargin(0);
        text.setLeftMargin(block.leftMargin() + 10 * pt);
        c.insertBlock(text, QTextCharFormat());
        QString comment = e.commentary;
        comment.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        c.insertText(comment.replace(QLatin1Char('\r'), QLatin1Char('\n'))
                         .replace(QLatin1Char('\n'), QChar::LineSeparator));
        return;
    }
    if (part == entries + 1) {
        Heading(c, QStringLiteral("Pictures"), pt);
        return;
    }
    QTextTableFormat grid;
    grid.setBorder(0);
    grid.setCellPadding(4 * pt);
    grid.setTopMargin(6 * pt); // the blank where a page may end between two rows
    grid.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    grid.setColumnWidthConstraints(
        {QTextLength(QTextLength::PercentageLength, 50), QTextLength(QTextLength::PercentageLength, 50)});
    const qreal half = doc.textWidth() / 2;
    // One table per row of two, so that a page ends between rows, never through one.
    c.movePosition(QTextCursor::End);
    QTextTable* row = c.insertTable(1, 2, grid);
    const size_t first = static_cast<size_t>(part - entries - 2) * 2;
    for (size_t i = first; i < first + 2 && i < pictures.size(); ++i) {
        const Shown& p = pictures[i];
        QTextCursor cell = row->cellAt(0, static_cast<int>(i % 2)).firstCursorPosition();
        if (p.size.isValid()) {
            const QString name = QStringLiteral("duvo-picture:%1").arg(i);
            // Read for the page it is painted on; laid out from its size alone.
            if (images)
                doc.addResource(QTextDocument::ImageResource, QUrl(name), ReadPicture(p.rowid));
            // Within half the width of the page's text, and no taller than a third of a page.
            const QSizeF shown = QSizeF(p.size).scaled(half - 10 * pt, page.height / 3, Qt::KeepAspectRatio);
            QTextImageFormat image;
            image.setName(name);
            image.setWidth(shown.width());
            image.setHeight(shown.height());
            cell.insertImage(image);
        } else {
            cell.insertText(QStringLiteral("(this picture cannot be shown)"));
        }
        cell.insertBlock();
        cell.insertText(p.caption);
    }
}

std::vector<qreal> RepairSheet::Compose(QTextDocument& doc, const Page& page, int first, qreal reach,
                                        bool images, std::vector<int>& keepWithNext) const {
    Prepare(doc, page.width);
    QTextCursor c(&doc);
    std::vector<int> starts;
    const int parts = PartCount();
    qreal firstTop = 0;
    // The document is laid out again to know its height: parts are added a few at a time.
    int batch = 1;
    for (int part = first; part < parts;) {
        for (const int end = std::min(parts, part + batch); part < end; ++part) {
            // Where the part begins: the sheet's first character, else the block or table after
            // the end of what is there (an empty block before it stays the part before's).
            const int start = part == 0 ? 0 : doc.characterCount();
            ComposePart(c, doc, page, part, images, keepWithNext);
            starts.push_back(start);
        }
        if (starts.size() == 1) {
            for (const Piece& piece : Pieces(doc, keepWithNext))
                if (piece.position >= starts.front()) {
                    firstTop = piece.top;
                    break;
                }
        }
        const qreal height = doc.size().height();
        if (height > firstTop + reach)
            break;
        // As many more as the parts so far take per height, and a few.
        batch = std::max(1, static_cast<int>(starts.size() * (firstTop + reach - height) /
                                             std::max(1.0, height - firstTop))) + 2;
    }
    // Each part's top: that of the first piece at or after its beginning.
    std::vector<qreal> tops;
    const std::vector<Piece> pieces = Pieces(doc, keepWithNext);
    size_t at = 0;
    for (int start : starts) {
        while (at < pieces.size() && pieces[at].position < start)
            ++at;
        tops.push_back(at < pieces.size() ? pieces[at].top : doc.size().height());
    }
    return tops;
}

std::vector<RepairSheet::Span> RepairSheet::Paginate(const Page& page) const {
    std::vector<Span> spans;
    int part = 0;
    qreal offset = 0;
    for (;;) {
        QTextDocument doc;
        std::vector<int> keep;
        const std::vector<qreal> tops = Compose(doc, page, part, offset + page.height, false, keep);
        const qreal top = tops.front() + offset;
        const qreal next = NextTop(Pieces(doc, keep), top, page.height);
        if (next <= top) {
            spans.push_back({part, offset, -1});
            return spans;
        }
        spans.push_back({part, offset, next - tops.front()});
        // The next page's document begins with the part the page begins in.
        size_t j = 0;
        while (j + 1 < tops.size() && tops[j + 1] <= next)
            ++j;
        part += static_cast<int>(j);
        offset = next - tops[j];
    }
}

int RepairSheet::Print(QPagedPaintDevice& printer) const {
    // Laid out as on the screen, then drawn scaled to the printer's resolution, page by page with
    // room for the foot. Lengths are given in points. The pages are found first, each laid out
    // alone from the part it begins in; then each is laid out again and painted.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96;
    const qreal scale = printer.logicalDpiY() / dpi;
    const qreal pt = dpi / 72;
    const QRect body = printer.pageLayout().paintRectPixels(printer.logicalDpiY());
    const QSizeF area(body.width() / scale, body.height() / scale);
    const qreal foot = 20 * pt;
    const Page page{pt, area.height() - foot, area.width()};
    const std::vector<Span> spans = Paginate(page);
    const int pages = static_cast<int>(spans.size());
    QFont font;
    font.setPointSizeF(9);
    QPainter p(&printer);
    p.scale(scale, scale);
    const int painted = PagesToPaint(printer, pages);
    for (int i = 0; i < painted; ++i) {
        if (i > 0)
            printer.newPage();
        const Span& span = spans[static_cast<size_t>(i)];
        QTextDocument doc;
        std::vector<int> keep;
        const std::vector<qreal> tops = Compose(doc, page, span.part, span.offset + page.height, true, keep);
        const qreal top = tops.front() + span.offset;
        const qreal bottom = span.end >= 0 ? tops.front() + span.end : doc.size().height();
        p.save();
        p.translate(0, -top);
        const QRectF shown(0, top, area.width(), std::min(bottom - top, page.height));
        p.setClipRect(shown);
        // Not the line that begins at the page's foot: clipped away, its text would still be in
        // the file, found twice by a search.
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = shown.adjusted(0, 0, 0, -0.5);
        doc.documentLayout()->draw(&p, context);
        p.restore();
        if (i == 0) {
            const qreal side = CodeMillimetres * pt * 72 / 25.4;
            QrCode(BoardLabel::Code(id)).Paint(p, QRectF(area.width() - side, 0, side, side));
        }
        // The painter is scaled: the foot's font is sized in its units.
        QFont small = font;
        small.setPixelSize(qRound(9 * pt));
        p.setFont(small);
        p.setPen(Qt::black);
        const QRectF footRect(0, area.height() - foot * 0.8, area.width(), foot * 0.8);
        p.drawText(footRect, Qt::AlignLeft | Qt::AlignBottom, game);
        p.drawText(footRect, Qt::AlignRight | Qt::AlignBottom,
                   QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages));
    }
    return pages;
}

void ShowRepairSheet(kit::Session& session, int64_t pcbId) {
    const RepairSheet sheet(session, pcbId);
    if (sheet.ReadFailed()) {
        kit::PromptReadFailure(session, QStringLiteral("board"));
        return;
    }
    if (!sheet.IsFound())
        return;
    const QString name =
        (sheet.Game().isEmpty() ? QStringLiteral("Board") : sheet.Game()) + QStringLiteral(".pdf");
    RunPrintPreview(QStringLiteral("Repair sheet"), name,
                    [&sheet](QPagedPaintDevice& printer) { sheet.Print(printer); });
}

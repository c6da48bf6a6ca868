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
#include <set>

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

} // namespace

RepairSheet::RepairSheet(kit::Session& session, int64_t pcbId) : id(pcbId) {
    ReadBoard(session, pcbId);
    if (!found)
        return;
    ReadLog(session, pcbId);
    ReadPictures(session, pcbId);
}

RepairSheet::~RepairSheet() = default;

void RepairSheet::ReadBoard(kit::Session& session, int64_t pcbId) {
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

void RepairSheet::ReadLog(kit::Session& session, int64_t pcbId) {
    std::vector<RepairLog::Entry> shape;
    std::vector<Entry> entries;
    kit::Sql sql(session);
    sql.Execute(kit::SqlFormat("select ID, PARENT_ID, ACTION_DATE, COMMENTARY, FINISHED from PCB_ACTION "
                               "where PCB_ID = %i",
                               {pcbId}) +
                QLatin1String(RepairLog::OrderClause));
    while (sql.Fetch()) {
        const int64_t parent = sql[1].ToInt64();
        shape.push_back({sql[0].ToInt64(), parent});
        Entry e;
        e.date = sql[2].ToDateTime();
        // As the tree draws them: an entry stored under the root is an analysis.
        e.analysis = parent == 0;
        e.finished = !e.analysis && sql[4].ToText() != QLatin1String("0");
        e.commentary = sql[3].ToText();
        entries.push_back(std::move(e));
    }
    if (sql.WasError()) {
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
    while (!stack.empty()) {
        const auto [i, depth] = stack.back();
        stack.pop_back();
        entries[i].depth = depth;
        log.push_back(entries[i]);
        for (auto it = children[i].rbegin(); it != children[i].rend(); ++it)
            stack.emplace_back(*it, depth + 1);
    }
}

void RepairSheet::ReadPictures(kit::Session& session, int64_t pcbId) {
    kit::Sql sql(session);
    sql.Execute(
        QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = 'PCB_PICTURE'"));
    if (!sql.Fetch() || sql[0].ToInt() == 0)
        return;
    // The image bytes are read as they are stored, straight from the statement.
    kit::Statement st(
        session, QStringLiteral("select CAPTION, IMAGE from PCB_PICTURE where PCB_ID = ? order by rowid"));
    if (!st.IsValid()) {
        session.ClearError();
        return; // a table of that name laid out otherwise: the sheet goes without pictures
    }
    st.BindInt64(1, pcbId);
    kit::Statement::Step step;
    while ((step = st.Next()) == kit::Statement::Step::Row)
        pictures.push_back({st.Text(0), ReadImage(st.Bytes(1))});
    if (step == kit::Statement::Step::Failed)
        readFailed = true; // the session keeps why, with SQLite's own code
}

std::set<int> RepairSheet::Build(QTextDocument& doc, qreal pt, qreal page) const {
    std::set<int> keepWithNext;
    doc.setDocumentMargin(0);
    QTextCursor c(&doc);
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
    for (const Entry& e : log) {
        QTextBlockFormat block;
        block.setLeftMargin(14 * pt * std::min(e.depth, DeepestIndent));
        block.setTopMargin(5 * pt);
        c.insertBlock(block, Bold());
        keepWithNext.insert(c.blockNumber());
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
    }

    if (!pictures.empty()) {
        Heading(c, QStringLiteral("Pictures"), pt);
        QTextTableFormat grid;
        grid.setBorder(0);
        grid.setCellPadding(4 * pt);
        grid.setTopMargin(6 * pt); // the blank where a page may end between two rows
        grid.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        grid.setColumnWidthConstraints(
            {QTextLength(QTextLength::PercentageLength, 50), QTextLength(QTextLength::PercentageLength, 50)});
        const qreal half = doc.textWidth() / 2;
        // One table per row of two, so that a page ends between rows, never through one.
        QTextTable* row = nullptr;
        for (size_t i = 0; i < pictures.size(); ++i) {
            if (i % 2 == 0) {
                c.movePosition(QTextCursor::End);
                row = c.insertTable(1, 2, grid);
            }
            const Picture& p = pictures[i];
            QTextCursor cell = row->cellAt(0, static_cast<int>(i % 2)).firstCursorPosition();
            if (!p.image.isNull()) {
                const QString name = QStringLiteral("duvo-picture:%1").arg(i);
                doc.addResource(QTextDocument::ImageResource, QUrl(name), p.image);
                // Within half the width of the page's text, and no taller than a third of a page.
                const QSizeF shown =
                    QSizeF(p.image.size()).scaled(half - 10 * pt, page / 3, Qt::KeepAspectRatio);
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
    return keepWithNext;
}

std::vector<qreal> RepairSheet::PageTops(QTextDocument& doc, qreal page, const std::set<int>& keepWithNext) {
    // The sheet is cut into pages between its parts (a block, a table, a log entry's two blocks
    // together), never through a line; a part taller than a page is cut between its lines.
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    struct Part {
        qreal top, bottom;
        std::vector<QTextBlock> blocks; // empty for a table
    };
    std::vector<Part> parts;
    bool joinNext = false;
    for (QTextFrame::iterator it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        Part part{0, 0, {}};
        if (QTextFrame* frame = it.currentFrame()) {
            // A table's rectangle begins where its first cell's text does, below its top margin:
            // a page cut there would show the top edge of a picture drawn at that very line.
            // Cut above the margin instead, in the blank between the table and what precedes it.
            const QRectF r = layout->frameBoundingRect(frame);
            const qreal margin = frame->frameFormat().topMargin();
            part = {r.top() - margin, r.bottom() - margin, {}};
        } else {
            const QRectF r = layout->blockBoundingRect(it.currentBlock());
            part = {r.top(), r.bottom(), {it.currentBlock()}};
        }
        if (joinNext && !parts.empty() && !parts.back().blocks.empty() && !part.blocks.empty()) {
            parts.back().bottom = part.bottom;
            parts.back().blocks.push_back(part.blocks.front());
        } else {
            parts.push_back(part);
        }
        joinNext = !part.blocks.empty() && keepWithNext.count(part.blocks.front().blockNumber());
    }
    std::vector<qreal> tops{0};
    for (const Part& part : parts) {
        if (part.bottom <= tops.back() + page)
            continue;
        if (part.top > tops.back() && part.bottom - part.top <= page) {
            tops.push_back(part.top);
            continue;
        }
        for (const QTextBlock& block : part.blocks) {
            const QTextLayout* lines = block.layout();
            for (int i = 0; i < lines->lineCount(); ++i) {
                const QRectF line = lines->lineAt(i).rect().translated(lines->position());
                if (line.bottom() > tops.back() + page && line.top() > tops.back())
                    tops.push_back(line.top());
            }
        }
        while (part.blocks.empty() && part.bottom > tops.back() + page)
            tops.push_back(tops.back() + page); // a table taller than a page
    }
    return tops;
}

void RepairSheet::Print(QPagedPaintDevice& printer) const {
    // Laid out as on the screen, then drawn scaled to the printer's resolution, page by page with
    // room for the foot. Lengths are given in points.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96;
    const qreal scale = printer.logicalDpiY() / dpi;
    const qreal pt = dpi / 72;
    QTextDocument doc;
    QFont font;
    font.setPointSizeF(9);
    doc.setDefaultFont(font);
    const QRect body = printer.pageLayout().paintRectPixels(printer.logicalDpiY());
    const QSizeF area(body.width() / scale, body.height() / scale);
    const qreal foot = 20 * pt;
    const qreal page = area.height() - foot;
    doc.setTextWidth(area.width());
    const std::vector<qreal> tops = PageTops(doc, page, Build(doc, pt, page));
    const int pages = static_cast<int>(tops.size());
    QPainter p(&printer);
    p.scale(scale, scale);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            printer.newPage();
        const qreal bottom = i + 1 < pages ? tops[i + 1] : doc.size().height();
        p.save();
        p.translate(0, -tops[i]);
        doc.drawContents(&p, QRectF(0, tops[i], area.width(), std::min(bottom - tops[i], page)));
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

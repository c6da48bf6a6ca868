// Board labels as printed: every QR code read back from the rasterised PDF by a real decoder,
// every text within its label; the labels' window from the PCB list; the repair sheet's code.
#include "app/DUVO.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "db/BoardLabel.h"
#include "reports/LabelPreviewDlg.h"
#include "reports/LabelSheet.h"
#include "reports/PrintPreview.h"
#include "reports/RepairSheet.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/PcbsList.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/UserInput.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <map>

namespace {

// One resolution serves pdftoppm, pdftotext and Pixels alike, so a rectangle worked out in
// millimetres lands on the same spot in the pictures and in the text extraction. At 200 dots per
// inch a millimetre is about 7.9 pixels.
constexpr int Dpi = 200;

struct Output {
    int code = -1;
    QString out, err;
};

// Blocks until the tool ends, for two minutes at most. A tool that is not installed makes
// waitForFinished return false, and the failure then names the program. It uses EXPECT because
// gtest's ASSERT macros need a function that returns void.
Output RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(120000)) << program.toStdString();
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The pages of a PDF as pictures at `Dpi`, in order.
std::vector<QImage> Rasterise(const QString& pdf, const QString& folder) {
    // pdftoppm writes its page files into this folder, so the folder has to exist before it runs.
    QDir().mkpath(folder);
    const Output r =
        RunTool("pdftoppm", {"-r", QString::number(Dpi), "-png", pdf, QDir(folder).filePath("page")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    std::vector<QImage> pages;
    // pdftoppm pads page numbers with zeros to one width within a document, so sorting by name
    // gives the page order that callers index by.
    for (const QString& file : QDir(folder).entryList({"page-*.png"}, QDir::Files, QDir::Name))
        pages.emplace_back(QDir(folder).filePath(file));
    return pages;
}

QRect Pixels(const QRectF& mm) {
    const qreal k = Dpi / 25.4;
    // toAlignedRect rounds outwards, so no part of the area is cut off: 62 x 29 mm is 488.2 x
    // 228.3 pixels and becomes 489 x 229.
    return QRectF(mm.left() * k, mm.top() * k, mm.width() * k, mm.height() * k).toAlignedRect();
}

// What zbarimg reads in each picture: its texts, per file, in the order given.
std::vector<QStringList> Decode(const QStringList& files) {
    // One run decodes all the pictures, and the XML form tells which file each text came from.
    const Output r = RunTool("zbarimg", QStringList{"--xml", "-q"} + files);
    std::map<QString, QStringList> byFile;
    // A source element spans several lines, so the dot must match line ends too; the lazy group
    // stops at the first closing tag, which keeps one file's codes apart from the next one's.
    const QRegularExpression source("<source href='([^']*)'>(.*?)</source>",
                                    QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression data("<data><!\\[CDATA\\[(.*?)\\]\\]></data>");
    for (auto s = source.globalMatch(r.out); s.hasNext();) {
        const auto m = s.next();
        for (auto d = data.globalMatch(m.captured(2)); d.hasNext();)
            byFile[m.captured(1)] << d.next().captured(1);
    }
    std::vector<QStringList> out;
    // The index operator gives an empty list for a file in which nothing was read, so the result
    // has one entry per given file and callers can index it by label.
    for (const QString& f : files)
        out.push_back(byFile[f]);
    return out;
}

bool IsInk(QRgb c) {
    // The limit leaves out the faint grey that smoothing puts around edges: a grey of 210 counts
    // as paper, one of 190 as ink.
    return qGray(c) < 200;
}

} // namespace

class BoardLabelsTest : public BoardsFixture {
protected:
    QString Pdf(const QString& name) const { return dir.filePath(name); }
    // Here startAt is the place of the first label, counted from 1. A failed ASSERT leaves only
    // this helper, not the test that called it.
    void WriteSheet(const LabelSheet& sheet, LabelSheet::Kind kind, int startAt, const QString& path) {
        QString error;
        ASSERT_TRUE(WritePdf(
            path, LabelSheet::PageLayout(kind), [&](QPagedPaintDevice& p) { sheet.Print(p, kind, startAt); },
            error))
            << error.toStdString();
    }
    // Boards whose texts are far too long for any label, and some plain ones.
    std::vector<int64_t> Boards(int count) {
        ASSERT_GAME_LONG();
        std::vector<int64_t> ids;
        for (int i = 0; i < count; ++i) {
            // Boards 1, 4, 7 and so on get the long texts, and board 0 is a plain one, which the
            // text test relies on. The rest alternate by parity: 0 and 2 are Gradius, 3 and 5
            // Strider. The long tag is made of wide letters and also holds a line break.
            const bool hostile = i % 3 == 1;
            const int64_t id =
                AddBoard(hostile ? longGame : (i % 2 ? strider : gradius), 0, 0, hostile ? longPlace : shelf,
                         hostile ? QString("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW%1\nsecond line").arg(i)
                                 : QString("T%1").arg(i));
            ids.push_back(id);
        }
        return ids;
    }
    // Adds the long maker, game and place once per test, however often Boards is called. The ids
    // start at 0 in each test's own fixture object, and 0 here means not yet added.
    void ASSERT_GAME_LONG() {
        if (longGame)
            return;
        Exec("insert into MAKER(MAKER_NAME) values(?)",
             {"Very Long Maker Name Corporation of Amusements Ltd"});
        // The id has to be fetched before the next insert, which would replace it; the game row
        // needs it as its maker.
        const int64_t maker = session.GetInsertedId();
        Exec("insert into GAME(MAKER_ID, GAME_NAME) values(?, ?)",
             {maker, "The Extraordinarily Long-Named Arcade Game: Special Championship Edition Deluxe"});
        longGame = session.GetInsertedId();
        Exec("insert into LOCATION(LABEL) values(?)",
             {"Garage, grey metal cabinet, third drawer from the top, behind the monitors"});
        longPlace = session.GetInsertedId();
    }
    int64_t longGame = 0, longPlace = 0;
};

// Parse gives 0 for whatever is not a board's code. The accepted cases cover an id beyond 32 bits,
// lower case, surrounding blanks and leading zeros. The refused ones cover signs, inner blanks,
// trailing letters, a prefix that starts too late and a number too large for 64 bits.
TEST(BoardLabel, CodesReadBackAsTheirBoard) {
    const std::vector<std::pair<QString, int64_t>> cases = {
        {"DUVO-PCB-1", 1},
        {"DUVO-PCB-123456789012", 123456789012},
        {"  duvo-pcb-42\r\n", 42}, // a scanner's case and line end
        {"DUVO-PCB-007", 7},
        {"DUVO-PCB-", 0},
        {"DUVO-PCB-0", 0},
        {"DUVO-PCB--4", 0},
        {"DUVO-PCB-+4", 0},
        {"DUVO-PCB-4 5", 0},
        {"DUVO-PCB-4x", 0},
        {"DUVO-PCB-١٢", 0}, // other digits
        {"DUVO-PCB-99999999999999999999", 0},
        {"XDUVO-PCB-4", 0},
        {"Strider", 0},
    };
    for (const auto& [text, id] : cases)
        EXPECT_EQ(BoardLabel::Parse(text), id) << text.toStdString();
    EXPECT_EQ(BoardLabel::Code(42), "DUVO-PCB-42");
}

// Every sheet kind: each label's code read back by a decoder from the printed page, at its own
// place (the first places skipped as asked), and no ink outside the labels or at their edges.
TEST_F(BoardLabelsTest, EveryCodeDecodesToItsBoardAndEveryTextStaysInItsLabel) {
    for (int k = 0; k < LabelSheet::KindCount; ++k) {
        const auto kind = static_cast<LabelSheet::Kind>(k);
        const LabelSheet::Format& f = LabelSheet::FormatOf(kind);
        SCOPED_TRACE(f.name.toStdString());
        // With the first two places skipped, a full sheet's worth of labels must run over: at 24
        // places, 22 labels go on the first page and 2 on the second. A kind with a single place
        // per page starts at 1 and gets two labels, which also makes two pages.
        const int startAt = f.PerPage() > 1 ? 3 : 1;
        const int count = f.PerPage() > 1 ? f.PerPage() : 2; // over two pages
        const LabelSheet sheet(session, Boards(count));
        ASSERT_EQ(static_cast<int>(sheet.Labels().size()), count);
        // A twelve-digit id is the hard case: the longer the code, the more modules have to share
        // the same space.
        EXPECT_GE(LabelSheet::ModuleSize(kind, BoardLabel::Code(123456789012)), 0.5);
        const QString path = Pdf(QString("sheet%1.pdf").arg(k));
        WriteSheet(sheet, kind, startAt, path);
        const std::vector<QImage> pages = Rasterise(path, dir.filePath(QString("pages%1").arg(k)));
        // These are ASSERTs because the loops below index the pages without checking.
        ASSERT_EQ(static_cast<int>(pages.size()), sheet.PageCount(kind, startAt));
        ASSERT_EQ(pages.size(), 2u);
        // Paper sizes in millimetres, indexed by k, so they must stay in the order of
        // LabelSheet::Kind, and a new kind needs its size added here.
        const QSizeF papers[] = {{210, 297}, {210, 297}, {215.9, 279.4}, {62, 29}};
        const QSize paper = Pixels(QRectF(QPointF(0, 0), papers[k])).size();
        // Two pixels of tolerance allow for different rounding: 210 mm is 1653.5 pixels, which
        // Pixels turns into 1654.
        EXPECT_NEAR(pages[0].width(), paper.width(), 2);
        EXPECT_NEAR(pages[0].height(), paper.height(), 2);

        QStringList crops;
        std::map<int, std::vector<QRect>> inner; // per page, the labels less half a millimetre
        for (int i = 0; i < count; ++i) {
            // Page and place count from 0 while startAt counts from 1, so with startAt 3 the first
            // label is at page 0, place 2.
            const auto [page, place] = LabelSheet::PageAndPlace(kind, startAt, i);
            const QRectF mm = LabelSheet::PlaceRect(kind, place);
            // Half a millimetre, about 4 pixels, comes off each side, so ink that merely touches a
            // label's edge is counted as stray below.
            inner[page].push_back(Pixels(mm.adjusted(0.5, 0.5, -0.5, -0.5)));
            const QString crop = dir.filePath(QString("label%1-%2.png").arg(k).arg(i));
            // Each label is cut out as its own picture, so a code is found only if it was printed
            // at the place worked out for it.
            ASSERT_TRUE(pages[page].copy(Pixels(mm)).save(crop));
            crops << crop;
        }
        const std::vector<QStringList> read = Decode(crops);
        // The whole list is compared, so a label with no readable code fails, and so does one with
        // a second code in it.
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(read[i], QStringList{BoardLabel::Code(sheet.Labels()[i].id)}) << "label " << i;
        for (size_t page = 0; page < pages.size(); ++page) {
            const QImage& image = pages[page];
            // The skipped places are not among the inner rectangles, so ink on them counts as
            // well. Counting first gives one message per page instead of one per pixel.
            int stray = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (IsInk(image.pixel(x, y)) &&
                        std::none_of(inner[page].begin(), inner[page].end(),
                                     [&](const QRect& r) { return r.contains(x, y); }))
                        ++stray;
            EXPECT_EQ(stray, 0) << "page " << page + 1;
        }
    }
}

// Long texts are shortened by whole characters; short ones are shown whole.
TEST_F(BoardLabelsTest, LongTextsAreShortenedByWholeCharactersShortOnesShownWhole) {
    const std::vector<int64_t> ids = Boards(2); // a plain board, then a hostile one
    const LabelSheet sheet(session, ids);
    for (int k = 0; k < LabelSheet::KindCount; ++k) {
        const auto kind = static_cast<LabelSheet::Kind>(k);
        SCOPED_TRACE(LabelSheet::FormatOf(kind).name.toStdString());
        const QString path = Pdf(QString("text%1.pdf").arg(k));
        WriteSheet(sheet, kind, 1, path);
        for (int i = 0; i < 2; ++i) {
            const auto [page, place] = LabelSheet::PageAndPlace(kind, 1, i);
            const QRect r = Pixels(LabelSheet::PlaceRect(kind, place));
            // With -r the crop given by -x, -y, -W and -H is in pixels at that resolution, which
            // is what Pixels returns. pdftotext counts pages from 1, hence page + 1, and the final
            // dash sends the text to standard output.
            const Output out = RunTool(
                "pdftotext",
                {"-enc", "UTF-8", "-r", QString::number(Dpi), "-f", QString::number(page + 1), "-l",
                 QString::number(page + 1), "-x", QString::number(r.x()), "-y", QString::number(r.y()), "-W",
                 QString::number(r.width()), "-H", QString::number(r.height()), "-layout", path, "-"});
            const QStringList lines = out.out.split('\n', Qt::SkipEmptyParts);
            QStringList texts;
            // Trimming also drops the form feed that pdftotext puts at the end of a page, which
            // would otherwise count as a fifth line.
            for (const QString& l : lines)
                if (!l.trimmed().isEmpty())
                    texts << l.trimmed();
            const LabelSheet::Label& label = sheet.Labels()[i];
            // The fields in the order they are read from the label, top to bottom. The long tag
            // holds a line break, and simplified() turns it into the blank expected in print.
            const QStringList whole = {label.game, label.maker, label.tag.simplified(), label.location};
            // Exactly four lines means that no field was wrapped or dropped, and it makes the
            // indexing below valid.
            ASSERT_EQ(texts.size(), 4) << out.out.toStdString();
            for (int t = 0; t < 4; ++t) {
                if (i == 0) {
                    EXPECT_EQ(texts[t], whole[t]);
                    continue;
                }
                // A prefix of the text and the ellipsis: nothing but whole characters.
                ASSERT_TRUE(texts[t].endsWith(QChar(0x2026))) << texts[t].toStdString();
                // Without the ellipsis, and without a blank that the cut may have left before it.
                const QString kept = texts[t].chopped(1).trimmed();
                // An empty text is a prefix of anything, so a bare ellipsis would pass the next
                // check without this one.
                EXPECT_GE(kept.size(), 3) << texts[t].toStdString();
                EXPECT_TRUE(whole[t].startsWith(kept)) << texts[t].toStdString();
            }
        }
    }
}

// The repair sheet carries the board's code, small, where a scanner reads it.
TEST_F(BoardLabelsTest, TheRepairSheetCarriesTheBoardsCode) {
    // Another board comes first, so a sheet that carried the first board's code instead of its own
    // would fail.
    AddBoard(gradius, 0, 0, 0, "first");
    const int64_t id = AddBoard(strider, Type("Original"), State("Dead"), shelf, "S1");
    const RepairSheet sheet(session, id);
    QString error;
    const QString path = Pdf("sheet.pdf");
    ASSERT_TRUE(WritePdf(
        path, DefaultPageLayout(), [&](QPagedPaintDevice& p) { sheet.Print(p); }, error));
    const std::vector<QImage> pages = Rasterise(path, dir.filePath("sheet"));
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_TRUE(pages[0].save(dir.filePath("sheet.png")));
    // The whole page goes to the decoder, so this also shows that the sheet has no other readable
    // code.
    EXPECT_EQ(Decode({dir.filePath("sheet.png")}).front(), QStringList{BoardLabel::Code(id)});
}

// "Print labels…" in the PCB list: the chosen boards in the list's order; one board chosen offers
// every listed board; saved as a PDF and printed from the window.
TEST_F(BoardLabelsTest, PrintLabelsPreviewsTheChosenBoardsAndOffersAllListedForOne) {
    DUVO main(session); // connects the reports
    std::vector<int64_t> ids;
    for (int i = 0; i < 30; ++i)
        ids.push_back(
            AddBoard(i % 2 ? strider : gradius, 0, 0, shelf, QString("T%1").arg(i, 2, 10, QChar('0'))));
    PcbsDlg list(session);
    list.show();
    ASSERT_TRUE(list.BTN_Labels.isVisibleTo(&list));
    // Three rows chosen with the keyboard: the first, then Shift+Down twice.
    list.TAB_pcbs.setFocus();
    list.SetCurrentRow(0);
    QTest::keyClick(&list.TAB_pcbs, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&list.TAB_pcbs, Qt::Key_Down, Qt::ShiftModifier);
    // The expected ids are taken from the rows on screen and not from ids, which is in the order
    // of insertion and need not be the list's order.
    std::vector<int64_t> shown;
    for (int r = 0; r < 3; ++r)
        shown.push_back(BoardOfRow(list, r));
    ASSERT_EQ(list.ChosenBoards(), shown);

    ScriptedUi ui;
    // The handler is registered first because the window opens, runs and closes within
    // ChooseMenuItem.
    ui.OnWindow("Labels", [&](QDialog& w) {
        auto& dlg = dynamic_cast<LabelPreviewDlg&>(w);
        EXPECT_FALSE(dlg.O_All.isVisibleTo(&dlg)); // three chosen: nothing more to offer
        std::vector<int64_t> labelled;
        for (const auto& l : dlg.Sheet().Labels())
            labelled.push_back(l.id);
        EXPECT_EQ(labelled, shown);
        EXPECT_EQ(dlg.L_Count.text(), "3 labels on 1 sheet");
        // A sheet of this kind has 24 places, so 23 and 24 take two labels and the third moves to
        // a second sheet.
        dlg.SP_Start.setValue(23); // the last two places of the first sheet
        EXPECT_EQ(dlg.L_Count.text(), "3 labels on 2 sheets");
        EXPECT_EQ(dlg.Preview().pageCount(), 2);
        // The file name has to be scripted before the click, which asks for it at once.
        ui.ChooseFile("Save as PDF", Pdf("chosen.pdf"));
        dlg.BTN_Pdf.click();
        dlg.BTN_Close.click();
    });
    ASSERT_TRUE(list.ChooseMenuItem("Print labels…"));
    EXPECT_FALSE(ui.Pending());
    const std::vector<QImage> pages = Rasterise(Pdf("chosen.pdf"), dir.filePath("chosen"));
    ASSERT_EQ(pages.size(), 2u);

    // One board chosen (a click): all 30 are offered, and printed through the print dialog.
    const QRect cell = list.TAB_pcbs.visualRect(list.TAB_pcbs.model()->index(4, 0));
    // An item view takes its mouse events on the viewport, and visualRect is in the viewport's
    // coordinates. A plain click replaces the three rows chosen before.
    QTest::mouseClick(list.TAB_pcbs.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(list.ChosenBoards().size(), 1u);
    ui.OnWindow("Labels", [&](QDialog& w) {
        auto& dlg = dynamic_cast<LabelPreviewDlg&>(w);
        EXPECT_TRUE(dlg.O_All.isVisibleTo(&dlg));
        EXPECT_EQ(dlg.O_All.text(), "All 30 listed boards");
        EXPECT_EQ(dlg.Sheet().Labels().size(), 1u);
        dlg.O_All.click();
        EXPECT_EQ(dlg.Sheet().Labels().size(), 30u);
        // This kind holds 14 labels, so 30 of them fill two sheets and leave 2 for the third.
        ChooseEntry(dlg.DL_Sheet, LabelSheet::FormatOf(LabelSheet::A4_2x7).name);
        EXPECT_EQ(dlg.L_Count.text(), "30 labels on 3 sheets");
        // Stands in for the user in the print dialog: it turns the printer's output into a PDF
        // file and accepts, so the real print path runs without a printer.
        ui.OnDialog("Print labels", [&](QDialog&) {
            dlg.Printer().setOutputFormat(QPrinter::PdfFormat);
            dlg.Printer().setOutputFileName(Pdf("printed.pdf"));
            return int(QDialog::Accepted);
        });
        dlg.BTN_Print.click();
        dlg.BTN_Close.click();
    });
    // The button is used this time; the first half of the test went through the menu.
    list.BTN_Labels.click();
    EXPECT_FALSE(ui.Pending());
    const std::vector<QImage> printed = Rasterise(Pdf("printed.pdf"), dir.filePath("printed"));
    ASSERT_EQ(printed.size(), 3u);
    // The first label of the last page is the 29th board listed, at the first place.
    const QString crop = dir.filePath("printed-29.png");
    ASSERT_TRUE(printed[2].copy(Pixels(LabelSheet::PlaceRect(LabelSheet::A4_2x7, 0))).save(crop));
    // Two full sheets take rows 0 to 27, so the third begins with row 28.
    EXPECT_EQ(Decode({crop}).front(), QStringList{BoardLabel::Code(BoardOfRow(list, 28))});
}

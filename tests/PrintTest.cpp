#include "app/DUVO.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "reports/ListPrint.h"
#include "reports/PrintPreview.h"
#include "reports/RepairSheet.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/UserInput.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <set>

namespace {

QString Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << " " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF (of one page when `page` is given), as a reader extracts it.
QString PdfText(const QString& path, int page = 0) {
    QStringList args{"-enc", "UTF-8"};
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    // Compatibility forms, so that a ligature reads as its letters.
    return Run("pdftotext", args << path << "-").normalized(QString::NormalizationForm_KC);
}

int PdfPages(const QString& path) {
    for (const QString& line : Run("pdfinfo", {path}).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

QByteArray Png(int w, int h, QColor color) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The saturated colours of each page of a PDF, as the pages where each of the six pure hues
// (red, yellow, green, cyan, blue, magenta: a bit each for red, green and blue) shows.
std::map<int, std::set<int>> PagesOfHues(const QString& path, const QString& folder) {
    Run("pdftoppm", {"-r", "100", path, QDir(folder).filePath("page")});
    std::map<int, std::set<int>> pages;
    const QStringList files = QDir(folder).entryList({"page-*.ppm"}, QDir::Files, QDir::Name);
    for (int page = 0; page < files.size(); ++page) {
        const QImage image(QDir(folder).filePath(files[page]));
        EXPECT_FALSE(image.isNull()) << files[page].toStdString();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const int high = std::max({c.red(), c.green(), c.blue()});
                const int low = std::min({c.red(), c.green(), c.blue()});
                if (high - low < 16)
                    continue; // white, black or the greys of text
                const int mid = (high + low) / 2;
                const int hue = (c.red() > mid) | (c.green() > mid) << 1 | (c.blue() > mid) << 2;
                pages[hue].insert(page + 1);
            }
    }
    return pages;
}

} // namespace

class PrintTest : public BoardsFixture {
protected:
    QString Pdf(const QString& name) const { return dir.filePath(name); }
    QString SheetPdf(int64_t pcb, const QString& name = "sheet.pdf") {
        const RepairSheet sheet(session, pcb);
        EXPECT_TRUE(sheet.IsFound());
        QString error;
        EXPECT_TRUE(WritePdf(
            Pdf(name), DefaultPageLayout(), [&](QPagedPaintDevice& p) { sheet.Print(p); }, error))
            << error.toStdString();
        return Pdf(name);
    }
    int64_t Board() {
        const QString faults =
            QString("%1:1;%2:0;%3:1;").arg(Fault("Sound")).arg(Fault("Other")).arg(Fault("Controls"));
        const int64_t id =
            AddBoard(strider, Type("Original"), State("Dead"), shelf, "S1 & <b>co</b>", faults);
        EXPECT_TRUE(
            Exec("update PCB set LAST_TEST_DATE = '2011-03-05', ORIGIN_ID = ? where ID = ?", {fair, id}));
        return id;
    }
};

TEST_F(PrintTest, SheetHoldsTheBoardAndItsWholeLogInTreeOrder) {
    const int64_t id = Board();
    AddEntry(id, 0, "2020-01-02 10:00:00", "No picture at all.");
    AddEntry(id, 1, "2020-01-03 11:00:00", "Replaced the 74LS245 at 7F.\nNow it boots.", "1");
    AddEntry(id, 0, "2020-01-04 12:00:00", "Sound is weak.");
    AddEntry(id, 2, "2020-01-05 13:00:00", "Reflowed the amp.", "0"); // under the second entry
    const RepairSheet sheet(session, id);
    ASSERT_EQ(sheet.Log().size(), 4u);
    std::vector<std::pair<int, QString>> shape;
    for (const auto& e : sheet.Log())
        shape.emplace_back(e.depth, e.commentary.left(12));
    EXPECT_EQ(shape,
              (std::vector<std::pair<int, QString>>{
                  {0, "No picture a"}, {1, "Replaced the"}, {2, "Reflowed the"}, {0, "Sound is wea"}}));

    const QString text = PdfText(SheetPdf(id)).simplified();
    for (const char* part :
         {"Capcom - Strider", "Maker Capcom", "Type Original", "State Dead", "Tag S1 & <b>co</b>",
          "Location Shelf 2", "Origin Swap meet (Fair)", "Tested last 05/03/2011", "Fault(s) Controls, Sound",
          "02/01/2020 10:00 · Analysis No picture at all.",
          "03/01/2020 11:00 · Action, finished Replaced the 74LS245 at 7F. Now it boots.",
          "05/01/2020 13:00 · Action, not finished Reflowed the amp.",
          "04/01/2020 12:00 · Analysis Sound is weak."})
        EXPECT_TRUE(text.contains(part)) << part << "\n" << text.toStdString();
    EXPECT_LT(text.indexOf("Reflowed"), text.indexOf("Sound is weak")); // the tree's order, not the dates'
    EXPECT_FALSE(text.contains("Pictures"));                            // this file keeps none
    EXPECT_EQ(PdfPages(Pdf("sheet.pdf")), 1);
}

// A long log runs over several pages, every entry whole on one of them.
TEST_F(PrintTest, ALongLogSpansPagesWithNothingCut) {
    const int64_t id = Board();
    QDateTime when(QDate(2019, 1, 1), QTime(8, 0));
    for (int e = 1; e <= 200; ++e) {
        when = when.addSecs(3600);
        // Deep chains too: every action hangs under the entry before it.
        AddEntry(id, e % 25 == 1 ? 0 : e - 1, when.toString("yyyy-MM-dd hh:mm:ss"),
                 QString("Entry %1 of the log, checked and noted with enough words to fill a line or more of "
                         "the sheet when printed.")
                     .arg(e, 3, 10, QChar('0')));
    }
    const QString path = SheetPdf(id);
    const int pages = PdfPages(path);
    EXPECT_GE(pages, 4);
    std::vector<int> seen(201, 0);
    for (int page = 1; page <= pages; ++page) {
        const QString text = PdfText(path, page).simplified();
        for (int e = 1; e <= 200; ++e) {
            const QString whole =
                QString("Entry %1 of the log, checked and noted with enough words to fill a line or "
                        "more of the sheet when printed.")
                    .arg(e, 3, 10, QChar('0'));
            seen[e] += text.contains(whole);
        }
    }
    for (int e = 1; e <= 200; ++e)
        EXPECT_EQ(seen[e], 1) << "entry " << e;
}

// The pages are laid out one at a time: an entry taller than a page runs on over the next ones
// line by line, each line printed once and in order, and the entries around it stay whole.
TEST_F(PrintTest, AnEntryTallerThanAPageRunsOnLineByLine) {
    const int64_t id = Board();
    auto lines = [](char note, int count) {
        QStringList out;
        for (int i = 1; i <= count; ++i)
            out << QString("Note %1 line %2.").arg(note).arg(i, 3, 10, QChar('0'));
        return out;
    };
    AddEntry(id, 0, "2020-01-01 10:00:00", "Short entry before.");
    AddEntry(id, 1, "2020-01-02 10:00:00", lines('A', 150).join('\n'));
    AddEntry(id, 0, "2020-01-03 10:00:00", "Short entry between.");
    AddEntry(id, 3, "2020-01-04 10:00:00", lines('B', 150).join("\r\n"));
    AddEntry(id, 0, "2020-01-05 10:00:00", "Short entry after.");
    const QString path = SheetPdf(id);
    const int pages = PdfPages(path);
    ASSERT_GE(pages, 4);
    QString all;
    for (int page = 1; page <= pages; ++page) {
        // What shows within the page's margins: the line before a page reaches into its top
        // margin, where it is clipped away but still in the file.
        const QString text = ::Run("pdftotext", {"-enc", "UTF-8", "-f", QString::number(page), "-l",
                                               QString::number(page), "-x", "0", "-y", "42", "-W", "595", "-H",
                                               "800", path, "-"});
        EXPECT_TRUE(text.contains(QString("Page %1 of %2").arg(page).arg(pages))) << page;
        all += text;
    }
    all = all.simplified();
    int at = 0;
    for (const QString& line : lines('A', 150) + QStringList{"Short entry between."} + lines('B', 150) +
                                   QStringList{"Short entry after."}) {
        const int found = all.indexOf(line, at);
        ASSERT_GE(found, 0) << line.toStdString() << " missing, or out of order";
        EXPECT_EQ(all.indexOf(line, found + 1), -1) << line.toStdString() << " printed twice";
        at = found + line.size();
    }
    EXPECT_EQ(all.count("Short entry before."), 1);
}

TEST_F(PrintTest, PicturesComeTwoPerRowWithTheirCaptionsWhenTheFileKeepsThem) {
    const int64_t id = Board();
    const int64_t other = AddBoard(gradius, 0, 0, 0, "G1");
    ASSERT_TRUE(Exec("create table if not exists PCB_PICTURE (ID integer primary key, PCB_ID integer, "
                     "CAPTION text, IMAGE blob)"));
    const QString insert = "insert into PCB_PICTURE(PCB_ID, CAPTION, IMAGE) values(?, ?, ?)";
    // The bytes are bound as a blob, as the picture store writes them.
    auto add = [&](int64_t pcb, const char* caption, const QByteArray& bytes) {
        EXPECT_TRUE(Exec(insert, {pcb, caption, kit::Value(bytes)}));
    };
    add(id, "Solder side", Png(4000, 3000, Qt::darkGreen));
    add(id, "Chip at 7F", Png(300, 800, Qt::blue));
    add(id, "Label", QByteArray("not an image"));
    add(other, "Someone else's", Png(10, 10, Qt::red));
    const RepairSheet sheet(session, id);
    ASSERT_EQ(sheet.Pictures().size(), 3u);
    EXPECT_EQ(sheet.Pictures()[0].image.width(), 1200); // scaled down as read
    EXPECT_TRUE(sheet.Pictures()[2].image.isNull());
    const QString text = PdfText(SheetPdf(id)).simplified();
    for (const char* part : {"Pictures", "Solder side", "Chip at 7F", "(this picture cannot be shown) Label"})
        EXPECT_TRUE(text.contains(part)) << part;
    EXPECT_FALSE(text.contains("Someone else's"));
}

// Rows of pictures that do not fit move whole to the next page: no edge of a picture shows on
// the page before, and each caption stays with its picture.
TEST_F(PrintTest, ARowOfPicturesIsNeverCutAtThePageEdge) {
    const int64_t id = AddBoard(gradius, 0, 0, 0, "G1"); // no state colours to mistake for a picture
    for (int e = 0; e < 6; ++e)
        AddEntry(id, 0, QString("2020-01-0%1 10:00:00").arg(e + 1), "Checked the board once more.");
    const std::vector<std::pair<int, QColor>> hues = {{1, Qt::red},  {3, Qt::yellow}, {2, Qt::green},
                                                      {6, Qt::cyan}, {4, Qt::blue},   {5, Qt::magenta}};
    for (size_t i = 0; i < hues.size(); ++i)
        ASSERT_TRUE(Exec("insert into PCB_PICTURE(PCB_ID, CAPTION, IMAGE) values(?, ?, ?)",
                         {id, QString("Picture %1").arg(i + 1), kit::Value(Png(400, 300, hues[i].second))}));
    const QString path = SheetPdf(id);
    const int pages = PdfPages(path);
    ASSERT_GE(pages, 2); // at least one row has moved
    const std::map<int, std::set<int>> shown = PagesOfHues(path, dir.path());
    for (size_t i = 0; i < hues.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const auto on = shown.find(hues[i].first);
        ASSERT_NE(on, shown.end());
        ASSERT_EQ(on->second.size(), 1u); // whole on one page
        const int page = *on->second.begin();
        for (int p = 1; p <= pages; ++p)
            EXPECT_EQ(PdfText(path, p).contains(QString("Picture %1").arg(i + 1)), p == page) << "page " << p;
    }
}

// "Repair sheet…" in the board editor: a preview of the stored board, saved from there as a PDF.
TEST_F(PrintTest, RepairSheetButtonPreviewsAndSavesAsPdf) {
    DUVO main(session); // connects the reports
    const int64_t id = Board();
    {
        PcbDlg dlg(session);
        dlg.PrepareNew();
        EXPECT_FALSE(dlg.BTN_Sheet.isEnabled()); // nothing stored yet
    }
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(id));
    ASSERT_TRUE(dlg.BTN_Sheet.isEnabled());
    ScriptedUi ui;
    ui.OnDialog("Repair sheet", [&](QDialog& preview) {
        auto* widget = preview.findChild<QPrintPreviewWidget*>();
        EXPECT_NE(widget, nullptr);
        if (widget) {
            widget->updatePreview();
            EXPECT_EQ(widget->pageCount(), 1);
        }
        auto* save = preview.findChild<QAction*>("savePdf");
        EXPECT_NE(save, nullptr);
        if (save) {
            EXPECT_EQ(save->text(), "Save as PDF…");
            ui.ChooseFile("Save as PDF", Pdf("saved.pdf"));
            save->trigger();
        }
        return int(QDialog::Rejected);
    });
    dlg.BTN_Sheet.click();
    EXPECT_TRUE(PdfText(Pdf("saved.pdf")).contains("Capcom - Strider"));
}

// A long document is previewed by its first pages (the preview keeps each page it shows), and
// says so; the PDF saved from there has every page.
TEST_F(PrintTest, ThePreviewOfALongSheetShowsItsFirstPagesAndSavesThemAll) {
    DUVO main(session);
    const int64_t id = Board();
    for (int e = 1; e <= 200; ++e)
        AddEntry(id, 0, QString("2020-01-01 10:%1:00").arg(e % 60, 2, 10, QChar('0')),
                 QString("Entry %1, with words enough to take a line or more of the sheet.").arg(e));
    const int before = PreviewPageLimit();
    SetPreviewPageLimit(2);
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(id));
    ScriptedUi ui;
    ui.OnDialog("Repair sheet", [&](QDialog& preview) {
        auto* widget = preview.findChild<QPrintPreviewWidget*>();
        auto* note = preview.findChild<QLabel*>("previewNote");
        EXPECT_NE(widget, nullptr);
        EXPECT_NE(note, nullptr);
        if (widget && note) {
            widget->updatePreview();
            EXPECT_EQ(widget->pageCount(), 2);
            EXPECT_FALSE(note->isHidden());
            EXPECT_TRUE(note->text().startsWith("The preview shows the first 2 of the ")) << note->text().toStdString();
        }
        ui.ChooseFile("Save as PDF", Pdf("long.pdf"));
        if (auto* save = preview.findChild<QAction*>("savePdf"))
            save->trigger();
        return int(QDialog::Rejected);
    });
    dlg.BTN_Sheet.click();
    SetPreviewPageLimit(before);
    const int pages = PdfPages(Pdf("long.pdf"));
    EXPECT_GE(pages, 4);
    EXPECT_TRUE(PdfText(Pdf("long.pdf"), pages).contains(QString("Page %1 of %1").arg(pages)));
}

// "Print list…": the list with its filters, columns, order and count, every row on some page.
TEST_F(PrintTest, PrintListPrintsTheListAsShown) {
    DUVO main(session);
    for (int i = 0; i < 300; ++i)
        AddBoard(i % 2 ? strider : gradius, Type("Original"), State(i % 3 ? "Dead" : "Fully working"), shelf,
                 QString("T%1").arg(i, 3, 10, QChar('0')));
    PcbsDlg dlg(session);
    ASSERT_TRUE(dlg.BTN_Print.isVisibleTo(&dlg));
    ChooseEntry(dlg.DL_State, "Dead");
    ScriptedUi ui;
    ui.OnDialog("Print list", [&](QDialog& preview) {
        ui.ChooseFile("Save as PDF", Pdf("list.pdf"));
        preview.findChild<QAction*>("savePdf")->trigger();
        return int(QDialog::Rejected);
    });
    dlg.BTN_Print.click();
    const QString path = Pdf("list.pdf");
    const int pages = PdfPages(path);
    EXPECT_GE(pages, 3);
    const QString first = PdfText(path, 1);
    EXPECT_TRUE(first.contains("Pcbs list"));
    EXPECT_TRUE(first.contains("State: Dead"));
    EXPECT_TRUE(first.contains("200 boards"));
    // Every row once, in the grid's order, the column titles on every page.
    QStringList tags;
    for (int page = 1; page <= pages; ++page) {
        const QString text = PdfText(path, page);
        EXPECT_TRUE(text.contains("Game")) << page;
        EXPECT_TRUE(text.contains(QString("Page %1 of %2").arg(page).arg(pages))) << page;
        for (const QString& word : text.split(QRegularExpression("\\s+")))
            if (QRegularExpression("^T\\d{3}$").match(word).hasMatch())
                tags << word;
    }
    QStringList shown;
    for (int r = 0; r < dlg.TAB_pcbs.model()->rowCount(); ++r)
        shown << dlg.ShownText(r, 2);
    EXPECT_EQ(tags, shown);
}

// The list on paper, for every column the list can show, on A4 in both orientations: every
// cell's whole text is on the page (wrapped within its column, never cut), the state is named
// even where the list shows it only as a colour, the header says when and with what filters.
TEST_F(PrintTest, PrintedListKeepsEveryCellWhole) {
    DUVO main(session); // the date format
    const int64_t maker =
        Scalar("select ID from MAKER where MAKER_NAME = 'Capcom'").ToInt64();
    ASSERT_TRUE(Exec("insert into GAME(MAKER_ID, GAME_NAME) values(?, ?)",
                     {maker, "Street Fighter II: The World Warrior Champion Edition"}));
    const int64_t sf2 = Scalar("select max(ID) from GAME").ToInt64();
    ASSERT_TRUE(Exec("insert into LOCATION(LABEL) values(?)", {"Cabinet drawer, second from the top"}));
    const int64_t drawer = Scalar("select max(ID) from LOCATION").ToInt64();
    const QString faults =
        QString("%1:1;%2:1;%3:1;").arg(Fault("Sound")).arg(Fault("Controls")).arg(Fault("Graphics"));
    const char* states[] = {"Working with things to be done", "Work in progress", "Dead", "Fully working"};
    for (int i = 0; i < 12; ++i) {
        const int64_t id = AddBoard(i % 3 ? sf2 : strider, Type("Original"), State(states[i % 4]),
                                    i % 2 ? drawer : shelf, QString("CPS1-B%1 sticker torn").arg(i), faults);
        ASSERT_TRUE(Exec("update PCB set LAST_TEST_DATE = '2011-03-05', ORIGIN_ID = ? where ID = ?", {fair, id}));
        AddEntry(id, 0, QString("2020-06-%1 10:00:00").arg(i + 10), "Checked.");
    }
    struct Columns {
        const char* name;
        std::vector<PcbColumns::Kind> optional;
    };
    const Columns sets[] = {{"default", {}}, {"every column", PcbColumns::Optional()}};
    for (const Columns& set : sets)
        for (QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
            SCOPED_TRACE(std::string(set.name) + (orientation == QPageLayout::Portrait ? ", portrait" : ", landscape"));
            PcbsDlg dlg(session);
            for (PcbColumns::Kind kind : set.optional)
                dlg.ShowColumn(kind, true);
            const BoardReports::List shown = dlg.ShownList();
            const ListPrint list =
                ListPrint::OfGrid(*shown.view, shown.title, shown.filters, shown.count, shown.state, QDate(2026, 12, 25));
            QPageLayout layout = DefaultPageLayout();
            layout.setOrientation(orientation);
            QString error;
            const QString path = Pdf("list.pdf");
            ASSERT_TRUE(WritePdf(path, layout, [&](QPagedPaintDevice& p) { list.Print(p); }, error));
            if (qEnvironmentVariableIsSet("DUVO_KEEP_PDF"))
                QFile::copy(path, QString("%1/list-%2-%3.pdf").arg(qgetenv("DUVO_KEEP_PDF")).arg(set.name).arg(int(orientation)));
            const QString text = PdfText(path).simplified();
            EXPECT_TRUE(text.contains("Printed 25/12/2026")) << text.toStdString();
            EXPECT_TRUE(text.contains("12 boards"));
            EXPECT_FALSE(text.contains(QChar(0x2026)));
            const ShownTable& table = list.Table();
            ASSERT_EQ(table.titles.count("State"), 1); // added where the list has none
            ASSERT_EQ(table.rows.size(), 12u);
            // The state by its name, on every row (checked on paper with the other cells below).
            const int stateColumn = static_cast<int>(table.titles.indexOf("State"));
            QStringList names;
            for (const auto& row : table.rows)
                names << row[static_cast<size_t>(stateColumn)].text;
            for (const char* state : states)
                EXPECT_EQ(names.count(state), 3) << state;
            // Each column read on its own from the page: its title, then every cell whole, in order.
            QBuffer sink;
            sink.open(QIODevice::WriteOnly);
            QPdfWriter pdf(&sink);
            pdf.setResolution(1200);
            pdf.setPageLayout(layout);
            const std::vector<double> widths = list.ColumnWidths(pdf);
            ASSERT_EQ(widths.size(), static_cast<size_t>(table.titles.size()));
            double x = layout.paintRect(QPageLayout::Point).left();
            const int pages = PdfPages(path);
            for (size_t c = 0; c < widths.size(); ++c) {
                const double w = widths[c] * 72 / 1200;
                QString column;
                for (int page = 1; page <= pages; ++page)
                    column += ::Run("pdftotext", {"-raw", "-enc", "UTF-8", "-f", QString::number(page), "-l",
                                                QString::number(page), "-x", QString::number(int(x + 1)), "-y", "0",
                                                "-W", QString::number(int(w - 2)), "-H", "2000", path, "-"}) +
                              " ";
                column = column.normalized(QString::NormalizationForm_KC).simplified();
                x += w;
                qsizetype at = column.indexOf(table.titles[int(c)]);
                EXPECT_GE(at, 0) << table.titles[int(c)].toStdString() << ": " << column.toStdString();
                for (const auto& row : table.rows) {
                    const QString cell = row[c].text.simplified();
                    const qsizetype found = column.indexOf(cell, at);
                    EXPECT_GE(found, 0) << "\"" << cell.toStdString() << "\" in " << column.toStdString();
                    if (found >= 0)
                        at = found + cell.size();
                }
            }
            EXPECT_NEAR(x, layout.paintRect(QPageLayout::Point).right(), 1);
        }
}

// With every column the list does not fit a portrait page: the preview opens in landscape; the
// default columns fit portrait.
TEST_F(PrintTest, PrintListOffersLandscapeWhenTheColumnsDoNotFit) {
    DUVO main(session);
    const int64_t id = Board();
    AddEntry(id, 0, "2020-01-02 10:00:00", "Checked.");
    for (bool every : {false, true}) {
        PcbsDlg dlg(session);
        if (every)
            for (PcbColumns::Kind kind : PcbColumns::Optional())
                dlg.ShowColumn(kind, true);
        const BoardReports::List shown = dlg.ShownList();
        const ListPrint list = ListPrint::OfGrid(*shown.view, shown.title, shown.filters, shown.count, shown.state);
        EXPECT_EQ(list.FitsPortrait(), !every);
        ScriptedUi ui;
        ui.OnDialog("Print list", [&](QDialog& preview) {
            auto* widget = preview.findChild<QPrintPreviewWidget*>();
            EXPECT_NE(widget, nullptr);
            if (widget) {
                EXPECT_EQ(widget->orientation(), every ? QPageLayout::Landscape : QPageLayout::Portrait);
            }
            return int(QDialog::Rejected);
        });
        dlg.BTN_Print.click();
        EXPECT_FALSE(ui.Pending());
    }
}

#include "app/DUVO.h"
#include "boards/PcbsDlg.h"
#include "reports/BoardsExport.h"
#include "reports/CsvReader.h"
#include "reports/ImportDlg.h"
#include "reports/LabelPreviewDlg.h"
#include "reports/StatisticsDlg.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/MenuPath.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/UserInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

namespace {

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The grid's cells as shown, in the order on screen.
std::vector<QStringList> ShownCells(const QTableView& grid) {
    const QHeaderView& h = *grid.horizontalHeader();
    const QAbstractItemModel& model = *grid.model();
    std::vector<QStringList> out(1);
    for (int v = 0; v < h.count(); ++v)
        if (!h.isSectionHidden(h.logicalIndex(v)))
            out[0] << model.headerData(h.logicalIndex(v), Qt::Horizontal).toString();
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList line;
        for (int v = 0; v < h.count(); ++v)
            if (!h.isSectionHidden(h.logicalIndex(v)))
                line << model.index(r, h.logicalIndex(v)).data(Qt::UserRole + 1).toString(); // whole
        out.push_back(line);
    }
    return out;
}

// The rows of a grid of the import preview, and a cell as shown.
int GridRows(const QTableView& grid) {
    return grid.model()->rowCount();
}
QString Cell(const QTableView& grid, int row, int column) {
    return grid.model()->index(row, column).data().toString();
}

} // namespace

class ImportExportTest : public BoardsFixture {
protected:
    QString FilePath(const QString& name) const { return dir.filePath(name); }
    QString WriteFile(const QString& name, const QByteArray& bytes) const {
        QFile f(FilePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // Imports `path` through File, "Import boards from CSV…", with `script` acting in the preview.
    void Import(const QString& path, const ScriptedUi::WindowScript& script) {
        DUVO main(session);
        ScriptedUi ui;
        ui.ChooseFile("Import boards from CSV", path);
        ui.OnWindow("Import boards", [&](QDialog& w) { script(w); });
        ASSERT_TRUE(ChooseMenuItem(main.Menu(), {"File", "Import boards from CSV…"}));
    }
    // Every board as "maker | game | type | state | tag | location | origin | tested", by ID.
    std::vector<QStringList> StoredBoards() {
        std::vector<QStringList> out;
        for (const auto& r :
             Rows("select MAKER_NAME, GAME_NAME, PCB_TYPE.LABEL, PCB_STATE.LABEL, TAG, "
                  "LOCATION.LABEL, ORIGIN.ORIGIN, LAST_TEST_DATE from PCB "
                  "left join GAME on GAME.ID = GAME_ID left join MAKER on MAKER.ID = MAKER_ID "
                  "left join PCB_TYPE on PCB_TYPE.ID = PCB_TYPE_ID "
                  "left join PCB_STATE on PCB_STATE.ID = PCB_STATE_ID "
                  "left join LOCATION on LOCATION.ID = LOCATION_ID "
                  "left join ORIGIN on ORIGIN.ID = ORIGIN_ID order by PCB.ID")) {
            QStringList line;
            for (const kit::Value& v : r)
                line << v.ToText();
            out.push_back(line);
        }
        return out;
    }
    int Count(const char* table) { return Scalar(QString("select count(*) from %1").arg(table)).ToInt(); }
};

// "Export…" writes what the grid shows: its columns in their order on screen, hidden ones left
// out, its rows in the order they are sorted, each cell whole.
TEST_F(ImportExportTest, ExportButtonWritesTheRowsAndColumnsAsShown) {
    DUVO main(session); // connects the reports
    AddBoard(strider, Type("Original"), State("Fully working"), shelf, "S1, \"the good one\"");
    AddBoard(gradius, Type("Bootleg"), State("Dead"), attic, "A0");
    AddBoard(outrun, Type("Conversion"), State("Dead"), shelf, QString("long ") + QString(2000, 'x'));
    AddBoard(0, 0, 0, 0, "no game\r\nsecond line");
    PcbsDlg dlg(session);
    ASSERT_TRUE(dlg.BTN_Export.isVisibleTo(&dlg));
    dlg.SortByColumn(2);                                // by Tag
    dlg.TAB_pcbs.horizontalHeader()->moveSection(3, 0); // Location first
    dlg.TAB_pcbs.horizontalHeader()->hideSection(1);    // no Type
    const std::vector<QStringList> shown = ShownCells(dlg.TAB_pcbs);
    ASSERT_EQ(shown.front(), (QStringList{"Location", "Game", "Tag"}));
    ASSERT_EQ(shown.size(), 5u);

    ScriptedUi ui;
    ui.ChooseFile("Export", FilePath("list")); // typed without its extension
    ui.Answer(QString("4 boards written to %1.").arg(QDir::toNativeSeparators(FilePath("list.csv"))), "OK");
    dlg.BTN_Export.click();
    EXPECT_FALSE(ui.Pending());
    const QByteArray bytes = ReadFile(FilePath("list.csv"));
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "Location,Game,Tag\r\n"));
    const CsvTable t = ReadCsv(bytes);
    EXPECT_EQ(t.records, shown);
    // Not cut where the grid's cell stops drawing.
    EXPECT_TRUE(std::any_of(t.records.begin(), t.records.end(),
                            [](const QStringList& r) { return r[2].size() == 2005; }));

    // The name it got names a file that exists: it is replaced only when the user agrees.
    ASSERT_TRUE(Exec("delete from PCB"));
    ui.ChooseFile("Export", FilePath("list"));
    ui.Answer("list.csv exists already. Replace it ?", "No");
    dlg.BTN_Export.click();
    EXPECT_EQ(ReadFile(FilePath("list.csv")), bytes);

    // Cancelling the file dialog writes nothing.
    QFile::remove(FilePath("list.csv"));
    ui.ChooseFile("Export", "");
    dlg.BTN_Export.click();
    EXPECT_FALSE(QFile::exists(FilePath("list.csv")));
}

TEST_F(ImportExportTest, FileExportWritesEveryBoardWithEveryColumn) {
    const QString faults =
        QString("%1:1;%2:0;%3:1;").arg(Fault("Sound")).arg(Fault("Other")).arg(Fault("Controls"));
    const int64_t a = AddBoard(strider, Type("Original"), State("Fully working"), shelf, "S1", faults);
    ASSERT_TRUE(Exec("update PCB set LAST_TEST_DATE = '2011-03-05', ORIGIN_ID = ? where ID = ?", {fair, a}));
    AddEntry(a, 0, "2020-01-02 10:00:00", "first");
    AddEntry(a, 1, "2021-07-09 08:30:00", "second");
    AddBoard(0, 0, 0, 0, "bare"); // listed even with nothing
    AddBoard(gradius, Type("Bootleg"), State("Dead"), attic, "G1", "garbage");

    DUVO main(session);
    ScriptedUi ui;
    ui.ChooseFile("Export boards as CSV", FilePath("all.csv"));
    ui.Answer(QString("3 boards written to %1.").arg(QDir::toNativeSeparators(FilePath("all.csv"))), "OK");
    ASSERT_TRUE(ChooseMenuItem(main.Menu(), {"File", "Export boards as CSV…"}));
    EXPECT_FALSE(ui.Pending());
    const CsvTable t = ReadCsv(ReadFile(FilePath("all.csv")));
    const std::vector<QStringList> expected = {
        {"Game", "Type", "Tag", "Location", "State", "Maker", "Tested last", "Faults", "Origin",
         "Log entries", "Last entry"},
        {"", "", "bare", "", "", "", "", "", "", "0", ""},
        {"Capcom - Strider", "Original", "S1", "Shelf 2", "Fully working", "Capcom", "2011-03-05",
         "Controls, Sound", "Swap meet", "2", "2021-07-09"},
        {"Konami - Gradius", "Bootleg", "G1", "Attic", "Dead", "Konami", "", "", "", "0", ""},
    };
    EXPECT_EQ(t.records, expected);
}

// A save dialog answered with the open collection (or a file SQLite keeps beside it) writes
// nothing there, whatever is being saved.
TEST_F(ImportExportTest, NothingIsSavedOverTheCollectionFile) {
    AddBoard(strider, Type("Original"), State("Dead"), shelf, "S1");
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes(Path());
    DUVO main(session);
    for (const QString& target : {Path(), Path() + "-journal", dir.filePath("./DUVO.db")}) {
        ScriptedUi ui;
        ui.ChooseFile("Export boards as CSV", target);
        ui.Answer(QFileInfo(target).fileName() +
                      " is the collection file itself; it can't be replaced. Choose "
                      "another name.",
                  "OK");
        ASSERT_TRUE(ChooseMenuItem(main.Menu(), {"File", "Export boards as CSV…"}));
        EXPECT_FALSE(ui.Pending()) << target.toStdString();
    }
    EXPECT_EQ(bytes(Path()), before);
    EXPECT_FALSE(QFile::exists(Path() + "-journal"));
    EXPECT_EQ(Scalar("pragma integrity_check"), kit::Value("ok"));
}

// The list's dates go out as YYYY-MM-DD, whatever the grid shows, and come back in as the same days.
TEST_F(ImportExportTest, ExportedListDatesAreIsoAndReadBack) {
    DUVO main(session);
    const int64_t a = AddBoard(strider, Type("Original"), State("Dead"), shelf, "S1");
    ASSERT_TRUE(Exec("update PCB set LAST_TEST_DATE = '2011-03-05' where ID = ?", {a}));
    AddEntry(a, 0, "2021-07-09 08:30:00", "looked");
    AddBoard(gradius, Type("Bootleg"), State("Dead"), attic, "G1");
    PcbsDlg dlg(session);
    dlg.ShowColumn(PcbColumns::TestedLast, true);
    dlg.ShowColumn(PcbColumns::LastEntry, true);
    const int tested = dlg.GridColumn(PcbColumns::TestedLast);
    ASSERT_EQ(dlg.ShownText(0, tested), "05/03/2011");
    ScriptedUi ui;
    ui.ChooseFile("Export", FilePath("list.csv"));
    ui.AnswerContaining("2 boards written to ", "OK");
    dlg.BTN_Export.click();
    const CsvTable t = ReadCsv(ReadFile(FilePath("list.csv")));
    ASSERT_EQ(t.records.size(), 3u);
    EXPECT_EQ(t.records[0].mid(4), (QStringList{"Tested last", "Last entry"}));
    EXPECT_EQ(t.records[1].mid(4), (QStringList{"2011-03-05", "2021-07-09"}));
    EXPECT_EQ(t.records[2].mid(4), (QStringList{"", ""}));

    ASSERT_TRUE(Exec("delete from PCB_ACTION"));
    ASSERT_TRUE(Exec("delete from PCB"));
    Import(FilePath("list.csv"), [&](QDialog& w) {
        auto& preview = static_cast<ImportDlg&>(w);
        EXPECT_EQ(GridRows(preview.TAB_problems), 0);
        static_cast<ScriptedUi*>(&kit::Ui())->Answer("2 boards imported.", "OK");
        preview.ok.click();
    });
    EXPECT_EQ(Rows("select TAG, LAST_TEST_DATE from PCB order by TAG desc"),
              (std::vector<std::vector<kit::Value>>{{"S1", QDate(2011, 3, 5)}, {"G1", kit::Value()}}));
}

// The same three boards as different spreadsheet programs save them.
TEST_F(ImportExportTest, ImportReadsCommonSpreadsheetFiles) {
    std::vector<std::pair<const char*, QByteArray>> files = {
        {"comma, LF", "Game,Type,State,Tag,Location,Origin,Tested last\n"
                      "Capcom - Strider,Original,Fully working,S1,Shelf 2,Swap meet,05/03/2011\n"
                      "Irem - R-Type,bootleg,dead,\"R, 1\",Garage,,\n"
                      "konami - gradius,,,G1,attic,A friend,2012-12-31\n"},
        {"semicolon, CRLF, BOM, empty trailing line",
         "\xEF\xBB\xBFGame;Type;State;Tag;Location;Origin;Tested last\r\n"
         "Capcom - Strider;Original;Fully working;S1;Shelf 2;Swap meet;5/3/2011\r\n"
         "Irem - R-Type;Bootleg;Dead;R, 1;Garage;;\r\n"
         "Konami - Gradius;;;G1;Attic;A friend;31.12.2012\r\n\r\n"},
        {"a separate maker column, other order, quoted line break",
         "sep=;\r\nTag;Maker;Game;State;Type;Location;Origin;Last test\r\n"
         "S1;Capcom;Strider;Fully working;Original;Shelf 2;Swap meet;05/03/2011\r\n"
         "\"R, 1\";Irem;Irem - R-Type;Dead;Bootleg;Garage;;\r\n"
         "G1;Konami;Gradius;;;Attic;Bob;31/12/2012 00:00\r\n"},
    };
    files.push_back({"a US spreadsheet: dates month first",
                     "Game,Type,State,Tag,Location,Origin,Tested last\r\n"
                     "Capcom - Strider,Original,Fully working,S1,Shelf 2,Swap meet,3/5/2011\r\n"
                     "Irem - R-Type,Bootleg,Dead,\"R, 1\",Garage,,\r\n"
                     "Konami - Gradius,,,G1,Attic,A friend,12/31/2012\r\n"});
    for (const auto& file : files) {
        // Named apart: a lambda cannot take a structured binding before C++20.
        const char* const name = file.first;
        const QByteArray& bytes = file.second;
        ASSERT_TRUE(Exec("delete from PCB"));
        Import(WriteFile("in.csv", bytes), [&](QDialog& w) {
            auto& dlg = static_cast<ImportDlg&>(w);
            EXPECT_EQ(GridRows(dlg.TAB_problems), 0) << name;
            EXPECT_EQ(GridRows(dlg.TAB_preview), 3) << name;
            EXPECT_EQ(Cell(dlg.TAB_preview, 1, 1), "Irem - R-Type") << name;
            EXPECT_EQ(Cell(dlg.TAB_preview, 2, 7), "31/12/2012") << name;
            ScriptedUi* ui = static_cast<ScriptedUi*>(&kit::Ui());
            // Only the first file makes them; afterwards they exist.
            if (Count("MAKER") == 4)
                ui->Answer("Create 1 maker, 1 game and 1 location that are not in DUVO yet ?", "Yes");
            ui->Answer("3 boards imported.", "OK");
            dlg.ok.click();
        });
        const int64_t irem = Scalar("select ID from MAKER where MAKER_NAME = 'Irem'").ToInt64();
        EXPECT_NE(irem, 0) << name;
        EXPECT_EQ(Count("MAKER"), 5) << name;
        const std::vector<QStringList> expected = {
            {"Capcom", "Strider", "Original", "Fully working", "S1", "Shelf 2", "Swap meet", "2011-03-05"},
            {"Irem", "R-Type", "Bootleg", "Dead", "R, 1", "Garage", "", ""},
            {"Konami", "Gradius", "", "", "G1", "Attic", "A friend", "2012-12-31"},
        };
        EXPECT_EQ(StoredBoards(), expected) << name;
    }
}

// Every row whose game can be read is a board: a cell that can't be read is left empty and named,
// a row without a game it can read is the only one left out. A "Notes" column becomes each
// board's first analysis, dated at the import.
TEST_F(ImportExportTest, RowsKeepEveryReadableBoardAndSayWhatWasLeftEmpty) {
    const QString path = WriteFile("odd.csv", "Game;Type;State;Tested last;Notes\n"
                                              "Capcom - Strider;Original;Dead;31/02/2020;no sound\n"
                                              "Capcom - Strider;Original;Broken;;\n"
                                              "Capcom - Strider;Prototype;;;\n"
                                              "Strider;;;;\n"
                                              "Pac-Man;;;;lost\n"
                                              "Sega - Out Run;;;5/3/11;\n"
                                              "\"Konami - Gradius\";;Dead;01/01/99;\"sprites\ngarbled\"\n");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    Import(path, [&](QDialog& w) {
        auto& dlg = static_cast<ImportDlg&>(w);
        EXPECT_TRUE(dlg.L_File.text().startsWith("odd.csv: 7 rows, separated by semicolons"))
            << dlg.L_File.text().toStdString();
        EXPECT_EQ(dlg.DL_Column[BoardImport::FirstAnalysis]->currentText(), "E: Notes");
        EXPECT_EQ(dlg.DL_DateOrder.currentData().toInt(), 0); // day first
        QStringList problems;
        for (int r = 0; r < GridRows(dlg.TAB_problems); ++r)
            problems << Cell(dlg.TAB_problems, r, 0) + ": " + Cell(dlg.TAB_problems, r, 1);
        EXPECT_EQ(problems, (QStringList{"2: date left empty: 31/02/2020", "3: state left empty: Broken",
                                         "4: type left empty: Prototype",
                                         "6: not imported: no maker for the game \"Pac-Man\""}));
        EXPECT_EQ(dlg.L_Summary.text(), "6 boards to import, 3 with cells left empty; 1 row cannot be read.");
        // A game named alone is found when one maker has it; a year of two digits is read.
        EXPECT_EQ(Cell(dlg.TAB_preview, 3, 1), "Capcom - Strider");
        EXPECT_EQ(Cell(dlg.TAB_preview, 4, 7), "05/03/2011");
        EXPECT_EQ(Cell(dlg.TAB_preview, 5, 7), "01/01/1999");
        EXPECT_EQ(Cell(dlg.TAB_preview, 0, 8), "no sound");
        ScriptedUi* ui = static_cast<ScriptedUi*>(&kit::Ui());
        ui->Answer("6 boards imported.", "OK");
        dlg.ok.click();
    });
    const std::vector<QStringList> expected = {
        {"Capcom", "Strider", "Original", "Dead", "", "", "", ""},
        {"Capcom", "Strider", "Original", "", "", "", "", ""},
        {"Capcom", "Strider", "", "", "", "", "", ""},
        {"Capcom", "Strider", "", "", "", "", "", ""},
        {"Sega", "Out Run", "", "", "", "", "", "2011-03-05"},
        {"Konami", "Gradius", "", "Dead", "", "", "", "1999-01-01"},
    };
    EXPECT_EQ(StoredBoards(), expected);
    EXPECT_EQ(Count("MAKER"), 4); // nothing made for the row left out
    const auto log = Rows("select PCB.TAG, PCB.ID = PCB_ID, PARENT_ID, COMMENTARY, FINISHED, ACTION_TYPE, "
                          "ACTION_DATE from PCB_ACTION join PCB on PCB.ID = PCB_ID order by PCB_ACTION.ID");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0][3].ToText(), "no sound");
    EXPECT_EQ(log[1][3].ToText(), "sprites\ngarbled");
    for (const auto& entry : log) {
        EXPECT_EQ(entry[2].ToInt(), 0); // an analysis, at the top of the log
        EXPECT_EQ(entry[4].ToText(), "0");
        EXPECT_EQ(entry[5].ToInt(), 0);
        EXPECT_GE(entry[6].ToDateTime(), before);
        EXPECT_LE(entry[6].ToDateTime(), QDateTime::currentDateTime());
    }
}

// Dates read as the file is guessed to write them, or in the order the user chooses.
TEST_F(ImportExportTest, TheDateOrderIsGuessedAndCanBeChosen) {
    const struct {
        QByteArray dates;
        int guessed; // 0 day first, 1 month first
        QString first;
        int unreadAfterSwitch; // a 31st read as a month; an ISO date reads either way
    } cases[] = {
        {"03/05/2011\n31/12/12\n", 0, "03/05/2011", 1},
        {"03/05/2011\n12/31/12\n", 1, "05/03/2011", 1},
        {"03/05/2011\n2012-12-31\n", 0, "03/05/2011", 0},
    };
    for (const auto& c : cases) {
        QByteArray bytes = "Game,Tested last\n";
        for (const QByteArray& d : c.dates.split('\n'))
            if (!d.isEmpty())
                bytes += "Capcom - Strider," + d + "\n";
        Import(WriteFile("dates.csv", bytes), [&](QDialog& w) {
            auto& dlg = static_cast<ImportDlg&>(w);
            EXPECT_EQ(dlg.DL_DateOrder.currentData().toInt(), c.guessed) << c.dates.constData();
            EXPECT_EQ(Cell(dlg.TAB_preview, 0, 7), c.first) << c.dates.constData();
            ChooseEntry(dlg.DL_DateOrder, c.guessed ? "Day first" : "Month first");
            EXPECT_NE(Cell(dlg.TAB_preview, 0, 7), c.first) << c.dates.constData();
            EXPECT_EQ(GridRows(dlg.TAB_problems), c.unreadAfterSwitch) << c.dates.constData();
            dlg.cancel.click();
        });
    }
}

// Titles DUVO does not know: the user chooses the columns, and the preview follows each choice.
TEST_F(ImportExportTest, ColumnsChosenByHand) {
    const QString path = WriteFile("fr.csv", "Jeu;Etiquette;Remarque\nStrider;S1;x\nGradius;G1;\n");
    Import(path, [&](QDialog& w) {
        auto& dlg = static_cast<ImportDlg&>(w);
        EXPECT_FALSE(dlg.O_Header.isChecked()); // no title was recognised
        EXPECT_EQ(GridRows(dlg.TAB_preview), 0);
        EXPECT_EQ(GridRows(dlg.TAB_problems), 3);
        EXPECT_EQ(Cell(dlg.TAB_problems, 0, 1), "not imported: nothing in the chosen columns");
        EXPECT_FALSE(dlg.ok.isEnabled());
        dlg.O_Header.click();
        ChooseEntry(*dlg.DL_Column[BoardImport::Game], "A: Jeu");
        ChooseEntry(*dlg.DL_Column[BoardImport::Tag], "B: Etiquette");
        EXPECT_EQ(GridRows(dlg.TAB_problems), 0);
        ASSERT_EQ(GridRows(dlg.TAB_preview), 2);
        EXPECT_EQ(Cell(dlg.TAB_preview, 1, 1), "Konami - Gradius");
        static_cast<ScriptedUi*>(&kit::Ui())->Answer("2 boards imported.", "OK");
        dlg.ok.click();
    });
    EXPECT_EQ(Rows("select GAME_ID, TAG from PCB order by ID"),
              (std::vector<std::vector<kit::Value>>{{strider, "S1"}, {gradius, "G1"}}));
}

// The column choices stand four a line where each shows its title whole, else two: on a small
// screen no closed list cuts the title it shows.
TEST_F(ImportExportTest, ColumnChoicesTakeTwoLinesMoreRatherThanCutTheirTitles) {
    ImportDlg dlg(session, "wide.csv",
                  ReadCsv("A rather long game column;Maker of the board;Type;State;Tag;Where it is stored;"
                          "Origin;Tested last;Notes\nCapcom - Strider;Capcom;;;S1;;;;\n"));
    const auto row = [&](int field) { return dlg.DL_Column[field]->mapTo(&dlg, QPoint(0, 0)).y(); };
    for (const int width : {1600, 600}) {
        dlg.resize(width, 600);
        dlg.show();
        QApplication::processEvents();
        SCOPED_TRACE(width);
        const bool four = width > 1000;
        EXPECT_EQ(row(BoardImport::Maker), row(BoardImport::Game));
        EXPECT_NE(row(BoardImport::Tag), row(BoardImport::Game));
        EXPECT_EQ(row(BoardImport::State) == row(BoardImport::Game), four);
        for (QComboBox* list : dlg.DL_Column)
            EXPECT_GE(list->width(), list->fontMetrics().horizontalAdvance(list->currentText()) + 20)
                << list->currentText().toStdString();
    }
}

TEST_F(ImportExportTest, NothingIsStoredOnCancelOnNoOrOnAFailure) {
    const QString path =
        WriteFile("in.csv", "Game,Tag\nIrem - R-Type,R1\nCapcom - Strider,boom\nSega - Out Run,O1\n");
    const int makers = Count("MAKER"), games = Count("GAME");
    auto nothingStored = [&](const char* when) {
        EXPECT_EQ(Count("PCB"), 0) << when;
        EXPECT_EQ(Count("MAKER"), makers) << when;
        EXPECT_EQ(Count("GAME"), games) << when;
    };
    Import(path, [&](QDialog& w) { static_cast<ImportDlg&>(w).cancel.click(); });
    nothingStored("Cancel");

    Import(path, [&](QDialog& w) {
        auto& dlg = static_cast<ImportDlg&>(w);
        static_cast<ScriptedUi*>(&kit::Ui())
            ->Answer("Create 1 maker and 1 game that are not in DUVO yet ?", "No");
        dlg.ok.click();
        EXPECT_FALSE(Ended(dlg)); // back to the preview
        dlg.cancel.click();
    });
    nothingStored("No");

    // The second board's insert fails after the maker, the game and the first board went in.
    ASSERT_TRUE(Exec("create trigger FAIL before insert on PCB when new.TAG = 'boom' "
                     "begin select raise(abort, 'refused'); end"));
    Import(path, [&](QDialog& w) {
        auto& dlg = static_cast<ImportDlg&>(w);
        auto* ui = static_cast<ScriptedUi*>(&kit::Ui());
        ui->Answer("Create 1 maker and 1 game that are not in DUVO yet ?", "Yes");
        ui->Answer("The boards could not be imported; nothing was stored.\n\nrefused", "OK");
        dlg.ok.click();
        EXPECT_FALSE(Ended(dlg));
        dlg.cancel.click();
    });
    nothingStored("failure");

    // Cancel pressed while the rows go in: the click waits in the queue until the first progress.
    QByteArray many = "Game,Tag\n";
    for (int i = 0; i < 250; ++i)
        many += "Irem - R-Type,R" + QByteArray::number(i) + "\n";
    Import(WriteFile("many.csv", many), [&](QDialog& w) {
        auto& dlg = static_cast<ImportDlg&>(w);
        static_cast<ScriptedUi*>(&kit::Ui())
            ->Answer("Create 1 maker and 1 game that are not in DUVO yet ?", "Yes");
        const QPoint middle = dlg.cancel.rect().center();
        QCoreApplication::postEvent(
            &dlg.cancel, new QMouseEvent(QEvent::MouseButtonPress, middle, dlg.cancel.mapToGlobal(middle),
                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(
            &dlg.cancel, new QMouseEvent(QEvent::MouseButtonRelease, middle, dlg.cancel.mapToGlobal(middle),
                                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        dlg.ok.click();
        EXPECT_TRUE(Ended(dlg));
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    });
    nothingStored("Cancel while importing");
}

TEST_F(ImportExportTest, TenThousandRowsGoInOneTransaction) {
    QByteArray bytes = "\xEF\xBB\xBFGame;State;Tag;Location;Tested last\r\n";
    for (int i = 0; i < 10000; ++i)
        bytes += QString("Maker %1 - Game %2;Dead;\"T%3;\r\nx\";Box %4;%5/01/2001\r\n")
                     .arg(i % 50)
                     .arg(i % 700)
                     .arg(i)
                     .arg(i % 30)
                     .arg(1 + i % 28)
                     .toUtf8();
    Import(WriteFile("big.csv", bytes), [&](QDialog& w) {
        auto& dlg = static_cast<ImportDlg&>(w);
        EXPECT_EQ(GridRows(dlg.TAB_preview), 20);
        EXPECT_EQ(GridRows(dlg.TAB_problems), 0);
        auto* ui = static_cast<ScriptedUi*>(&kit::Ui());
        ui->Answer("Create 50 makers, 700 games and 30 locations that are not in DUVO yet ?", "Yes");
        ui->Answer("10,000 boards imported.", "OK");
        dlg.ok.click();
    });
    EXPECT_EQ(Count("PCB"), 10000);
    EXPECT_EQ(Scalar("select count(distinct GAME_ID) from PCB").ToInt(), 700);
    EXPECT_EQ(Scalar("select TAG from PCB where ID = (select max(ID) from PCB)").ToText(), "T9999;\r\nx");
}

// DUVO's own export comes back in as the same boards.
TEST_F(ImportExportTest, ExportedBoardsImportBackTheSame) {
    const int64_t a = AddBoard(strider, Type("Original"), State("Fully working"), shelf, "S1; \"one\"");
    ASSERT_TRUE(Exec("update PCB set LAST_TEST_DATE = '2011-03-05', ORIGIN_ID = ? where ID = ?", {fair, a}));
    AddBoard(ghosts, Type("Bootleg"), State("Dead"), attic, "line\r\nbreak");
    AddBoard(0, Type("Conversion"), 0, 0, "");
    std::vector<QStringList> before = StoredBoards();
    QString error;
    std::vector<QStringList> table;
    ASSERT_TRUE(AllBoardsTable(session, table));
    ASSERT_TRUE(WriteCsvFile(FilePath("all.csv"), table, error)) << error.toStdString();
    ASSERT_TRUE(Exec("delete from PCB"));
    Import(FilePath("all.csv"), [&](QDialog& w) {
        auto& dlg = static_cast<ImportDlg&>(w);
        EXPECT_EQ(GridRows(dlg.TAB_problems), 0);
        static_cast<ScriptedUi*>(&kit::Ui())->Answer("3 boards imported.", "OK");
        dlg.ok.click();
    });
    // The export is in maker and game order, not in the order the boards were made.
    std::vector<QStringList> after = StoredBoards();
    std::sort(after.begin(), after.end());
    std::sort(before.begin(), before.end());
    EXPECT_EQ(after, before);
    EXPECT_EQ(Count("MAKER"), 4);
    EXPECT_EQ(Count("GAME"), 5);
}

// A read that fails half-way tells so and writes nothing, rather than a file, a sheet or a chart
// that passes a part of the collection for the whole.
TEST_F(ImportExportTest, ReportsOfADamagedCollectionSayItAndShowNothing) {
    AddBoardsAndDamageThem();
    DUVO main(session);
    ScriptedUi ui;
    const QString told = "The boards could not be read: database disk image is malformed";
    // The rows go to the file as they are read: the damage shows only once the file is chosen,
    // and then the file is not written, neither a new one nor over the one that was there.
    WriteFile("kept.csv", "kept");
    ui.ChooseFile("Export boards as CSV", FilePath("kept.csv"));
    ui.Answer(told, "OK");
    ASSERT_TRUE(ChooseMenuItem(main.Menu(), {"File", "Export boards as CSV…"}));
    EXPECT_FALSE(ui.Pending());
    EXPECT_EQ(ReadFile(FilePath("kept.csv")), "kept");
    EXPECT_EQ(QDir(dir.path()).entryList({"*.csv*"}, QDir::Files), QStringList{"kept.csv"});

    // One box for the window, however many of its charts could not be read, once they are.
    ui.OnWindow("Statistics", [&](QDialog& w) {
        auto& dlg = static_cast<StatisticsDlg&>(w);
        ui.Answer("The figures could not be read: database disk image is malformed", "OK");
        dlg.WaitForFigures();
        EXPECT_EQ(dlg.View(StatisticsDlg::States).Title(), "Boards per state (could not be read)");
        EXPECT_TRUE(dlg.View(StatisticsDlg::States).Bars().empty());
        EXPECT_EQ(dlg.View(StatisticsDlg::States).Message(), "The figures could not be read.");
        dlg.BTN_Close.click();
    });
    ASSERT_TRUE(ChooseMenuItem(main.Menu(), {"PCB", "Statistics"}));
    EXPECT_FALSE(ui.Pending());

    // Labels for every board: no sheet with a part of them.
    std::vector<int64_t> every;
    for (int64_t id = 1; id <= 400; ++id)
        every.push_back(id);
    ui.Answer("The boards for the labels could not be read: database disk image is malformed", "OK");
    ShowLabels(session, every, every);
    EXPECT_FALSE(ui.Pending());
}

// A file of many buffers written as it is read holds the same bytes as the whole table made at
// once.
TEST_F(ImportExportTest, AnExportWrittenAsItIsReadIsTheWholeTable) {
    ASSERT_TRUE(Exec("begin"));
    for (int i = 0; i < 6000; ++i)
        ASSERT_TRUE(
            Exec("insert into PCB(GAME_ID, LOCATION_ID, TAG) values(?, ?, ?)",
                 {i % 2 ? strider : gradius, shelf, QString("%1 ").arg(i) + QString(200, QChar(0x00E9))}));
    ASSERT_TRUE(Exec("commit"));
    std::vector<QStringList> table;
    ASSERT_TRUE(AllBoardsTable(session, table));
    QString error;
    ASSERT_TRUE(WriteCsvFile(FilePath("whole.csv"), table, error)) << error.toStdString();
    ASSERT_EQ(WriteAllBoards(session, FilePath("streamed.csv"), error), AllBoardsWrite::Done)
        << error.toStdString();
    const QByteArray whole = ReadFile(FilePath("whole.csv"));
    EXPECT_GT(whole.size(), 2 << 20); // more than one buffer
    EXPECT_TRUE(ReadFile(FilePath("streamed.csv")) == whole);
}

// A tag that begins as a formula is not run by the spreadsheet that opens the export, and comes
// back from it as it was.
TEST_F(ImportExportTest, FormulaTagsAreExportedAsTextAndImportBackTheSame) {
    const QStringList tags = {"=cmd|' /C calc'!A0", "+HYPERLINK(\"http://example.invalid\")", "-12",
                              "@SUM(A1)", "'=mine"};
    for (const QString& tag : tags)
        AddBoard(strider, Type("Original"), State("Dead"), shelf, tag);
    std::vector<QStringList> table;
    ASSERT_TRUE(AllBoardsTable(session, table));
    QString error;
    ASSERT_TRUE(WriteCsvFile(FilePath("all.csv"), table, error)) << error.toStdString();
    const QByteArray bytes = ReadFile(FilePath("all.csv"));
    for (const char* written :
         {",'=cmd|' /C calc'!A0,", ",\"'+HYPERLINK(", ",'-12,", ",'@SUM(A1),", ",''=mine,"})
        EXPECT_TRUE(bytes.contains(written)) << written;
    ASSERT_TRUE(Exec("delete from PCB"));
    Import(FilePath("all.csv"), [&](QDialog& w) {
        auto& dlg = static_cast<ImportDlg&>(w);
        EXPECT_EQ(GridRows(dlg.TAB_problems), 0);
        static_cast<ScriptedUi*>(&kit::Ui())->Answer("5 boards imported.", "OK");
        dlg.ok.click();
    });
    QStringList stored;
    for (const auto& r : Rows("select TAG from PCB"))
        stored << r[0].ToText();
    stored.sort();
    QStringList expected = tags;
    expected.sort();
    EXPECT_EQ(stored, expected);
}

TEST_F(ImportExportTest, AFileTooWideIsRefusedAtOnceAndANulCellRefusesItsRow) {
    QByteArray wide = "Game,Tag\n";
    for (int i = 0; i < 1000000; ++i)
        wide += "ab,";
    {
        DUVO main(session);
        ScriptedUi ui;
        ui.ChooseFile("Import boards from CSV", WriteFile("wide.csv", wide));
        ui.Answer("The file can't be imported: row 2 has more than 1000 columns: this is no list of boards.",
                  "OK");
        ASSERT_TRUE(ChooseMenuItem(main.Menu(), {"File", "Import boards from CSV…"}));
    }
    const QString path =
        WriteFile("nul.csv", QByteArray("Game;Tag\nCapcom - Strider;S1\nKonami - Gradius;G") + '\0' + " 1\n");
    Import(path, [&](QDialog& w) {
        auto& dlg = static_cast<ImportDlg&>(w);
        ASSERT_EQ(GridRows(dlg.TAB_problems), 1);
        EXPECT_EQ(Cell(dlg.TAB_problems, 0, 0) + ": " + Cell(dlg.TAB_problems, 0, 1),
                  "3: not imported: a cell holds a NUL character");
        static_cast<ScriptedUi*>(&kit::Ui())->Answer("1 board imported.", "OK");
        dlg.ok.click();
    });
    EXPECT_EQ(Count("PCB"), 1);
    EXPECT_EQ(Scalar("select count(*) from PCB where instr(TAG, char(0)) > 0"), kit::Value(0));
}

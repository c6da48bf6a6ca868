#include "app/DUVO.h"
#include "app/HomeView.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "db/Schema.h"
#include "kit/sql/Dates.h"
#include "kit/ui/Colors.h"
#include "sample/SampleCollection.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/MenuPath.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/UserInput.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <sqlite3.h>

namespace {

int64_t RowBoard(const QTableView& table, int row) {
    return table.model()->index(row, 0).data(HomeView::BoardRole).toLongLong();
}

std::vector<int64_t> Boards(const QTableView& table) {
    std::vector<int64_t> ids;
    for (int r = 0; r < table.model()->rowCount(); ++r)
        ids.push_back(RowBoard(table, r));
    return ids;
}

QVariant Cell(const QTableView& table, int row, int column, int role = Qt::DisplayRole) {
    return table.model()->index(row, column).data(role);
}

QString Text(const QTableView& table, int row, int column) {
    return Cell(table, row, column).toString();
}

std::vector<int64_t> Ids(const std::vector<std::vector<kit::Value>>& rows) {
    std::vector<int64_t> ids;
    for (const auto& r : rows)
        ids.push_back(r[0].ToInt64());
    return ids;
}

} // namespace

// The home's parts on a sample collection, each against plain SQL of its own.
class HomeSampleTest : public TestDb {
protected:
    void SetUp() override {
        TestDb::SetUp();
        SampleSizes sizes;
        sizes.boards = 1500;
        ASSERT_TRUE(MakeSampleCollection(Path(), sizes, 11));
        OpenDatabase(false);
        // What the sample never has: a log entry of a board that is gone, an action whose FINISHED
        // is NULL (the log shows it finished), an analysis left at 0, a board in a state that is
        // gone, one without a state, a picture added after every log entry.
        ASSERT_TRUE(Exec("insert into PCB_ACTION(PCB_ID, PARENT_ID, ACTION_DATE, COMMENTARY, FINISHED) "
                         "values(99999, 1, '2030-01-01 10:00:00', 'orphan', '0')"));
        ASSERT_TRUE(
            Exec("insert into PCB(ID, GAME_ID, PCB_STATE_ID, LAST_TEST_DATE) values(5001, 1, 99, null), "
                 "(5002, 2, null, '2029-06-01'), (5003, 3, 1, null)"));
        ASSERT_TRUE(Exec("insert into PCB_ACTION(PCB_ID, PARENT_ID, ACTION_DATE, COMMENTARY, FINISHED) values"
                         "(5001, 0, '2029-01-01 08:00:00', 'looked', '0'),"
                         "(5001, 1, '2029-01-02 08:00:00', 'null finish', null),"
                         "(5003, 0, '2029-02-01 08:00:00', 'analysis', '0'),"
                         "(5003, 1, '2029-02-02 08:00:00', 'open one', '0'),"
                         "(5003, 1, '2029-02-03 08:00:00', 'open, newer', '0')"));
        ASSERT_TRUE(Exec("insert into PCB_PICTURE(PCB_ID, ADDED) values(5001, '2031-05-05 12:00:00')"));
    }
};

TEST_F(HomeSampleTest, TheBenchIsEveryBoardWithAnOpenAction) {
    DUVO main(session);
    main.Home().FinishReading();
    main.Home().FinishReading(); // what the home read shows
    const HomeView& home = main.Home();
    EXPECT_FALSE(home.IsWelcome());
    EXPECT_FALSE(home.Problem().isVisible());
    const auto expected =
        Rows("select PCB.ID, (select max(ACTION_DATE) from PCB_ACTION L where L.PCB_ID = PCB.ID) as LATEST "
             "from PCB where exists (select 1 from PCB_ACTION A where A.PCB_ID = PCB.ID and "
             "coalesce(A.PARENT_ID, 0) != 0 and A.FINISHED = '0') order by LATEST desc, PCB.ID desc");
    ASSERT_GT(expected.size(), 100u);
    EXPECT_EQ(Boards(home.Bench()), Ids(expected));
    // The first row is the board just made: its newest open action, its state in its colours.
    ASSERT_EQ(RowBoard(home.Bench(), 0), 5003);
    EXPECT_EQ(Text(home.Bench(), 0, 3), "03/02/2029");
    EXPECT_EQ(Text(home.Bench(), 0, 4), "open, newer");
    const auto state = Rows("select LABEL, INK, PAPER from PCB_STATE where ID = 1").at(0);
    EXPECT_EQ(Text(home.Bench(), 0, 2), state[0].ToText());
    EXPECT_EQ(Cell(home.Bench(), 0, 2, Qt::ForegroundRole).value<QBrush>().color(), kit::ToQColor(state[1].ToInt()));
    EXPECT_EQ(Cell(home.Bench(), 0, 2, Qt::BackgroundRole).value<QBrush>().color(), kit::ToQColor(state[2].ToInt()));
    // Every row's date and comment are those of the board's newest open action.
    for (int r = 0; r < home.Bench().model()->rowCount(); r += 97) {
        const auto open = Rows("select ACTION_DATE, COMMENTARY from PCB_ACTION where PCB_ID = ? and "
                               "PARENT_ID != 0 and FINISHED = '0' order by ACTION_DATE desc limit 1",
                               {RowBoard(home.Bench(), r)})
                              .at(0);
        EXPECT_EQ(Text(home.Bench(), r, 3), kit::FormatDate(open[0].ToDateTime().date())) << r;
        EXPECT_EQ(Text(home.Bench(), r, 4), open[1].ToText()) << r;
    }
}

TEST_F(HomeSampleTest, RecentlyChangedAndCountsMatchTheTables) {
    DUVO main(session);
    main.Home().FinishReading();
    const HomeView& home = main.Home();
    // A board's change date: the newest of its log entries, its test date and its pictures.
    const auto expected = Rows(
        "select ID, max(coalesce((select max(ACTION_DATE) from PCB_ACTION where PCB_ID = PCB.ID), ''), "
        "coalesce(LAST_TEST_DATE, ''), coalesce((select max(ADDED) from PCB_PICTURE where PCB_ID = PCB.ID), "
        "'')) as CHANGED from PCB order by CHANGED desc, ID desc limit 10");
    EXPECT_EQ(Boards(home.Recent()), Ids(expected));
    ASSERT_EQ(home.Recent().model()->rowCount(), 10);
    EXPECT_EQ(RowBoard(home.Recent(), 0), 5001); // by its picture
    EXPECT_EQ(Text(home.Recent(), 0, 2), "05/05/2031");
    EXPECT_EQ(RowBoard(home.Recent(), 1), 5002); // by its test date
    EXPECT_EQ(Text(home.Recent(), 1, 2), "01/06/2029");

    const int64_t boards = Scalar("select count(*) from PCB").ToInt64();
    EXPECT_EQ(home.Total().text(), QLocale(QLocale::English).toString(boards) + " boards in all");
    EXPECT_EQ(home.NeverTested().text(),
              Scalar("select count(*) from PCB where LAST_TEST_DATE is null").ToText() +
                  " boards never tested");
    QStringList shown, counted;
    for (const QPushButton* b : home.StateButtons())
        shown << b->text();
    for (const auto& r :
         Rows("select LABEL, (select count(*) from PCB where PCB_STATE_ID = PCB_STATE.ID) as N "
              "from PCB_STATE where N > 0 order by ID"))
        counted << r[0].ToText() + ": " + r[1].ToText();
    counted << "No state: " +
                   Scalar("select count(*) from PCB where PCB_STATE_ID is null or PCB_STATE_ID not "
                          "in (select ID from PCB_STATE)")
                       .ToText();
    EXPECT_EQ(shown, counted);
}

class HomeTest : public BoardsFixture {};

TEST_F(HomeTest, AnEmptyCollectionIsWelcomedAndItsButtonsStart) {
    DUVO main(session);
    main.Home().FinishReading();
    HomeView& home = main.Home();
    ASSERT_TRUE(home.IsWelcome());
    EXPECT_EQ(home.WelcomeButton(HomeView::AddABoard).text(), "&Add a board");
    EXPECT_EQ(home.WelcomeButton(HomeView::ImportCsv).text(), "&Import boards from CSV…");
    EXPECT_EQ(home.WelcomeButton(HomeView::OpenPcbList).text(), "&Open the PCB list");

    ScriptedUi ui;
    ui.OnWindow("Pcbs list", [](QDialog& w) {
        auto& list = dynamic_cast<PcbsDlg&>(w);
        EXPECT_EQ(list.L_Count.text(),
                  "No boards yet — New… adds one, File, Import boards from CSV… brings a spreadsheet.");
        list.BTN_Close.click();
    });
    home.WelcomeButton(HomeView::OpenPcbList).click();
    ui.ChooseFile("Import boards from CSV", "");
    home.WelcomeButton(HomeView::ImportCsv).click();
    home.FinishReading();
    EXPECT_TRUE(home.IsWelcome());

    ui.OnWindow("New PCB", [](QDialog& w) {
        auto& pcb = static_cast<PcbDlg&>(w);
        Choose(pcb.DL_Game, "Konami - Gradius");
        pcb.ok.click();
    });
    ui.Answer("Do you want to create an initial analysis ?", "No");
    home.WelcomeButton(HomeView::AddABoard).click();
    EXPECT_FALSE(ui.Pending());
    home.FinishReading();
    // The window closed: the home shows the collection.
    EXPECT_FALSE(home.IsWelcome());
    EXPECT_EQ(home.Total().text(), "1 board in all");
    EXPECT_EQ(home.NeverTested().text(), "1 board never tested");
}

// Enter and a double click on the bench open the board; when its editor closes, the bench
// shows what changed.
TEST_F(HomeTest, TheBenchOpensItsBoardsAndFollowsTheirChanges) {
    const int64_t a = AddBoard(strider, Type("Original"), State("Dead"), shelf, "S1");
    const int64_t b = AddBoard(gradius, Type("Bootleg"), State("Work in progress"), attic, "G1");
    AddEntry(a, 0, "2024-01-01 10:00:00", "no sound");
    const int64_t open = AddEntry(a, 1, "2024-01-02 10:00:00", "replace the amp");
    AddEntry(b, 0, "2024-02-01 10:00:00", "dead");
    AddEntry(b, 1, "2024-02-02 10:00:00", "check the 5 V");
    DUVO main(session);
    main.Home().FinishReading();
    main.show();
    QTableView& bench = main.Home().Bench();
    ASSERT_EQ(Boards(bench), (std::vector<int64_t>{b, a}));

    ScriptedUi ui;
    ui.OnWindow("Edit PCB", [&](QDialog& w) {
        EXPECT_EQ(static_cast<PcbDlg&>(w).ES_Tag.text(), "G1");
        static_cast<PcbDlg&>(w).cancel.click();
    });
    const QRect cell = bench.visualRect(bench.model()->index(0, 1));
    QTest::mouseDClick(bench.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_FALSE(ui.Pending());
    main.Home().FinishReading();

    ui.OnWindow("Edit PCB", [&](QDialog& w) {
        EXPECT_EQ(static_cast<PcbDlg&>(w).ES_Tag.text(), "S1");
        // The action is finished meanwhile, as the entry editor would store it.
        EXPECT_TRUE(Exec("update PCB_ACTION set FINISHED = '1' where ID = ?", {open}));
        static_cast<PcbDlg&>(w).cancel.click();
    });
    bench.setFocus();
    bench.setCurrentIndex(bench.model()->index(1, 0));
    QTest::keyClick(&bench, Qt::Key_Return);
    EXPECT_FALSE(ui.Pending());
    main.Home().FinishReading();
    EXPECT_EQ(Boards(bench), (std::vector<int64_t>{b}));
}

// The home is read on a connection of its own and shown when read: the window never waits for it.
// A refresh asked for meanwhile replaces the read under way; what only the window's connection
// sees (a transaction open on it) is read through it at once.
TEST_F(HomeTest, TheHomeIsReadBesideTheWindowAndShownWhenRead) {
    const int64_t a = AddBoard(strider, Type("Original"), State("Dead"), shelf, "S1");
    AddEntry(a, 1, "2024-01-02 10:00:00", "replace the amp");
    DUVO main(session);
    HomeView& home = main.Home();
    // Until the read arrives the parts say so, and nothing claims the bench is empty.
    EXPECT_TRUE(home.IsReading());
    EXPECT_FALSE(home.IsWelcome());
    EXPECT_EQ(home.BenchTitle().text(), "On the &bench: reading…");
    EXPECT_EQ(home.Total().text(), "Reading the collection…");
    home.FinishReading();
    EXPECT_FALSE(home.IsReading());
    EXPECT_EQ(home.BenchTitle().text(), "On the &bench: 1 board with an action not finished");
    EXPECT_EQ(home.Total().text(), "1 board in all");
    home.Bench().setCurrentIndex(home.Bench().model()->index(0, 1));

    // Two refreshes, each after a change: what the second read shows, and it stays. The current
    // board stays current though it moved down.
    const int64_t b = AddBoard(gradius, Type("Bootleg"), State("Dead"), attic, "G1");
    AddEntry(b, 1, "2024-02-02 10:00:00", "check the 5 V");
    home.Refresh();
    EXPECT_EQ(home.Total().text(), "1 board in all"); // what was read shows meanwhile
    const int64_t c = AddBoard(outrun, Type("Bootleg"), State("Dead"), attic, "O1");
    AddEntry(c, 1, "2024-03-02 10:00:00", "new caps");
    home.Refresh();
    home.FinishReading();
    QCoreApplication::processEvents();
    EXPECT_EQ(Boards(home.Bench()), (std::vector<int64_t>{c, b, a}));
    EXPECT_EQ(home.Total().text(), "3 boards in all");
    EXPECT_EQ(RowBoard(home.Bench(), home.Bench().currentIndex().row()), a);
    EXPECT_EQ(home.Bench().currentIndex().column(), 0);

    // Inside a transaction the window's connection is read, at once.
    ASSERT_TRUE(session.Begin());
    const int64_t d = AddBoard(outrun, Type("Bootleg"), State("Dead"), attic, "O2");
    AddEntry(d, 1, "2024-04-02 10:00:00", "not yet committed");
    home.Refresh();
    EXPECT_FALSE(home.IsReading());
    EXPECT_EQ(Boards(home.Bench()), (std::vector<int64_t>{d, c, b, a}));
    ASSERT_TRUE(session.Rollback());
    home.Refresh();
    home.FinishReading();
    EXPECT_EQ(Boards(home.Bench()), (std::vector<int64_t>{c, b, a}));
    EXPECT_FALSE(session.WasError());
}

// A collection in memory has no file another connection could read: the home reads it at once.
TEST(HomeInMemoryTest, ACollectionInMemoryIsReadThroughItsOwnConnection) {
    kit::Session memory;
    ASSERT_TRUE(memory.Open(":memory:"));
    ASSERT_EQ(UpgradeSchema(memory), "");
    ASSERT_TRUE(memory.Execute("insert into PCB(ID, TAG) values(7, 'M1')"));
    ASSERT_TRUE(memory.Execute("insert into PCB_ACTION(PCB_ID, PARENT_ID, ACTION_DATE, COMMENTARY, FINISHED) "
                               "values(7, 1, '2024-01-01 10:00:00', 'reflow', '0')"));
    DUVO main(memory);
    EXPECT_FALSE(main.Home().IsReading());
    EXPECT_EQ(Boards(main.Home().Bench()), std::vector<int64_t>{7});
    EXPECT_EQ(main.Home().Total().text(), "1 board in all");
}

// A comment shows on one line and cut; its tooltip gives it whole (up to 2,000 characters), read
// for the row pointed at.
TEST_F(HomeTest, TheOpenActionsTooltipIsItsWholeComment) {
    const QString longer = "first line\nsecond line " + QString(2500, 'x');
    const std::vector<QString> comments = {"short", "two\nlines", longer, ""};
    std::vector<int64_t> boards;
    for (size_t i = 0; i < comments.size(); ++i) {
        boards.push_back(AddBoard(strider, Type("Original"), State("Dead"), shelf, QString("T%1").arg(i)));
        AddEntry(boards.back(), 1, QString("2024-01-0%1 10:00:00").arg(i + 1), comments[i]);
    }
    DUVO main(session);
    main.Home().FinishReading();
    const QTableView& bench = main.Home().Bench();
    ASSERT_EQ(bench.model()->rowCount(), 4);
    for (int r = 0; r < 4; ++r) {
        const QString& comment = comments[3 - static_cast<size_t>(r)]; // the newest first
        SCOPED_TRACE(r);
        EXPECT_EQ(RowBoard(bench, r), boards[3 - static_cast<size_t>(r)]);
        EXPECT_EQ(Cell(bench, r, 4, Qt::ToolTipRole).toString(), comment.left(2000));
    }
    EXPECT_EQ(Text(bench, 2, 4), "two lines");
    EXPECT_EQ(Text(bench, 1, 4), ("first line second line " + QString(2500, 'x')).left(200) + QChar(0x2026));
    EXPECT_FALSE(session.WasError());
}

TEST_F(HomeTest, FindABoardOpensTheTaggedBoardOrSearchesTheList) {
    AddBoard(strider, Type("Original"), State("Dead"), shelf, "S1");
    AddBoard(gradius, Type("Bootleg"), State("Dead"), attic, "twice");
    AddBoard(outrun, Type("Bootleg"), State("Dead"), attic, "twice");
    const int64_t scanned = AddBoard(outrun, Type("Original"), State("Fully working"), attic, "OR-1");
    DUVO main(session);
    main.Home().FinishReading();
    main.show();
    main.activateWindow();
    HomeView& home = main.Home();
    QLineEdit& find = home.FindField();

    ScriptedUi ui;
    // A scanner types the tag and Enter: the board opens at once, the field is ready for the next.
    ui.OnWindow("Edit PCB", [&](QDialog& w) {
        EXPECT_EQ(static_cast<PcbDlg&>(w).E_PcbId.GetData().ToInt64(), scanned);
        static_cast<PcbDlg&>(w).cancel.click();
    });
    TypeInto(find, "OR-1");
    QTest::keyClick(&find, Qt::Key_Return);
    EXPECT_FALSE(ui.Pending());
    EXPECT_EQ(find.text(), "");
    // Escape empties the field; nothing opens.
    TypeInto(find, "twi");
    QTest::keyClick(&find, Qt::Key_Escape);
    EXPECT_EQ(find.text(), "");

    // A tag two boards have, a part of a tag, a word: the list, searching for it.
    const std::vector<std::pair<QString, int>> searches = {
        {"twice", 2}, {"strider", 1}, {"konami", 1}, {"", 4}};
    for (const auto& [text, listed] : searches) {
        ui.OnWindow("Pcbs list", [&, text = text, listed = listed](QDialog& w) {
            auto& list = dynamic_cast<PcbsDlg&>(w);
            EXPECT_EQ(list.ES_Search.text(), text);
            EXPECT_EQ(list.TAB_pcbs.model()->rowCount(), listed) << text.toStdString();
            list.BTN_Close.click();
        });
        home.FindBoard(text);
        EXPECT_FALSE(ui.Pending()) << text.toStdString();
    }
}

TEST_F(HomeTest, AStatesCountOpensTheListFilteredToIt) {
    AddBoard(strider, Type("Original"), State("Dead"), shelf, "S1");
    AddBoard(gradius, Type("Bootleg"), State("Dead"), attic, "G1");
    AddBoard(outrun, Type("Bootleg"), State("Fully working"), attic, "O1");
    AddBoard(outrun, Type("Bootleg"), 0, attic, "O2");
    DUVO main(session);
    main.Home().FinishReading();
    QStringList shown;
    for (const QPushButton* b : main.Home().StateButtons())
        shown << b->text();
    EXPECT_EQ(shown, (QStringList{"Fully working: 1", "Dead: 2", "No state: 1"}));
    ScriptedUi ui;
    ui.OnWindow("Pcbs list", [&](QDialog& w) {
        auto& list = dynamic_cast<PcbsDlg&>(w);
        EXPECT_EQ(list.StateFilter(), State("Dead"));
        EXPECT_EQ(list.TAB_pcbs.model()->rowCount(), 2);
        list.BTN_Close.click();
    });
    main.Home().StateButtons()[1]->click();
    EXPECT_FALSE(ui.Pending());
}

// What a window opened from the menus changed shows in the home once it has closed.
TEST_F(HomeTest, TheHomeShowsWhatAMenusWindowChanged) {
    AddBoard(strider, Type("Original"), State("Dead"), shelf, "S1");
    DUVO main(session);
    main.Home().FinishReading();
    ASSERT_EQ(main.Home().StateButtons().size(), 1u);
    EXPECT_EQ(main.Home().StateButtons()[0]->text(), "Dead: 1");
    ScriptedUi ui;
    ui.OnWindow("PCB State", [&](QDialog& w) {
        ASSERT_TRUE(Exec("update PCB_STATE set LABEL = 'Beyond repair' where ID = ?", {State("Dead")}));
        w.findChild<QAbstractButton*>("BTN_Close")->click();
    });
    ASSERT_TRUE(ChooseMenuItem(main.Menu(), {"Options", "Default values", "PCB States"}));
    EXPECT_FALSE(ui.Pending());
    main.Home().FinishReading();
    ASSERT_EQ(main.Home().StateButtons().size(), 1u);
    EXPECT_EQ(main.Home().StateButtons()[0]->text(), "Beyond repair: 1");
}

// Ctrl+F from anywhere in the main window goes to the field, as in the PCB list.
TEST_F(HomeTest, CtrlFGoesToFindABoard) {
    AddBoard(strider, Type("Original"), State("Dead"), shelf, "S1");
    DUVO main(session);
    main.Home().FinishReading();
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    main.Home().Bench().setFocus();
    QTest::keyClick(&main.Home().Bench(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(main.Home().FindField().hasFocus());
}

// A file that cannot be read whole says so in the window, without a box at every refresh, and
// leaves the session's error as it was.
TEST_F(HomeTest, ADamagedFileIsToldInTheWindow) {
    AddBoardsAndDamageThem();
    DUVO main(session);
    main.Home().FinishReading();
    EXPECT_FALSE(main.Home().Problem().isHidden());
    EXPECT_EQ(main.Home().Problem().text(),
              "The collection could not be read: database disk image is malformed");
    EXPECT_EQ(main.Home().ProblemCode(), SQLITE_CORRUPT);
    EXPECT_EQ(main.Home().Bench().model()->rowCount(), 0);
    EXPECT_FALSE(main.Home().IsWelcome());
    EXPECT_FALSE(session.WasError());
}

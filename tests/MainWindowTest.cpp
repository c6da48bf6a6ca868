#include "app/DUVO.h"
#include "app/HomeView.h"
#include "db/Schema.h"
#include "kit/sql/Dates.h"
#include "kit/sql/Sql.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/WindowPlace.h"
#include "kit/ui/WindowPlace.h"
#include "tests/support/MenuPath.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestDb.h"
#include "tests/support/UserInput.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenuBar>

class MainWindowTest : public TestDb {
protected:
    void SetUp() override {
        TestDb::SetUp();
        OpenDatabase(false);
    }
};

TEST_F(MainWindowTest, MenuTreeHasTheTextsInOrder) {
    DUVO w(session);
    QMenuBar& main = w.Menu();
    EXPECT_EQ(MenuItems(main), (QStringList{"File >", "PCB >", "Options >"}));
    EXPECT_EQ(
        MenuItems(main, {"File"}),
        (QStringList{"Makers", "Games", "Locations", "Origins", "-", "Back up now…", "Restore from backup…",
                     "-", "Export boards as CSV…", "Import boards from CSV…", "-", "Exit"}));
    EXPECT_EQ(MenuItems(main, {"PCB"}), (QStringList{"PCB list", "Statistics", "Recently removed…"}));
    EXPECT_EQ(MenuItems(main, {"Options"}), (QStringList{"Default values >"}));
    EXPECT_EQ(MenuItems(main, {"Options", "Default values"}),
              (QStringList{"PCB Faults", "PCB States", "PCB Types"}));
    EXPECT_EQ(w.windowTitle(), "DUVO 1.0");
    EXPECT_GE(w.minimumWidth(), kit::Zx(320));
    EXPECT_GE(w.minimumHeight(), kit::Zy(200));
}

// The run ends when the window closes: File, Exit closes it on OK only, the close box at once.
TEST_F(MainWindowTest, ExitAsksAndOnlyOkEndsTheRun) {
    DUVO w(session);
    ScriptedUi ui;
    ui.OnMainWindow("DUVO 1.0", [&](QMainWindow& shown) {
        EXPECT_EQ(&shown, &w);
        ui.Answer("Exit DUVO ?", "Cancel");
        ASSERT_TRUE(ChooseMenuItem(w.Menu(), {"File", "Exit"}));
        EXPECT_TRUE(w.isVisible());
        ui.Answer("Exit DUVO ?", "OK");
        ASSERT_TRUE(ChooseMenuItem(w.Menu(), {"File", "Exit"}));
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(w.Run(), 0);
    ui.OnMainWindow("DUVO 1.0", [&](QMainWindow&) { w.close(); });
    EXPECT_EQ(w.Run(), 0);
    EXPECT_FALSE(ui.Pending());
    ASSERT_EQ(ui.Prompts().size(), 2); // the close box asks nothing
    EXPECT_EQ(ui.Prompts()[0].title, kit::AppTitle());
    EXPECT_EQ(ui.Prompts()[0].buttons, (QStringList{"OK", "Cancel"}));
}

TEST_F(MainWindowTest, DatesAreShownAndReadDayFirst) {
    // The fixture sets the program's format too: another one first, so that only the main
    // window's own set-up can make the dates below pass.
    kit::SetDateFormat(QStringLiteral("%1:4d-%2:02d-%3:02d"));
    kit::SetDateScan(QStringLiteral("ymd"));
    ASSERT_EQ(kit::FormatDate(QDate(2011, 3, 5)), "2011-03-05");
    DUVO w(session); // sets the process-wide format
    EXPECT_EQ(kit::FormatDate(QDate(2011, 3, 5)), "05/03/2011");
    EXPECT_EQ(kit::DatePattern(), "DD/MM/YYYY");
    QDate d;
    ASSERT_TRUE(kit::ScanDate("05/03/2011", d));
    EXPECT_EQ(d, QDate(2011, 3, 5));
    for (const char* bad :
         {"31/02/2020", "00/01/2020", "5/3/11", "aa/bb/cccc", "05/13/2011", "02/08/0153", ""})
        EXPECT_FALSE(kit::ScanDate(bad, d)) << bad;
    QDateTime t;
    ASSERT_TRUE(kit::ScanDateTime("05/03/2011 14:30:07", t));
    EXPECT_EQ(t, QDateTime(QDate(2011, 3, 5), QTime(14, 30, 7)));
    EXPECT_EQ(kit::FormatDateTime(t), "05/03/2011 14:30:07");
    EXPECT_FALSE(kit::ScanDateTime("05/03/2011 25:00", t));
}

// The menu bar as the user opens it: a click on a menu's title, then the keyboard in the menus
// that show, down to an item of a submenu.
TEST_F(MainWindowTest, TheMenuBarsItemsOpenTheirWindows) {
    DUVO w(session);
    w.show();
    ScriptedUi ui;
    const auto close = [](QDialog& d) { d.findChild<QAbstractButton*>("BTN_Close")->click(); };
    ui.OnWindow("Makers list", close);
    {
        MenuChooser choose({"Makers"});
        ClickMenuBar(w.Menu(), "File");
        EXPECT_TRUE(choose.Finish());
    }
    ui.OnWindow("PCB Type", close);
    {
        MenuChooser choose({"Default values", "PCB Types"});
        ClickMenuBar(w.Menu(), "Options");
        EXPECT_TRUE(choose.Finish());
    }
    EXPECT_FALSE(ui.Pending());
    EXPECT_EQ(ui.Shown(), (QStringList{"window: Makers list", "window: PCB Type"}));
}

// The window works on the collection it is given, whatever the program's default one is: its home
// reads it and "Back up now…" copies it.
TEST_F(MainWindowTest, WorksOnTheCollectionItIsGiven) {
    const QString path = dir.filePath("other.db"), target = dir.filePath("other-copy.db");
    kit::Session given;
    ASSERT_TRUE(given.Open(path));
    ASSERT_EQ(UpgradeSchema(given), "");
    ASSERT_TRUE(given.Execute("insert into PCB(TAG) values('Theirs')"));
    DUVO w(given); // the default collection has no board
    w.Home().FinishReading();
    EXPECT_FALSE(w.Home().IsWelcome());
    EXPECT_EQ(w.Home().Total().text(), "1 board in all");
    ScriptedUi ui;
    ui.ChooseFile("Back up now", target);
    ui.Answer("Backup written: " + target + " (1 board).", "OK");
    ASSERT_TRUE(ChooseMenuItem(w.Menu(), {"File", "Back up now…"}));
    EXPECT_FALSE(ui.Pending());
    kit::Session copy;
    ASSERT_TRUE(copy.OpenReadOnly(target));
    kit::Sql sql(copy);
    ASSERT_TRUE(sql.Execute("select TAG from PCB") && sql.Fetch());
    EXPECT_EQ(sql[0].ToText(), "Theirs");
}

// The window opens at the size and place it had when it last closed.
TEST_F(MainWindowTest, ReopensWhereItWasLeft) {
    kit::SetPlaceFile(dir.filePath("DUVO.ini"));
    ScriptedUi ui;
    QRect moved;
    {
        DUVO w(session);
        ui.OnMainWindow("DUVO 1.0", [&](QMainWindow& shown) {
            moved = QRect(QPoint(40, 30), shown.minimumSize() + QSize(20, 10));
            shown.setGeometry(moved);
            shown.close();
        });
        w.Run();
    }
    DUVO again(session);
    ui.OnMainWindow("DUVO 1.0", [&](QMainWindow& shown) {
        EXPECT_EQ(shown.geometry(), moved);
        shown.close();
    });
    again.Run();
    EXPECT_FALSE(ui.Pending());
    kit::SetPlaceFile({});
}

#include "app/DUVO.h"
#include "kit/ui/Bar.h"
#include "kit/ui/DropList.h"
#include "kit/ui/EditString.h"
#include "lists/GameDlg.h"
#include "lists/LookupMAKERIDMAKER_NAME.h"
#include "tests/support/MenuPath.h"
#include "tests/support/Grids.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestDb.h"
#include "tests/support/UserInput.h"

#include <QHeaderView>
#include <QTest>
#include <functional>

namespace {

const QString exists = "Entry can't be added as it already exists in the database.";
const QString inUse = "Entry can't be deleted, at least one record is using it.";
const QString removeQuestion = "Do you really want to delete the selected record ?";

// The converter's cache outlives every dialog; each test moves its clock on by an hour, so the
// cache of the test before is emptied at the first conversion. The clock stays in the past, so
// that the real clock, put back afterwards, also empties it.
QDateTime fakeNow = QDateTime::currentDateTime().addDays(-30);

class GamesTest : public TestDb {
protected:
    void SetUp() override {
        TestDb::SetUp();
        OpenDatabase();
        fakeNow = fakeNow.addSecs(3600);
        LookupMAKERIDMAKER_NAME::Instance().SetClock([] { return fakeNow; });
        // Ids in the opposite order of the names, so that sorting by name is not sorting by id.
        ASSERT_TRUE(Exec("insert into MAKER(ID, MAKER_NAME) values(1, 'Beta'), (2, 'Alpha')"));
    }
    void TearDown() override {
        LookupMAKERIDMAKER_NAME::Instance().SetClock({});
        TestDb::TearDown();
    }

    void WithGames(const std::function<void(GameDlg&)>& script) {
        ui.OnWindow("Games list", [&](QDialog& w) {
            auto& dlg = dynamic_cast<GameDlg&>(w);
            dlg.show();
            script(dlg);
            dlg.BTN_Close.click();
            EXPECT_EQ(dlg.result(), QDialog::Rejected);
            EXPECT_FALSE(dlg.isVisible());
        });
        DUVO main(session);
        ASSERT_TRUE(ChooseMenuItem(main.Menu(), {"File", "Games"}));
        EXPECT_FALSE(ui.Pending());
    }

    static void Add(GameDlg& d, const QString& maker, const QString& name) {
        ASSERT_TRUE(tv::Choose(d.TAB_game, "Add"));
        if (!maker.isEmpty())
            ChooseEntry(tv::EditorAt<kit::DropList>(d.TAB_game, 0), maker);
        TypeInto(tv::EditorAt<kit::EditString>(d.TAB_game, 1), name);
        QTest::keyClick(&tv::EditorAt<kit::EditString>(d.TAB_game, 1), Qt::Key_Return);
    }
    // "maker / game" for every row, as shown.
    static QStringList Shown(GameDlg& d) {
        QStringList out;
        for (int r = 0; r < tv::Count(d.TAB_game); ++r)
            out << tv::Shown(d.TAB_game, r, 0) + " / " + tv::Shown(d.TAB_game, r, 1);
        return out;
    }
    QStringList Stored() {
        QStringList out;
        for (const auto& row : Rows("select MAKER_ID, GAME_NAME from GAME order by ID"))
            out << row[0].ToText() + " / " + row[1].ToText();
        return out;
    }

    ScriptedUi ui;
};

} // namespace

TEST_F(GamesTest, APairIsStoredOnceAndTheMakerListIsEveryMakerByName) {
    WithGames([&](GameDlg& d) {
        // The Maker editor offers every maker, by name.
        ASSERT_TRUE(tv::Choose(d.TAB_game, "Add"));
        kit::DropList& makers = tv::EditorAt<kit::DropList>(d.TAB_game, 0);
        ASSERT_EQ(makers.GetCount(), 2);
        EXPECT_EQ(makers.itemText(0), "Alpha");
        EXPECT_EQ(makers.GetKey(0).ToInt(), 2);
        QTest::keyClick(&makers, Qt::Key_Escape);
        ASSERT_EQ(tv::Count(d.TAB_game), 0);
        EXPECT_EQ(tv::MenuItems(d.TAB_game), (QStringList{"Add", "[x] Edit", "[x] Remove"}));
        EXPECT_EQ(d.TAB_game.model()->headerData(0, Qt::Horizontal).toString(), "Maker");
        EXPECT_EQ(d.TAB_game.model()->headerData(1, Qt::Horizontal).toString(), "Game name");

        Add(d, "Alpha", "Gamma");
        Add(d, "Beta", "Gamma");
        ui.Answer(exists, "OK");
        Add(d, "Alpha", "Gamma");
        Add(d, "Alpha", "GAMMA");
        EXPECT_EQ(tv::Count(d.TAB_game), 3);

        ui.Answer(exists, "OK"); // an unchanged game finds itself
        ASSERT_TRUE(tv::Select(d.TAB_game, "Gamma", 1));
        ASSERT_TRUE(tv::Choose(d.TAB_game, "Edit"));
        QTest::keyClick(&tv::EditorAt<kit::EditString>(d.TAB_game, 1), Qt::Key_Return);

        // No maker chosen: a null maker equals nothing, so the game is stored, its maker empty.
        Add(d, "", "Orphan");
        const int orphan = tv::Find(d.TAB_game, "Orphan", 1);
        ASSERT_GE(orphan, 0);
        EXPECT_EQ(tv::Shown(d.TAB_game, orphan, 0), "");
        EXPECT_LT(d.TAB_game.CurrentRow(), 0);
    });
    EXPECT_EQ(Stored(), (QStringList{"2 / Gamma", "1 / Gamma", "2 / GAMMA", " / Orphan"}));
}

TEST_F(GamesTest, AChangedGameIsCheckedAndStoredUnderItsKey) {
    ASSERT_TRUE(Exec("insert into GAME(MAKER_ID, GAME_NAME) values(1, 'Gamma'), (2, 'Gamma')"));
    WithGames([&](GameDlg& d) {
        // Beta's Gamma moved to Alpha, where one exists: refused, the row shows its stored maker again.
        ASSERT_TRUE(tv::Select(d.TAB_game, 1, 0));
        ASSERT_TRUE(tv::Choose(d.TAB_game, "Edit"));
        ChooseEntry(tv::EditorAt<kit::DropList>(d.TAB_game, 0), "Alpha");
        ui.Answer(exists, "OK");
        QTest::keyClick(&tv::EditorAt<kit::EditString>(d.TAB_game, 1), Qt::Key_Return);
        EXPECT_EQ(Shown(d), (QStringList{"Beta / Gamma", "Alpha / Gamma"}));

        ASSERT_TRUE(tv::Select(d.TAB_game, 1, 0));
        ASSERT_TRUE(tv::Choose(d.TAB_game, "Edit"));
        TypeInto(tv::EditorAt<kit::EditString>(d.TAB_game, 1), "Delta's \"Deluxe\" 100%");
        QTest::keyClick(&tv::EditorAt<kit::EditString>(d.TAB_game, 1), Qt::Key_Return);
    });
    EXPECT_EQ(Stored(), (QStringList{"1 / Delta's \"Deluxe\" 100%", "2 / Gamma"}));
}

TEST_F(GamesTest, RemoveIsRefusedForAGameOnABoardAndAsksOtherwise) {
    ASSERT_TRUE(Exec("insert into GAME(MAKER_ID, GAME_NAME) values(1, 'Used'), (1, 'Free')"));
    ASSERT_TRUE(Exec("insert into PCB(GAME_ID) values(1)"));
    WithGames([&](GameDlg& d) {
        EXPECT_FALSE(tv::Choose(d.TAB_game, "Remove")); // greyed without a row
        ASSERT_TRUE(tv::Select(d.TAB_game, "Used", 1));
        ui.Answer(inUse, "OK");
        ASSERT_TRUE(tv::Choose(d.TAB_game, "Remove"));
        ASSERT_TRUE(tv::Select(d.TAB_game, "Free", 1));
        ui.Answer(removeQuestion, "Cancel");
        ASSERT_TRUE(tv::Choose(d.TAB_game, "Remove"));
        ui.Answer(removeQuestion, "OK");
        ASSERT_TRUE(tv::Choose(d.TAB_game, "Remove"));
        EXPECT_EQ(Shown(d), (QStringList{"Beta / Used"}));
    });
    EXPECT_EQ(Stored(), (QStringList{"1 / Used"}));
}

TEST_F(GamesTest, SortingByEitherHeadingSurvivesEveryReload) {
    ASSERT_TRUE(Exec("insert into GAME(MAKER_ID, GAME_NAME) values(2, 'Ant'), (1, 'Mid'), (2, 'Zed')"));
    WithGames([&](GameDlg& d) {
        QHeaderView& header = *d.TAB_game.horizontalHeader();
        EXPECT_EQ(Shown(d), (QStringList{"Alpha / Ant", "Beta / Mid", "Alpha / Zed"}));
        EXPECT_EQ(header.sortIndicatorSection(), 1);
        EXPECT_EQ(header.sortIndicatorOrder(), Qt::AscendingOrder);

        ClickHeader(header, 0); // by maker name (Alpha is id 2), equal makers keep their order
        EXPECT_EQ(Shown(d), (QStringList{"Alpha / Ant", "Alpha / Zed", "Beta / Mid"}));
        ClickHeader(header, 0);
        EXPECT_EQ(Shown(d), (QStringList{"Beta / Mid", "Alpha / Ant", "Alpha / Zed"}));
        EXPECT_EQ(header.sortIndicatorSection(), 0);
        EXPECT_EQ(header.sortIndicatorOrder(), Qt::DescendingOrder);

        Add(d, "Alpha", "Bee"); // the reload reads by game name, then sorts by maker, descending
        EXPECT_EQ(Shown(d), (QStringList{"Beta / Mid", "Alpha / Ant", "Alpha / Bee", "Alpha / Zed"}));
        ui.Answer(exists, "OK");
        Add(d, "Alpha", "Ant");
        EXPECT_EQ(Shown(d), (QStringList{"Beta / Mid", "Alpha / Ant", "Alpha / Bee", "Alpha / Zed"}));
        ASSERT_TRUE(tv::Select(d.TAB_game, "Zed", 1));
        ui.Answer(removeQuestion, "OK");
        ASSERT_TRUE(tv::Choose(d.TAB_game, "Remove"));
        EXPECT_EQ(Shown(d), (QStringList{"Beta / Mid", "Alpha / Ant", "Alpha / Bee"}));

        ClickHeader(header, 1);
        EXPECT_EQ(Shown(d), (QStringList{"Alpha / Ant", "Alpha / Bee", "Beta / Mid"}));
        ClickHeader(header, 1);
        EXPECT_EQ(Shown(d), (QStringList{"Beta / Mid", "Alpha / Bee", "Alpha / Ant"}));
        EXPECT_EQ(header.sortIndicatorOrder(), Qt::DescendingOrder);
    });
}

TEST_F(GamesTest, MakerNamesAreCachedFor600SecondsAndAMissingMakerUntilTheNextLoad) {
    LookupMAKERIDMAKER_NAME& lookup = LookupMAKERIDMAKER_NAME::Instance();
    EXPECT_TRUE(lookup.Format(session, kit::Value()).IsNull());
    EXPECT_EQ(lookup.Format(session, 1).ToText(), "Beta");
    const QDateTime emptied = fakeNow;
    ASSERT_TRUE(Exec("update MAKER set MAKER_NAME = 'Renamed' where ID = 1"));
    fakeNow = emptied.addSecs(600);
    EXPECT_EQ(lookup.Format(session, 1).ToText(), "Beta"); // not more than 600 seconds yet
    fakeNow = emptied.addSecs(-5000);
    EXPECT_EQ(lookup.Format(session, 1).ToText(), "Beta"); // a clock going back keeps the cache
    fakeNow = emptied.addSecs(601);
    EXPECT_EQ(lookup.Format(session, 1).ToText(), "Renamed");

    EXPECT_EQ(lookup.Format(session, 7).ToText(), "");
    ASSERT_TRUE(Exec("insert into MAKER(ID, MAKER_NAME) values(7, 'Late')"));
    EXPECT_EQ(lookup.Format(session, 7).ToText(), ""); // found missing: not asked again on every paint
    lookup.ForgetMissing();
    EXPECT_EQ(lookup.Format(session, 7).ToText(), "Late");
}

// Painting the grid runs no select: a maker id that names no maker is looked up once per load.
TEST_F(GamesTest, AMissingMakerIsLookedUpOncePerLoadOfTheList) {
    ASSERT_TRUE(Exec("insert into GAME(MAKER_ID, GAME_NAME) values(9, 'Lost')"));
    WithGames([&](GameDlg& d) {
        EXPECT_EQ(Shown(d), QStringList{" / Lost"});
        ASSERT_TRUE(Exec("insert into MAKER(ID, MAKER_NAME) values(9, 'Found')"));
        d.TAB_game.viewport()->repaint();
        EXPECT_EQ(Shown(d), QStringList{" / Lost"});
    });
    WithGames([&](GameDlg& d) { EXPECT_EQ(Shown(d), QStringList{"Found / Lost"}); });
}

// A maker renamed since the list was last loaded shows its new name at the next load, whoever
// renamed it: this program, another one, or a restore that reopened the file.
TEST_F(GamesTest, TheGamesListShowsAMakerRenamedSinceTheLastLoad) {
    ASSERT_TRUE(Exec("insert into GAME(MAKER_ID, GAME_NAME) values(1, 'Gamma'), (9, 'Lost')"));
    WithGames([&](GameDlg& d) { EXPECT_EQ(Shown(d), (QStringList{"Beta / Gamma", " / Lost"})); });
    ASSERT_TRUE(Exec("update MAKER set MAKER_NAME = 'Renamed' where ID = 1"));
    WithGames([&](GameDlg& d) { EXPECT_EQ(tv::Shown(d.TAB_game, 0, 0), "Renamed"); });
    {
        kit::Session other;
        ASSERT_TRUE(other.Open(Path()));
        ASSERT_TRUE(other.Execute("update MAKER set MAKER_NAME = 'By another' where ID = 1"));
    }
    WithGames([&](GameDlg& d) { EXPECT_EQ(tv::Shown(d.TAB_game, 0, 0), "By another"); });
    // As a restore does: the file replaced while closed, then opened again.
    session.Close();
    {
        kit::Session other;
        ASSERT_TRUE(other.Open(Path()));
        ASSERT_TRUE(other.Execute("update MAKER set MAKER_NAME = 'Restored' where ID = 1"));
    }
    ASSERT_TRUE(session.Open(Path()));
    WithGames([&](GameDlg& d) { EXPECT_EQ(tv::Shown(d.TAB_game, 0, 0), "Restored"); });
    // Unchanged, the names are not read again: the 600 seconds still hold for the cells.
    fakeNow = fakeNow.addSecs(300);
    WithGames([&](GameDlg& d) { EXPECT_EQ(tv::Shown(d.TAB_game, 0, 0), "Restored"); });
}

// Two connections on one file: what another program changes or removes while a window has a
// record open is never overwritten without asking, and what the user typed is never dropped, nor
// when the disk is full.
#include "boards/ActionDlg.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "kit/ui/EditString.h"
#include "lists/GameDlg.h"
#include "lists/LocationDlg.h"
#include "lists/LocationsDlg.h"
#include "lists/MakerDlg.h"
#include "lists/PcbTypeDlg.h"
#include "pictures/PictureFile.h"
#include "pictures/PictureModel.h"
#include "pictures/PictureStrip.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/Grids.h"
#include "tests/support/ScriptedUi.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <algorithm>

namespace {

// The windows' exact wording, given to ui.Answer before the step that brings the prompt up.
// ChangedQuestion leaves a choice between Yes and No; RemovedNote can only be acknowledged with
// OK, since there is no row left to overwrite.
const QString ChangedQuestion = "This record was changed meanwhile. Overwrite the changes ?";
const QString RemovedNote = "The record was removed meanwhile.";

// The open record's editor, as the test drives it: confirm (OK, or Enter in a grid) tells
// whether the editor closed; cancel gives up; typed is what the field holds.
struct Open {
    std::function<bool()> confirm;
    std::function<void()> cancel;
    std::function<QString()> typed;
};
using Inside = std::function<void(Open&)>;

// One way to edit one record, described so that the same test body can run over dialogs and grids
// alike. The strings name the row's place in the database, and open drives the window on top of
// it.
struct Editor {
    const char* name;
    QString table;
    QString column;    // the one the user types into
    QString untouched; // another column, or empty when the record has no other
    // Pasted into the update as an SQL literal, so text brings its own quotes ('1') while an ID is
    // plain digits. It is empty exactly where untouched is empty.
    QString theirs;    // what the other program stores there
    // Opens the record, types `text` into `column`, then runs `inside`.
    std::function<void(const QString& text, const Inside& inside)> open;
    // The row's ID, bound to the ? of Stored and OtherWrites. It is worked out when Editors()
    // runs, so the record has to exist by then.
    int64_t key = 0;
};

// The windows under test work on session, while other plays the second program on the same file.
// Whatever goes through other therefore reaches the database without any window being told, which
// is the situation each test sets up.
class StaleEditTest : public BoardsFixture {
protected:
    void SetUp() override {
        // The base must come first: the game, the shelf and the file behind Path() that the next
        // lines use belong to it.
        BoardsFixture::SetUp();
        board = AddBoard(strider, Type("Original"), State("Dead"), shelf, "tag");
        entry = AddEntry(board, 0, "2011-03-05 10:00:00", "note");
        // Opened after the board and its entry are stored, as a separate connection to the same
        // file.
        ASSERT_TRUE(other.Open(Path()));
    }

    // Builds the table of editors. The open functions copy the this pointer, not the fixture, so
    // they read board, entry and ui when called and must not outlive the test. A failed ASSERT
    // inside one of them leaves only that lambda; the calling test runs on.
    std::vector<Editor> Editors() {
        auto done = [](QDialog& w) { return Ended(w); };
        return {
            {"board editor", "PCB", "TAG", "LOCATION_ID", QString::number(attic),
             [=](const QString& text, const Inside& inside) {
                 PcbsDlg list(session);
                 // Registered before the menu choice, because the choice is what opens the window.
                 // The handler holds references to text and inside, so it has to run before
                 // ChooseMenuItem returns. All of inside thus happens while the dialog is open.
                 ui.OnWindow("Edit PCB", [&](QDialog& w) {
                     auto& dlg = dynamic_cast<PcbDlg&>(w);
                     dlg.ES_Tag.setText(text);
                     // A click on OK gives no result of its own, so success is read from whether
                     // the dialog has ended. A refused OK leaves it open and yields false.
                     Open o{[&] {
                                dlg.ok.click();
                                return done(w);
                            },
                            [&] { dlg.cancel.click(); }, [&] { return dlg.ES_Tag.text(); }};
                     inside(o);
                 });
                 ASSERT_TRUE(list.SetCurrentBoard(board));
                 ASSERT_TRUE(list.ChooseMenuItem("Edit"));
             },
             board},
            {"entry editor", "PCB_ACTION", "COMMENTARY", "FINISHED", "'1'",
             [=](const QString& text, const Inside& inside) {
                 // The entry editor is reached through its board's dialog, so this editor can be
                 // opened only while the board is still stored.
                 PcbDlg dlg(session);
                 ASSERT_TRUE(dlg.PrepareExisting(board));
                 ui.OnWindow("Analysis", [&](QDialog& w) {
                     auto& e = dynamic_cast<ActionDlg&>(w);
                     e.DE_Comment.setPlainText(text);
                     Open o{[&] {
                                e.ok.click();
                                return done(w);
                            },
                            [&] { e.cancel.click(); }, [&] { return e.DE_Comment.toPlainText(); }};
                     inside(o);
                 });
                 // Edit acts on the row under the cursor. Position 1 is the board's first entry,
                 // here the "note" one.
                 dlg.Tree().SetCursor(1);
                 ASSERT_TRUE(dlg.Tree().ChooseMenuItem("Edit"));
             },
             entry},
            {"grid row", "PCB_TYPE", "LABEL", "", "",
             [=](const QString& text, const Inside& inside) {
                 PcbTypeDlg dlg(session);
                 kit::TableView& grid = dlg.TAB_labels;
                 // The row is found by its label at the time of opening, so this must run before
                 // anything renames or removes "Original". The test's own edit comes later,
                 // inside.
                 ASSERT_TRUE(tv::SelectKey(grid, kit::Value(Type("Original"))));
                 ASSERT_TRUE(tv::Choose(grid, "Edit record"));
                 tv::EditorAt<kit::EditString>(dlg.TAB_labels, 0).setText(text);
                 Open o{
                     [&] {
                         QTest::keyClick(&tv::EditorAt<kit::EditString>(dlg.TAB_labels, 0), Qt::Key_Return);
                         // A grid has no dialog to end. Leaving edit mode is the sign that the row
                         // was accepted; a refused Enter keeps the row in editing.
                         return !grid.IsEditing();
                     },
                     [&] {
                         QTest::keyClick(&tv::EditorAt<kit::EditString>(dlg.TAB_labels, 0), Qt::Key_Escape);
                     },
                     [&] { return tv::EditorAt<kit::EditString>(dlg.TAB_labels, 0).text(); }};
                 inside(o);
             },
             Type("Original")},
            // The makers' and games' grids check the name first, then write as every grid does.
            {"maker row", "MAKER", "MAKER_NAME", "", "",
             [=](const QString& text, const Inside& inside) {
                 MakerDlg dlg(session);
                 kit::TableView& grid = dlg.TAB_maker;
                 ASSERT_TRUE(tv::SelectKey(grid, kit::Value(konami)));
                 ASSERT_TRUE(tv::Choose(grid, "Edit"));
                 tv::EditorAt<kit::EditString>(dlg.TAB_maker, 0).setText(text);
                 Open o{[&] {
                            QTest::keyClick(&tv::EditorAt<kit::EditString>(dlg.TAB_maker, 0), Qt::Key_Return);
                            return !grid.IsEditing();
                        },
                        [&] {
                            QTest::keyClick(&tv::EditorAt<kit::EditString>(dlg.TAB_maker, 0), Qt::Key_Escape);
                        },
                        [&] {
                            // Once the row has left edit mode there is no field to read. The empty
                            // string then fails the comparison with what was typed, instead of the
                            // lookup failing on a missing editor.
                            return grid.IsEditing() ? tv::EditorAt<kit::EditString>(dlg.TAB_maker, 0).text()
                                                    : QString();
                        }};
                 inside(o);
             },
             konami},
            {"game row", "GAME", "GAME_NAME", "MAKER_ID", QString::number(sega),
             [=](const QString& text, const Inside& inside) {
                 GameDlg dlg(session);
                 kit::TableView& grid = dlg.TAB_game;
                 ASSERT_TRUE(tv::SelectKey(grid, kit::Value(ghosts)));
                 ASSERT_TRUE(tv::Choose(grid, "Edit"));
                 // The name is in column 1 of this grid, not in column 0 as in the type and maker
                 // grids. The key presses and the reading below must use the same column.
                 tv::EditorAt<kit::EditString>(dlg.TAB_game, 1).setText(text);
                 Open o{[&] {
                            QTest::keyClick(&tv::EditorAt<kit::EditString>(dlg.TAB_game, 1), Qt::Key_Return);
                            return !grid.IsEditing();
                        },
                        [&] {
                            QTest::keyClick(&tv::EditorAt<kit::EditString>(dlg.TAB_game, 1), Qt::Key_Escape);
                        },
                        [&] {
                            return grid.IsEditing() ? tv::EditorAt<kit::EditString>(dlg.TAB_game, 1).text()
                                                    : QString();
                        }};
                 inside(o);
             },
             ghosts},
            {"location", "LOCATION", "LABEL", "", "",
             [=](const QString& text, const Inside& inside) {
                 LocationsDlg list(session);
                 // Editing an existing location opens a window titled "Edit location"; creating
                 // one opens "Location". The handler is tied to the title, so the two must not be
                 // mixed up.
                 ui.OnWindow("Edit location", [&](QDialog& w) {
                     auto& dlg = dynamic_cast<LocationDlg&>(w);
                     dlg.LE_Label.setPlainText(text);
                     Open o{[&] {
                                dlg.ok.click();
                                return done(w);
                            },
                            [&] { dlg.cancel.click(); }, [&] { return dlg.LE_Label.toPlainText(); }};
                     inside(o);
                 });
                 ASSERT_TRUE(tv::SelectKey(list.TAB_locations, kit::Value(shelf)));
                 ASSERT_TRUE(tv::Choose(list.TAB_locations, "Edit"));
             },
             shelf},
        };
    }

    // Reads the database itself rather than a window, so a value that is only displayed does not
    // count. Table and column names cannot be bound as parameters and are pasted in; the key is
    // bound.
    kit::Value Stored(const Editor& e, const QString& column) {
        return Scalar(QString("select %1 from %2 where ID = ?").arg(column, e.table), {e.key});
    }
    // Expects %1 where the table name belongs and one ? for the key. The result tells whether the
    // statement ran.
    bool OtherWrites(const QString& sql, const Editor& e) { return Exec(other, sql.arg(e.table), {e.key}); }

    ScriptedUi ui;
    kit::Session other;
    int64_t board = 0, entry = 0;
};

// Answers No first and Yes second on the same open editor. No must leave both the other program's
// value and the typing alone, and must not count as consent later: the next OK has to ask again.
TEST_F(StaleEditTest, AColumnChangedMeanwhileIsOverwrittenOnlyAfterYes) {
    for (const Editor& e : Editors()) {
        e.open("mine", [&](Open& o) {
            // Passing "%1" for the first marker keeps it in place for OtherWrites to fill with the
            // table. For the maker row this gives "update %1 set MAKER_NAME = 'theirs' where ID =
            // ?", then "update MAKER set ...". Both arguments must go in one arg call: chained
            // calls would put the column where the table belongs.
            ASSERT_TRUE(
                OtherWrites(QString("update %1 set %2 = 'theirs' where ID = ?").arg("%1", e.column), e));
            if (!e.untouched.isEmpty()) {
                ASSERT_TRUE(OtherWrites(
                    QString("update %1 set %2 = %3 where ID = ?").arg("%1", e.untouched, e.theirs), e));
            }
            ui.Answer(ChangedQuestion, "No");
            EXPECT_FALSE(o.confirm()) << e.name;
            EXPECT_EQ(o.typed(), "mine") << e.name;
            EXPECT_EQ(Stored(e, e.column), kit::Value("theirs")) << e.name;
            ui.Answer(ChangedQuestion, "Yes");
            EXPECT_TRUE(o.confirm()) << e.name;
        });
        // Checked after open has returned, when the editor and the window around it are gone, so
        // only what was really stored can pass.
        EXPECT_EQ(Stored(e, e.column), kit::Value("mine")) << e.name;
        if (!e.untouched.isEmpty()) { // what the user did not change keeps the other program's value
            // Strips the SQL quotes for the comparison: '1' becomes 1, and an ID passes unchanged.
            // An editor that wrote back all the columns it had read would fail here.
            EXPECT_EQ(Stored(e, e.untouched).ToText(), QString(e.theirs).remove('\'')) << e.name;
        }
        // An answer still pending would mean that one of the two questions was never asked.
        EXPECT_FALSE(ui.Pending()) << e.name;
    }
}

TEST_F(StaleEditTest, ARowRemovedMeanwhileIsReportedAndTheTypingKept) {
    // In table order the board would be deleted first, and the entry editor, which opens through
    // the board's dialog, would have nothing to open.
    std::vector<Editor> editors = Editors();
    std::reverse(editors.begin(), editors.end()); // the entry goes before its board
    for (const Editor& e : editors) {
        e.open("mine", [&](Open& o) {
            ASSERT_TRUE(OtherWrites("delete from %1 where ID = ?", e));
            ui.Answer(RemovedNote, "OK");
            EXPECT_FALSE(o.confirm()) << e.name;
            EXPECT_EQ(o.typed(), "mine") << e.name;
            // The refused OK leaves the editor open, and with the row gone there is nothing to
            // overwrite, so the editor is left by cancelling.
            o.cancel();
        });
        EXPECT_FALSE(ui.Pending()) << e.name;
    }
}

// Removals too check what they change: a row already gone is said to be gone, not "deleted".
TEST_F(StaleEditTest, RemovingARowRemovedMeanwhileSaysSo) {
    {
        PcbsDlg list(session);
        ASSERT_TRUE(list.SetCurrentBoard(board));
        // The list has already read the board and still shows it. The user is therefore asked to
        // confirm first, and only the delete itself finds that the row is gone.
        ASSERT_TRUE(Exec(other, "delete from PCB"));
        ui.Answer("Delete PCB ?", "Yes");
        ui.Answer(RemovedNote, "OK");
        ASSERT_TRUE(list.ChooseMenuItem("Remove"));
    }
    {
        PcbTypeDlg dlg(session);
        ASSERT_TRUE(tv::SelectKey(dlg.TAB_labels, kit::Value(Type("Bootleg"))));
        // Counted before the other program's delete, while the grid still shows the row. Ending at
        // count - 1 proves that the grid drops the row after the note, although its own delete
        // removed nothing.
        const int count = tv::Count(dlg.TAB_labels);
        ASSERT_TRUE(Exec(other, "delete from PCB_TYPE where LABEL = 'Bootleg'"));
        ui.Answer("Do you really want to delete the selected record ?", "OK");
        ui.Answer(RemovedNote, "OK");
        ASSERT_TRUE(tv::Choose(dlg.TAB_labels, "Delete record"));
        EXPECT_EQ(tv::Count(dlg.TAB_labels), count - 1);
    }
    {
        LocationsDlg list(session);
        ASSERT_TRUE(tv::SelectKey(list.TAB_locations, kit::Value(attic)));
        ASSERT_TRUE(Exec(other, "delete from LOCATION where ID = ?", {attic}));
        ui.Answer("Delete location ?", "Yes");
        ui.Answer(RemovedNote, "OK");
        ASSERT_TRUE(tv::Choose(list.TAB_locations, "Remove"));
    }
}

// A write that a trigger silently ignores is a failure the user hears of, not a success.
TEST_F(StaleEditTest, AWriteATriggerIgnoresIsReported) {
    // In SQLite, raise(ignore) in a before trigger skips the row without an error: the statement
    // succeeds and changes zero rows. Only a check of the number of changed rows can notice it.
    // The triggers are stored in the file, so they act on the windows' connection too.
    ASSERT_TRUE(Exec(other, "create trigger deaf before update on PCB begin select raise(ignore); end"));
    ASSERT_TRUE(Exec(other, "create trigger mute before insert on LOCATION begin select raise(ignore); end"));
    {
        PcbsDlg list(session);
        ui.OnWindow("Edit PCB", [&](QDialog& w) {
            auto& dlg = dynamic_cast<PcbDlg&>(w);
            dlg.ES_Tag.setText("mine");
            dlg.ok.click();
            // OK must not close the window here, or the user would take the ignored write for a
            // stored one.
            EXPECT_FALSE(Ended(dlg));
            dlg.cancel.click();
        });
        ui.AnswerContaining("The board could not be changed.", "OK");
        ASSERT_TRUE(list.SetCurrentBoard(board));
        ASSERT_TRUE(list.ChooseMenuItem("Edit"));
    }
    {
        LocationsDlg list(session);
        ui.OnWindow("Location", [&](QDialog& w) {
            auto& dlg = dynamic_cast<LocationDlg&>(w);
            dlg.LE_Label.setPlainText("Cellar");
            dlg.ok.click();
            EXPECT_FALSE(Ended(dlg));
            dlg.cancel.click();
        });
        ui.AnswerContaining("The new location could not be stored.", "OK");
        ASSERT_TRUE(tv::Choose(list.TAB_locations, "Create"));
    }
    // Covers the prompts of both blocks: besides saying that the write failed, each must give the
    // reason.
    for (const kit::PromptRequest& p : ui.Prompts())
        EXPECT_TRUE(p.text.contains("ignored")) << p.text.toStdString();
    EXPECT_EQ(Scalar("select TAG from PCB where ID = ?", {board}), kit::Value("tag"));
}

// The board editor and the entry editor report a full disk before they close, and stay open with
// every field as typed, so that OK goes through once space is freed.
TEST_F(StaleEditTest, AFullDiskKeepsTheEditorsOpenAsTypedUntilSpaceIsFreed) {
    const QString big = QString(300000, QChar('x')); // needs pages the file may not have
    // Sets the page limit to the file's present size, so that any write needing a new page fails
    // as on a full disk. SQLite keeps this limit per connection, not in the file, so setting it
    // through other would not touch the windows.
    const auto fill = [&] {
        ASSERT_TRUE(Exec(QString("pragma max_page_count = %1").arg(Scalar("pragma page_count").ToInt64())));
    };
    const auto free = [&] { ASSERT_TRUE(Exec("pragma max_page_count = 1000000")); };
    PcbsDlg list(session);
    ui.OnWindow("Edit PCB", [&](QDialog& w) {
        auto& dlg = dynamic_cast<PcbDlg&>(w);
        // Three kinds of field are changed, a text, a choice and a date, so that a refused OK
        // which resets any of them is noticed.
        dlg.ES_Tag.setText(big);
        Choose(dlg.DL_Location, "Attic");
        dlg.D_LastTestDate.setText("05/03/2011");
        fill();
        dlg.ok.click();
        EXPECT_FALSE(Ended(dlg));
        EXPECT_EQ(dlg.ES_Tag.text(), big);
        EXPECT_EQ(dlg.DL_Location.currentText(), "Attic");
        EXPECT_EQ(dlg.D_LastTestDate.text(), "05/03/2011");

        // The entry editor of the same board, on the same full disk.
        ui.OnWindow("Analysis", [&](QDialog& a) {
            auto& e = dynamic_cast<ActionDlg&>(a);
            e.DE_Comment.setPlainText(big);
            e.E_Time.setText("06/03/2011 10:00:00");
            e.ok.click();
            EXPECT_FALSE(Ended(e));
            EXPECT_EQ(e.DE_Comment.toPlainText(), big);
            EXPECT_EQ(e.E_Time.text(), "06/03/2011 10:00:00");
            free();
            e.ok.click();
            EXPECT_TRUE(Ended(e));
            // Takes the limit again from the page count, which storing the long comment has
            // raised. The board editor is thus back on a full disk until the space is freed below.
            fill();
        });
        ui.AnswerContaining("The repair log could not be changed.", "OK");
        dlg.Tree().SetCursor(1);
        ASSERT_TRUE(dlg.Tree().ChooseMenuItem("Edit"));

        // Nothing is typed again before this OK, so what the test reads back at the end can only
        // come from the fields as they survived the first attempt.
        free();
        dlg.ok.click();
        EXPECT_TRUE(Ended(dlg));
    });
    ui.AnswerContaining("The board could not be changed.", "OK");
    ASSERT_TRUE(list.SetCurrentBoard(board));
    ASSERT_TRUE(list.ChooseMenuItem("Edit"));
    // Both refusals, the board's and the entry's, must pass on the database's reason and not just
    // say that the change failed.
    for (const kit::PromptRequest& p : ui.Prompts())
        EXPECT_TRUE(p.text.contains("full")) << p.text.toStdString();
    // Dates are typed day first: 05/03/2011 is stored as 5 March, and the entry's 06/03/2011 as 6
    // March.
    EXPECT_EQ(Rows("select TAG, LOCATION_ID, LAST_TEST_DATE from PCB where ID = ?", {board}),
              (std::vector<std::vector<kit::Value>>{{big, attic, QDate(2011, 3, 5)}}));
    EXPECT_EQ(Rows("select COMMENTARY, ACTION_DATE from PCB_ACTION where ID = ?", {entry}),
              (std::vector<std::vector<kit::Value>>{{big, QDateTime(QDate(2011, 3, 6), QTime(10, 0))}}));
}

// A change to an entry that is written but whose repair-log renumbering then fails is rolled back
// as a whole: the editor stays open, and its next OK writes the change again.
TEST_F(StaleEditTest, AnEntryWhoseLogCouldNotBeRenumberedIsWrittenAgainOnTheNextOk) {
    // PARENT_ID holds the linked entry's number in date order. The note of 5 March is number 1 and
    // this action of 6 March, linked to it, has parent 1. Moving the note to 7 March makes it
    // number 2, so the action's parent must become 2.
    AddEntry(board, 1, "2011-03-06 10:00:00", "action");
    // Fires only for updates that set PARENT_ID. raise(abort) undoes just the failing statement
    // and leaves the transaction open, so anything written earlier in it stays until the code
    // rolls it back.
    ASSERT_TRUE(Exec(other, "create trigger stuck before update of PARENT_ID on PCB_ACTION "
                            "begin select raise(abort, 'stuck'); end"));
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(board));
    ui.OnWindow("Analysis", [&](QDialog& w) {
        auto& e = dynamic_cast<ActionDlg&>(w);
        e.E_Time.setText("07/03/2011 10:00:00"); // now after its action: the action's number changes
        e.ok.click();
        EXPECT_FALSE(Ended(e));
        // Also a check in itself: dropping a trigger needs SQLite's write lock, which the other
        // connection can get only if the refused OK has not left its transaction open.
        ASSERT_TRUE(Exec(other, "drop trigger stuck"));
        e.ok.click();
        EXPECT_TRUE(Ended(e));
    });
    ui.AnswerContaining("stuck", "OK");
    dlg.Tree().SetCursor(1);
    ASSERT_TRUE(dlg.Tree().ChooseMenuItem("Edit"));
    // By date the action now comes first, with its parent renumbered from 1 to 2. The note follows
    // with 0, linked to nothing.
    EXPECT_EQ(Rows("select COMMENTARY, PARENT_ID from PCB_ACTION order by ACTION_DATE"),
              (std::vector<std::vector<kit::Value>>{{"action", 2}, {"note", 0}}));
}

// What hangs under a board (an entry, an action linked to an entry, a picture, its caption) is
// written only while the board, and the entry linked to, are stored: else the user is told and
// nothing is stored, no row that no window could reach.
TEST_F(StaleEditTest, AWriteUnderABoardRemovedMeanwhileIsRefusedAndStoresNothing) {
    const QString boardGone = "The board was removed meanwhile.";
    const QString entryGone = "The entry this action is linked to was removed meanwhile.";
    // A small real picture, encoded to PNG in memory. Its 24 by 16 pixels match the WIDTH and
    // HEIGHT inserted for each board below.
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    // In the board editor: the write, with what another program removed just before.
    struct Case {
        const char* name;
        QString removal; // run by the other program, given the board and its entry
        std::function<void(PcbDlg&)> attempt;
    };
    // Only prepares the handler; the menu choice that follows opens the window and runs it. By
    // then this lambda has returned, hence said is copied and not referred to.
    const auto typeAndOk = [&](const QString& title, const QString& said) {
        ui.OnWindow(title, [&, said](QDialog& w) {
            auto& e = dynamic_cast<ActionDlg&>(w);
            e.DE_Comment.setPlainText("typed");
            ui.Answer(said, "OK");
            e.ok.click();
            EXPECT_FALSE(Ended(e)) << "the editor stays open with what was typed";
            EXPECT_EQ(e.DE_Comment.toPlainText(), "typed");
            e.cancel.click();
        });
    };
    const std::vector<Case> cases = {
        {"entry", "delete from PCB where ID = %1",
         [&](PcbDlg& dlg) {
             typeAndOk("Analysis", boardGone);
             ASSERT_TRUE(dlg.Tree().ChooseMenuItem("Add analysis"));
         }},
        {"link", "delete from PCB where ID = %1",
         [&](PcbDlg& dlg) {
             typeAndOk("Action", boardGone);
             // The action is linked to the entry under the cursor, so the cursor has to stand on
             // the entry before the menu is used.
             dlg.Tree().SetCursor(1);
             ASSERT_TRUE(dlg.Tree().ChooseMenuItem("Link an action"));
         }},
        {"link to a removed entry", "delete from PCB_ACTION where ID = %2",
         [&](PcbDlg& dlg) {
             typeAndOk("Action", entryGone);
             dlg.Tree().SetCursor(1);
             ASSERT_TRUE(dlg.Tree().ChooseMenuItem("Link an action"));
         }},
        {"picture", "delete from PCB where ID = %1",
         [&](PcbDlg& dlg) {
             // Matched by a part of the text, since this message is not the bare boardGone
             // sentence that the editors and the caption give.
             ui.AnswerContaining("the board was removed meanwhile", "OK");
             dlg.Pictures().Add({PictureSource{"chip.png", {}, png, {}}});
             dlg.Pictures().FinishAdding();
             // The refused picture must not show up in the strip either; the one left is the row
             // inserted for this board before the dialog opened.
             EXPECT_EQ(dlg.Pictures().Model().Count(), 1) << "only the one stored before";
         }},
        {"caption", "delete from PCB where ID = %1",
         [&](PcbDlg& dlg) {
             ui.Answer(boardGone, "OK");
             PictureModel& model = dlg.Pictures().Model();
             ASSERT_EQ(model.Count(), 1);
             // Goes through the model as an edit in a Qt view would. False tells the view that the
             // caption was not taken.
             EXPECT_FALSE(model.setData(model.index(0), "new caption", Qt::EditRole));
         }},
    };
    // One row per table with its name and count, so a stray entry or picture shows up whichever
    // table it lands in. Counts do not reveal a changed caption, which is why that is queried
    // separately.
    const QString everything = "select 'PCB', count(*) from PCB union all select 'PCB_ACTION', count(*) from "
                               "PCB_ACTION union all select 'PCB_PICTURE', count(*) from PCB_PICTURE";
    for (const Case& c : cases) {
        // Each case gets its own board, entry and picture, because the case before it has
        // destroyed part of its own.
        const int64_t b = AddBoard(strider, Type("Original"), State("Dead"), shelf, c.name);
        const int64_t e = AddEntry(b, 0, "2011-03-05 10:00:00", "analysis");
        ASSERT_TRUE(Exec("insert into PCB_PICTURE(PCB_ID, ADDED, CAPTION, IMAGE, THUMB, WIDTH, HEIGHT) "
                         "values(?, '2024-01-02 03:04:05', 'old caption', ?, ?, 24, 16)",
                         {b, kit::Value(png), kit::Value(png)}));
        PcbDlg dlg(session);
        // The dialog reads the board before the other program's removal, so it still offers every
        // action on it.
        ASSERT_TRUE(dlg.PrepareExisting(b));
        ASSERT_TRUE(Exec(other, c.removal.arg(b).arg(e))) << c.name;
        // Taken after the removal and before the attempt, so that only what the attempt itself
        // writes can make a difference.
        const auto before = Rows(everything);
        c.attempt(dlg);
        EXPECT_EQ(Rows(everything), before) << c.name;
        EXPECT_EQ(Scalar("select count(*) from PCB_PICTURE where CAPTION = 'new caption'"), kit::Value(0))
            << c.name;
        EXPECT_FALSE(ui.Pending()) << c.name;
        // What the other program left behind goes, so that the next board, which may get this
        // one's ID, starts clean.
        for (const char* table : {"PCB_PICTURE", "PCB_ACTION"})
            ASSERT_TRUE(Exec(QString("delete from %1 where PCB_ID = ?").arg(table), {b}));
        // Where the case has already removed the board this matches no row, which is no error for
        // a delete, so the clean-up is the same for every case.
        ASSERT_TRUE(Exec("delete from PCB where ID = ?", {b}));
    }
}

} // namespace

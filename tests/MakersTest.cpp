/*
 * Works the makers list as a user does and checks both the grid and the MAKER table. A test hands
 * WithMakers a script; WithMakers opens the list from the main window's File menu, runs the script
 * on the dialog and closes it, and the table is read after that. Prompts have to be queued in `ui`
 * before the action that raises them, because they are answered inside that action's own call. Add
 * and Rename go through the grid's menu and its in-place editor instead of writing to the
 * database.
 */
#include "app/DUVO.h"
#include "kit/ui/Bar.h"
#include "kit/ui/EditString.h"
#include "lists/MakerDlg.h"
#include "tests/support/MenuPath.h"
#include "tests/support/Grids.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestDb.h"
#include "tests/support/UserInput.h"

#include <QTest>
#include <functional>

namespace {

const QString exists = "Entry can't be added as it already exists in the database.";
const QString inUse = "Entry can't be deleted, at least one record is using it.";
const QString removeQuestion = "Do you really want to delete the selected record ?";

class MakersTest : public TestDb {
protected:
    void SetUp() override {
        TestDb::SetUp();
        OpenDatabase();
    }

    // Opens File, Makers from the main window and runs `script` in it, then closes it.
    void WithMakers(const std::function<void(MakerDlg&)>& script) {
        // Registered before the menu item is chosen: the window opens, runs the script and closes
        // within ChooseMenuItem, which is why nothing may be pending straight after it.
        ui.OnWindow("Makers list", [&](QDialog& w) {
            auto& dlg = dynamic_cast<MakerDlg&>(w);
            // Shown here by hand, so that the check for a hidden window after the close means
            // something.
            dlg.show();
            script(dlg);
            dlg.BTN_Close.click();
            EXPECT_EQ(dlg.result(), QDialog::Rejected);
            EXPECT_FALSE(dlg.isVisible());
        });
        DUVO main(session);
        ASSERT_TRUE(ChooseMenuItem(main.Menu(), {"File", "Makers"}));
        EXPECT_FALSE(ui.Pending());
    }

    // An ASSERT that fails in here returns from this helper only; the script that called it goes
    // on.
    static void Add(MakerDlg& d, const QString& name) {
        ASSERT_TRUE(tv::Choose(d.TAB_maker, "Add"));
        TypeInto(tv::EditorAt<kit::EditString>(d.TAB_maker, 0), name);
        QTest::keyClick(&tv::EditorAt<kit::EditString>(d.TAB_maker, 0), Qt::Key_Return);
    }
    // The editor must open with the stored name in it. What is typed then replaces that name, so
    // Alpha becomes Gamma and not AlphaGamma.
    static void Rename(MakerDlg& d, const QString& from, const QString& to) {
        ASSERT_TRUE(tv::Select(d.TAB_maker, from, 0));
        ASSERT_TRUE(tv::Choose(d.TAB_maker, "Edit"));
        ASSERT_EQ(tv::EditorAt<kit::EditString>(d.TAB_maker, 0).text(), from);
        TypeInto(tv::EditorAt<kit::EditString>(d.TAB_maker, 0), to);
        QTest::keyClick(&tv::EditorAt<kit::EditString>(d.TAB_maker, 0), Qt::Key_Return);
    }
    static QStringList Shown(MakerDlg& d) {
        QStringList out;
        for (int r = 0; r < tv::Count(d.TAB_maker); ++r)
            out << tv::Shown(d.TAB_maker, r, 0);
        return out;
    }
    QStringList Stored() {
        QStringList out;
        for (const auto& row : Rows("select MAKER_NAME from MAKER order by MAKER_NAME"))
            out << row[0].ToText();
        return out;
    }

    ScriptedUi ui;
};

} // namespace

// Beta is inserted first and Alpha second, so they get the IDs 1 and 2. The refused second Alpha
// leaves no row, ALPHA passes because the comparison minds case, and the row renamed to Gamma must
// still have ID 2: a rename updates the row instead of replacing it.
TEST_F(MakersTest, AddRenameAndExactCaseSensitiveRefusals) {
    WithMakers([&](MakerDlg& d) {
        EXPECT_EQ(tv::Count(d.TAB_maker), 0);
        EXPECT_EQ(tv::MenuItems(d.TAB_maker), (QStringList{"Add", "[x] Edit", "[x] Remove"}));
        EXPECT_EQ(d.TAB_maker.model()->headerData(0, Qt::Horizontal).toString(), "NAME");
        Add(d, "Beta");
        Add(d, "Alpha");
        EXPECT_EQ(Shown(d), (QStringList{"Alpha", "Beta"})); // ordered again after each add
        EXPECT_LT(d.TAB_maker.CurrentRow(), 0);

        ui.Answer(exists, "OK");
        Add(d, "Alpha");
        EXPECT_EQ(Shown(d), (QStringList{"Alpha", "Beta"})); // the new row went unwritten
        Add(d, "ALPHA");

        ui.Answer(exists, "OK"); // its own unchanged name counts too
        Rename(d, "Alpha", "Alpha");
        ui.Answer(exists, "OK");
        Rename(d, "Alpha", "Beta");
        // ALPHA comes before Alpha because the order goes by character code: 'L' is 76, 'l' is
        // 108.
        EXPECT_EQ(Shown(d), (QStringList{"ALPHA", "Alpha", "Beta"}));
        Rename(d, "Alpha", "Gamma");
        EXPECT_EQ(Shown(d), (QStringList{"ALPHA", "Beta", "Gamma"}));
        EXPECT_LT(d.TAB_maker.CurrentRow(), 0);
        EXPECT_FALSE(d.TAB_maker.IsEditing());
    });
    EXPECT_EQ(Stored(), (QStringList{"ALPHA", "Beta", "Gamma"}));
    EXPECT_EQ(Scalar("select ID from MAKER where MAKER_NAME = 'Gamma'").ToInt(), 2); // renamed, same row
}

// In SQL, NULL is not equal to NULL, so a second nameless maker is no duplicate. No answer is
// queued, as no refusal may appear.
TEST_F(MakersTest, EmptyNamesAreStoredAsNullAsOftenAsWanted) {
    WithMakers([&](MakerDlg& d) {
        Add(d, "");
        Add(d, "");
        EXPECT_EQ(tv::Count(d.TAB_maker), 2);
    });
    EXPECT_EQ(Scalar("select count(*) from MAKER where MAKER_NAME is null").ToInt(), 2);
}

TEST_F(MakersTest, EscapeDropsANewRowAndEditAndRemoveNeedARow) {
    WithMakers([&](MakerDlg& d) {
        EXPECT_FALSE(tv::Choose(d.TAB_maker, "Edit")); // greyed: nothing asked, nothing done
        EXPECT_FALSE(tv::Choose(d.TAB_maker, "Remove"));
        EXPECT_FALSE(d.TAB_maker.IsEditing());
        ASSERT_TRUE(tv::Choose(d.TAB_maker, "Add"));
        TypeInto(tv::EditorAt<kit::EditString>(d.TAB_maker, 0), "Never");
        QTest::keyClick(&tv::EditorAt<kit::EditString>(d.TAB_maker, 0), Qt::Key_Escape);
        EXPECT_EQ(tv::Count(d.TAB_maker), 0);
        EXPECT_TRUE(d.isVisible()); // Escape ended the edit, not the window
    });
    EXPECT_EQ(Scalar("select count(*) from MAKER").ToInt(), 0);
}

TEST_F(MakersTest, RemoveIsRefusedForAMakerInUseAndAsksOtherwise) {
    ASSERT_TRUE(Exec("insert into MAKER(MAKER_NAME) values('Used'), ('Free')"));
    // Maker 1 is Used, the first row put into the table, which leaves Free as the one without a
    // game.
    ASSERT_TRUE(Exec("insert into GAME(MAKER_ID, GAME_NAME) values(1, 'Game')"));
    WithMakers([&](MakerDlg& d) {
        ASSERT_TRUE(tv::Select(d.TAB_maker, "Used", 0));
        ui.Answer(inUse, "OK");
        ASSERT_TRUE(tv::Choose(d.TAB_maker, "Remove"));
        ASSERT_TRUE(tv::Select(d.TAB_maker, "Free", 0));
        ui.Answer(removeQuestion, "Cancel");
        ASSERT_TRUE(tv::Choose(d.TAB_maker, "Remove"));
        EXPECT_EQ(tv::Count(d.TAB_maker), 2);
        ui.Answer(removeQuestion, "OK");
        // Nothing is selected again here: after Cancel the cursor must still stand on Free.
        ASSERT_TRUE(tv::Choose(d.TAB_maker, "Remove"));
        EXPECT_EQ(Shown(d), (QStringList{"Used"}));
    });
    EXPECT_EQ(Stored(), (QStringList{"Used"}));
    // Prompt 0 is the refusal, 1 the question answered with Cancel and 2 the one answered with OK.
    EXPECT_EQ(ui.Prompts()[1].buttons, (QStringList{"OK", "Cancel"}));
}

TEST_F(MakersTest, HostileNamesAreStoredShownAndComparedExactly) {
    // "axb" and "1000" come first: a pattern match instead of equality would refuse "a_b" and "100%".
    const QStringList names = {
        "axb",
        "a_b",
        "1000",
        "100%",
        "O'Brien",
        "Say \"hi\"",
        "back\\slash",
        "x' or '1'='1",
        "'); drop table MAKER; --",
        "🎮 Arcade 🕹️",
        "שלום עולם",
        "مرحبا",
        "  spaced  ",
        QString(3000, 'L'),
    };
    WithMakers([&](MakerDlg& d) {
        for (const QString& n : names)
            Add(d, n);
        ASSERT_EQ(tv::Count(d.TAB_maker), names.size());
        for (const QString& n : names)
            EXPECT_GE(tv::Find(d.TAB_maker, n, 0), 0) << n.left(40).toStdString();
        // These are in the table already, so each must be recognised as a duplicate: quotes,
        // wildcards and emoji have to reach the comparison unchanged, too.
        for (const QString& n : {QString("O'Brien"), QString("a_b"), QString("'); drop table MAKER; --"),
                                 QString("🎮 Arcade 🕹️")}) {
            ui.Answer(exists, "OK");
            Add(d, n);
        }
        EXPECT_EQ(tv::Count(d.TAB_maker), names.size());
    });
    QStringList expected = names;
    // Sorted by UTF-8 bytes to match Stored(). For example "100%" comes before "1000", since '%'
    // is 0x25 and '0' is 0x30.
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        return a.toUtf8() < b.toUtf8(); // the database's binary order
    });
    EXPECT_EQ(Stored(), expected);
}

// Leaving the edited row stores it as Enter does, after the same check of the name.
TEST_F(MakersTest, LeavingTheRowChecksTheNameAsEnterDoes) {
    ASSERT_TRUE(Exec("insert into MAKER(MAKER_NAME) values('Alpha'), ('Beta')"));
    WithMakers([&](MakerDlg& d) {
        // Moves the cursor to Beta while Alpha's editor is open. Editing ends either way: a good
        // name is stored, a refused one is dropped and the row shows its old name.
        const auto renameThenLeave = [&](const QString& to) {
            ASSERT_TRUE(tv::Select(d.TAB_maker, "Alpha", 0));
            ASSERT_TRUE(tv::Choose(d.TAB_maker, "Edit"));
            TypeInto(tv::EditorAt<kit::EditString>(d.TAB_maker, 0), to);
            d.TAB_maker.SetCurrentRow(tv::Find(d.TAB_maker, "Beta", 0));
            EXPECT_FALSE(d.TAB_maker.IsEditing());
        };
        ui.Answer(exists, "OK");
        renameThenLeave("Beta");
        EXPECT_EQ(Shown(d), (QStringList{"Alpha", "Beta"}));
        // Works only because the refused rename above left Alpha in place to be selected again.
        renameThenLeave("Gamma");
        EXPECT_EQ(Shown(d), (QStringList{"Beta", "Gamma"}));
    });
    EXPECT_EQ(Stored(), (QStringList{"Beta", "Gamma"}));
}

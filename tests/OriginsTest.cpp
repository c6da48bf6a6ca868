/*
 * Tests the origins list and its editor against the ORIGIN table. Rows are inserted first, then
 * Open builds the list with a model tester attached to its grid, then window scripts and prompt
 * answers are queued in `ui`, and last a menu item is chosen on the grid. That order matters,
 * since the editor runs and closes within the Choose call. The last test goes through the main
 * window's menu instead.
 */
#include "app/DUVO.h"
#include "kit/ui/Bar.h"
#include "lists/OriginDlg.h"
#include "lists/OriginsDlg.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestDb.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTest>

namespace {

using Table = std::vector<std::vector<kit::Value>>;

// The cast to a reference throws when another kind of window opened, so a script can't go on with
// the wrong one.
OriginDlg& Editor(kit::TopWindow& w) {
    return dynamic_cast<OriginDlg&>(w);
}

// Sets the fields directly, without the keyboard. A null value and an empty text both leave a
// field that is stored as NULL.
void Fill(kit::TopWindow& w, const kit::Value& name, const kit::Value& origin, const kit::Value& comment) {
    Editor(w).LE_Name.SetData(name);
    Editor(w).LE_Origin.SetData(origin);
    Editor(w).DE_Comment.SetData(comment);
}

class OriginsTest : public TestDb {
protected:
    void SetUp() override {
        TestDb::SetUp();
        OpenDatabase(false);
    }

    // Uses EXPECT because ASSERT can't return from a function that has a result. The ID comes from
    // the connection that did the insert, so it has to be read before another one.
    int64_t AddOrigin(const kit::Value& name, const kit::Value& origin, const kit::Value& comment) {
        EXPECT_TRUE(
            Exec("insert into ORIGIN(NAME, ORIGIN, COMMENTARY) values(?, ?, ?)", {name, origin, comment}));
        return session.GetInsertedId();
    }
    Table Stored() {
        return Rows(QStringLiteral("select ID, NAME, ORIGIN, COMMENTARY from ORIGIN order by ID"));
    }

    // The old tester watches the old dialog's grid, so it goes before that dialog is replaced.
    // Faults in the model are logged as warnings and do not abort the run.
    void Open() {
        tester.reset();
        dlg = std::make_unique<OriginsDlg>();
        dlg->show();
        tester = std::make_unique<QAbstractItemModelTester>(
            dlg->TAB_origins.model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    kit::SqlArray& Grid() { return dlg->TAB_origins; }
    bool Choose(const QString& item) { return Grid().ChooseMenuItem(item); }
    void Select(int64_t id) { ASSERT_TRUE(Grid().FindSetCursor(kit::Value(id))); }

    ScriptedUi ui;
    std::unique_ptr<OriginsDlg> dlg;
    // Declared after `dlg`, so it is destroyed first, while the model it watches still exists.
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(OriginsTest, MenuAndColumns) {
    AddOrigin("Bob", "Auction", "Boxed");
    Open();
    EXPECT_EQ(dlg->GetTitle(), "Origins list");
    EXPECT_EQ(Grid().MenuItems(), (QStringList{"Create", "[x] Edit", "[x] Remove"}));
    // The ID is the grid's key and not one of its columns, though GetRow returns it as the first
    // value.
    ASSERT_EQ(Grid().GetColumnCount(), 3);
    QStringList headings, cells;
    for (int c = 0; c < 3; ++c) {
        headings << Grid().model()->headerData(c, Qt::Horizontal).toString();
        cells << Grid().GetShownText(0, c);
    }
    EXPECT_EQ(headings, (QStringList{"Name", "Origin", "Comment"}));
    EXPECT_EQ(cells, (QStringList{"Bob", "Auction", "Boxed"}));
}

TEST_F(OriginsTest, CreateTypingWithTabBetweenFieldsAndEnterInsideThem) {
    Open();
    ui.OnWindow("New origin", [](kit::TopWindow& w) {
        OriginDlg& e = Editor(w);
        w.show(); // the focus moves only in a shown window
        e.LE_Name.setFocus();
        // Keys go to whichever widget has the focus at that moment, not to a named field, so a
        // wrong Tab order would also put the text in the wrong column.
        QTest::keyClicks(w.focusWidget(), "Bob");
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
        QTest::keyClicks(w.focusWidget(), "Smith");
        QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(w.focusWidget(), &e.LE_Origin);
        QTest::keyClicks(w.focusWidget(), "Flea market");
        QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(w.focusWidget(), &e.DE_Comment);
        QTest::keyClicks(w.focusWidget(), "Works");
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
        QTest::keyClicks(w.focusWidget(), "mostly");
        EXPECT_FALSE(w.IsBroken()) << "Enter inside a field must not confirm";
        QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(w.focusWidget(), &e.ok);
        QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(w.focusWidget(), &e.cancel);
        e.ok.click();
    });
    ASSERT_TRUE(Choose("Create"));
    const Table stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    // The ID is made by the database, so the stored one stands in for itself and the other three
    // values are compared.
    EXPECT_EQ(stored[0],
              (std::vector<kit::Value>{stored[0][0], "Bob\nSmith", "Flea market", "Works\nmostly"}));
    // After Create the cursor is on the new row, and the grid holds it as the table does.
    EXPECT_EQ(Grid().GetKey(), stored[0][0]);
    EXPECT_EQ(Grid().GetRow(Grid().GetCursor()), stored[0]);
}

TEST_F(OriginsTest, EmptyFieldsAreNullAndTheSameOriginCanBeStoredTwice) {
    Open();
    ui.OnWindow("New origin", [](kit::TopWindow& w) { Editor(w).ok.click(); });
    ui.OnWindow("New origin", [](kit::TopWindow& w) {
        Fill(w, "Bob", {}, "");
        Editor(w).ok.click();
    });
    ui.OnWindow("New origin", [](kit::TopWindow& w) {
        Fill(w, "Bob", {}, "");
        Editor(w).ok.click();
    });
    // Each Create takes the next queued script, so the rows ordered by ID are the untouched
    // editor's, then the two Bobs.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Choose("Create"));
    EXPECT_EQ(Rows("select NAME, ORIGIN, COMMENTARY from ORIGIN order by ID"),
              (Table{{{}, {}, {}}, {"Bob", {}, {}}, {"Bob", {}, {}}}));
    EXPECT_EQ(Grid().GetCount(), 3);
}

TEST_F(OriginsTest, CancelEscapeAndCloseBoxStoreNothing) {
    const int64_t a = AddOrigin("Bob", "Auction", {});
    Open();
    const std::vector<ScriptedUi::WindowScript> endings = {
        [](kit::TopWindow& w) { Editor(w).cancel.click(); },
        [](kit::TopWindow& w) { QTest::keyClick(&Editor(w).DE_Comment, Qt::Key_Escape); },
        [](kit::TopWindow& w) { w.close(); },
    };
    // Three ways to leave, each tried in both editors, make six windows. All of them are filled
    // with Eve first, so a store on any path would show in the table.
    for (const auto& end : endings) {
        for (const char* title : {"New origin", "Edit origin"}) {
            // Capturing by reference is fine here: both scripts run in the two Choose calls below,
            // before `end` and this pass are gone.
            ui.OnWindow(title, [&](kit::TopWindow& w) {
                Fill(w, "Eve", "Shop", "Note");
                end(w);
            });
        }
        ASSERT_TRUE(Choose("Create"));
        Select(a);
        ASSERT_TRUE(Choose("Edit"));
    }
    EXPECT_EQ(Stored(), (Table{{a, "Bob", "Auction", {}}}));
}

TEST_F(OriginsTest, EditAndDoubleClickWriteOnlyTheChangedColumns) {
    const int64_t a = AddOrigin("Bob", "Auction", "Boxed");
    Open();
    Select(a);
    ui.OnWindow("Edit origin", [](kit::TopWindow& w) {
        EXPECT_EQ(Editor(w).LE_Name.GetData(), kit::Value("Bob"));
        EXPECT_EQ(Editor(w).LE_Origin.GetData(), kit::Value("Auction"));
        EXPECT_EQ(Editor(w).DE_Comment.GetData(), kit::Value("Boxed"));
        EXPECT_TRUE(Editor(w).LE_Name.tabChangesFocus());
        Editor(w).LE_Origin.SetData("Trade");
        Editor(w).ok.click();
    });
    ASSERT_TRUE(Choose("Edit"));
    EXPECT_EQ(Stored(), (Table{{a, "Bob", "Trade", "Boxed"}}));
    EXPECT_EQ(Grid().GetShownText(0, 1), "Trade");

    // Columns another writer changed meanwhile, and the user did not, keep that writer's values.
    ui.OnWindow("Edit origin", [&](kit::TopWindow& w) {
        // Runs after the editor has loaded Bob and Trade. Writing every column on OK would put
        // those back over x and y; only COMMENTARY, emptied by the user, may be updated.
        EXPECT_TRUE(Exec("update ORIGIN set NAME = 'x', ORIGIN = 'y'"));
        Editor(w).DE_Comment.SetData({});
        Editor(w).ok.click();
    });
    const QRect cell = Grid().visualRect(Grid().model()->index(0, 2));
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(Stored(), (Table{{a, "x", "y", {}}}));
    EXPECT_EQ(Grid().GetKey(), kit::Value(a));
}

TEST_F(OriginsTest, TextsAreStoredExactlyInEveryField) {
    const QString quotes = QStringLiteral("O'Neil \"Tokyo\" 50% _x_");
    const QString unicode = QString::fromUtf8("秋葉原 🕹️ مرحبا\ttab\nline");
    // 1,048,576 letters of two UTF-8 bytes each, about 2 MiB, to show that no field cuts its text.
    const QString big = QString(1 << 20, QChar(0x00e9));
    Open();
    ui.OnWindow("New origin", [&](kit::TopWindow& w) {
        Fill(w, quotes, unicode, big);
        Editor(w).ok.click();
    });
    ASSERT_TRUE(Choose("Create"));
    const Table stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0][1], kit::Value(quotes));
    EXPECT_EQ(stored[0][2], kit::Value(unicode));
    EXPECT_EQ(stored[0][3], kit::Value(big));
}

TEST_F(OriginsTest, ARowThatVanishedOpensNoEditor) {
    const int64_t a = AddOrigin("Bob", {}, {});
    Open();
    Select(a);
    // The grid still shows the row and its cursor is on it, so Edit is enabled and Choose
    // succeeds, but neither an editor nor a prompt may come up.
    ASSERT_TRUE(Exec("delete from ORIGIN"));
    ASSERT_TRUE(Choose("Edit"));
    EXPECT_TRUE(ui.Shown().isEmpty());
}

TEST_F(OriginsTest, RemoveAsksAndOnlyYesDeletes) {
    const int64_t a = AddOrigin("Bob", {}, {});
    const int64_t b = AddOrigin("Eve", {}, {});
    ASSERT_TRUE(Exec("insert into PCB(TAG, ORIGIN_ID) values('board', ?)", {a}));
    Open();
    Select(a);
    ui.Answer("Delete origin ?", "&No");
    ASSERT_TRUE(Choose("Remove"));
    EXPECT_EQ(Stored().size(), 2u);
    ui.Answer("Delete origin ?", "&Yes");
    ASSERT_TRUE(Choose("Remove"));
    EXPECT_EQ(Stored(), (Table{{b, "Eve", {}, {}}}));
    EXPECT_EQ(Grid().GetCount(), 1);
    EXPECT_FALSE(Grid().IsCursor());
    // Deleting an origin does not touch the boards that name it: the board keeps the key of the
    // removed row.
    EXPECT_EQ(Scalar("select ORIGIN_ID from PCB"), kit::Value(a));
}

TEST_F(OriginsTest, EditAndRemoveOnAnEmptyGridDoNothing) {
    Open();
    EXPECT_FALSE(Choose("Edit")); // greyed
    EXPECT_FALSE(Choose("Remove"));
    EXPECT_TRUE(ui.Shown().isEmpty());
}

TEST_F(OriginsTest, FailedWritesAreReportedWithTheDatabaseError) {
    const int64_t a = AddOrigin("Bob", {}, {});
    // Reading still works on this connection, so the list fills, while each write fails.
    ReopenReadOnly();
    Open();
    ui.OnWindow("New origin", [](kit::TopWindow& w) {
        Fill(w, "Eve", {}, {});
        // The failed store keeps the editor open with what was typed, so the script has to cancel
        // to end it.
        Editor(w).ok.click();
        EXPECT_EQ(Editor(w).LE_Name.GetData(), kit::Value("Eve"));
        Editor(w).cancel.click();
    });
    ui.AnswerContaining("The new origin could not be stored.", "OK");
    ASSERT_TRUE(Choose("Create"));
    Select(a);
    ui.OnWindow("Edit origin", [](kit::TopWindow& w) {
        Editor(w).LE_Origin.SetData("Fair");
        Editor(w).ok.click();
        EXPECT_EQ(Editor(w).LE_Origin.GetData(), kit::Value("Fair"));
        Editor(w).cancel.click();
    });
    ui.AnswerContaining("The origin could not be changed.", "OK");
    ASSERT_TRUE(Choose("Edit"));
    ui.Answer("Delete origin ?", "&Yes");
    // The question comes first and the error after it, once Yes has tried the delete.
    ui.AnswerContaining("The origin could not be deleted.", "OK");
    ASSERT_TRUE(Choose("Remove"));
    EXPECT_EQ(Stored(), (Table{{a, "Bob", {}, {}}}));
    EXPECT_EQ(Grid().GetCount(), 1);
    for (const kit::PromptRequest& p : ui.Prompts()) {
        // Leaves out the delete question, which carries no database error.
        if (p.text.contains("could not")) {
            EXPECT_TRUE(p.text.contains("readonly")) << p.text.toStdString();
        }
    }
}

TEST_F(OriginsTest, FileOriginsOpensTheList) {
    DUVO main;
    ui.OnWindow("Origins list",
                [](kit::TopWindow& w) { w.findChild<QAbstractButton*>("BTN_Close")->click(); });
    ASSERT_TRUE(kit::ChooseMenuItem([&](kit::Bar& b) { main.MainMenu(b); }, {"File", "Origins"}));
}

} // namespace

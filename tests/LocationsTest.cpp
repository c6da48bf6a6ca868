/*
 * Drives the list of locations and its label editor through menu choices, typed keys and clicks,
 * then compares the grid with what SQL reads back from the LOCATION table. Choosing a menu item
 * runs the window it opens to its end, so the script for that window and the answers to its
 * prompts have to be queued before the choice. Rows are put in by SQL before the list is built, or
 * the list is opened anew after them. Each outcome is judged by the stored rows, the grid's
 * selection and the prompts that came up.
 */
#include "app/DUVO.h"
#include "kit/ui/Bar.h"
#include "lists/LocationDlg.h"
#include "lists/LocationsDlg.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestDb.h"

#include <QAbstractItemModelTester>
#include <QTest>

namespace {

using Table = std::vector<std::vector<kit::Value>>;

// The cast is to a reference, so a window of another class throws std::bad_cast instead of
// yielding a null pointer that the next line would follow.
LocationDlg& Editor(kit::TopWindow& w) {
    return dynamic_cast<LocationDlg&>(w);
}

// The editor's own ways to end: its buttons, Escape in the label, the close box.
void ClickOk(kit::TopWindow& w) {
    Editor(w).ok.click();
}

class LocationsTest : public TestDb {
protected:
    void SetUp() override {
        TestDb::SetUp();
        OpenDatabase(false);
    }

    // GoogleTest's ASSERT macros cannot be used in a function that returns a value. A refused
    // insert is therefore only recorded as a failure, and the id is still read and returned.
    int64_t AddLocation(const kit::Value& label) {
        EXPECT_TRUE(Exec("insert into LOCATION(LABEL) values(?)", {label}));
        return session.GetInsertedId();
    }
    // The order by ID is what lets tests compare the result with a literal table and address rows
    // by index.
    Table Stored() { return Rows(QStringLiteral("select ID, LABEL from LOCATION order by ID")); }

    // The list as the user sees it: built, shown, its grid's model checked while the test runs.
    void Open() {
        // On a second call the tester goes before the dialog whose grid model it watches. The new
        // one can only be made once the new dialog exists. In Warning mode it logs a broken model
        // rule and lets the test go on, where Fatal would abort the process.
        tester.reset();
        dlg = std::make_unique<LocationsDlg>();
        dlg->show();
        tester = std::make_unique<QAbstractItemModelTester>(
            dlg->TAB_locations.model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    kit::SqlArray& Grid() { return dlg->TAB_locations; }
    bool Choose(const QString& item) { return Grid().ChooseMenuItem(item); }
    // A failed ASSERT returns from this helper only, so the calling test runs on with whatever
    // selection there was.
    void Select(int64_t id) { ASSERT_TRUE(Grid().FindSetCursor(kit::Value(id))); }

    // Members are destroyed in reverse order: the tester first, then the dialog it watches, and
    // the scripted UI last.
    ScriptedUi ui;
    std::unique_ptr<LocationsDlg> dlg;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(LocationsTest, MenuAndGrid) {
    AddLocation("Shelf A");
    Open();
    EXPECT_EQ(dlg->GetTitle(), "Locations list");
    EXPECT_EQ(Grid().MenuItems(), (QStringList{"Create", "[x] Edit", "[x] Remove"}));
    // The id is not among the shown columns: shown column 0 is the label, which other tests read
    // as Get(1), while the id comes from GetKey().
    ASSERT_EQ(Grid().GetColumnCount(), 1);
    EXPECT_EQ(Grid().model()->headerData(0, Qt::Horizontal).toString(), "Label");
    ASSERT_EQ(Grid().GetCount(), 1);
    EXPECT_EQ(Grid().GetShownText(0, 0), "Shelf A");
    EXPECT_FALSE(Grid().IsCursor());
}

TEST_F(LocationsTest, CreateStoresTheTypedLabelAndSelectsIt) {
    // Made first, this row has the lower id, so the created one is row 1 of Stored(). Its id also
    // keeps it out of the query further down.
    const int64_t other = AddLocation("Shelf B");
    Open();
    ui.OnWindow("Location", [](kit::TopWindow& w) {
        EXPECT_EQ(w.InitialFocus(), &Editor(w).LE_Label);
        QTest::keyClicks(&Editor(w).LE_Label, "Shelf A");
        ClickOk(w);
    });
    ASSERT_TRUE(Choose("Create"));
    const Table stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1][1], kit::Value("Shelf A"));
    EXPECT_EQ(Grid().GetCount(), 2);
    EXPECT_EQ(Grid().GetKey(), stored[1][0]);
    EXPECT_EQ(Grid().Get(1), kit::Value("Shelf A"));

    // The same label again is not refused; a label left empty is stored as NULL.
    ui.OnWindow("Location", [](kit::TopWindow& w) {
        QTest::keyClicks(&Editor(w).LE_Label, "Shelf A");
        ClickOk(w);
    });
    // Nothing is typed in this second window. The two scripts share a title and are used in the
    // order they were queued, one for each Create below.
    ui.OnWindow("Location", ClickOk);
    ASSERT_TRUE(Choose("Create"));
    ASSERT_TRUE(Choose("Create"));
    EXPECT_EQ(Rows("select LABEL from LOCATION where ID <> ? order by ID", {other}),
              (Table{{"Shelf A"}, {"Shelf A"}, {kit::Value()}}));
    // One row made by SQL and three by Create.
    EXPECT_EQ(Grid().GetCount(), 4);
    EXPECT_TRUE(Grid().Get(1).IsNull());
}

TEST_F(LocationsTest, CancelEscapeAndCloseBoxStoreNothing) {
    AddLocation("Shelf A");
    Open();
    // Each ending is tried on a new location and on an existing one, six windows in all, and none
    // may change the table.
    const std::vector<ScriptedUi::WindowScript> endings = {
        [](kit::TopWindow& w) { Editor(w).cancel.click(); },
        [](kit::TopWindow& w) { QTest::keyClick(&Editor(w).LE_Label, Qt::Key_Escape); },
        [](kit::TopWindow& w) { w.close(); },
    };
    for (const auto& end : endings) {
        ui.OnWindow("Location", [&](kit::TopWindow& w) {
            QTest::keyClicks(&Editor(w).LE_Label, "Shelf Z");
            end(w);
        });
        ASSERT_TRUE(Choose("Create"));
        // The row added at the start is the first in the table and so has id 1, as the final
        // comparison expects too.
        Select(1);
        ui.OnWindow("Edit location", [&](kit::TopWindow& w) {
            Editor(w).LE_Label.SetData("Shelf Z");
            end(w);
        });
        ASSERT_TRUE(Choose("Edit"));
    }
    EXPECT_EQ(Stored(), (Table{{1, "Shelf A"}}));
}

TEST_F(LocationsTest, EnterAndTabAreTypedIntoTheLabel) {
    Open();
    ui.OnWindow("Location", [](kit::TopWindow& w) {
        kit::LineEdit& label = Editor(w).LE_Label;
        QTest::keyClicks(&label, "Shelf");
        QTest::keyClick(&label, Qt::Key_Return);
        // Still unbroken here means the window is running, so the keys that follow reach the same
        // label.
        EXPECT_FALSE(w.IsBroken()) << "Enter in the label must not confirm";
        QTest::keyClicks(&label, "top");
        QTest::keyClick(&label, Qt::Key_Tab);
        QTest::keyClicks(&label, "left");
        ClickOk(w);
    });
    ASSERT_TRUE(Choose("Create"));
    EXPECT_EQ(Scalar("select LABEL from LOCATION"), kit::Value("Shelf\ntop\tleft"));
}

TEST_F(LocationsTest, AnyTextIsStoredShownAndReadBackExactly) {
    // 1 << 20 is 1,048,576 characters, enough to show up a length limit on the way to the database
    // and back.
    const QString megabyte = QString(1 << 20, QLatin1Char('x'));
    const QStringList texts = {
        QStringLiteral("O'Brien's \"shelf\""),
        QStringLiteral("'); drop table LOCATION; --"),
        QStringLiteral("100% _under_ %s %i"),
        QStringLiteral("line one\nline two\n\nthree\t\ttabbed\t"),
        megabyte,
        QString::fromUtf8("棚 🎮🕹️ שלום مرحبا e\u0301 \u200f"),
        QStringLiteral("  spaced  "),
    };
    Open();
    for (const QString& text : texts) {
        ui.OnWindow("Location", [&](kit::TopWindow& w) {
            Editor(w).LE_Label.insertPlainText(text); // as a paste
            ClickOk(w);
        });
        ASSERT_TRUE(Choose("Create"));
        // Create leaves the new row selected, so this key belongs to the text just stored and the
        // Edit below opens that same row.
        const kit::Value key = Grid().GetKey();
        // On a failure, left(40) keeps the megabyte text from being printed a second time by the
        // message.
        EXPECT_EQ(Scalar("select LABEL from LOCATION where ID = ?", {key}), kit::Value(text))
            << text.left(40).toStdString();
        EXPECT_EQ(Grid().Get(1), kit::Value(text));
        ui.OnWindow("Edit location", [&](kit::TopWindow& w) {
            EXPECT_EQ(Editor(w).LE_Label.GetData(), kit::Value(text));
            Editor(w).cancel.click();
        });
        ASSERT_TRUE(Choose("Edit"));
    }
    EXPECT_EQ(Grid().GetCount(), texts.size());
}

TEST_F(LocationsTest, EditWritesTheChangedLabelAndAnUnchangedOkWritesNothing) {
    AddLocation("Shelf A");
    const int64_t b = AddLocation("Shelf B");
    Open();
    Select(b);
    ui.OnWindow("Edit location", [](kit::TopWindow& w) {
        EXPECT_EQ(Editor(w).LE_Label.GetData(), kit::Value("Shelf B"));
        EXPECT_EQ(w.InitialFocus(), &Editor(w).LE_Label);
        // Without the selection the typed text would be added to "Shelf B" instead of replacing
        // it.
        Editor(w).LE_Label.selectAll();
        QTest::keyClicks(&Editor(w).LE_Label, "Box 7");
        ClickOk(w);
    });
    ASSERT_TRUE(Choose("Edit"));
    EXPECT_EQ(Stored(), (Table{{1, "Shelf A"}, {b, "Box 7"}}));
    EXPECT_EQ(Grid().GetKey(), kit::Value(b)); // the selection is kept
    EXPECT_EQ(Grid().Get(1), kit::Value("Box 7"));

    // Changed behind the editor's back while it runs: an OK that changed nothing writes nothing.
    ui.OnWindow("Edit location", [&](kit::TopWindow& w) {
        EXPECT_TRUE(Exec("update LOCATION set LABEL = 'elsewhere' where ID = ?", {b}));
        ClickOk(w);
    });
    // visualRect answers in the coordinates of the viewport, so the double click is sent there and
    // not to the grid itself. Row 1 is the second line.
    const QRect cell = Grid().visualRect(Grid().model()->index(1, 0));
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(Stored(), (Table{{1, "Shelf A"}, {b, "elsewhere"}}));
}

TEST_F(LocationsTest, ARowThatVanishedOpensNoEditor) {
    const int64_t a = AddLocation("Shelf A");
    Open();
    Select(a);
    // The list is not told, so its row and selection remain, Edit is not greyed and Choose still
    // answers true. That the row is gone can only be noticed when the editor is about to open.
    ASSERT_TRUE(Exec("delete from LOCATION"));
    ASSERT_TRUE(Choose("Edit")); // no window expected: ScriptedUi fails on one
    EXPECT_FALSE(ui.Pending());
}

TEST_F(LocationsTest, RemoveAsksAndOnlyYesDeletes) {
    const int64_t a = AddLocation("Shelf A");
    const int64_t b = AddLocation("Shelf B");
    ASSERT_TRUE(Exec("insert into PCB(TAG, LOCATION_ID) values('board', ?)", {b}));
    Open();
    Select(b);
    // Buttons are matched by their full text, with the ampersand that marks the shortcut key.
    ui.Answer("Delete location ?", "&No");
    ASSERT_TRUE(Choose("Remove"));
    EXPECT_EQ(Stored().size(), 2u);
    EXPECT_EQ(Grid().GetCount(), 2);

    ui.Answer("Delete location ?", "&Yes");
    ASSERT_TRUE(Choose("Remove"));
    EXPECT_EQ(Stored(), (Table{{a, "Shelf A"}}));
    EXPECT_EQ(Grid().GetCount(), 1);
    EXPECT_FALSE(Grid().IsCursor());
    // A board stored there keeps the removed location's id.
    EXPECT_EQ(Scalar("select LOCATION_ID from PCB"), kit::Value(b));
    ASSERT_EQ(ui.Prompts().size(), 2);
    EXPECT_EQ(ui.Prompts()[0].buttons, (QStringList{"&Yes", "&No"}));
}

TEST_F(LocationsTest, EditAndRemoveWithoutASelectedRowDoNothing) {
    Open();
    EXPECT_FALSE(Choose("Edit")); // greyed
    EXPECT_FALSE(Choose("Remove"));
    AddLocation("Shelf A");
    // The first round has an empty table, this one has a row that nobody selected. Both must leave
    // the two items greyed.
    Open();
    ASSERT_FALSE(Grid().IsCursor());
    EXPECT_FALSE(Choose("Edit")); // greyed
    EXPECT_FALSE(Choose("Remove"));
    EXPECT_TRUE(ui.Shown().isEmpty());
}

TEST_F(LocationsTest, FailedWritesAreReportedWithTheDatabaseError) {
    const int64_t a = AddLocation("Shelf A");
    // The row has to be stored before this, as nothing can be written afterwards. The list is
    // opened later so that it works on the read-only database.
    ReopenReadOnly();
    Open();
    // A failed write keeps the editor open with what was typed.
    ui.OnWindow("Location", [](kit::TopWindow& w) {
        Editor(w).LE_Label.SetData("Shelf B");
        ClickOk(w);
        EXPECT_FALSE(w.IsBroken());
        EXPECT_EQ(Editor(w).LE_Label.GetData(), kit::Value("Shelf B"));
        Editor(w).cancel.click();
    });
    // The message comes up inside the click on OK, while the window script above is still running,
    // so its answer must be waiting before Create is chosen.
    ui.AnswerContaining("The new location could not be stored.", "OK");
    ASSERT_TRUE(Choose("Create"));
    Select(a);
    ui.OnWindow("Edit location", [](kit::TopWindow& w) {
        Editor(w).LE_Label.SetData("Shelf C");
        ClickOk(w);
        EXPECT_FALSE(w.IsBroken());
        EXPECT_EQ(Editor(w).LE_Label.GetData(), kit::Value("Shelf C"));
        Editor(w).cancel.click();
    });
    ui.AnswerContaining("The location could not be changed.", "OK");
    ASSERT_TRUE(Choose("Edit"));
    EXPECT_EQ(Grid().Get(1), kit::Value("Shelf A")); // the reload shows what is stored
    ui.Answer("Delete location ?", "&Yes");
    ui.AnswerContaining("The location could not be deleted.", "OK");
    ASSERT_TRUE(Choose("Remove"));

    EXPECT_EQ(Stored(), (Table{{a, "Shelf A"}}));
    EXPECT_EQ(Grid().GetCount(), 1);
    for (const kit::PromptRequest& p : ui.Prompts()) {
        // The question before deleting has no "could not" and is passed over. Each failure message
        // must carry the database's own wording.
        if (p.text.contains("could not")) {
            EXPECT_TRUE(p.text.contains("readonly")) << p.text.toStdString();
        }
    }
}

TEST_F(LocationsTest, AFailedInsertSelectsNoOtherRow) {
    // Refuses one label, so that an insert fails after another one worked on the same connection.
    ASSERT_TRUE(Exec("create trigger refuse before insert on LOCATION when new.LABEL = 'bad' "
                     "begin select raise(abort, 'refused'); end"));
    const int64_t a = AddLocation("Shelf A");
    AddLocation("Shelf B");
    Open();
    Select(a);
    ui.OnWindow("Location", [](kit::TopWindow& w) {
        Editor(w).LE_Label.SetData("bad");
        ClickOk(w);
        Editor(w).cancel.click();
    });
    ui.AnswerContaining("refused", "OK");
    ASSERT_TRUE(Choose("Create"));
    // After the refused insert, the connection's last inserted id is still that of "Shelf B".
    // Selecting by it would move the cursor there, so the test starts from the other row.
    EXPECT_EQ(Grid().GetKey(), kit::Value(a));
    EXPECT_EQ(Stored().size(), 2u);
}

TEST_F(LocationsTest, FileLocationsOpensTheList) {
    DUVO main;
    ui.OnWindow("Locations list", [](kit::TopWindow& w) {
        // The button is found by its object name, because the script gets the window only as its
        // base class.
        w.findChild<QAbstractButton*>("BTN_Close")->click();
        EXPECT_EQ(w.GetExitCode(), 999);
    });
    ASSERT_TRUE(kit::ChooseMenuItem([&](kit::Bar& b) { main.MainMenu(b); }, {"File", "Locations"}));
}

} // namespace

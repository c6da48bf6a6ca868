// The locations and origins lists: a read-only grid of one table, whose rows are created, edited
// and removed through an editor window. One table of cases for both, then what each has of its own.
#include "app/DUVO.h"
#include "kit/ui/Bar.h"
#include "lists/LocationDlg.h"
#include "lists/LocationsDlg.h"
#include "lists/OriginDlg.h"
#include "lists/OriginsDlg.h"
#include "tests/support/MenuPath.h"
#include "tests/support/Grids.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestDb.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QTest>
#include <functional>
#include <memory>

namespace {

using Table = std::vector<std::vector<kit::Value>>;
using Row = std::vector<kit::Value>;

// One of the two lists: its windows, its table and columns, and its editor's fields.
struct RecordListKind {
    const char* name;
    QStringList menu;  // the main menu's path to it
    QString title;     // the list's title
    QString newTitle;  // the editor's title for a new row
    QString editTitle; // and for a stored one
    QString noun;      // in the questions and failure messages
    QString table;
    QStringList columns; // the grid's columns, in order
    QStringList headings;
    QString firstField; // the editor's field that has the focus first, by name
    std::function<std::unique_ptr<QDialog>(kit::Session&)> open;
    std::function<kit::TableView&(QDialog&)> grid;
    std::function<std::vector<kit::DataCtrl*>(QDialog&)> fields; // one per column
};

void PrintTo(const RecordListKind& k, std::ostream* os) {
    *os << k.name;
}

const std::vector<RecordListKind> kinds = {
    {"Locations",
     {"File", "Locations"},
     "Locations list",
     "Location",
     "Edit location",
     "location",
     "LOCATION",
     {"LABEL"},
     {"Label"},
     "LE_Label",
     [](kit::Session& db) { return std::make_unique<LocationsDlg>(db); },
     [](QDialog& w) -> kit::TableView& { return dynamic_cast<LocationsDlg&>(w).TAB_locations; },
     [](QDialog& w) -> std::vector<kit::DataCtrl*> { return {&dynamic_cast<LocationDlg&>(w).LE_Label}; }},
    {"Origins",
     {"File", "Origins"},
     "Origins list",
     "New origin",
     "Edit origin",
     "origin",
     "ORIGIN",
     {"NAME", "ORIGIN", "COMMENTARY"},
     {"Name", "Origin", "Comment"},
     "",
     [](kit::Session& db) { return std::make_unique<OriginsDlg>(db); },
     [](QDialog& w) -> kit::TableView& { return dynamic_cast<OriginsDlg&>(w).TAB_origins; },
     [](QDialog& w) -> std::vector<kit::DataCtrl*> {
         auto& e = dynamic_cast<OriginDlg&>(w);
         return {&e.LE_Name, &e.LE_Origin, &e.DE_Comment};
     }},
};

QAbstractButton& Button(QDialog& w, const char* name) {
    return *w.findChild<QAbstractButton*>(QString::fromLatin1(name));
}

class RecordListsTest : public TestDb, public ::testing::WithParamInterface<RecordListKind> {
protected:
    void SetUp() override {
        TestDb::SetUp();
        OpenDatabase(false);
    }
    void TearDown() override {
        tester.reset();
        dlg.reset();
        TestDb::TearDown();
    }
    const RecordListKind& Kind() const { return GetParam(); }

    // A row written directly: one value per column, the rest of the columns NULL.
    int64_t AddRow(const Row& values) {
        QStringList marks;
        for (size_t i = 0; i < values.size(); ++i)
            marks << "?";
        EXPECT_TRUE(
            Exec(QString("insert into %1(%2) values(%3)")
                     .arg(Kind().table, Kind().columns.mid(0, static_cast<int>(values.size())).join(", "),
                          marks.join(", ")),
                 values));
        return session.GetInsertedId();
    }
    // Every stored row: ID, then the columns.
    Table Stored() {
        return Rows(
            QString("select ID, %1 from %2 order by ID").arg(Kind().columns.join(", "), Kind().table));
    }
    // One value per column: `first` in the first, `rest` in the others.
    Row Values(const kit::Value& first, const kit::Value& rest = {}) const {
        Row out(Kind().columns.size(), rest);
        out[0] = first;
        return out;
    }
    static QStringList Texts(const Row& values) {
        QStringList out;
        for (const kit::Value& v : values)
            out << v.ToText();
        return out;
    }
    static Row WithId(int64_t id, const Row& values) {
        Row out{kit::Value(id)};
        out.insert(out.end(), values.begin(), values.end());
        return out;
    }

    // The list as the user sees it: built, shown, its grid's model checked while the test runs.
    void Open() {
        tester.reset();
        dlg = Kind().open(session);
        dlg->show();
        tester = std::make_unique<QAbstractItemModelTester>(
            Grid().model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    kit::TableView& Grid() { return Kind().grid(*dlg); }
    bool Choose(const QString& item) { return tv::Choose(Grid(), item); }
    void Select(int64_t id) { ASSERT_TRUE(tv::SelectKey(Grid(), kit::Value(id))); }

    // An editor script: fills the fields with `values`, then ends with `end` (OK by default).
    ScriptedUi::WindowScript Fill(const Row& values, std::function<void(QDialog&)> end = {}) {
        const auto fields = Kind().fields;
        return [=](QDialog& w) {
            const std::vector<kit::DataCtrl*> f = fields(w);
            for (size_t i = 0; i < f.size() && i < values.size(); ++i)
                f[i]->SetData(values[i]);
            if (end)
                end(w);
            else
                Button(w, "ok").click();
        };
    }

    ScriptedUi ui;
    std::unique_ptr<QDialog> dlg;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_P(RecordListsTest, TheMainMenuOpensTheListWithItsMenuAndColumns) {
    AddRow(Values("first", "more"));
    DUVO main(session);
    ui.OnWindow(Kind().title, [&](QDialog& w) {
        kit::TableView& grid = Kind().grid(w);
        EXPECT_EQ(tv::MenuItems(grid), (QStringList{"Create", "[x] Edit", "[x] Remove"}));
        QStringList headings, cells;
        for (int c = 0; c < grid.model()->columnCount(); ++c) {
            headings << grid.model()->headerData(c, Qt::Horizontal).toString();
            cells << tv::Shown(grid, 0, c);
        }
        EXPECT_EQ(headings, Kind().headings);
        EXPECT_EQ(cells, Texts(Values("first", "more")));
        EXPECT_EQ(tv::Count(grid), 1);
        EXPECT_LT(grid.CurrentRow(), 0);
        Button(w, "BTN_Close").click();
        EXPECT_EQ(w.result(), QDialog::Rejected);
    });
    ASSERT_TRUE(ChooseMenuItem(main.Menu(), Kind().menu));
    EXPECT_FALSE(ui.Pending());
}

TEST_P(RecordListsTest, CreateStoresWhatWasTypedAndSelectsIt) {
    const int64_t other = AddRow(Values("other"));
    Open();
    ui.OnWindow(Kind().newTitle, Fill(Values("first", "more")));
    ASSERT_TRUE(Choose("Create"));
    const Table stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1], WithId(stored[1][0].ToInt64(), Values("first", "more")));
    EXPECT_EQ(tv::Count(Grid()), 2);
    EXPECT_EQ(tv::CurrentKey(Grid()), stored[1][0]);
    EXPECT_EQ(tv::Row(Grid(), Grid().CurrentRow()), stored[1]);

    // The same values again are not refused; fields left empty are stored as NULL.
    ui.OnWindow(Kind().newTitle, Fill(Values("first", "more")));
    ui.OnWindow(Kind().newTitle, Fill({}));
    ASSERT_TRUE(Choose("Create"));
    ASSERT_TRUE(Choose("Create"));
    Table expected = {Values("first", "more"), Values("first", "more"), Values({})};
    EXPECT_EQ(Rows(QString("select %1 from %2 where ID <> ? order by ID")
                       .arg(Kind().columns.join(", "), Kind().table),
                   {other}),
              expected);
    EXPECT_EQ(tv::Count(Grid()), 4);
}

TEST_P(RecordListsTest, CancelEscapeAndTheCloseBoxStoreNothing) {
    const int64_t a = AddRow(Values("kept"));
    Open();
    const std::vector<std::function<void(QDialog&)>> endings = {
        [](QDialog& w) { Button(w, "cancel").click(); },
        [this](QDialog& w) {
            QTest::keyClick(dynamic_cast<QWidget*>(Kind().fields(w).back()), Qt::Key_Escape);
        },
        [](QDialog& w) {
            w.show(); // the close box of the window on screen
            w.close();
        },
    };
    for (const auto& end : endings) {
        ui.OnWindow(Kind().newTitle, Fill(Values("changed", "changed"), end));
        ASSERT_TRUE(Choose("Create"));
        Select(a);
        ui.OnWindow(Kind().editTitle, Fill(Values("changed", "changed"), end));
        ASSERT_TRUE(Choose("Edit"));
    }
    EXPECT_EQ(Stored(), (Table{WithId(a, Values("kept"))}));
    EXPECT_FALSE(ui.Pending());
}

TEST_P(RecordListsTest, EditWritesTheChangedColumnsAndAnUnchangedOkWritesNothing) {
    AddRow(Values("first"));
    const int64_t b = AddRow(Values("second", "x"));
    Open();
    Select(b);
    ui.OnWindow(Kind().editTitle, [&](QDialog& w) {
        std::vector<kit::Value> shown;
        for (kit::DataCtrl* f : Kind().fields(w))
            shown.push_back(f->GetData());
        EXPECT_EQ(shown, Values("second", "x"));
        if (!Kind().firstField.isEmpty()) {
            EXPECT_EQ(w.focusWidget(), w.findChild<QWidget*>(Kind().firstField));
        }
        Fill(Values("renamed", "x"))(w);
    });
    ASSERT_TRUE(Choose("Edit"));
    EXPECT_EQ(Stored().back(), WithId(b, Values("renamed", "x")));
    EXPECT_EQ(tv::CurrentKey(Grid()), kit::Value(b)); // the selection is kept
    EXPECT_EQ(tv::Value(Grid(), Grid().CurrentRow(), 0), kit::Value("renamed"));

    // Changed behind the editor's back while it runs: an OK that changed nothing writes nothing.
    ui.OnWindow(Kind().editTitle, [&](QDialog& w) {
        EXPECT_TRUE(Exec(
            QString("update %1 set %2 = 'elsewhere' where ID = ?").arg(Kind().table, Kind().columns.back()),
            {b}));
        Button(w, "ok").click();
    });
    const QRect cell = Grid().visualRect(Grid().model()->index(tv::FindKey(Grid(), kit::Value(b)), 0));
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, cell.center());
    auto expected = WithId(b, Values("renamed", "x"));
    expected.back() = kit::Value("elsewhere");
    EXPECT_EQ(Stored().back(), expected);
    EXPECT_FALSE(ui.Pending());
}

TEST_P(RecordListsTest, ARowThatVanishedOpensNoEditor) {
    const int64_t a = AddRow(Values("gone"));
    Open();
    Select(a);
    ASSERT_TRUE(Exec(QString("delete from %1").arg(Kind().table)));
    ASSERT_TRUE(Choose("Edit")); // no window expected: ScriptedUi fails on one
    EXPECT_TRUE(ui.Shown().isEmpty());
}

TEST_P(RecordListsTest, RemoveAsksAndOnlyYesDeletesABoardKeepsTheId) {
    const int64_t a = AddRow(Values("first"));
    const int64_t b = AddRow(Values("second"));
    const QString column = Kind().table + "_ID";
    ASSERT_TRUE(Exec(QString("insert into PCB(TAG, %1) values('board', ?)").arg(column), {b}));
    Open();
    Select(b);
    const QString question = "Delete " + Kind().noun + " ?";
    ui.Answer(question, "&No");
    ASSERT_TRUE(Choose("Remove"));
    EXPECT_EQ(Stored().size(), 2u);
    EXPECT_EQ(tv::Count(Grid()), 2);

    ui.Answer(question, "&Yes");
    ASSERT_TRUE(Choose("Remove"));
    EXPECT_EQ(Stored(), (Table{WithId(a, Values("first"))}));
    EXPECT_EQ(tv::Count(Grid()), 1);
    EXPECT_LT(Grid().CurrentRow(), 0);
    EXPECT_EQ(Scalar(QString("select %1 from PCB").arg(column)), kit::Value(b));
    ASSERT_EQ(ui.Prompts().size(), 2);
    EXPECT_EQ(ui.Prompts()[0].buttons, (QStringList{"&Yes", "&No"}));
}

TEST_P(RecordListsTest, EditAndRemoveWithoutASelectedRowDoNothing) {
    Open();
    EXPECT_FALSE(Choose("Edit")); // greyed
    EXPECT_FALSE(Choose("Remove"));
    AddRow(Values("first"));
    Open();
    ASSERT_LT(Grid().CurrentRow(), 0);
    EXPECT_FALSE(Choose("Edit")); // greyed
    EXPECT_FALSE(Choose("Remove"));
    EXPECT_TRUE(ui.Shown().isEmpty());
}

// A write the database refuses is told with what failed and the database's reason; the list
// reloads showing what is stored, and a failed insert selects no other row.
TEST_P(RecordListsTest, RefusedWritesSayWhatFailedAndWhy) {
    const int64_t a = AddRow(Values("good"));
    const int64_t bad = AddRow(Values("bad"));
    const QString table = Kind().table, first = Kind().columns.front();
    for (const char* when : {"insert", "update", "delete"})
        ASSERT_TRUE(Exec(QString("create trigger refuse_%1 before %1 on %2 when %3.%4 = 'bad' "
                                 "begin select raise(abort, 'refused'); end")
                             .arg(when, table, QString(when) == "delete" ? "old" : "new", first)));
    Open();
    Select(a);
    // A refused write keeps the editor open with what was typed: the user cancels it.
    const auto fillThenCancel = [&](QDialog& w) {
        Fill(Values("bad"))(w);
        EXPECT_FALSE(Ended(w));
        Button(w, "cancel").click();
    };
    ui.OnWindow(Kind().newTitle, fillThenCancel);
    ui.Answer("The new " + Kind().noun + " could not be stored.\n\nrefused", "OK");
    ASSERT_TRUE(Choose("Create"));
    EXPECT_EQ(tv::CurrentKey(Grid()), kit::Value(a)); // no other row selected

    ui.OnWindow(Kind().editTitle, fillThenCancel);
    ui.Answer("The " + Kind().noun + " could not be changed.\n\nrefused", "OK");
    ASSERT_TRUE(Choose("Edit"));
    EXPECT_EQ(tv::Value(Grid(), Grid().CurrentRow(), 0),
              kit::Value("good")); // the reload shows what is stored

    Select(bad);
    ui.Answer("Delete " + Kind().noun + " ?", "&Yes");
    ui.Answer("The " + Kind().noun + " could not be deleted.\n\nrefused", "OK");
    ASSERT_TRUE(Choose("Remove"));
    EXPECT_EQ(Stored(), (Table{WithId(a, Values("good")), WithId(bad, Values("bad"))}));
    EXPECT_EQ(tv::Count(Grid()), 2);
    EXPECT_FALSE(ui.Pending());
}

// The grid reads its table row by row: a damaged page half-way is told, and no row is shown as
// if the rows before it were the table.
TEST_P(RecordListsTest, ADamagedPageSaysTheListCouldNotBeRead) {
    ASSERT_TRUE(session.Begin());
    for (int i = 0; i < 400; ++i)
        AddRow(Values(QString(200, QChar('a' + i % 26))));
    ASSERT_TRUE(session.Commit());
    DamageMiddlePage(Kind().table);
    ui.Answer("The list could not be read: database disk image is malformed", "OK");
    Open();
    EXPECT_EQ(tv::Count(Grid()), 0);
    EXPECT_FALSE(ui.Pending());
}

INSTANTIATE_TEST_SUITE_P(Lists, RecordListsTest, ::testing::ValuesIn(kinds),
                         [](const ::testing::TestParamInfo<RecordListKind>& p) {
                             return std::string(p.param.name);
                         });

// ---- what each list has of its own

class RecordEditorTest : public TestDb {
protected:
    void SetUp() override {
        TestDb::SetUp();
        OpenDatabase(false);
    }
    ScriptedUi ui;
};

TEST_F(RecordEditorTest, LocationEditorTakesEnterAndTabIntoTheLabel) {
    LocationsDlg dlg(session);
    ui.OnWindow("Location", [](QDialog& w) {
        kit::LineEdit& label = dynamic_cast<LocationDlg&>(w).LE_Label;
        QTest::keyClicks(&label, "Shelf");
        QTest::keyClick(&label, Qt::Key_Return);
        EXPECT_FALSE(Ended(w)) << "Enter in the label must not confirm";
        QTest::keyClicks(&label, "top");
        QTest::keyClick(&label, Qt::Key_Tab);
        QTest::keyClicks(&label, "left");
        dynamic_cast<LocationDlg&>(w).ok.click();
    });
    ASSERT_TRUE(tv::Choose(dlg.TAB_locations, "Create"));
    EXPECT_EQ(Scalar("select LABEL from LOCATION"), kit::Value("Shelf\ntop\tleft"));
}

TEST_F(RecordEditorTest, OriginEditorTabMovesBetweenFieldsAndEnterStaysInside) {
    OriginsDlg dlg(session);
    ui.OnWindow("New origin", [](QDialog& w) {
        auto& e = dynamic_cast<OriginDlg&>(w);
        w.show(); // the focus moves only in a shown window
        e.LE_Name.setFocus();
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
        EXPECT_FALSE(Ended(w)) << "Enter inside a field must not confirm";
        QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(w.focusWidget(), &e.ok);
        QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(w.focusWidget(), &e.cancel);
        EXPECT_TRUE(e.LE_Name.tabChangesFocus());
        e.ok.click();
    });
    ASSERT_TRUE(tv::Choose(dlg.TAB_origins, "Create"));
    EXPECT_EQ(Rows("select NAME, ORIGIN, COMMENTARY from ORIGIN"),
              (Table{{"Bob\nSmith", "Flea market", "Works\nmostly"}}));
}

} // namespace

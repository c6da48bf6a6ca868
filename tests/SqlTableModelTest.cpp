// The list bound to one table: its model reads the table and writes each confirmed row; its view
// edits a whole row in place, confirms it with Enter or by leaving it, cancels it with Escape.

#include "kit/ui/SqlTableModel.h"
#include "kit/sql/Session.h"
#include "kit/ui/EditString.h"
#include "kit/ui/FieldDelegate.h"
#include "kit/ui/TableView.h"
#include "tests/support/Grids.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestDb.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

using kit::Value;

namespace {

// The statements the model runs, without those of triggers.
int Trace(unsigned, void* log, void*, void* sql) {
    // For this event SQLite hands over the statement's text with its parameters still as question
    // marks, so the log never shows bound values. For a statement run by a trigger it passes a
    // comment starting with "--" instead.
    const QString text = QString::fromUtf8(static_cast<const char*>(sql));
    if (!text.startsWith("--"))
        static_cast<QStringList*>(log)->append(text);
    return 0;
}

// Binds a view and a model to a small table in the fixture's file. The key follows insertion, so
// pear is ID 1 and apple is ID 2, but ordering by A puts apple in row 0. SetUp does not load the
// model: a test calls Query itself, after any change it needs to make to the table first.
class SqlTableModelTest : public TestDb {
protected:
    void SetUp() override {
        TestDb::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(session.Open(Path()));
        ASSERT_TRUE(Exec("create table T(ID integer primary key, A text, B text)"));
        ASSERT_TRUE(Exec("create table LOG(WHAT text)"));
        // Fires when an update names B in its SET list, even if the value stays the same. An entry
        // in LOG therefore reveals that a column was written needlessly.
        ASSERT_TRUE(Exec("create trigger T_B after update of B on T begin insert into LOG values('B'); end"));
        ASSERT_TRUE(Exec("insert into T(A, B) values('pear', 'x'), ('apple', 'y')"));
        model = std::make_unique<kit::SqlTableModel>(session);
        model->SetTable(T);
        model->SetKey(ID);
        model->AddColumn(A, "A", true);
        model->AddColumn(B, "B", true);
        model->SetOrderBy(A);
        // Watches the model's signals and answers throughout the test and aborts at the first
        // breach of Qt's model rules.
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        view.setModel(model.get());
        for (int c = 0; c < 2; ++c)
            view.setItemDelegateForColumn(c, new kit::FieldDelegate(
                                                 [c](QWidget* parent) {
                                                     auto* edit = new kit::EditString(parent);
                                                     edit->setObjectName(c == 0 ? "aEdit" : "bEdit");
                                                     return edit;
                                                 },
                                                 &view));
        // Size and visibility matter to the tests that click at a cell's rectangle or compare
        // column widths.
        view.resize(300, 200);
        view.show();
        // Comes last, so that the statements above do not enter the log. Later reads and the
        // test's own statements do enter it, which is why tests clear the log just before the step
        // they examine.
        sqlite3_trace_v2(session.Handle(), SQLITE_TRACE_STMT, Trace, &log);
    }
    void TearDown() override {
        // The order matters: tracing stops while the log it writes to still exists, the view lets
        // go of the model, and the tester goes before the model it watches.
        sqlite3_trace_v2(session.Handle(), 0, nullptr, nullptr);
        view.setModel(nullptr);
        tester.reset();
        model.reset();
        QLocale::setDefault(QLocale::c());
        TestDb::TearDown();
    }

    kit::EditString& Edit(int column) { return tv::EditorAt<kit::EditString>(view, column); }
    // Appends a row with its editors open, as the lists' Insert does.
    void Insert() {
        // A failed ASSERT in here ends only this helper; the calling test carries on.
        const int row = model->AddRow();
        ASSERT_GE(row, 0);
        ASSERT_TRUE(view.EditRow(row));
    }
    // Reads the shown texts in the model's current row order, so it reflects sorting.
    QStringList Column(int c) const {
        QStringList out;
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->Text(r, c);
        return out;
    }

    const kit::SqlId T{"T"}, ID{"ID"}, A{"A"}, B{"B"};
    kit::TableView view;
    std::unique_ptr<kit::SqlTableModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    // The traced statements, not to be confused with the LOG table that the trigger fills.
    QStringList log;
};

} // namespace

TEST_F(SqlTableModelTest, LoadsOrderedAndWritesEachConfirmedRowInItsOwnTransaction) {
    ASSERT_TRUE(model->Query());
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->Text(0, 0), "apple");
    EXPECT_EQ(model->Key(0).ToInt(), 2);
    // The key role is asked of column 1 here: the key belongs to the row and is not itself a shown
    // column.
    EXPECT_EQ(model->index(0, 1).data(kit::SqlTableModel::KeyRole).value<Value>().ToInt(), 2);
    EXPECT_EQ(model->index(0, 0).data(Qt::EditRole).value<Value>(), Value("apple"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "B");

    log.clear();
    Insert();
    // The row exists only in the model until it is confirmed.
    ASSERT_TRUE(model->IsPendingNew());
    QTest::keyClicks(&Edit(0), "it's \"x\"");
    QTest::keyClick(&Edit(0), Qt::Key_Return);
    EXPECT_FALSE(view.IsEditing());
    EXPECT_FALSE(model->IsPending());
    // The typed quotes do not appear, because the values are bound and not written into the
    // statement.
    EXPECT_EQ(log, (QStringList{"BEGIN IMMEDIATE;", "insert into T(A,B) values(?,?)", "COMMIT;"}));
    const Value id = Scalar("select ID from T where A = ?", {"it's \"x\""});
    ASSERT_FALSE(id.IsNull());
    // The new row stays at the end as row 2, although its text would sort between apple and pear.
    EXPECT_EQ(model->Key(2).ToInt64(), id.ToInt64()); // the new ID is read back into the row

    // Only what changed is written: B is not touched, so its trigger does not fire.
    log.clear();
    ASSERT_TRUE(view.EditRow(0));
    EXPECT_EQ(Edit(0).text(), "apple");
    EXPECT_EQ(Edit(1).text(), "y"); // every editable cell of the row at once
    Edit(0).setText("apricot");
    ASSERT_TRUE(view.SubmitRow());
    // The stored value is checked under the write lock, before the write.
    EXPECT_EQ(log, (QStringList{"BEGIN IMMEDIATE;", "select A from T where ID = ?",
                                "update T set A = ? where ID = ?", "COMMIT;"}));
    EXPECT_EQ(Scalar("select A from T where ID = 2").ToText(), "apricot");
    // Shows from the database's side that the update did not name B.
    EXPECT_EQ(Scalar("select count(*) from LOG").ToInt(), 0);
    // An edit that changes nothing writes nothing.
    log.clear();
    ASSERT_TRUE(view.EditRow(0));
    QTest::keyClick(&Edit(1), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(view.IsEditing());
    // Not even a transaction is opened, so confirming an untouched row takes no write lock.
    EXPECT_TRUE(log.isEmpty());
    // The same row edited again is checked against what it wrote last.
    ASSERT_TRUE(view.EditRow(0));
    // The stored value is now "apricot". A check against the "apple" first loaded would wrongly
    // see a change made by someone else.
    Edit(0).setText("avocado");
    ASSERT_TRUE(view.SubmitRow());
    EXPECT_EQ(Scalar("select A from T where ID = 2").ToText(), "avocado");
}

TEST_F(SqlTableModelTest, EscapeGivesTheRowBackAndDropsARowOnlyBeingAdded) {
    ASSERT_TRUE(model->Query());
    log.clear();
    ASSERT_TRUE(view.EditRow(1));
    Edit(0).setText("changed");
    QTest::keyClick(&Edit(0), Qt::Key_Tab); // on to the next cell of the row
    EXPECT_EQ(view.focusWidget(), &Edit(1));
    QTest::keyClick(&Edit(1), Qt::Key_Escape);
    EXPECT_FALSE(view.IsEditing());
    // The text typed before Tab is given up as well: Escape in one cell cancels the whole row.
    EXPECT_EQ(model->Text(1, 0), "pear");
    Insert();
    EXPECT_EQ(model->rowCount(), 3);
    // Starting a new row also makes it the current one.
    EXPECT_EQ(view.CurrentRow(), 2);
    QTest::keyClicks(&Edit(0), "never");
    QTest::keyClick(&Edit(0), Qt::Key_Escape);
    EXPECT_EQ(model->rowCount(), 2);
    // Covers both halves of the test: neither the cancelled edit nor the dropped row reached the
    // database.
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(SqlTableModelTest, LeavingTheRowConfirmsItAndAFailedWriteKeepsTheCursorAndTheTyping) {
    ASSERT_TRUE(model->Query());
    ASSERT_TRUE(view.EditRow(0));
    Edit(0).setText("banana");
    const QRect second = view.visualRect(model->index(1, 1));
    // The click lands on another row, so the open row is written before the cursor moves.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_FALSE(view.IsEditing());
    EXPECT_EQ(view.CurrentRow(), 1);
    EXPECT_EQ(Scalar("select A from T where ID = 2").ToText(), "banana");

    // Created only now, because the first half of the test needs its update to succeed. From here
    // on every update of T fails.
    ASSERT_TRUE(Exec("create trigger T_NO before update on T begin select raise(abort, 'no'); end"));
    ScriptedUi ui;
    // The answer is set up beforehand, since the message appears inside the call that fails.
    ui.Answer("Can't update record.", "OK");
    ASSERT_TRUE(view.EditRow(1));
    Edit(0).setText("plum");
    // Moving the cursor tries to write the open row. The write fails, so the move is refused and
    // the editor stays on row 1 with its text.
    view.SetCurrentRow(0);
    EXPECT_TRUE(view.IsEditing());
    EXPECT_EQ(view.EditedRow(), 1);
    EXPECT_EQ(view.CurrentRow(), 1);
    EXPECT_EQ(Edit(0).text(), "plum");
}

TEST_F(SqlTableModelTest, FailedWriteRollsBackShowsTheErrorAndTheReloadShowsWhatIsStored) {
    ASSERT_TRUE(
        Exec("create trigger T_NO before insert on T begin select raise(abort, 'no more rows'); end"));
    ASSERT_TRUE(model->Query());
    ScriptedUi ui;
    ui.Answer("Can't insert record.", "OK");
    Insert();
    Edit(0).setText("kiwi");
    log.clear();
    QTest::keyClick(&Edit(0), Qt::Key_Return);
    // raise(abort) undoes the statement but leaves the transaction open, so the model has to roll
    // back itself or the write lock would stay held.
    EXPECT_EQ(log, (QStringList{"BEGIN IMMEDIATE;", "insert into T(A,B) values(?,?)", "ROLLBACK;"}));
    ASSERT_EQ(ui.Prompts().size(), 1);
    EXPECT_EQ(ui.Prompts()[0].title, "Database error");
    EXPECT_TRUE(ui.Prompts()[0].details.contains("no more rows"));
    EXPECT_TRUE(ui.Prompts()[0].details.contains("insert into T(A,B) values(?,?)"));
    // The typed row is still open for the user; a reload does not try it a second time.
    EXPECT_TRUE(view.IsEditing());
    EXPECT_EQ(Edit(0).text(), "kiwi");
    // Reloading drops the unsaved row, so the count returns from three to the two stored rows.
    ASSERT_TRUE(model->Query());
    EXPECT_FALSE(view.IsEditing());
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(Scalar("select count(*) from T").ToInt(), 2);
}

TEST_F(SqlTableModelTest, ReadOnlyFileGivesTheErrorForEveryWrite) {
    // The fixture's session is reopened on the same file, and the model made in SetUp goes on
    // working through it.
    ReopenReadOnly();
    ASSERT_TRUE(model->Query());
    ScriptedUi ui;
    ASSERT_TRUE(view.EditRow(0));
    Edit(0).setText("changed");
    ui.Answer("Can't update record.", "OK");
    EXPECT_FALSE(view.SubmitRow());
    // After the failed write the row is still open, and it takes a revert to bring the stored text
    // back.
    view.RevertRow();
    EXPECT_EQ(model->Text(0, 0), "apple");
    ui.Answer("Can't delete record.", "OK");
    EXPECT_FALSE(model->RemoveRow(0));
    // A row leaves the list only when its deletion succeeded.
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(Scalar("select count(*) from T").ToInt(), 2);
    EXPECT_TRUE(ui.Prompts().back().details.contains("readonly"));
}

TEST_F(SqlTableModelTest, RemovalDeletesInOneTransactionAndARowRemovedMeanwhileGoesToo) {
    ASSERT_TRUE(model->Query());
    log.clear();
    ASSERT_TRUE(model->RemoveRow(0));
    EXPECT_EQ(log, (QStringList{"BEGIN IMMEDIATE;", "delete from T where ID = ?", "COMMIT;"}));
    EXPECT_EQ(Scalar("select count(*) from T where A = 'apple'").ToInt(), 0);
    ASSERT_EQ(model->rowCount(), 1);
    // Deletes the rows behind the model's back, so the list still shows one that is no longer
    // stored.
    ASSERT_TRUE(Exec("delete from T"));
    ScriptedUi ui;
    ui.AnswerContaining("removed meanwhile", "OK");
    // Counts as success although nothing was deleted: the user is told, and the row leaves the
    // list as asked.
    EXPECT_TRUE(model->RemoveRow(0));
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(SqlTableModelTest, ReadFailureShowsNoRowAndSaysWhy) {
    // The model was set up while the table existed, so the failure shows up only when Query runs
    // its select.
    ASSERT_TRUE(Exec("drop table T"));
    ScriptedUi ui;
    ui.AnswerContaining("The list could not be read: ", "OK");
    EXPECT_FALSE(model->Query());
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_FALSE(ui.Pending());
}

TEST_F(SqlTableModelTest, SortsByShownTextInLanguageOrderStablyAndKeepsItThroughReloads) {
    ASSERT_TRUE(Exec("delete from T"));
    // The two equal texts get different IDs, 1 and 6 in the emptied table, by which they can be
    // told apart after sorting.
    for (const char* n : {"b", "Z", "é", "a", "e", "b", "A"})
        ASSERT_TRUE(Exec("insert into T(A) values(?)", {n}));
    ASSERT_TRUE(model->Query());
    view.setSortingEnabled(true);
    view.sortByColumn(0, Qt::AscendingOrder);
    // Comparing by character code would put "Z" before "a" and "é" last. Language order keeps the
    // letter's case and accent next to its base letter.
    EXPECT_EQ(Column(0), (QStringList{"a", "A", "b", "b", "e", "é", "Z"}));
    const int64_t firstB = model->Key(2).ToInt64();
    EXPECT_LT(firstB, model->Key(3).ToInt64()); // equal texts keep their order
    view.sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(Column(0), (QStringList{"Z", "é", "e", "b", "b", "A", "a"}));
    // The earlier "b" is still the upper one. Descending order is therefore not the ascending list
    // turned over, which would have swapped the two.
    EXPECT_EQ(model->Key(3).ToInt64(), firstB);
    // The reload reads in the SetOrderBy order again, and the order chosen in the view has to be
    // applied on top of it.
    ASSERT_TRUE(model->Query());
    EXPECT_EQ(Column(0), (QStringList{"Z", "é", "e", "b", "b", "A", "a"}));
    EXPECT_EQ(view.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(SqlTableModelTest, MenuItemsAnswerTheirKeysAndTheEditItemTheDoubleClick) {
    ASSERT_TRUE(model->Query());
    QStringList ran;
    // An action of kind Other stays enabled without a current row; Remove and Edit are greyed
    // until there is one.
    QObject::connect(view.AddRowAction(kit::RowAction::Other, "Open"), &QAction::triggered,
                     [&] { ran << "open"; });
    QObject::connect(view.AddRowAction(kit::RowAction::Remove, "Drop"), &QAction::triggered,
                     [&] { ran << "drop"; });
    int edited = 0;
    QObject::connect(view.AddRowAction(kit::RowAction::Edit, "Change"), &QAction::triggered,
                     [&] { ++edited; });
    // Focus alone chooses nothing; the first arrow key goes to the first row.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    // Qt's item views make the first item current when they receive focus without one, so this
    // behaviour has to be held back.
    QApplication::sendEvent(&view, &focus);
    EXPECT_EQ(view.CurrentRow(), -1);
    QTest::keyClick(&view, Qt::Key_Return); // no row: nothing
    EXPECT_EQ(edited, 0);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.CurrentRow(), 0);
    // -1 means no current row.
    view.SetCurrentRow(-1);
    EXPECT_EQ(tv::MenuItems(view), (QStringList{"Open", "[x] Drop", "[x] Change"}));
    EXPECT_FALSE(tv::Choose(view, "Drop"));
    EXPECT_TRUE(tv::Choose(view, "Open"));
    QTest::keyClick(&view, Qt::Key_Delete); // greyed without a row
    view.SetCurrentRow(1);
    QTest::keyClick(&view, Qt::Key_Delete);
    // One "drop" in all: neither the menu choice nor the Delete key ran it while no row was
    // current.
    EXPECT_EQ(ran, (QStringList{"open", "drop"}));
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(&view, Qt::Key_F2);
    // Return, the keypad's Enter and F2 each run the edit action once.
    EXPECT_EQ(edited, 3);
    const QRect first = view.visualRect(model->index(0, 0));
    // The double click first makes the clicked row current, here moving from row 1 to row 0, and
    // then runs the edit action as the fourth time.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(edited, 4);
    EXPECT_EQ(view.CurrentRow(), 0);
}

TEST_F(SqlTableModelTest, ColumnsShareTheWidthInTheirProportionsUntilTheUserDragsThem) {
    view.SetColumnShares({3, 1});
    const double w0 = view.columnWidth(0), w1 = view.columnWidth(1);
    // Shares of 3 and 1 give the first column 3 / 4 of the width. The tolerance allows for
    // rounding to whole pixels.
    EXPECT_NEAR(w0 / (w0 + w1), 0.75, 0.02);
    EXPECT_EQ(view.columnWidth(0) + view.columnWidth(1), view.viewport()->width());
    // Resizing a section from code stands in for the user's drag, after which ColumnShares reports
    // the new proportions.
    view.horizontalHeader()->resizeSection(0, 50);
    const std::vector<int> dragged = view.ColumnShares();
    view.resize(600, 200);
    // After the window grows, the ratio has to follow the dragged shares. A value near 3 would
    // mean that the original ones were still applied.
    EXPECT_NEAR(double(view.columnWidth(0)) / view.columnWidth(1), double(dragged[0]) / dragged[1], 0.05);
}

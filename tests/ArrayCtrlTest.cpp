/*
 * Drives the grid control as a user and as a program would: filling, sorting, editing in place,
 * menu keys and controls placed in rows. The fixture gives most tests a shown grid with a key and
 * two columns, one with a text editor and one that shows numbers as words; tests that need other
 * columns build their own grid. Checks look at both sides, the value kept in a cell and the text
 * shown for it. Mouse and key events are sent to the widgets directly, so no person or script is
 * needed.
 */
#include "kit/ui/ArrayCtrl.h"
#include "kit/ui/ArrayModel.h"
#include "kit/ui/Convert.h"
#include "kit/ui/Display.h"
#include "kit/ui/DropList.h"
#include "kit/ui/EditString.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

using kit::Value;

namespace {

// Shows numbers as words, so that an order by shown text differs from an order by value.
class Words : public kit::Convert {
public:
    // 3 gives "three"; null or a number outside 0 to 5 gives a null value, which the grid shows as
    // empty text.
    Value Format(const Value& v) const override {
        static const char* words[] = {"zero", "one", "two", "three", "four", "five"};
        const int n = v.ToInt(-1);
        return v.IsNull() || n < 0 || n > 5 ? Value() : Value(words[n]);
    }
};

// Records what it was asked to paint.
class Recorder : public kit::Display {
public:
    void Paint(QPainter&, const QRect&, const Value& v, QColor, QColor, int) const override {
        painted.push_back(v.ToText());
    }
    // Mutable because Paint() is const and still has to record.
    mutable QStringList painted;
};

// A value control that is not a QLineEdit, for the per-row controls.
class IntBox : public QWidget, public kit::DataCtrl {
public:
    // The value is a plain member and changing it tells nobody: a test that plays the user must
    // call WhenChanged() itself.
    Value GetData() const override { return value; }
    void SetData(const Value& v) override { value = v; }
    Value value;
};

// Two ways of counting columns meet in these tests. Get() and Set() count the cells of a row with
// the key first: 0 the key, 1 the name, 2 the number. Sort(), GetShownText(), SetDisplay(),
// CtrlAt() and the model count visible columns: 0 the name, 1 the number. So Get(0, 2) and
// GetShownText(0, 1) speak of the same cell.
class ArrayCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The default locale belongs to the whole process, so TearDown() sets the C locale again
        // for the tests that follow.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        key = grid.AddKey();
        grid.AddColumn("Name", 2).Edit(nameEdit);
        grid.AddColumn("Number", 1).SetConvert(words);
        grid.resize(400, 300);
        grid.show();
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    void AddNames(std::initializer_list<const char*> names) {
        // Ids go on from the row count: three names on an empty grid get 1, 2 and 3. The number
        // cell is left out.
        int id = grid.GetCount() + 1;
        for (const char* n : names)
            grid.Add({id++, n});
    }
    QStringList Column(int visible) const {
        QStringList out;
        for (int r = 0; r < grid.GetCount(); ++r)
            out << grid.GetShownText(r, visible);
        return out;
    }

    // The grid is given the converter and the editor by reference. Members are destroyed in
    // reverse order, so both must stay declared before it to outlive it.
    Words words;
    kit::EditString nameEdit;
    kit::ArrayCtrl grid;
    int key = -1;
};

} // namespace

TEST_F(ArrayCtrlTest, ModelStaysConsistentThroughEveryChange) {
    // Checks the model at each change it signals and, in Fatal mode, ends the process at the first
    // mistake. It has to exist before the first row is added.
    QAbstractItemModelTester tester(&grid.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    AddNames({"b", "a", "c"});
    std::vector<std::vector<Value>> bulk;
    for (int i = 0; i < 50; ++i)
        bulk.push_back({100 + i, QString("n%1").arg(i), i % 6});
    grid.AddRows(std::move(bulk));
    grid.Insert(1, {7, "inserted"});
    grid.Set(0, 1, "renamed");
    // Edits go through the model whole, as values; anything else is refused.
    kit::ArrayModel& m = grid.Model();
    // Row 1 is the row just inserted; visible column 0 is its cell 1.
    EXPECT_TRUE(m.setData(m.index(1, 0), QVariant::fromValue(Value("edited"))));
    EXPECT_EQ(grid.Get(1, 1), Value("edited"));
    EXPECT_EQ(m.index(1, 0).data(Qt::EditRole).value<Value>(), Value("edited"));
    EXPECT_FALSE(m.setData(m.index(1, 0), QVariant::fromValue(Value("x")), Qt::DisplayRole));
    // Gives the sorts and the removal below a current row to carry along.
    grid.SetCursor(3);
    grid.Sort(0, false);
    grid.Sort(1, true);
    grid.Remove(0);
    // 3 names + 50 bulk rows + 1 inserted - 1 removed.
    ASSERT_EQ(grid.GetCount(), 53);
    grid.Clear();
    EXPECT_EQ(grid.GetCount(), 0);
    EXPECT_FALSE(grid.IsCursor());
}

TEST_F(ArrayCtrlTest, CellsAnswerTextColoursAndAccessibleText) {
    // The numbers are the text colour, then the background; 0x008000 has 0x80 in its middle byte,
    // hence green 128.
    grid.Add({1, Value(kit::AttrText{"Working", 0xFFFFFF, 0x008000}), 3});
    grid.Add({2, Value(kit::AttrText{"Plain", -1, -1}), Value()});
    const kit::ArrayModel& m = grid.Model();
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::AccessibleTextRole).toString(), "Number");
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), "Working");
    EXPECT_EQ(m.data(m.index(0, 0), Qt::AccessibleTextRole).toString(), "Working");
    EXPECT_EQ(m.data(m.index(0, 0), Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 255, 255));
    EXPECT_EQ(m.data(m.index(0, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 128, 0));
    // -1 leaves the grid's own colours.
    EXPECT_FALSE(m.data(m.index(1, 0), Qt::ForegroundRole).isValid());
    EXPECT_FALSE(m.data(m.index(1, 0), Qt::BackgroundRole).isValid());
    // A converted column shows the converted text, but keeps the value.
    EXPECT_EQ(grid.GetShownText(0, 1), "three");
    EXPECT_EQ(grid.Get(0, 2).ToInt(), 3);
    EXPECT_EQ(grid.GetShownText(1, 1), "");
}

TEST_F(ArrayCtrlTest, SortsByShownTextInLanguageOrderStablyWithTheMark) {
    // Values 1..5 shown as words: by text five, four, one, three, two.
    for (int i = 1; i <= 5; ++i)
        grid.Add({i, QString("r%1").arg(i), i});
    // The first toggle on a column sorts upwards, the next one on the same column downwards.
    grid.ToggleSort(1);
    EXPECT_EQ(Column(1), (QStringList{"five", "four", "one", "three", "two"}));
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_TRUE(grid.horizontalHeader()->isSortIndicatorShown());
    grid.ToggleSort(1);
    EXPECT_EQ(Column(1), (QStringList{"two", "three", "one", "four", "five"}));
    EXPECT_TRUE(grid.IsSortDescending());

    // Language order, not code points; equal texts keep the order they had.
    grid.Clear();
    int id = 1;
    // The ids follow this order, so the two "b" are 1 and 6. By code points the result would be A,
    // Z, a, b, b, e, é.
    for (const char* n : {"b", "Z", "é", "a", "e", "b", "A"})
        grid.Add({id++, n});
    grid.Sort(0, false);
    EXPECT_EQ(Column(0), (QStringList{"a", "A", "b", "b", "e", "é", "Z"}));
    EXPECT_EQ(grid.Get(2, key).ToInt(), 1); // the first "b" stays first
    EXPECT_EQ(grid.Get(3, key).ToInt(), 6);
    grid.Sort(0, true);
    // Downwards the rows are Z, é, e, b, b, A, a, with the "b" at 3 and 4. Merely reversing the
    // upward order would put id 6 first.
    EXPECT_EQ(grid.Get(3, key).ToInt(), 1); // and still first among equals when descending
}

TEST_F(ArrayCtrlTest, HeaderClickRunsTheHandlerAndTheMarkFollowsTheOrderOnly) {
    AddNames({"b", "a"});
    int clicked = -1;
    grid.WhenHeaderClick = [&](int c) { clicked = c; };
    bool nameClicked = false;
    // The handler of a column runs beside the one of the whole grid, and sorting happens only
    // because this one asks for it.
    grid.ColumnAt(0).WhenHeaderClick = [&] {
        nameClicked = true;
        grid.ToggleSort(0);
    };
    QHeaderView* header = grid.horizontalHeader();
    const QPoint name(header->sectionViewportPosition(0) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, name);
    EXPECT_TRUE(nameClicked);
    EXPECT_EQ(clicked, 0);
    EXPECT_EQ(Column(0), (QStringList{"a", "b"}));
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // A column without a sort handler does not move the mark.
    const QPoint number(header->sectionViewportPosition(1) + 5, header->height() / 2);
    // QHeaderView moves a visible sort mark on a click by itself, so the grid has to bring it back
    // to the sorted column.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, number);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
}

TEST_F(ArrayCtrlTest, EnterAcceptsEscapeCancelsAndANewRowGoesOnCancel) {
    AddNames({"Alpha"});
    int accepted = 0;
    int cancelled = 0;
    // Asked before an edit is taken over; true lets it through.
    grid.WhenAcceptEdit = [&] {
        ++accepted;
        return true;
    };
    QObject::connect(&grid, &kit::ArrayCtrl::editCancelled, [&] { ++cancelled; });
    grid.SetCursor(0);
    ASSERT_TRUE(grid.StartEdit());
    EXPECT_TRUE(nameEdit.isVisible());
    EXPECT_EQ(nameEdit.text(), "Alpha");
    // The editor covers exactly the cell it edits.
    EXPECT_EQ(nameEdit.geometry(), grid.visualRect(grid.Model().index(0, 0)));
    nameEdit.selectAll();
    QTest::keyClicks(&nameEdit, "Beta");
    QTest::keyClick(&nameEdit, Qt::Key_Return);
    EXPECT_FALSE(grid.IsEdit());
    EXPECT_FALSE(nameEdit.isVisible());
    EXPECT_EQ(grid.Get(0, 1).ToText(), "Beta");
    EXPECT_EQ(accepted, 1);

    ASSERT_TRUE(grid.StartEdit(0));
    nameEdit.selectAll();
    QTest::keyClicks(&nameEdit, "Gamma");
    QTest::keyClick(&nameEdit, Qt::Key_Escape);
    EXPECT_FALSE(grid.IsEdit());
    EXPECT_EQ(grid.Get(0, 1).ToText(), "Beta");
    EXPECT_EQ(cancelled, 1);

    // Adds an empty row at the end and opens its editor. Escape then takes the whole row away, not
    // just the text, and WhenAcceptEdit is not asked: accepted stays at 1.
    ASSERT_TRUE(grid.DoAppend());
    EXPECT_TRUE(grid.IsEditingNewRow());
    EXPECT_EQ(grid.GetCount(), 2);
    EXPECT_EQ(grid.GetCursor(), 1);
    QTest::keyClicks(&nameEdit, "Delta");
    QTest::keyClick(&nameEdit, Qt::Key_Escape);
    EXPECT_EQ(grid.GetCount(), 1);
    EXPECT_EQ(accepted, 1);
}

TEST_F(ArrayCtrlTest, MovingToAnotherRowAcceptsARefusedEditStays) {
    AddNames({"Alpha", "Beta"});
    bool refuse = true;
    grid.WhenAcceptEdit = [&] { return !refuse; };
    ASSERT_TRUE(grid.StartEdit(0));
    nameEdit.setText("Changed");
    // Leaving the row tries to accept the edit. As that is refused, the edit stays open and the
    // cursor remains on row 0.
    grid.SetCursor(1);
    EXPECT_TRUE(grid.IsEdit());
    EXPECT_EQ(grid.GetEditRow(), 0);
    EXPECT_EQ(grid.GetCursor(), 0);
    refuse = false;
    // The same move by mouse, aimed at the number column of the other row and so clear of the open
    // editor.
    const QRect second = grid.visualRect(grid.Model().index(1, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_FALSE(grid.IsEdit());
    EXPECT_EQ(grid.GetCursor(), 1);
    EXPECT_EQ(grid.Get(0, 1).ToText(), "Changed");
}

TEST_F(ArrayCtrlTest, AnEditorThatKeepsEnterDecidesItself) {
    AddNames({"Alpha"});
    int entered = 0;
    // With a receiver connected to enterPressed, Return no longer ends the edit, as it does in the
    // tests without one; AcceptEdit() has to be called.
    QObject::connect(&nameEdit, &kit::EditString::enterPressed, [&] { ++entered; });
    ASSERT_TRUE(grid.StartEdit(0));
    QTest::keyClick(&nameEdit, Qt::Key_Return);
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(grid.IsEdit());
    EXPECT_TRUE(grid.AcceptEdit());
}

TEST_F(ArrayCtrlTest, DropListEditorGivesTheKeyAndTheColumnShowsItsText) {
    kit::DropList list;
    kit::ArrayCtrl g;
    g.AddKey();
    g.AddColumn("Number").SetConvert(words).Edit(list);
    list.Add(2, "two");
    list.Add(4, "four");
    g.Add({1, 2});
    ASSERT_TRUE(g.StartEdit(0));
    EXPECT_EQ(list.currentText(), "two");
    list.setCurrentIndex(1);
    // QComboBox emits activated() for a user's choice but not for setCurrentIndex(), so the test
    // emits it.
    emit list.activated(1);
    ASSERT_TRUE(g.AcceptEdit());
    EXPECT_EQ(g.Get(0, 1).ToInt(), 4);
    EXPECT_EQ(g.GetShownText(0, 0), "four");
}

TEST_F(ArrayCtrlTest, MenuItemsAnswerTheirKeysEnterAndDoubleClick) {
    AddNames({"Alpha", "Beta"});
    QStringList ran;
    grid.AddAction(kit::RowAction::Other, "Open", [&] { ran << "open"; });
    grid.AddAction(kit::RowAction::Remove, "Drop", [&] { ran << "drop"; });
    int edited = 0;
    // Edit and Remove need a current row and are greyed without one, the "[x]" below; Other can be
    // chosen at any time.
    grid.AddAction(kit::RowAction::Edit, "Change", [&] { ++edited; });
    // Focus alone selects nothing; the first arrow key goes to the first row.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    // Sent straight to the grid, so the test doesn't depend on the window being active.
    QApplication::sendEvent(&grid, &focus);
    EXPECT_FALSE(grid.IsCursor());
    QTest::keyClick(&grid, Qt::Key_Return); // no row: nothing
    EXPECT_EQ(edited, 0);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.GetCursor(), 0);
    grid.KillCursor();
    EXPECT_EQ(grid.MenuItems(), (QStringList{"Open", "[x] Drop", "[x] Change"}));
    EXPECT_FALSE(grid.ChooseMenuItem("Drop"));
    EXPECT_TRUE(grid.ChooseMenuItem("Open"));
    QTest::keyClick(&grid, Qt::Key_Delete); // greyed without a row
    grid.SetCursor(1);
    QTest::keyClick(&grid, Qt::Key_Delete);
    // A single "drop": neither the refused menu item nor the Delete without a row ran it.
    EXPECT_EQ(ran, (QStringList{"open", "drop"}));
    QTest::keyClick(&grid, Qt::Key_Return);
    QTest::keyClick(&grid, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(&grid, Qt::Key_F2);
    // One each for Return, keypad Enter and F2.
    EXPECT_EQ(edited, 3);
    const QRect first = grid.visualRect(grid.Model().index(0, 0));
    // The double click moves the cursor from row 1 to row 0 before it edits.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(edited, 4);
    EXPECT_EQ(grid.GetCursor(), 0);
}

TEST_F(ArrayCtrlTest, PerRowControlsHoldTheCellValueAndCellsPaintThroughTheirDisplay) {
    kit::ArrayCtrl g;
    g.AddKey();
    std::vector<IntBox*> boxes;
    // Called once for each row added, so boxes[0] and boxes[1] belong to the rows in the order
    // they were added, wherever a sort puts them later.
    g.AddColumn("Colour").Margin(0).Ctrls([&](int) {
        boxes.push_back(new IntBox);
        return boxes.back();
    });
    Recorder recorder;
    g.Add({1, 255});
    g.Add({2, 65280});
    g.SetDisplay(1, 0, recorder);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1]->value.ToInt(), 65280);
    boxes[1]->value = 7; // the user changed the control
    boxes[1]->WhenChanged();
    EXPECT_EQ(g.Get(1, 1).ToInt(), 7);
    // The other direction: a value set in the cell reaches its control.
    g.Set(0, 1, 9);
    EXPECT_EQ(boxes[0]->value.ToInt(), 9);
    g.resize(200, 100);
    // grab() paints at once, without waiting for the event loop. Only row 1 was given the
    // recorder, so a single "7" is recorded.
    g.grab();
    EXPECT_EQ(recorder.painted, (QStringList{"7"}));
    EXPECT_EQ(boxes[0]->parentWidget(), g.viewport());
    // The controls follow their rows through a sort and go with them.
    g.Sort(0, false); // "7" before "9"
    EXPECT_EQ(g.CtrlAt(0, 0), boxes[1]);
    // Takes the row with "7" and its control, so boxes[1] must not be used from here on.
    g.Remove(0);
    EXPECT_EQ(g.CtrlAt(0, 0), boxes[0]);
    EXPECT_EQ(g.viewport()->findChildren<IntBox*>().size(), 1);
}

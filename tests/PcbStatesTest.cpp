/*
 * Drives the window of board states with simulated clicks and keys, then compares its model, its
 * painted pixels and the PCB_STATE table. Before a test's own steps run, the fixture opens a
 * database with the default states, shows the window and puts a model tester on its model. A
 * colour travels as one integer with red in the lowest byte, and -1 stands for no colour. The
 * table calls the text colour INK and the background PAPER, while the grid has the background in
 * column 1 and the text in column 2. Replies to windows and boxes are queued on the scripted user
 * before the click that opens them.
 */
#include "app/DUVO.h"
#include "kit/ui/Bar.h"
#include "kit/ui/ColorPusher.h"
#include "kit/ui/EditString.h"
#include "lists/CellDisplay.h"
#include "lists/PcbStateDlg.h"
#include "tests/support/MenuPath.h"
#include "tests/support/Grids.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestDb.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QColorDialog>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

using Table = std::vector<std::vector<kit::Value>>;

// Unpacks a stored colour, lowest byte first: 0x3020FF gives red 255, green 32, blue 48. Not meant
// for -1, whose masked bytes would all be 255 and read as white.
QColor Rgb(int color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

class PcbStatesTest : public TestDb {
protected:
    void SetUp() override {
        TestDb::SetUp();
        OpenDatabase(true); // the default states
        dlg = std::make_unique<PcbStateDlg>(session);
        dlg->show();
        // In Fatal mode a broken model rule aborts the run at the signal or call that broke it, in
        // whichever test happens to be running.
        tester = std::make_unique<QAbstractItemModelTester>(
            Grid().model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    // Undoes SetUp in reverse: the tester watches a model of the window, and the window was built
    // on the session, so each goes before what it depends on.
    void TearDown() override {
        tester.reset();
        dlg.reset();
        TestDb::TearDown();
    }

    kit::TableView& Grid() { return dlg->TAB_pcbStateArray; }
    PcbStatesModel& States() { return dlg->states; }
    // The label as the list shows it: its text in the row's colours, -1 for the list's own.
    kit::Value Colored(int row) {
        const QModelIndex at = States().index(row, PcbStatesModel::LABEL_COLUMN);
        const auto color = [&](int role) {
            const QVariant brush = at.data(role);
            if (!brush.canConvert<QBrush>())
                return -1;
            const QColor c = brush.value<QBrush>().color();
            // Packs the channels the opposite way to Rgb, so the result compares directly with the
            // stored INK and PAPER integers.
            return c.red() + 256 * c.green() + 65536 * c.blue();
        };
        return kit::Value(kit::AttrText{at.data(kit::SqlTableModel::WholeTextRole).toString(),
                                        color(Qt::ForegroundRole), color(Qt::BackgroundRole)});
    }
    // Finds the editor by its object name and dereferences the result unchecked, so that child
    // must exist when this is called.
    kit::EditString& LabelEdit() { return *dlg->findChild<kit::EditString*>("labelEdit"); }
    // The chooser of a row's "Background" (column 1) or "Text" (column 2) cell.
    kit::ColorPusher& Chooser(int row, int column) {
        return *dynamic_cast<kit::ColorPusher*>(Grid().indexWidget(States().index(row, column)));
    }
    void DoubleClick(int row, int column) {
        // visualRect answers in viewport coordinates, which is why the click goes to the viewport
        // and not to the grid itself.
        const QRect cell = Grid().visualRect(Grid().model()->index(row, column));
        QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Picks a colour in the "Colour" window that a click on the chooser opens.
    // An invalid colour picks "No colour"; `thenBox` is the box expected after the choice, if any.
    void PickColor(int row, int column, const QColor& color, const QString& thenBox = {},
                   const QString& button = "OK") {
        // The replies are queued first, in the order they are needed: the colour window, then the
        // box that may follow the choice. The click comes last because it sets both off.
        ui.OnWindow("Colour", [color](kit::TopWindow& w) {
            if (color.isValid())
                w.findChild<QColorDialog*>()->setCurrentColor(color);
            w.findChild<QAbstractButton*>(color.isValid() ? "ok" : "BTN_NoColor")->click();
        });
        if (!thenBox.isEmpty())
            ui.AnswerContaining(thenBox, button);
        QTest::mouseClick(&Chooser(row, column), Qt::LeftButton);
    }
    // The row comes back as label, text colour, background: the reverse of the grid's order for
    // the two colours.
    Table State(int64_t id) { return Rows("select LABEL, INK, PAPER from PCB_STATE where ID = ?", {id}); }
    // Reads what was really painted, from a picture of the viewport, so it also catches a delegate
    // that ignores correct model data.
    QColor PixelAt(int row, int column) {
        const QRect cell = Grid().visualRect(Grid().model()->index(row, column));
        return Grid().viewport()->grab().toImage().pixelColor(cell.left() + 1,
                                                              cell.center().y()); // clear of the text
    }

    ScriptedUi ui;
    std::unique_ptr<PcbStateDlg> dlg;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(PcbStatesTest, ShowsTheDefaultStatesInTheirColours) {
    EXPECT_EQ(dlg->windowTitle(), "PCB State");
    ASSERT_EQ(tv::Count(Grid()), 8);
    ASSERT_EQ(Grid().model()->columnCount(), 3);
    EXPECT_EQ(Grid().model()->headerData(0, Qt::Horizontal).toString(), "Label");
    EXPECT_EQ(Grid().model()->headerData(1, Qt::Horizontal).toString(), "Background");
    EXPECT_EQ(Grid().model()->headerData(2, Qt::Horizontal).toString(), "Text");
    // In the order of their ids, which is the order the defaults were made in.
    const Table stored = Rows("select ID, LABEL, INK, PAPER from PCB_STATE");
    for (int r = 0; r < 8; ++r) {
        // Here s holds ID, LABEL, INK, PAPER, so grid column 1 is compared with s[3] and column 2
        // with s[2].
        const auto& s = stored[r];
        const kit::AttrText colored{s[1].ToText(), s[2].ToInt(), s[3].ToInt()};
        EXPECT_EQ((std::vector<kit::Value>{States().Key(r), Colored(r), States().Get(r, 0),
                                           States().Get(r, 1), States().Get(r, 2)}),
                  (std::vector<kit::Value>{s[0], colored, s[1], s[3], s[2]}));
        EXPECT_EQ(Chooser(r, 1).GetColor(), s[3].ToInt());
        EXPECT_EQ(Chooser(r, 2).GetColor(), s[2].ToInt());
    }
    EXPECT_EQ(Colored(0), kit::Value(kit::AttrText{"Fully working", 16777215, 32768}));
    EXPECT_EQ(PixelAt(0, 0), Rgb(32768));    // the label on its own background
    EXPECT_EQ(PixelAt(0, 1), Rgb(32768));    // the background chooser
    EXPECT_EQ(PixelAt(0, 2), Rgb(16777215)); // the text chooser
    EXPECT_EQ(PixelAt(3, 0), Rgb(65535));    // "Work in progress": yellow
    // The widths' proportions 189 : 80 : 82.
    const double w0 = Grid().columnWidth(0), w1 = Grid().columnWidth(1), w2 = Grid().columnWidth(2);
    // 189 + 80 + 82 = 351. Two shares are enough, since the third is what remains of 1; the
    // tolerance absorbs whole-pixel rounding.
    EXPECT_NEAR(w0 / (w0 + w1 + w2), 189.0 / 351, 0.02);
    EXPECT_NEAR(w1 / (w0 + w1 + w2), 80.0 / 351, 0.02);
}

TEST_F(PcbStatesTest, AColourChangeWritesOnlyThatColourUnlessAnotherWriterChangedIt) {
    const kit::Value id = States().Key(1);
    // 10 + 5120 + 1966080 = 1971210, the stored form of QColor(10, 20, 30).
    const int paper = 10 + 20 * 256 + 30 * 65536;
    // Stored differently behind the window's back: what the user did not change keeps that value.
    ASSERT_TRUE(Exec("update PCB_STATE set LABEL = 'x' where ID = ?", {id}));
    PickColor(1, 1, QColor(10, 20, 30));
    EXPECT_EQ(State(id.ToInt64()), (Table{{"x", 0, paper}}));
    // The table now says "x", yet the row still shows the label it was loaded with: saving a
    // colour neither writes the old label back nor reads the new one.
    EXPECT_EQ(Colored(1), kit::Value(kit::AttrText{"Working with things to be done", 0, paper}));

    PickColor(1, 2, QColor(255, 255, 255));
    EXPECT_EQ(State(id.ToInt64()), (Table{{"x", 16777215, paper}}));
    EXPECT_EQ(PixelAt(1, 0), QColor(10, 20, 30));

    // The same colour changed by another writer: the user is asked, and No keeps theirs.
    ASSERT_TRUE(Exec("update PCB_STATE set PAPER = 6 where ID = ?", {id}));
    // The row still knows 1971210 as its background while the table holds 6, and this mismatch is
    // what raises the question.
    PickColor(1, 1, QColor(1, 2, 3), "changed meanwhile", "No");
    EXPECT_EQ(State(id.ToInt64()), (Table{{"x", 16777215, 6}}));
    // The question is expected again, so answering No must not quietly accept the other writer's 6
    // as the row's known value. Yes then stores 394500.
    PickColor(1, 1, QColor(4, 5, 6), "changed meanwhile", "Yes");
    EXPECT_EQ(State(id.ToInt64()), (Table{{"x", 16777215, 4 + 5 * 256 + 6 * 65536}}));
}

TEST_F(PcbStatesTest, NoColourIsStoredAsMinusOneAndShownInNormalColours) {
    const kit::Value id = States().Key(0);
    // A default-constructed QColor is invalid, which makes PickColor press the "No colour" button.
    PickColor(0, 1, QColor());
    PickColor(0, 2, QColor());
    EXPECT_EQ(State(id.ToInt64()), (Table{{"Fully working", -1, -1}}));
    EXPECT_EQ(Colored(0), kit::Value(kit::AttrText{"Fully working", -1, -1}));
    // Without a current row no selection colour can cover the cell, so the pixel shows the list's
    // own base colour.
    Grid().SetCurrentRow(-1);
    EXPECT_EQ(PixelAt(0, 0), Grid().palette().color(QPalette::Base));
    // Opened again, the window shows no colour from the stored -1.
    dlg = std::make_unique<PcbStateDlg>(session);
    EXPECT_EQ(Chooser(0, 1).GetColor(), -1);
    EXPECT_EQ(Chooser(0, 1).text(), "No colour");
}

TEST_F(PcbStatesTest, LabelEditStoresTheTextExactlyAndShowsItInItsColours) {
    // The labels try quotes, SQL wildcards and comment marks, right-to-left text, characters
    // outside the 16-bit range, a tab, 1048576 characters and finally nothing. All go into the
    // same row, so each must fully replace the one before.
    const QString megabyte = QString(1 << 20, QLatin1Char('L'));
    const QStringList labels = {QStringLiteral("Bob's \"mostly\" working"), QStringLiteral("50% _ok_ --;"),
                                QString::fromUtf8("動作 🕹️ עובד\tok"), megabyte, QString()};
    const kit::Value id = States().Key(2);
    for (const QString& label : labels) {
        DoubleClick(2, 0);
        ASSERT_TRUE(Grid().IsEditing());
        // With everything selected, insert replaces the old text; for the empty label it simply
        // deletes it.
        LabelEdit().selectAll();
        LabelEdit().insert(label); // as typed or pasted
        QTest::keyClick(&LabelEdit(), Qt::Key_Return);
        EXPECT_FALSE(Grid().IsEditing());
        // The colours must survive each label edit. The message is cut to 30 characters because of
        // the very long label.
        EXPECT_EQ(State(id.ToInt64()), (Table{{label, 16777215, 16711808}})) << label.left(30).toStdString();
        EXPECT_EQ(Colored(2), kit::Value(kit::AttrText{label, 16777215, 16711808}));
    }
}

TEST_F(PcbStatesTest, TheEditorGetsThePlainLabelAndACancelShowsTheColoursAgain) {
    QTest::keyClicks(&Grid(), ""); // the grid has the focus
    Grid().SetCurrentRow(4);
    QTest::keyClick(&Grid(), Qt::Key_Return); // Enter on a row does what the double click does
    ASSERT_TRUE(Grid().IsEditing());
    EXPECT_EQ(LabelEdit().text(), "Difficulties");
    EXPECT_EQ(States().Get(4, PcbStatesModel::LABEL_COLUMN), kit::Value("Difficulties")); // the plain label
    QTest::keyClicks(&LabelEdit(), " galore");
    QTest::keyClick(&LabelEdit(), Qt::Key_Escape);
    EXPECT_FALSE(Grid().IsEditing());
    EXPECT_EQ(Colored(4), kit::Value(kit::AttrText{"Difficulties", 16777215, 128}));
    EXPECT_EQ(Scalar("select LABEL from PCB_STATE where ID = ?", {States().Key(4)}),
              kit::Value("Difficulties"));
}

TEST_F(PcbStatesTest, LeavingTheRowSavesTheEditedRow) {
    DoubleClick(5, 0);
    LabelEdit().setText("Very dead");
    // Moving to another row is the only thing that ends this edit; no Return is sent.
    Grid().SetCurrentRow(6);
    EXPECT_FALSE(Grid().IsEditing());
    // The second row is read too, to show that the text was saved to the row left and not to the
    // one entered.
    EXPECT_EQ(Rows("select LABEL from PCB_STATE where ID in (?, ?) order by ID",
                   {States().Key(5), States().Key(6)}),
              (Table{{"Very dead"}, {"For parts"}}));
}

TEST_F(PcbStatesTest, TheMenuOffersOnlyTheEditThatTheDoubleClickDoes) {
    // "[x]" marks a greyed item: nothing is current yet, so there is no row to edit.
    EXPECT_EQ(tv::MenuItems(Grid()), (QStringList{"[x] Edit row"}));
    Grid().SetCurrentRow(7);
    EXPECT_EQ(tv::MenuItems(Grid()), (QStringList{"Edit row"}));
    ASSERT_TRUE(tv::Choose(Grid(), "Edit row"));
    ASSERT_TRUE(Grid().IsEditing());
    EXPECT_EQ(LabelEdit().text(), "Untested");
    QTest::keyClick(&Grid(), Qt::Key_Insert); // nothing appends a row
    EXPECT_EQ(tv::Count(Grid()), 8);
}

TEST_F(PcbStatesTest, AColourCellIsFilledWithItsColourOrLeftAlone) {
    // NULL and -1 must both leave the cell unpainted, whereas 0 is a real colour, black, and must
    // be filled in.
    for (const kit::Value& v : {kit::Value(), kit::Value(-1), kit::Value(0), kit::Value(0x3020FF)}) {
        QImage image(10, 6, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter p(&image);
        // The cell covers x 2 to 7 and y 1 to 4, so (2, 1) and (7, 4) are its opposite corners,
        // and (1, 1) and (8, 5) lie just outside. Magenta equals none of the colours tried, so an
        // untouched pixel is recognisable.
        PaintColorCell(p, QRect(2, 1, 6, 4), v);
        p.end();
        const QColor expected = v.IsNull() || v.ToInt() == -1 ? QColor(Qt::magenta) : Rgb(v.ToInt());
        EXPECT_EQ(image.pixelColor(2, 1), expected);
        EXPECT_EQ(image.pixelColor(7, 4), expected);
        EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::magenta)); // nothing outside the cell
        EXPECT_EQ(image.pixelColor(8, 5), QColor(Qt::magenta));
    }
}

TEST_F(PcbStatesTest, OptionsDefaultValuesPcbStatesOpensTheWindow) {
    DUVO main(session);
    // Queued before the menu is used, so that the window is closed through its own button once the
    // menu item opens it.
    ui.OnWindow("PCB State", [](QDialog& w) { w.findChild<QAbstractButton*>("BTN_Close")->click(); });
    ASSERT_TRUE(ChooseMenuItem(main.Menu(), {"Options", "Default values", "PCB States"}));
}

} // namespace

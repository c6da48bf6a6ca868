// Windows as the window manager and a screen reader meet them: roles, owners, what is read.
#include "app/DUVO.h"
#include "boards/FaultBoxes.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "kit/ui/Bar.h"
#include "lists/MakerDlg.h"
#include "lists/PcbStateDlg.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/ScriptedUi.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QWindow>

namespace {

class WindowsTest : public BoardsFixture {
protected:
    static QAccessibleInterface& Reader(QObject& o) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&o);
        EXPECT_TRUE(iface);
        return *iface;
    }
    // What a reader says for a grid or tree cell.
    static QString Cell(QObject& view, int row, int column) {
        QAccessibleTableInterface* table = Reader(view).tableInterface();
        EXPECT_TRUE(table);
        QAccessibleInterface* cell = table ? table->cellAt(row, column) : nullptr;
        return cell ? cell->text(QAccessible::Name) : QString("<no cell>");
    }
};

TEST_F(WindowsTest, TheMainWindowIsAFrameAndOwnsTheDialogsItOpens) {
    DUVO main;
    main.show();
    EXPECT_EQ(Reader(main).role(), QAccessible::Window); // a frame to the desktop's reader
    ScriptedUi ui;
    PcbsDlg* list = nullptr;
    ui.OnWindow("Pcbs list", [&](kit::TopWindow& w) {
        list = static_cast<PcbsDlg*>(&w);
        w.show();
        EXPECT_EQ(Reader(w).role(), QAccessible::Dialog);
        EXPECT_EQ(w.parentWidget(), &main);
        ASSERT_TRUE(w.windowHandle());
        EXPECT_EQ(w.windowHandle()->transientParent(), main.windowHandle());
        // A dialog opened from a dialog belongs to that dialog.
        ui.OnWindow("New PCB", [&](kit::TopWindow& editor) {
            editor.show();
            EXPECT_EQ(editor.parentWidget(), &w);
            EXPECT_EQ(editor.windowHandle()->transientParent(), w.windowHandle());
            static_cast<PcbDlg&>(editor).cancel.click();
        });
        list->NewPcb();
        list->BTN_Close.click();
    });
    ASSERT_TRUE(kit::ChooseMenuItem([&](kit::Bar& b) { main.MainMenu(b); }, {"PCB", "PCB list"}));
    EXPECT_FALSE(ui.Pending());
}

TEST_F(WindowsTest, ADialogOpensCentredOnItsOpenerAndIsItsOwnAfterwards) {
    DUVO main;
    main.move(40, 30);
    main.show();
    ScriptedUi ui;
    ui.OnWindow("Makers list", [&](kit::TopWindow& w) {
        w.show();
        const QPoint offset = w.frameGeometry().center() - main.frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
        w.Break(kit::IDCANCEL);
    });
    MakerDlg dlg;
    dlg.Run();
    EXPECT_FALSE(ui.Pending());
    EXPECT_EQ(dlg.parentWidget(), nullptr); // never dies with the window that once opened it
}

TEST_F(WindowsTest, ReadersHearWhatTheEyeSees) {
    AddBoard(strider, Type("Original"), State("Dead"), shelf, "b1",
             ";" + QString::number(Fault("Sound")) + ":1;");
    PcbsDlg list;
    list.show();
    EXPECT_EQ(Cell(list.TAB_pcbs, 0, 0), "Capcom - Strider, Dead");

    const int green = 128 << 8; // stored as red + 256 * green + 65536 * blue: 32768
    ASSERT_TRUE(Exec("update PCB_STATE set PAPER = ? where LABEL = 'Fully working'", {green}));
    PcbStateDlg fresh;
    fresh.show();
    EXPECT_EQ(Cell(fresh.TAB_pcbStateArray, 0, 1), "#008000");

    const int64_t board = AddBoard(gradius, 0, 0, 0, "b2");
    AddEntry(board, 0, "2011-03-05 10:00:00", "No sound");
    AddEntry(board, 1, "2011-03-05 12:30:00", "Replaced the amplifier", "1");
    PcbDlg editor;
    ASSERT_TRUE(editor.PrepareExisting(board));
    editor.show();
    kit::TreeCtrl& tree = editor.TC_AnalysisAction;
    EXPECT_EQ(Cell(tree, 1, 0), "Analysis, 05/03/2011: No sound");
    EXPECT_EQ(Cell(tree, 2, 0), "Action, finished, 05/03/2011: Replaced the amplifier");
    EXPECT_EQ(tree.topLevelItem(0)->child(0)->text(1), "05/03/2011 10:00:00"); // the date column
    QAccessibleTableInterface* table = Reader(tree).tableInterface();
    ASSERT_TRUE(table);
    EXPECT_NE(table->columnDescription(0), "1");

    kit::Option& box = *editor.Faults().Find(Fault("Sound"));
    EXPECT_EQ(Reader(box).text(QAccessible::Description), "Sound");
}

} // namespace

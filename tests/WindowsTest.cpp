// Windows as the window manager and a screen reader meet them: roles, owners, what is read.
#include "app/DUVO.h"
#include "boards/FaultBoxes.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "forms/MyImages.h"
#include "kit/ui/Seam.h"
#include "kit/ui/WindowPlace.h"
#include "lists/GameDlg.h"
#include "lists/LocationDlg.h"
#include "lists/LocationsDlg.h"
#include "lists/MakerDlg.h"
#include "lists/OriginDlg.h"
#include "lists/OriginsDlg.h"
#include "lists/PcbFaultDlg.h"
#include "lists/PcbStateDlg.h"
#include "lists/PcbTypeDlg.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/MenuPath.h"
#include "tests/support/ScriptedUi.h"

#include <QAccessible>
#include <QApplication>
#include <QTreeView>
#include <QAccessibleInterface>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

namespace {

// Helpers for the tests below: the stocked database comes from BoardsFixture, and Reader and Cell
// fetch what Qt's accessibility layer hands to a screen reader, so the tests compare spoken text
// and not painted pixels.
class WindowsTest : public BoardsFixture {
protected:
    // Qt keeps the interface in its own accessibility cache and owns it, so callers borrow the
    // reference and must not delete it.
    static QAccessibleInterface& Reader(QObject& o) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&o);
        EXPECT_TRUE(iface);
        return *iface;
    }
    // What a reader says for a grid or tree cell.
    static QString Cell(QObject& view, int row, int column) {
        QAccessibleTableInterface* table = Reader(view).tableInterface();
        EXPECT_TRUE(table);
        // A missing table or cell becomes the text "<no cell>", so a wrong row or column shows up
        // as a plain text mismatch instead of a null dereference.
        QAccessibleInterface* cell = table ? table->cellAt(row, column) : nullptr;
        return cell ? cell->text(QAccessible::Name) : QString("<no cell>");
    }
};

TEST_F(WindowsTest, TheMainWindowIsAFrameAndOwnsTheDialogsItOpens) {
    DUVO main(session);
    main.show();
    EXPECT_EQ(Reader(main).role(), QAccessible::Window); // a frame to the desktop's reader
    ScriptedUi ui;
    PcbsDlg* list = nullptr;
    // The handler is registered before the menu item is chosen, because that choice opens the list
    // and the checks have to run while the list is open. The editor's handler is likewise
    // registered before NewPcb().
    ui.OnWindow("Pcbs list", [&](QDialog& w) {
        list = dynamic_cast<PcbsDlg*>(&w);
        // windowHandle() is null until the native window exists, so the window is shown before its
        // transient parent is compared. That parent is what the window manager sees, while
        // parentWidget() is only Qt's own view.
        w.show();
        EXPECT_EQ(Reader(w).role(), QAccessible::Dialog);
        EXPECT_EQ(w.parentWidget(), &main);
        ASSERT_TRUE(w.windowHandle());
        EXPECT_EQ(w.windowHandle()->transientParent(), main.windowHandle());
        // A dialog opened from a dialog belongs to that dialog.
        ui.OnWindow("New PCB", [&](QDialog& editor) {
            editor.show();
            EXPECT_EQ(editor.parentWidget(), &w);
            EXPECT_EQ(editor.windowHandle()->transientParent(), w.windowHandle());
            // Cancelling ends the editor, which lets NewPcb() return so that the list can then be
            // closed.
            static_cast<PcbDlg&>(editor).cancel.click();
        });
        list->NewPcb();
        list->BTN_Close.click();
    });
    ASSERT_TRUE(ChooseMenuItem(main.Menu(), {"PCB", "PCB list"}));
    // The expectations above sit inside handlers and would count for nothing if a window never
    // opened, so the test also checks that no handler is left waiting.
    EXPECT_FALSE(ui.Pending());
}

// Without a script, a window made from a form runs as Qt runs a dialog: modal, until a button ends it.
TEST_F(WindowsTest, AFormWindowRunsModallyUntilItsButtonEndsIt) {
    MakerDlg dlg(session);
    bool modal = false;
    // The timer is queued first because Exec() blocks. It fires inside the dialog's own event
    // loop, where the modal state can be observed, and its click on Close is what lets Exec()
    // return.
    QTimer::singleShot(0, [&] {
        modal = QApplication::activeModalWidget() == &dlg && dlg.isVisible();
        dlg.BTN_Close.click();
    });
    EXPECT_EQ(kit::Exec(dlg), QDialog::Rejected);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(WindowsTest, ADialogOpensCentredOnItsOpenerAndIsItsOwnAfterwards) {
    DUVO main(session);
    main.move(40, 30);
    main.show();
    ScriptedUi ui;
    ui.OnWindow("Makers list", [&](QDialog& w) {
        w.show();
        // The sum of both distances may be 4 pixels, which leaves room for rounding: an offset of
        // 2,-2 passes and 3,2 does not.
        const QPoint offset = w.frameGeometry().center() - main.frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
        w.reject();
    });
    // No parent is passed here, so the main window can only come in as the opener while Exec()
    // runs. The null parent checked afterwards shows that no such tie remains.
    MakerDlg dlg(session);
    kit::Exec(dlg);
    EXPECT_FALSE(ui.Pending());
    EXPECT_EQ(dlg.parentWidget(), nullptr); // never dies with the window that once opened it
}

TEST_F(WindowsTest, ReadersHearWhatTheEyeSees) {
    // The fault text holds id:tick pairs closed by semicolons, so a fault with ID 3 that is ticked
    // would be stored as ";3:1;".
    AddBoard(strider, Type("Original"), State("Dead"), shelf, "b1",
             ";" + QString::number(Fault("Sound")) + ":1;");
    PcbsDlg list(session);
    list.show();
    EXPECT_EQ(Cell(list.TAB_pcbs, 0, 0), "Capcom - Strider, Dead");

    const int green = 128 << 8; // stored as red + 256 * green + 65536 * blue: 32768
    ASSERT_TRUE(Exec("update PCB_STATE set PAPER = ? where LABEL = 'Fully working'", {green}));
    // The dialog is created after the update, so the colour it loads is the new one. Green 128 is
    // hex 80, which gives the text #008000.
    PcbStateDlg fresh(session);
    fresh.show();
    EXPECT_EQ(Cell(fresh.TAB_pcbStateArray, 0, 1), "#008000");

    const int64_t board = AddBoard(gradius, 0, 0, 0, "b2");
    AddEntry(board, 0, "2011-03-05 10:00:00", "No sound");
    // A parent other than 0 makes AddEntry default to type 1, which is read as an action; the
    // entry above has parent 0 and so type 0, an analysis. The last argument marks this one
    // finished, which adds that word to the spoken text.
    AddEntry(board, 1, "2011-03-05 12:30:00", "Replaced the amplifier", "1");
    PcbDlg editor(session);
    ASSERT_TRUE(editor.PrepareExisting(board));
    editor.show();
    QTreeView& tree = editor.TC_AnalysisAction;
    // The first log entry is at row 1, not row 0, and GetText() below counts the same way. The
    // spoken name gives the day alone, while the date column also has the time.
    EXPECT_EQ(Cell(tree, 1, 0), "Analysis, 05/03/2011: No sound");
    EXPECT_EQ(Cell(tree, 2, 0), "Action, finished, 05/03/2011: Replaced the amplifier");
    EXPECT_EQ(editor.Tree().GetText(1, 1), "05/03/2011 10:00:00"); // the date column
    QAccessibleTableInterface* table = Reader(tree).tableInterface();
    ASSERT_TRUE(table);
    // A Qt model without header text answers with the section number counted from 1, so "1" for
    // column 0 would mean that the reader hears a number in place of a title.
    EXPECT_NE(table->columnDescription(0), "1");

    kit::Option& box = *editor.Faults().Find(Fault("Sound"));
    EXPECT_EQ(Reader(box).text(QAccessible::Description), "Sound");
}

// ---- layouts that grow

TEST_F(WindowsTest, ThePcbListGivesItsExtraWidthToTheGridAndTheTagAndLocation) {
    PcbsDlg dlg(session);
    dlg.show();
    // The header is held by reference, so the same object gives the old widths here and the new
    // ones after the resize.
    const QHeaderView& h = *dlg.TAB_pcbs.horizontalHeader();
    const int game = h.sectionSize(0), type = h.sectionSize(1), tag = h.sectionSize(2),
              place = h.sectionSize(3);
    const int grid = dlg.TAB_pcbs.width(), close = dlg.BTN_Close.x(), filters = dlg.L_Filters.x();
    dlg.resize(dlg.width() + 200, dlg.height());
    EXPECT_EQ(dlg.TAB_pcbs.width(), grid + 200);
    EXPECT_EQ(dlg.BTN_Close.x(), close + 200);
    EXPECT_EQ(dlg.L_Filters.x(), filters + 200);
    EXPECT_NEAR(h.sectionSize(0), game, 2);
    EXPECT_NEAR(h.sectionSize(1), type, 2);
    // The two growing columns share the 200 pixels in no fixed ratio, but each must gain more than
    // 50: a split of 100 and 100 passes, one of 160 and 40 fails.
    EXPECT_GT(h.sectionSize(2), tag + 50);
    EXPECT_GT(h.sectionSize(3), place + 50);
}

TEST_F(WindowsTest, WindowsGrowTheirContentAndKeepTheirButtonsWhole) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
        // This is an object name, looked up with findChild(), so it must match the name the form
        // gives that widget.
        const char* grows; // widens and deepens with the window
    };
    // The table holds factories, not windows, so each dialog is built, checked and destroyed
    // within its own turn of the loop. The last two need no session.
    const std::vector<Case> cases{
        {"Games", [&] { return std::make_unique<GameDlg>(session); }, "TAB_game"},
        {"Locations", [&] { return std::make_unique<LocationsDlg>(session); }, "TAB_locations"},
        {"Origins", [&] { return std::make_unique<OriginsDlg>(session); }, "TAB_origins"},
        {"PCB State", [&] { return std::make_unique<PcbStateDlg>(session); }, "TAB_pcbStateArray"},
        {"PCB types", [&] { return std::make_unique<PcbTypeDlg>(session); }, "TAB_pcbType"},
        {"PCB faults", [&] { return std::make_unique<PcbFaultDlg>(session); }, "TAB_pcbFault"},
        {"Origin", [] { return std::make_unique<OriginDlg>(); }, "DE_Comment"},
        {"Location", [] { return std::make_unique<LocationDlg>(); }, "LE_Label"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> w = c.make();
        w->show();
        QWidget* content = w->findChild<QWidget*>(c.grows);
        ASSERT_TRUE(content);
        std::vector<std::pair<QAbstractButton*, QRect>> buttons;
        // findChildren() searches all levels and would also return buttons inside other widgets,
        // such as the corner button of a table view. Only direct children of the window are kept,
        // since their positions are in window coordinates.
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->parentWidget() == w.get())
                buttons.emplace_back(b, b->geometry());
        const QSize before = content->size();
        w->resize(w->width() + 120, w->height() + 300);
        // The content must take all the growth in both directions: 300x200 has to become 420x500.
        EXPECT_EQ(content->size(), before + QSize(120, 300));
        for (const auto& [b, r] : buttons) {
            EXPECT_EQ(b->size(), r.size()) << b->objectName().toStdString() << " changed its size";
            EXPECT_EQ(b->x(), r.x() + 120) << b->objectName().toStdString() << " left the right edge";
        }
    }
}

// The board editor opens tall enough for every fault. A taller window gives its height to the
// repair log: the fault frame grows only until every box shows, and scrolls when the window is
// short. At every height nothing is cut off and nothing overlaps.
TEST_F(WindowsTest, TheBoardEditorShowsEveryFaultAndGivesTheRestOfItsHeightToTheLog) {
    // These seven join the six faults the database already has, which gives the 13 boxes counted
    // below.
    for (const char* label : {"Colours", "Scrolling", "Sprites", "Music", "Coin-up", "Resets", "Watchdog"})
        ASSERT_TRUE(Exec("insert into PCB_FAULT(LABEL) values(?)", {label}));
    PcbDlg dlg(session);
    dlg.PrepareNew();
    dlg.show();
    // A scroll bar whose maximum is 0 has nowhere to go, so the value tells whether all the boxes
    // fit.
    const QScrollBar& scroll = *dlg.Faults().verticalScrollBar();
    const auto apart = [&](const char* when) {
        // geometry() is relative to the parent widget. The frame and the log are therefore
        // compared in the dialog's coordinates, and the fault list in those of its frame.
        const QRect frame = dlg.L_Faults.geometry(), log = dlg.TC_AnalysisAction.geometry();
        // QRect::bottom() is the last row inside the rectangle, so a frame at 10 with height 100
        // ends at 109 and a log starting at 110 passes.
        EXPECT_LT(frame.bottom(), log.top()) << when << ": the fault frame runs into the log";
        EXPECT_TRUE(dlg.rect().contains(frame)) << when << ": the fault frame is cut off";
        EXPECT_TRUE(dlg.rect().contains(log)) << when << ": the log is cut off";
        EXPECT_TRUE(dlg.L_Faults.contentsRect().contains(dlg.Faults().geometry())) << when;
    };
    ASSERT_EQ(dlg.Faults().GetCount(), 13);
    EXPECT_EQ(scroll.maximum(), 0) << "not every fault shows";
    apart("opened");
    // The opening heights are the reference for the taller, short and restored windows that
    // follow.
    const int opened = dlg.height(), frame = dlg.L_Faults.height(), log = dlg.TC_AnalysisAction.height();
    dlg.resize(dlg.width(), opened + 100);
    EXPECT_EQ(dlg.L_Faults.height(), frame) << "the frame grew past its faults";
    EXPECT_EQ(dlg.TC_AnalysisAction.height(), log + 100);
    apart("taller");
    dlg.resize(dlg.width(), dlg.minimumHeight());
    EXPECT_GT(scroll.maximum(), 0) << "the faults do not scroll in a short window";
    EXPECT_LT(dlg.L_Faults.height(), frame);
    apart("short");
    // The room given back goes to the frame until every fault shows again.
    dlg.resize(dlg.width(), opened);
    EXPECT_EQ(dlg.L_Faults.height(), frame);
    EXPECT_EQ(scroll.maximum(), 0);
    apart("opened again");
}

// A long log shows fifteen entries at the editor's opening size, or as many as a window as tall as
// the screen holds; each entry with pictures carries a camera large enough to read.
namespace {
// The differences of all four channels are added up, so 20, 20 and 19 still count as near while 20
// in three channels does not. The slack absorbs small changes from scaling.
bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.alpha() - b.alpha()) + std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <
           60;
}
} // namespace

TEST_F(WindowsTest, TheBoardEditorOpensShowingFifteenEntriesOfALongLog) {
    const int64_t board = AddBoard(strider, Type("Original"), State("Dead"), shelf, "A-113");
    // The day is padded to two digits, so the dates run from 2020-01-01 to 2020-01-30 and are all
    // real ones.
    for (int i = 0; i < 30; ++i)
        AddEntry(board, 0, QString("2020-01-%1 10:00:00").arg(i + 1, 2, 10, QChar('0')),
                 QString("Entry %1: checked the inputs, then the sound amplifier").arg(i + 1));
    // The smallest ID is the first entry added above, the only log in this database. The image is
    // a single zero byte, so the camera must not depend on a picture that can be decoded.
    ASSERT_TRUE(Exec("insert into PCB_PICTURE(PCB_ID, PCB_ACTION_ID, CAPTION, IMAGE) values(?, "
                     "(select min(ID) from PCB_ACTION), 'x', x'00')",
                     {board}));
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(board));
    dlg.show();
    // Pending layout and resize events are handled first, otherwise the viewport could be measured
    // before it has its final height.
    QApplication::processEvents();
    const QTreeView& tree = dlg.TC_AnalysisAction;
    const int row = tree.sizeHintForRow(0);
    ASSERT_GT(row, 0);
    // Integer division counts whole rows only: with rows of 20 pixels, a viewport of 310 shows 15
    // and one of 299 shows 14. The check above keeps the divisor positive.
    const int rows = tree.viewport()->height() / row;
    const QRect screen = dlg.screen()->availableGeometry();
    // (Short of the screen by no more than a title bar and borders, where the window manager adds them.)
    EXPECT_TRUE(rows >= 15 || dlg.frameGeometry().height() >= screen.height() - 40)
        << rows << " entries in a window " << dlg.frameGeometry().height() << " px high on " << screen.height();
    EXPECT_TRUE(screen.contains(dlg.frameGeometry()));

    EXPECT_GE(tree.iconSize().height(), tree.fontMetrics().height());
    // The first entry, an analysis, has the picture: the camera is what its image has beyond the
    // analysis' own.
    const QImage mark = dlg.Tree().GetImage(1).pixmap(tree.iconSize()).toImage();
    ASSERT_FALSE(mark.isNull());
    // The plain icon is brought to the format and pixel size of the marked one, so that the loop
    // can compare the two pixel by pixel.
    const QImage plain = MyImages::analysis()
                             .pixmap(tree.iconSize())
                             .toImage()
                             .convertToFormat(mark.format())
                             .scaled(mark.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int camera = 0;
    for (int y = 0; y < mark.height(); ++y)
        for (int x = 0; x < mark.width(); ++x)
            camera += !Near(mark.pixelColor(x, y), plain.pixelColor(x, y));
    // At least a fifth of the image must differ from the plain icon: of the 256 pixels in a 16x16
    // image, 52 are enough and 51 are not.
    EXPECT_GE(camera * 5, mark.width() * mark.height()) << "the camera covers " << camera << " pixels";
}

// ---- what is kept between runs

class KeptPlaceTest : public WindowsTest {
protected:
    void TearDown() override {
        // The path is set through a free function and not held by the fixture, so it is cleared
        // here to keep it from reaching the next test.
        kit::SetPlaceFile({});
        WindowsTest::TearDown();
    }
    // Runs the PCB list shown, with `script` acting on it before it closes.
    void RunList(const std::function<void(PcbsDlg&)>& script) {
        ScriptedUi ui;
        ui.OnWindow("Pcbs list", [&](QDialog& w) {
            w.show();
            // A cast to a reference throws if another kind of window carries this title, so the
            // script never gets the wrong type.
            script(dynamic_cast<PcbsDlg&>(w));
            w.reject();
        });
        PcbsDlg dlg(session);
        kit::Exec(dlg);
    }
    QString Ini() const { return dir.filePath("DUVO.ini"); }
};

TEST_F(KeptPlaceTest, SizePositionAndColumnsComeBackNextTime) {
    kit::SetPlaceFile(Ini());
    // Columns are kept as the proportions the grid keeps them in.
    const auto makerShare = [](GameDlg& w) {
        const QHeaderView& h = *w.TAB_game.horizontalHeader();
        return double(h.sectionSize(0)) / h.sectionSize(1);
    };
    // Each call builds a new GameDlg, so the second run shares no window object with the first.
    const auto runGames = [&](const std::function<void(GameDlg&)>& script) {
        ScriptedUi ui;
        ui.OnWindow("Games list", [&](QDialog& w) {
            w.show();
            script(dynamic_cast<GameDlg&>(w));
            w.reject();
        });
        GameDlg dlg(session);
        kit::Exec(dlg);
    };
    double share = 0;
    QRect moved;
    runGames([&](GameDlg& w) {
        // The new size differs from the opening one, so a window that merely opened at its default
        // would fail. The share is measured last, because resizing the window can change the
        // column widths.
        moved = QRect(40, 30, w.width() + 30, w.height() + 50);
        w.setGeometry(moved);
        w.TAB_game.horizontalHeader()->resizeSection(0, 60);
        share = makerShare(w);
    });
    ASSERT_TRUE(QFile::exists(Ini()));
    runGames([&](GameDlg& w) {
        EXPECT_EQ(w.geometry(), moved);
        // Widths are whole pixels, so the ratio may come back slightly off.
        EXPECT_NEAR(makerShare(w), share, 0.02);
    });
}

TEST_F(KeptPlaceTest, AKeptPlaceOffTheScreenIsBroughtBackOnIt) {
    kit::SetPlaceFile(Ini());
    {
        // The inner scope destroys the QSettings object, which writes the file to disk before the
        // list is opened.
        QSettings ini(Ini(), QSettings::IniFormat);
        ini.setValue("PcbsDlg/geometry", QRect(5000, 4000, 3000, 2500)); // another, larger monitor
    }
    RunList([](PcbsDlg& w) {
        const QRect screen = w.screen()->availableGeometry();
        // The whole frame has to be inside, so on a screen smaller than 3000x2500 the window must
        // be shrunk as well as moved.
        EXPECT_TRUE(screen.contains(w.frameGeometry()))
            << w.frameGeometry().x() << "," << w.frameGeometry().y() << " " << w.width() << "x" << w.height();
    });
}

TEST_F(KeptPlaceTest, AFolderThatCantBeWrittenKeepsNothingAndSaysNothing) {
    // A plain file stands where the folder would be, so no path below it can be created, whatever
    // rights the user running the tests has.
    QFile blocker(dir.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    kit::SetPlaceFile(dir.filePath("not-a-folder/DUVO.ini"));
    RunList([](PcbsDlg& w) { w.resize(w.width() + 10, w.height()); }); // no box expected
    EXPECT_FALSE(QFile::exists(dir.filePath("not-a-folder/DUVO.ini")));
}

} // namespace

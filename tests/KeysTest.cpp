// The keyboard rules every window shares, each checked with the key press that shows it.
#include "app/DUVO.h"
#include "boards/ActionDlg.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "kit/ui/ColorPusher.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/Seam.h"
#include "lists/LocationDlg.h"
#include "lists/LocationsDlg.h"
#include "lists/MakerDlg.h"
#include "lists/OriginDlg.h"
#include "lists/OriginsDlg.h"
#include "lists/PcbStateDlg.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/MenuPath.h"
#include "tests/support/Grids.h"
#include "tests/support/ScriptedUi.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <set>

namespace {

// Drives the program's windows with synthetic key presses and checks what closes, where the focus
// goes and what remains in the database. Lists and the main window are shown directly and sent
// keys. Editors and questions opened during a call are answered through a ScriptedUi, so the
// handler or answer has to be registered before the call that opens them, and Pending() then tells
// whether it is still unused. The repair log tests add a board with one entry and an open editor
// to the same fixture. The last test does without the fixture and meets a real message box.
class KeysTest : public BoardsFixture {};

// ---- the main window

TEST_F(KeysTest, EscapeInTheMainWindowDoesNothing) {
    DUVO w(session);
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    QTest::keyClick(&w.Menu(), Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
}

// Walks the menus as built for the menu bar: every menu and item has an access key of its
// own among its neighbours, and the text without it is the text shown.
void CheckAccessKeys(QMenu& menu, const QString& where) {
    // Local to one call, so letters must differ only within one menu: a submenu may use a letter
    // its parent already uses.
    std::set<QChar> keys;
    for (QAction* a : menu.actions()) {
        if (a->isSeparator())
            continue;
        const int mark = a->text().indexOf(QLatin1Char('&'));
        // A failed assertion leaves only this call, so the levels above still check their
        // remaining items.
        ASSERT_GE(mark, 0) << (where + " > " + a->text()).toStdString();
        // Lowered first, so that "&Save" and "re&set" would clash on "s"; insert() reports false
        // in second when the letter is already there.
        EXPECT_TRUE(keys.insert(a->text()[mark + 1].toLower()).second)
            << "access key used twice: " << (where + " > " + a->text()).toStdString();
        if (QMenu* sub = a->menu()) {
            // The menu is never shown here, so the signal is sent by hand to let one that fills
            // itself on opening do so before it is walked.
            emit sub->aboutToShow();
            CheckAccessKeys(*sub, where + " > " + a->text());
        }
    }
}

TEST_F(KeysTest, EveryMenuAndItemHasItsOwnAccessKey) {
    DUVO w(session);
    QMenu root;
    root.addActions(w.Menu().actions());
    CheckAccessKeys(root, "menu bar");
    // Compared in order and in full, so adding, moving or rewording an item means changing this
    // list too.
    EXPECT_EQ(
        MenuItems(w.Menu(), {"File"}),
        (QStringList{"Makers", "Games", "Locations", "Origins", "-", "Back up now…", "Restore from backup…",
                     "-", "Export boards as CSV…", "Import boards from CSV…", "-", "Exit"}));
}

TEST_F(KeysTest, F10AndAltFOpenTheFileMenu) {
    DUVO w(session);
    w.show();
    // Qt delivers window shortcuts only in the active window, so the keys would do nothing if
    // activation had not been waited for.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QAction* file = w.Menu().actions().front();
    for (const QKeySequence& key : {QKeySequence(Qt::Key_F10), QKeySequence(Qt::ALT | Qt::Key_F)}) {
        QTest::keySequence(&w, key);
        EXPECT_EQ(w.Menu().activeAction(), file) << key.toString().toStdString();
        ASSERT_TRUE(file->menu());
        EXPECT_TRUE(file->menu()->isVisible()) << key.toString().toStdString();
        // Its first item highlighted, so that the first Enter runs it.
        ASSERT_FALSE(file->menu()->actions().isEmpty());
        EXPECT_EQ(file->menu()->activeAction(), file->menu()->actions().front())
            << key.toString().toStdString();
        // Closed before the next round; otherwise Alt+F would be judged on the menu that F10 had
        // opened.
        file->menu()->close();
    }
    EXPECT_TRUE(w.isVisible());
}

// ---- the editors' buttons and their multi-line fields

struct Editor {
    // Must equal the window's title as ScriptedUi sees it, since the handler is registered under
    // this text.
    const char* title;
    std::function<bool()> run; // runs the window; whether it ended with OK
    // Object names of the QPlainTextEdit fields; with an empty list the multi-line test passes
    // over the editor.
    std::vector<const char*> multiLine;
};

// Each run() builds a new window, so a test can call it repeatedly without text or focus carried
// over. The analysis entry keeps a reference to the session, which must outlive the returned list.
std::vector<Editor> Editors(kit::Session& session) {
    return {
        {"Location",
         [] {
             LocationDlg dlg;
             return kit::Exec(dlg) == QDialog::Accepted;
         },
         {"LE_Label"}},
        {"Origin",
         [] {
             OriginDlg dlg;
             return kit::Exec(dlg) == QDialog::Accepted;
         },
         {"LE_Name", "LE_Origin", "DE_Comment"}},
        {"Analysis",
         [&session] {
             ActionDlg dlg(session, 1, ActionDlg::Analysis, 0);
             return kit::Exec(dlg) == QDialog::Accepted;
         },
         {"DE_Comment"}},
        {"Colour",
         [] {
             kit::ColorPusher pusher;
             return pusher.Choose();
         },
         {}},
    };
}

// Four editors by three keys make twelve runs. The handler is only registered here; it acts when
// e.run() opens the window, and run() must then return false.
TEST_F(KeysTest, AFocusedCancelTakesEnterAndSpaceItself) {
    for (const Editor& e : Editors(session)) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            ScriptedUi ui;
            ui.OnWindow(e.title, [&](QDialog& w) {
                w.show();
                auto* cancel = w.findChild<QPushButton*>("cancel");
                ASSERT_TRUE(cancel);
                cancel->setFocus();
                QTest::keyClick(cancel, key);
                EXPECT_TRUE(Ended(w)) << e.title << " key " << key;
                // Ends a window that the key left open, so that the run can return; -1 is not
                // Accepted, so it cannot pass for OK.
                if (!Ended(w))
                    w.done(-1);
            });
            EXPECT_FALSE(e.run()) << e.title << " key " << key;
        }
    }
}

TEST_F(KeysTest, MultiLineFieldsAreLeftWithCtrlTabAndConfirmedWithCtrlEnter) {
    for (const Editor& e : Editors(session)) {
        for (const char* name : e.multiLine) {
            ScriptedUi ui;
            ui.OnWindow(e.title, [&](QDialog& w) {
                w.show();
                auto* field = w.findChild<QPlainTextEdit*>(name);
                ASSERT_TRUE(field);
                field->setFocus();
                // One known character, so that the comparison below also shows whether one of the
                // later keys typed something into the field.
                QTest::keyClicks(field, "x");
                // A plain Tab is text to a multi-line field unless it is told otherwise, hence the
                // Ctrl combination.
                QTest::keyClick(field, Qt::Key_Tab, Qt::ControlModifier);
                EXPECT_NE(w.focusWidget(), field) << e.title << " " << name;
                // Sent to whichever widget has the focus now, so the way back is tested from the
                // real neighbour without naming it.
                QTest::keyClick(w.focusWidget(), Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
                EXPECT_EQ(w.focusWidget(), field) << e.title << " " << name;
                QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
                // The field can still be read after the window has ended, because the dialog lives
                // until run() returns.
                EXPECT_EQ(field->toPlainText(), "x") << "Ctrl+Enter typed a line: " << e.title << " " << name;
                if (!Ended(w))
                    w.done(-1);
            });
            // True only if Ctrl+Enter ended the window with OK; the done(-1) above makes this fail
            // as well.
            EXPECT_TRUE(e.run()) << e.title << " " << name;
        }
    }
}

TEST_F(KeysTest, ButtonTipsTellTheirKeys) {
    LocationDlg dlg;
    EXPECT_TRUE(dlg.ok.toolTip().contains("Ctrl+Enter")) << dlg.ok.toolTip().toStdString();
    EXPECT_TRUE(dlg.ok.toolTip().contains("Alt+O")) << dlg.ok.toolTip().toStdString();
    EXPECT_TRUE(dlg.cancel.toolTip().contains("Esc")) << dlg.cancel.toolTip().toStdString();
    // Compared whole, so the label carries no "&" and the Alt+O named in the tip is not marked in
    // it.
    EXPECT_EQ(dlg.ok.text(), "OK");
}

// ---- the lists: Enter on Close closes, Enter on the grid never does

TEST_F(KeysTest, EnterPressesAFocusedCloseButNeverClosesAListFromItsGrid) {
    // Factories rather than windows, because each key needs a fresh one: the press on Close ends
    // the window it is tried on.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<QDialog>()>>> lists{
        {"makers", [&] { return std::make_unique<MakerDlg>(session); }},
        {"locations", [&] { return std::make_unique<LocationsDlg>(session); }},
        {"origins", [&] { return std::make_unique<OriginsDlg>(session); }},
        {"states", [&] { return std::make_unique<PcbStateDlg>(session); }},
    };
    for (const auto& [name, make] : lists) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            std::unique_ptr<QDialog> w = make();
            w->show();
            auto* grid = w->findChild<kit::TableView*>();
            ASSERT_TRUE(grid);
            grid->setFocus();
            QTest::keyClick(grid, key); // no row: nothing to edit, and nothing else happens
            EXPECT_TRUE(w->isVisible()) << name;
            auto* close = w->findChild<QPushButton*>("BTN_Close");
            close->setFocus();
            QTest::keyClick(close, key);
            EXPECT_FALSE(w->isVisible()) << name << " key " << key;
            // A dialog starts out with Rejected as its result, so this only rules out Accepted;
            // the line above is what proves the closing.
            EXPECT_EQ(w->result(), QDialog::Rejected) << name;
        }
    }
}

// ---- PCB State: Tab stays in the edited row

TEST_F(KeysTest, TabFromAStateLabelVisitsThatRowsColours) {
    PcbStateDlg dlg(session);
    dlg.show();
    kit::TableView& grid = dlg.TAB_pcbStateArray;
    // The colour cells hold widgets of their own, and the focus is compared with these, not with
    // the grid's current index.
    const auto cell = [&](int row, int column) { return grid.indexWidget(grid.model()->index(row, column)); };
    // Kept to show at the end that passing through the colours with Tab changes none of the row's
    // background value.
    const kit::Value paperBefore = dlg.states.Get(3, PcbStatesModel::PAPER_COLUMN);
    grid.SetCurrentRow(3);
    // Edits the current row, so the row is set first; the "labelEdit" widget is looked up only
    // after this call.
    dlg.StartLabelEdit();
    auto* label = dlg.findChild<QWidget*>("labelEdit");
    ASSERT_EQ(dlg.focusWidget(), label);
    QTest::keyClick(label, Qt::Key_Tab);
    EXPECT_EQ(dlg.focusWidget(), cell(3, 1)); // Background
    QTest::keyClick(dlg.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(dlg.focusWidget(), cell(3, 2)); // Text
    QTest::keyClick(dlg.focusWidget(), Qt::Key_Tab);
    // After the row's last colour the focus leaves the grid instead of going on to row 4.
    EXPECT_EQ(dlg.focusWidget(), &dlg.BTN_Close);
    EXPECT_EQ(dlg.states.Get(3, PcbStatesModel::PAPER_COLUMN), paperBefore);
}

// ---- the repair log

class RepairLogKeysTest : public KeysTest {
protected:
    // The base comes first, since the board and its entry go into the database it opens. The entry
    // has to exist before PrepareExisting reads the board; the tests address it as 1.
    void SetUp() override {
        KeysTest::SetUp();
        pcb = AddBoard(strider, 0, 0, 0, "b");
        AddEntry(pcb, 0, "2011-03-05 10:00:00", "No sound");
        dlg = std::make_unique<PcbDlg>(session); // over the open database
        ASSERT_TRUE(dlg->PrepareExisting(pcb));
        dlg->show();
    }
    // The editor works on the fixture's session, so it goes before the base takes that down.
    void TearDown() override {
        dlg.reset();
        KeysTest::TearDown();
    }
    RepairLogTree& Tree() { return dlg->Tree(); }
    QTreeView& View() { return dlg->TC_AnalysisAction; }
    int64_t pcb = 0;
    std::unique_ptr<PcbDlg> dlg;
    ScriptedUi ui;
};

TEST_F(RepairLogKeysTest, EnterAndDoubleClickOpenTheEntry) {
    // The cast holds because both titles used with it, "Analysis" and "Action", belong to an
    // ActionDlg; cancelling leaves the entry as it was.
    const auto cancel = [](QDialog& w) { static_cast<ActionDlg&>(w).cancel.click(); };
    Tree().SetCursor(1);
    ui.OnWindow("Analysis", cancel);
    QTest::keyClick(&View(), Qt::Key_Return);
    EXPECT_FALSE(ui.Pending());
    // Clears the current entry, so that the final check proves the double click itself selected
    // it.
    Tree().KillCursor();
    ui.OnWindow("Analysis", cancel);
    const QRect r = View().visualRect(Tree().Model().item(0)->child(0)->index());
    // Item views take mouse events on their viewport, and visualRect is given in its coordinates.
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_FALSE(ui.Pending());
    EXPECT_EQ(Tree().GetCursor(), 1);
}

// Each time a menu shows, clicks `keys` in it, then Escape (which closes it if the keys did not).
class KeysInMenu : public QObject {
public:
    // Installed on the application because the menu does not exist yet when the test sets this up;
    // the destructor takes it off again, so it acts only within its scope.
    explicit KeysInMenu(QList<Qt::Key> keys) : keys_(std::move(keys)) { qApp->installEventFilter(this); }
    ~KeysInMenu() override { qApp->removeEventFilter(this); }
    // The keys are posted, not sent, because the menu is still opening when Show arrives; they are
    // handled in order once events are processed. For {Down, Return} the queue gets Down, Return,
    // Escape, and it owns the events.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (menu && event->type() == QEvent::Show)
            for (Qt::Key key : keys_ + QList<Qt::Key>{Qt::Key_Escape})
                QCoreApplication::postEvent(menu, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        // Only watches: false lets the event go on to its receiver.
        return false;
    }

private:
    QList<Qt::Key> keys_;
};

TEST_F(RepairLogKeysTest, FromTheMenuKeyOrShiftF10TheFirstEnterRunsTheHighlightedItem) {
    const struct {
        QList<Qt::Key> keys;
        const char* window;
    } cases[] = {
        {{Qt::Key_Return}, "Analysis"},             // the first item, highlighted as the menu opens
        {{Qt::Key_Down, Qt::Key_Return}, "Action"}, // the next one
    };
    // Two ways to open, each tried with both key lists, make four rounds.
    const std::function<void()> opens[] = {
        [&] {
            QContextMenuEvent fromMenuKey(QContextMenuEvent::Keyboard, QPoint(), QPoint());
            QApplication::sendEvent(&View(), &fromMenuKey);
        },
        [&] { QTest::keyClick(&View(), Qt::Key_F10, Qt::ShiftModifier); },
    };
    const auto cancel = [](QDialog& w) { static_cast<ActionDlg&>(w).cancel.click(); };
    for (const auto& open : opens)
        for (const auto& c : cases) {
            SCOPED_TRACE(c.window);
            // Set anew each round, since the items offered act on the current entry.
            Tree().SetCursor(1);
            KeysInMenu keys(c.keys);
            ui.OnWindow(c.window, cancel);
            open();
            // Bounded, so an item that never runs ends in a failed expectation and not in an
            // endless wait.
            for (int round = 0; round < 4 && ui.Pending(); ++round)
                QCoreApplication::processEvents(); // the item runs once the menu has gone
            EXPECT_FALSE(ui.Pending());
        }
}

TEST_F(RepairLogKeysTest, ANewEntryIsCurrentSoThatAnActionCanBeLinkedAtOnce) {
    ui.OnWindow("Analysis", [](QDialog& w) {
        auto& entry = static_cast<ActionDlg&>(w);
        QTest::keyClicks(&entry.DE_Comment, "Garbled sprites");
        entry.ok.click();
    });
    QTest::keyClick(&View(), Qt::Key_Insert);
    // Read through the cursor, without selecting anything first, so it matches only if the insert
    // made the new entry current.
    EXPECT_EQ(Tree().GetText(Tree().GetCursor()), "Garbled sprites");
    EXPECT_TRUE(Tree().MenuItems().contains("Link an action")) << Tree().MenuItems().join("|").toStdString();
}

TEST_F(RepairLogKeysTest, DeleteRemovesAfterItsQuestionAndEnterThereKeepsTheEntry) {
    Tree().SetCursor(1);
    ui.AnswerEnter("Delete entry ?");
    QTest::keyClick(&View(), Qt::Key_Delete);
    EXPECT_EQ(Scalar("select count(*) from PCB_ACTION"), kit::Value(1));
    // Selected again so that the second half does not depend on where the refused deletion left
    // the cursor.
    Tree().SetCursor(1);
    ui.Answer("Delete entry ?", "Yes");
    QTest::keyClick(&View(), Qt::Key_Delete);
    EXPECT_EQ(Scalar("select count(*) from PCB_ACTION"), kit::Value(0));
}

// ---- questions that destroy: Enter answers No

TEST_F(KeysTest, EnterOnADestructiveQuestionKeepsTheData) {
    // Gives the maker case a row it can select by name.
    ASSERT_TRUE(Exec("insert into MAKER(MAKER_NAME) values('Taito')"));
    const int64_t board = AddBoard(strider, 0, 0, 0, "b");
    AddEntry(board, 0, "2011-03-05 10:00:00", "No sound");
    struct Case {
        const char* question;
        std::function<void()> ask;
    };
    // Each case opens its own window and selects a row before removing, because the remove calls
    // work on the current one. An assertion that fails inside a case leaves only that case's
    // function; its question is then never asked and Pending() reports it.
    const std::vector<Case> cases{
        {"Delete PCB ?",
         [this] {
             PcbsDlg dlg(session);
             dlg.SetCurrentRow(0);
             dlg.RemovePcb();
         }},
        {"Delete entry ?",
         [&] {
             PcbDlg dlg(session);
             ASSERT_TRUE(dlg.PrepareExisting(board));
             dlg.Tree().SetCursor(1);
             dlg.RemoveEntry();
         }},
        {"Delete location ?",
         [&] {
             LocationsDlg dlg(session);
             dlg.TAB_locations.SetCurrentRow(0);
             dlg.RemoveLocation();
         }},
        {"Delete origin ?",
         [&] {
             OriginsDlg dlg(session);
             dlg.TAB_origins.SetCurrentRow(0);
             dlg.RemoveOrigin();
         }},
        {"Do you really want to delete the selected record ?",
         [&] {
             MakerDlg dlg(session);
             ASSERT_TRUE(tv::Select(dlg.TAB_maker, kit::Value("Taito"), 0));
             dlg.RemoveMaker();
         }},
    };
    // One total over five tables serves all the cases, and also shows a row lost from a table
    // other than the one asked about.
    const auto count = [&] {
        return Scalar(
                   "select (select count(*) from PCB) + (select count(*) from PCB_ACTION) + (select count(*) "
                   "from LOCATION) + (select count(*) from ORIGIN) + (select count(*) from MAKER)")
            .ToInt();
    };
    // Taken after the inserts above, so they do not count as a change.
    const int before = count();
    for (const Case& c : cases) {
        ScriptedUi ui;
        ui.AnswerEnter(c.question);
        c.ask();
        EXPECT_FALSE(ui.Pending()) << c.question;
        EXPECT_EQ(count(), before) << c.question;
    }
}

// The program's own box, not the scripted one: Enter there presses No.
TEST(ProgramPromptTest, EnterOnASafeQuestionAnswersNo) {
    bool sawDefault = false;
    // Queued before the question, which blocks until answered: the timer fires in the box's own
    // event loop, when it is the active modal window.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        sawDefault = box->defaultButton() && box->defaultButton()->text() == "&No";
        // Sent to the box and not to a button, so it is the default button that answers.
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_FALSE(kit::PromptYesNoSafe("Delete PCB ?"));
    EXPECT_TRUE(sawDefault);
}

} // namespace

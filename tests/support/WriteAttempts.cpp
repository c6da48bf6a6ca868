/*
 * Lists the ways in which the program's windows write to the database, and runs them through the
 * windows themselves. Run() queues a script for the attempt's window and opens that window from
 * the main menu; RecordingUi, set as the UI seam, hands the dialog to the script and answers
 * questions from a queue. Scripts and answers must therefore be queued before the step that needs
 * them. IsStored() then looks in the file on its own connection, and WriteReports() gives the
 * messages that aren't about reading. Shown() and Expected() turn a window's rows and the file's
 * rows into the same sorted texts for comparison.
 */
#include "tests/support/WriteAttempts.h"

#include "app/DUVO.h"
#include "boards/ActionDlg.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "tests/support/PcbsList.h"
#include "kit/ui/ArrayModel.h"
#include "kit/ui/Bar.h"
#include "kit/ui/ColorPusher.h"
#include "kit/ui/DropList.h"
#include "kit/ui/EditString.h"
#include "kit/ui/TableView.h"
#include "lists/GameDlg.h"
#include "lists/LocationDlg.h"
#include "lists/LocationsDlg.h"
#include "lists/MakerDlg.h"
#include "lists/OriginDlg.h"
#include "lists/OriginsDlg.h"
#include "lists/PcbStateDlg.h"
#include "tests/support/MenuPath.h"
#include "tests/support/Grids.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/UserInput.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

// ---- RecordingUi

namespace {
// Drops the mnemonic marks, so that a button "&Yes" matches the answer "Yes".
QString Plain(QString s) {
    return s.remove(QLatin1Char('&'));
}
} // namespace

RecordingUi::RecordingUi() {
    // The seam holds one object at a time, and the destructor sets it to null rather than to the
    // one before. Two RecordingUi objects must not overlap, or the end of one takes the seam from
    // the other.
    kit::SetUiSeam(this);
}

RecordingUi::~RecordingUi() {
    kit::SetUiSeam(nullptr);
}

void RecordingUi::OnWindow(const QString& title, WindowScript script) {
    // A script serves one opening of one window. For a window that opens twice, queue two under
    // the same title; they are used in the order they were queued.
    windows_.emplace_back(title, std::move(script));
}

void RecordingUi::Answer(const QString& question, const QString& button) {
    answers_.emplace_back(question, button);
}

// Forgets the scripts and answers that were never used as well as what was recorded, so one
// attempt's leftovers can't serve the next.
void RecordingUi::Reset() {
    windows_.clear();
    answers_.clear();
    reports_.clear();
    questions_.clear();
    keptOpen_.clear();
}

int RecordingUi::RunDialog(QDialog& dialog) {
    const QString title = dialog.windowTitle();
    const auto it =
        std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w.first == title; });
    // A window nobody queued fails the test but is still answered, as rejected, so the program
    // goes on instead of waiting for a user.
    if (it == windows_.end()) {
        ADD_FAILURE() << "unexpected window " << title.toStdString();
        return QDialog::Rejected;
    }
    // The script is taken out of the queue before it runs. It may queue scripts for further
    // windows, which can move the elements and make `it` invalid, and a nested window with the
    // same title must find the next script, not this one.
    const WindowScript script = std::move(it->second);
    windows_.erase(it);
    return RunScripted(dialog, script);
}

// Works like RunDialog() for the kit's own top windows, but calls the script directly: no event
// loop runs here, so the script itself has to bring the window to its end.
int RecordingUi::RunModal(kit::TopWindow& window) {
    const QString title = window.windowTitle();
    const auto it =
        std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w.first == title; });
    if (it == windows_.end()) {
        ADD_FAILURE() << "unexpected window " << title.toStdString();
        return kit::IDCANCEL;
    }
    const WindowScript script = std::move(it->second);
    windows_.erase(it);
    script(window);
    // A window that isn't broken by now has no exit code to give, so the test fails and the caller
    // gets a cancel.
    if (!window.IsBroken()) {
        ADD_FAILURE() << "window " << title.toStdString() << " was left running by its script";
        return kit::IDCANCEL;
    }
    return window.GetExitCode();
}

// Messages other than questions are recorded and return 0 at once. A question is looked up by its
// exact text, and the result is the index of the button: with buttons "&Yes" and "&No", the answer
// "No" gives 1. An unexpected question or an unknown button fails the test and gives -1.
int RecordingUi::Prompt(const kit::PromptRequest& request) {
    if (request.kind != kit::PromptKind::Question) {
        reports_ << request;
        return 0;
    }
    questions_ << request.text;
    const auto it = std::find_if(answers_.begin(), answers_.end(),
                                 [&](const auto& a) { return a.first == request.text; });
    if (it == answers_.end()) {
        ADD_FAILURE() << "unexpected question " << request.text.toStdString();
        return -1;
    }
    const QString button = it->second;
    // An answer is used up by one question; a question asked twice needs two answers queued.
    answers_.erase(it);
    for (int i = 0; i < request.buttons.size(); ++i)
        if (Plain(request.buttons[i]) == Plain(button))
            return i;
    ADD_FAILURE() << "question " << request.text.toStdString() << " has no button " << button.toStdString();
    return -1;
}

// The newline is there even when the details are empty, so a comparison with the whole text has to
// allow for it.
QString ReportText(const kit::PromptRequest& report) {
    return report.text + QLatin1Char('\n') + report.details;
}

// ---- the collection

void CollectionFixture::SetUp() {
    BoardsFixture::SetUp();
    // A maker of its own for the "Makers: remove" attempt to delete.
    ASSERT_TRUE(Exec("insert into MAKER(MAKER_NAME) values('Unused')"));
    // The tags "Keep", "Edit me" and "Doomed" are how the attempts find their boards: the first
    // for the repair log, the second for the edit, the third for the removal.
    keep = AddBoard(strider, Type("Original"), State("Fully working"), shelf, "Keep");
    editMe = AddBoard(gradius, Type("Bootleg"), State("Dead"), attic, "Edit me");
    doomed = AddBoard(outrun, Type("Conversion"), State("Dead"), shelf, "Doomed");
    // The order matters: "First look" has to be the first entry stored, because "Reflow" is added
    // under entry 1 and the "link an action" attempt looks for a new row with PARENT_ID = 1.
    AddEntry(keep, 0, "2011-03-05 10:00:00", "First look");
    AddEntry(keep, 1, "2011-03-06 10:00:00", "Reflow");
    AddEntry(keep, 0, "2011-03-07 10:00:00", "Leaf note");
    AddEntry(doomed, 0, "2011-03-05 10:00:00", "Doomed log");
    // Errors from the preparation above must not be taken for those of an attempt.
    session.ClearError();
}

QByteArray CollectionFixture::FileBytes() const {
    QFile f(Path());
    // A file that can't be opened gives an empty array, the same as an empty file. Two such
    // results compare equal, so a test of an unchanged file should also check that the bytes
    // aren't empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Asks the attempt's own query on a fresh read-only connection, so a change that the program's
// session holds but hasn't committed doesn't count. The query must give exactly 1: an insert
// stored twice counts 2 and is refused, and removals use "count(*) = 0", which SQL turns into 1
// when the row is gone. A file that won't open or a query that fails gives false.
bool CollectionFixture::IsStored(const WriteAttempt& attempt) {
    kit::Session reader;
    if (!reader.OpenReadOnly(Path()))
        return false;
    kit::Sql sql(reader);
    return sql.Execute(attempt.stored) && sql.Fetch() && sql[0].ToInt64() == 1;
}

namespace {

void Close(QDialog& w) {
    auto* close = w.findChild<QAbstractButton*>(QStringLiteral("BTN_Close"));
    // ASSERT_NE returns from this function alone; the caller's script goes on after it.
    ASSERT_NE(close, nullptr) << w.windowTitle().toStdString();
    close->click();
}

// The cast to a reference throws std::bad_cast when the window is of another class, so a script
// never works on the wrong kind of window.
template <class Dlg> Dlg& As(QDialog& w) {
    return dynamic_cast<Dlg&>(w);
}

// OK in an editor. One whose write failed stays open: it is noted when `typed` still holds what
// was typed, and then cancelled.
void OkOrGiveUp(QDialog& w, RecordingUi& ui, const std::function<bool()>& typed) {
    w.findChild<QAbstractButton*>(QStringLiteral("ok"))->click();
    if (Ended(w))
        return;
    if (typed())
        ui.NoteKeptOpen(w.windowTitle());
    // Without the cancel the editor would stay open and the script of the window behind it
    // couldn't go on. `typed` is asked before this, while the fields still exist as the user left
    // them.
    w.findChild<QAbstractButton*>(QStringLiteral("cancel"))->click();
}

// Enter in a grid's name editor; an edit whose write failed stays open, and Escape gives it up.
void EnterThenGiveUp(kit::TableView& grid, QWidget& edit) {
    QTest::keyClick(&edit, Qt::Key_Return);
    // A stored edit has closed its editor by now, so Escape is sent just to one that is still
    // open.
    if (grid.IsEditing())
        QTest::keyClick(&edit, Qt::Key_Escape);
}

// Starts at 1 because node 0 is the root, which callers reach with an empty caption. The first
// node with the caption wins, and -1 means there is none.
int NodeOf(const RepairLogTree& tree, const QString& caption) {
    for (int n = 1; n < tree.GetNodeCount(); ++n)
        if (tree.GetText(n) == caption)
            return n;
    return -1;
}

// A write through the repair log of board "Keep": the PCB list's "Edit", the tree's menu on the
// node `caption` (the root for an empty caption), then the board editor cancelled.
WriteAttempt LogAttempt(const std::string& name, const QString& caption, const QString& item,
                        const std::function<void(RecordingUi&)>& queue, const QString& stored) {
    WriteAttempt a;
    a.name = name;
    a.menu = {"PCB", "PCB list"};
    a.window = "Pcbs list";
    a.stored = stored;
    // Captures by copy, because the attempt is run long after LogAttempt() has returned and its
    // arguments are gone.
    a.act = [=](QDialog& w, RecordingUi& ui, bool& attempted) {
        auto& list = As<PcbsDlg>(w);
        if (!SelectTag(list, "Keep"))
            return;
        // The inner script holds `ui` and `attempted` by reference. That works because the editor
        // opens and closes within ChooseMenuItem("Edit") below, before this function returns.
        ui.OnWindow("Edit PCB", [&, caption, item, queue](QDialog& w2) {
            auto& pcb = As<PcbDlg>(w2);
            const int node = caption.isEmpty() ? 0 : NodeOf(pcb.Tree(), caption);
            if (node >= 0) {
                pcb.Tree().SetCursor(node);
                // Goes before the menu item, which opens the entry window or asks the question at
                // once.
                queue(ui);
                attempted = pcb.Tree().ChooseMenuItem(item);
            }
            // The board editor is cancelled whether or not the node was found, so what the attempt
            // tests is the log's own write and not the board's.
            pcb.cancel.click();
        });
        EXPECT_TRUE(list.ChooseMenuItem("Edit"));
    };
    return a;
}

// Gives a step that, when called, queues a script for the entry window `title`. That script
// replaces the comment with `comment` and presses OK; if the window stays open, it is noted as
// kept open when the comment is still there.
std::function<void(RecordingUi&)> TypeEntry(const QString& title, const QString& comment) {
    return [=](RecordingUi& ui) {
        ui.OnWindow(title, [comment, &ui](QDialog& w) {
            auto& entry = As<ActionDlg>(w);
            entry.DE_Comment.selectAll();
            QTest::keyClicks(&entry.DE_Comment, comment);
            OkOrGiveUp(w, ui, [&] { return entry.DE_Comment.toPlainText() == comment; });
        });
    };
}

// The three writes of a grid of bare labels (PCB types, PCB faults), through its own menu.
std::vector<WriteAttempt> LabelAttempts(const char* window, const QStringList& menu, const char* grid,
                                        const char* table, const QString& rename, const QString& remove) {
    // The grid and the editor are looked up by object name when a script runs, so the attempts can
    // be built before any window exists.
    auto in = [=](QDialog& w) -> kit::TableView& { return *w.findChild<kit::TableView*>(grid); };
    auto edit = [](QDialog& w) -> kit::EditString& {
        return *w.findChild<kit::EditString*>(QStringLiteral("labelEdit"));
    };
    const std::string name = window;
    const QString t = QString::fromLatin1(table);
    return {
        {name + ": insert", menu, window,
         [=](QDialog& w, RecordingUi&, bool& attempted) {
             // A failed ASSERT_TRUE leaves just this lambda, with `attempted` still false; Run()
             // goes on to close the window.
             ASSERT_TRUE(tv::Choose(in(w), "Insert record"));
             TypeInto(edit(w), "New label");
             // Set once the text is typed and just before Enter asks for the write, so it tells
             // that the write was tried, not that it worked.
             attempted = true;
             EnterThenGiveUp(in(w), edit(w));
         },
         "select count(*) from " + t + " where LABEL = 'New label'"},
        {name + ": rename", menu, window,
         [=](QDialog& w, RecordingUi&, bool& attempted) {
             // When the row can't be selected there is nothing to rename, and the attempt ends as
             // not attempted rather than as a failed test.
             if (!tv::Select(in(w), kit::Value(rename), 0))
                 return;
             ASSERT_TRUE(tv::Choose(in(w), "Edit record"));
             TypeInto(edit(w), rename + " 2");
             attempted = true;
             EnterThenGiveUp(in(w), edit(w));
         },
         "select count(*) from " + t + " where LABEL = '" + rename + " 2'"},
        {name + ": delete", menu, window,
         [=](QDialog& w, RecordingUi& ui, bool& attempted) {
             if (!tv::Select(in(w), kit::Value(remove), 0))
                 return;
             // Queued first, because the question comes up while the menu item is still running.
             ui.Answer("Do you really want to delete the selected record ?", "OK");
             attempted = tv::Choose(in(w), "Delete record");
         },
         "select count(*) = 0 from " + t + " where LABEL = '" + remove + "'"},
    };
}

// A state's row in the states window, by its label.
int StateRow(PcbStateDlg& dlg, const QString& label) {
    // Found by label, so the attempts don't depend on the order in which the states are listed.
    // Callers treat a negative row as a missing state.
    return tv::Find(dlg.TAB_pcbStateArray, kit::Value(label), PcbStatesModel::LABEL_COLUMN);
}

// Picks red 1, green 2, blue 3 for the "Dead" state's background or text colour.
WriteAttempt ColourAttempt(const std::string& name, int column, const char* stored) {
    // The colour is stored as one number with red in the lowest byte: 1 + 2 * 256 + 3 * 65536 =
    // 197121. `stored` is the name of the table column that must hold it, and has to belong to the
    // same colour as the grid's `column`.
    return {
        name,
        {"Options", "Default values", "PCB States"},
        "PCB State",
        [=](QDialog& w, RecordingUi& ui, bool& attempted) {
            auto& dlg = As<PcbStateDlg>(w);
            const int row = StateRow(dlg, "Dead");
            if (row < 0)
                return;
            // Queued before the click below, since the click opens the colour window and doesn't
            // return until its script is done.
            ui.OnWindow("Colour", [](QDialog& w2) {
                w2.findChild<QColorDialog*>()->setCurrentColor(QColor(1, 2, 3));
                w2.findChild<QAbstractButton*>(QStringLiteral("ok"))->click();
            });
            kit::TableView& grid = dlg.TAB_pcbStateArray;
            auto* chooser =
                dynamic_cast<kit::ColorPusher*>(grid.indexWidget(grid.model()->index(row, column)));
            // A cell without a widget, or with one that isn't a colour button, stops the attempt
            // here instead of clicking on null.
            ASSERT_NE(chooser, nullptr);
            QTest::mouseClick(chooser, Qt::LeftButton);
            attempted = true;
        },
        QStringLiteral("select count(*) from PCB_STATE where LABEL = 'Dead' and %1 = 197121").arg(stored)};
}

} // namespace

// Builds the full list of attempts: the windows with a grid first, then the label grids, the
// states, the boards and the repair log. Each names its menu path, the title of the window that
// opens, the script that makes the change and the query that proves it. The report texts are
// filled in at the end by name, so a new attempt also needs a line in `reports`.
std::vector<WriteAttempt> CollectionFixture::Attempts() {
    const QStringList makers{"File", "Makers"}, games{"File", "Games"}, locations{"File", "Locations"},
        origins{"File", "Origins"}, boards{"PCB", "PCB list"};
    std::vector<WriteAttempt> all = {
        {"Makers: add", makers, "Makers list",
         [](QDialog& w, RecordingUi&, bool& attempted) {
             auto& d = As<MakerDlg>(w);
             ASSERT_TRUE(tv::Choose(d.TAB_maker, "Add"));
             TypeInto(tv::EditorAt<kit::EditString>(d.TAB_maker, 0), "New maker");
             attempted = true;
             QTest::keyClick(&tv::EditorAt<kit::EditString>(d.TAB_maker, 0), Qt::Key_Return);
         },
         "select count(*) from MAKER where MAKER_NAME = 'New maker'"},
        {"Makers: rename", makers, "Makers list",
         [](QDialog& w, RecordingUi&, bool& attempted) {
             auto& d = As<MakerDlg>(w);
             if (!tv::Select(d.TAB_maker, kit::Value("Atari"), 0))
                 return;
             ASSERT_TRUE(tv::Choose(d.TAB_maker, "Edit"));
             TypeInto(tv::EditorAt<kit::EditString>(d.TAB_maker, 0), "Atari Games");
             attempted = true;
             QTest::keyClick(&tv::EditorAt<kit::EditString>(d.TAB_maker, 0), Qt::Key_Return);
         },
         "select count(*) from MAKER where MAKER_NAME = 'Atari Games'"},
        {"Makers: remove", makers, "Makers list",
         [](QDialog& w, RecordingUi& ui, bool& attempted) {
             auto& d = As<MakerDlg>(w);
             if (!tv::Select(d.TAB_maker, kit::Value("Unused"), 0))
                 return;
             ui.Answer("Do you really want to delete the selected record ?", "OK");
             attempted = tv::Choose(d.TAB_maker, "Remove");
         },
         "select count(*) = 0 from MAKER where MAKER_NAME = 'Unused'"},
        {"Games: add", games, "Games list",
         [](QDialog& w, RecordingUi&, bool& attempted) {
             auto& d = As<GameDlg>(w);
             ASSERT_TRUE(tv::Choose(d.TAB_game, "Add"));
             // The maker is chosen just when the list offers it, because ChooseEntry() fails the
             // test on a missing entry. The game's name is typed either way, so the write is still
             // tried when the makers couldn't be listed.
             if (tv::EditorAt<kit::DropList>(d.TAB_game, 0).findText("Konami") >= 0)
                 ChooseEntry(tv::EditorAt<kit::DropList>(d.TAB_game, 0), "Konami");
             TypeInto(tv::EditorAt<kit::EditString>(d.TAB_game, 1), "New game");
             attempted = true;
             QTest::keyClick(&tv::EditorAt<kit::EditString>(d.TAB_game, 1), Qt::Key_Return);
         },
         "select count(*) from GAME where GAME_NAME = 'New game'"},
        {"Games: change", games, "Games list",
         [](QDialog& w, RecordingUi&, bool& attempted) {
             auto& d = As<GameDlg>(w);
             if (!tv::Select(d.TAB_game, kit::Value("Gradius"), 1))
                 return;
             ASSERT_TRUE(tv::Choose(d.TAB_game, "Edit"));
             TypeInto(tv::EditorAt<kit::EditString>(d.TAB_game, 1), "Gradius II");
             attempted = true;
             QTest::keyClick(&tv::EditorAt<kit::EditString>(d.TAB_game, 1), Qt::Key_Return);
         },
         "select count(*) from GAME where GAME_NAME = 'Gradius II'"},
        {"Games: remove", games, "Games list",
         [](QDialog& w, RecordingUi& ui, bool& attempted) {
             auto& d = As<GameDlg>(w);
             // The name has an apostrophe, which the query below doubles as SQL requires.
             if (!tv::Select(d.TAB_game, kit::Value("Ghosts'n Goblins"), 1))
                 return;
             ui.Answer("Do you really want to delete the selected record ?", "OK");
             attempted = tv::Choose(d.TAB_game, "Remove");
         },
         "select count(*) = 0 from GAME where GAME_NAME = 'Ghosts''n Goblins'"},
        {"Locations: create", locations, "Locations list",
         [](QDialog& w, RecordingUi& ui, bool& attempted) {
             // The editor's script is queued before "Create" opens the editor. Its references to
             // `ui` and `attempted` hold because it runs inside that menu choice.
             ui.OnWindow("Location", [&](QDialog& e) {
                 As<LocationDlg>(e).LE_Label.insertPlainText("New shelf");
                 attempted = true;
                 OkOrGiveUp(e, ui, [&] { return As<LocationDlg>(e).LE_Label.toPlainText() == "New shelf"; });
             });
             EXPECT_TRUE(tv::Choose(As<LocationsDlg>(w).TAB_locations, "Create"));
         },
         "select count(*) from LOCATION where LABEL = 'New shelf'"},
        {"Locations: edit", locations, "Locations list",
         [](QDialog& w, RecordingUi& ui, bool& attempted) {
             auto& d = As<LocationsDlg>(w);
             if (!tv::Select(d.TAB_locations, kit::Value("Shelf 2"), 0))
                 return;
             ui.OnWindow("Edit location", [&](QDialog& e) {
                 // insertPlainText() replaces the selection; without selectAll() the new text
                 // would be added to the old label.
                 As<LocationDlg>(e).LE_Label.selectAll();
                 As<LocationDlg>(e).LE_Label.insertPlainText("Shelf 3");
                 attempted = true;
                 OkOrGiveUp(e, ui, [&] { return As<LocationDlg>(e).LE_Label.toPlainText() == "Shelf 3"; });
             });
             EXPECT_TRUE(tv::Choose(d.TAB_locations, "Edit"));
         },
         "select count(*) from LOCATION where LABEL = 'Shelf 3'"},
        {"Locations: remove", locations, "Locations list",
         [](QDialog& w, RecordingUi& ui, bool& attempted) {
             auto& d = As<LocationsDlg>(w);
             if (!tv::Select(d.TAB_locations, kit::Value("Attic"), 0))
                 return;
             // This window asks its own question with its own buttons, unlike the maker and game
             // lists; the text must match to the letter or Prompt() fails the test.
             ui.Answer("Delete location ?", "Yes");
             attempted = tv::Choose(d.TAB_locations, "Remove");
         },
         "select count(*) = 0 from LOCATION where LABEL = 'Attic'"},
        {"Origins: create", origins, "Origins list",
         [](QDialog& w, RecordingUi& ui, bool& attempted) {
             ui.OnWindow("New origin", [&](QDialog& e) {
                 As<OriginDlg>(e).LE_Name.insertPlainText("Carol");
                 As<OriginDlg>(e).LE_Origin.insertPlainText("Auction");
                 As<OriginDlg>(e).DE_Comment.insertPlainText("Boxed");
                 attempted = true;
                 // A failed write must leave all three fields as typed; if one of them was lost,
                 // the window isn't noted as kept open.
                 OkOrGiveUp(e, ui, [&] {
                     auto& o = As<OriginDlg>(e);
                     return o.LE_Name.toPlainText() == "Carol" && o.LE_Origin.toPlainText() == "Auction" &&
                            o.DE_Comment.toPlainText() == "Boxed";
                 });
             });
             EXPECT_TRUE(tv::Choose(As<OriginsDlg>(w).TAB_origins, "Create"));
         },
         "select count(*) from ORIGIN where NAME = 'Carol' and ORIGIN = 'Auction' and COMMENTARY = 'Boxed'"},
        {"Origins: edit", origins, "Origins list",
         [](QDialog& w, RecordingUi& ui, bool& attempted) {
             auto& d = As<OriginsDlg>(w);
             if (!tv::Select(d.TAB_origins, kit::Value("Fair"), 0))
                 return;
             ui.OnWindow("Edit origin", [&](QDialog& e) {
                 As<OriginDlg>(e).LE_Name.selectAll();
                 As<OriginDlg>(e).LE_Name.insertPlainText("Fair 2");
                 attempted = true;
                 OkOrGiveUp(e, ui, [&] { return As<OriginDlg>(e).LE_Name.toPlainText() == "Fair 2"; });
             });
             EXPECT_TRUE(tv::Choose(d.TAB_origins, "Edit"));
         },
         "select count(*) from ORIGIN where NAME = 'Fair 2'"},
        {"Origins: remove", origins, "Origins list",
         [](QDialog& w, RecordingUi& ui, bool& attempted) {
             auto& d = As<OriginsDlg>(w);
             if (!tv::Select(d.TAB_origins, kit::Value("Bob"), 0))
                 return;
             ui.Answer("Delete origin ?", "Yes");
             attempted = tv::Choose(d.TAB_origins, "Remove");
         },
         "select count(*) = 0 from ORIGIN where NAME = 'Bob'"},
    };
    // The last two arguments are the label to rename and the label to delete. They differ so that
    // the two attempts don't spoil each other: "Conversion" becomes "Conversion 2", and "Bootleg"
    // goes.
    for (auto& a : LabelAttempts("PCB Type", {"Options", "Default values", "PCB Types"}, "TAB_pcbType",
                                 "PCB_TYPE", "Conversion", "Bootleg"))
        all.push_back(std::move(a));
    for (auto& a : LabelAttempts("PCB Fault", {"Options", "Default values", "PCB Faults"}, "TAB_pcbFault",
                                 "PCB_FAULT", "Other", "Logical"))
        all.push_back(std::move(a));
    all.push_back({"PCB State: label",
                   {"Options", "Default values", "PCB States"},
                   "PCB State",
                   [](QDialog& w, RecordingUi&, bool& attempted) {
                       auto& d = As<PcbStateDlg>(w);
                       // The label is looked up first because this grid is moved by row number,
                       // and a missing state must end the attempt before the grid is touched.
                       const int row = StateRow(d, "Untested");
                       if (row < 0)
                           return;
                       d.TAB_pcbStateArray.SetCurrentRow(row);
                       ASSERT_TRUE(tv::Choose(d.TAB_pcbStateArray, "Edit row"));
                       auto& edit = *d.findChild<kit::EditString*>(QStringLiteral("labelEdit"));
                       TypeInto(edit, "Not tested yet");
                       attempted = true;
                       QTest::keyClick(&edit, Qt::Key_Return);
                   },
                   "select count(*) from PCB_STATE where LABEL = 'Not tested yet'"});
    // The grid column and the table column go in pairs: PAPER_COLUMN with PAPER here, INK_COLUMN
    // with INK in the next attempt.
    all.push_back(ColourAttempt("PCB State: background", PcbStatesModel::PAPER_COLUMN, "PAPER"));
    all.push_back(ColourAttempt("PCB State: text colour", PcbStatesModel::INK_COLUMN, "INK"));
    all.push_back({"PCB list: create", boards, "Pcbs list",
                   [](QDialog& w, RecordingUi& ui, bool& attempted) {
                       ui.OnWindow("New PCB", [&](QDialog& e) {
                           auto& pcb = As<PcbDlg>(e);
                           if (pcb.DL_Game.findText("Capcom - Strider") >= 0)
                               ChooseEntry(pcb.DL_Game, "Capcom - Strider");
                           TypeInto(pcb.ES_Tag, "New board");
                           attempted = true;
                           // The game counts as kept when it is still the current entry, or when
                           // the list never offered it and so nothing was chosen. The tag has to
                           // be kept in both cases.
                           OkOrGiveUp(e, ui, [&] {
                               return pcb.ES_Tag.text() == "New board" &&
                                      (pcb.DL_Game.findText("Capcom - Strider") < 0 ||
                                       pcb.DL_Game.currentText() == "Capcom - Strider");
                           });
                       });
                       // Answers the question about a first analysis, so that no further window
                       // opens. If the write fails and the question never comes, the answer stays
                       // queued until Reset().
                       ui.Answer("Do you want to create an initial analysis ?", "No");
                       EXPECT_TRUE(As<PcbsDlg>(w).ChooseMenuItem("Create"));
                   },
                   "select count(*) from PCB where TAG = 'New board'"});
    all.push_back({"PCB list: edit", boards, "Pcbs list",
                   [](QDialog& w, RecordingUi& ui, bool& attempted) {
                       auto& list = As<PcbsDlg>(w);
                       if (!SelectTag(list, "Edit me"))
                           return;
                       ui.OnWindow("Edit PCB", [&](QDialog& e) {
                           // TypeInto() replaces the whole tag, so the stored tag is "Edited" and
                           // not "Edit meEdited".
                           TypeInto(As<PcbDlg>(e).ES_Tag, "Edited");
                           attempted = true;
                           OkOrGiveUp(e, ui, [&] { return As<PcbDlg>(e).ES_Tag.text() == "Edited"; });
                       });
                       EXPECT_TRUE(list.ChooseMenuItem("Edit"));
                   },
                   "select count(*) from PCB where TAG = 'Edited'"});
    all.push_back({"PCB list: remove", boards, "Pcbs list",
                   [](QDialog& w, RecordingUi& ui, bool& attempted) {
                       auto& list = As<PcbsDlg>(w);
                       if (!SelectTag(list, "Doomed"))
                           return;
                       // The removal is confirmed by a question alone; no editor opens, so
                       // `attempted` takes the result of the menu choice itself.
                       ui.Answer("Delete PCB ?", "Yes");
                       attempted = list.ChooseMenuItem("Remove");
                   },
                   "select count(*) = 0 from PCB where TAG = 'Doomed'"});
    // The empty caption stands for the tree's root, and an entry added there is stored with
    // PARENT_ID = 0.
    all.push_back(
        LogAttempt("Repair log: add analysis", "", "Add analysis", TypeEntry("Analysis", "New analysis"),
                   "select count(*) from PCB_ACTION where COMMENTARY = 'New analysis' and PARENT_ID = 0"));
    // "First look" is entry 1, so the action linked to it must have PARENT_ID = 1; a row stored
    // under another parent doesn't count.
    all.push_back(LogAttempt(
        "Repair log: link an action", "First look", "Link an action", TypeEntry("Action", "New action"),
        "select count(*) from PCB_ACTION where COMMENTARY = 'New action' and PARENT_ID = 1"));
    all.push_back(LogAttempt("Repair log: edit", "Leaf note", "Edit", TypeEntry("Analysis", "Edited note"),
                             "select count(*) from PCB_ACTION where COMMENTARY = 'Edited note'"));
    // No entry hangs below "Reflow", so the attempt removes a single entry, after the question
    // queued by this step.
    all.push_back(LogAttempt(
        "Repair log: remove", "Reflow", "Remove", [](RecordingUi& ui) { ui.Answer("Delete entry ?", "Yes"); },
        "select count(*) = 0 from PCB_ACTION where COMMENTARY = 'Reflow'"));
    // What each window says first when its write fails; the database's reason follows.
    const QString insert = "Can't insert record.", update = "Can't update record.",
                  remove = "Can't delete record.";
    // The keys must equal the attempts' names to the letter, including those put together in
    // LabelAttempts(), such as "PCB Type: insert".
    const std::map<std::string, QString> reports = {
        {"Makers: add", insert},
        {"Makers: rename", update},
        {"Makers: remove", remove},
        {"Games: add", insert},
        {"Games: change", update},
        {"Games: remove", remove},
        {"Locations: create", "The new location could not be stored."},
        {"Locations: edit", "The location could not be changed."},
        {"Locations: remove", "The location could not be deleted."},
        {"Origins: create", "The new origin could not be stored."},
        {"Origins: edit", "The origin could not be changed."},
        {"Origins: remove", "The origin could not be deleted."},
        {"PCB Type: insert", insert},
        {"PCB Type: rename", update},
        {"PCB Type: delete", remove},
        {"PCB Fault: insert", insert},
        {"PCB Fault: rename", update},
        {"PCB Fault: delete", remove},
        {"PCB State: label", "The state could not be saved."},
        {"PCB State: background", "The state could not be saved."},
        {"PCB State: text colour", "The state could not be saved."},
        {"PCB list: create", "The new board could not be stored."},
        {"PCB list: edit", "The board could not be changed."},
        {"PCB list: remove", "The board could not be deleted."},
        {"Repair log: add analysis", "The repair log could not be changed."},
        {"Repair log: link an action", "The repair log could not be changed."},
        {"Repair log: edit", "The repair log could not be changed."},
        {"Repair log: remove", "The repair log could not be changed."},
    };
    for (WriteAttempt& a : all) {
        const auto it = reports.find(a.name);
        // A name without a text fails the test but doesn't end the loop, so one run shows all the
        // names that are missing; the check below keeps end() from being read.
        EXPECT_NE(it, reports.end()) << a.name << " has no report text";
        if (it != reports.end())
            a.report = it->second;
    }
    return all;
}

// Pairs the grid columns of a window with a query that must give the same text. Shown() joins the
// cells with " | ", so the queries do too: a game reads "Capcom | Strider". Columns that may be
// null go through coalesce, because joining a text with null gives null in SQL and would lose the
// whole row.
std::vector<WindowView> CollectionFixture::Views() {
    return {
        {"Makers", {"File", "Makers"}, "Makers list", "TAB_maker", {0}, "select MAKER_NAME from MAKER"},
        {"Games",
         {"File", "Games"},
         "Games list",
         "TAB_game",
         {0, 1},
         "select coalesce(MAKER_NAME, '') || ' | ' || GAME_NAME from GAME left join MAKER on MAKER.ID = "
         "MAKER_ID"},
        {"Locations",
         {"File", "Locations"},
         "Locations list",
         "TAB_locations",
         {0},
         "select LABEL from LOCATION"},
        {"Origins",
         {"File", "Origins"},
         "Origins list",
         "TAB_origins",
         {0, 1, 2},
         "select NAME || ' | ' || ORIGIN || ' | ' || coalesce(COMMENTARY, '') from ORIGIN"},
        {"PCB list", {"PCB", "PCB list"}, "Pcbs list", "TAB_pcbs", {2}, "select TAG from PCB"},
        {"PCB Faults",
         {"Options", "Default values", "PCB Faults"},
         "PCB Fault",
         "TAB_pcbFault",
         {0},
         "select LABEL from PCB_FAULT"},
        {"PCB States",
         {"Options", "Default values", "PCB States"},
         "PCB State",
         "TAB_pcbStateArray",
         {0},
         "select LABEL from PCB_STATE"},
        {"PCB Types",
         {"Options", "Default values", "PCB Types"},
         "PCB Type",
         "TAB_pcbType",
         {0},
         "select LABEL from PCB_TYPE"},
    };
}

// Returns whether the script got as far as trying its write; whether the write worked is for
// IsStored() and the reports to tell.
bool CollectionFixture::Run(const WriteAttempt& attempt, DUVO& main, RecordingUi& ui) {
    bool attempted = false;
    // The script refers to the local `attempted`, so the window has to open and close within
    // ChooseMenuItem() below.
    ui.OnWindow(attempt.window, [&](QDialog& w) {
        w.show();
        attempt.act(w, ui, attempted);
        // Reached after an attempt that gave up early as well, so the window doesn't stay open and
        // hold up the menu choice.
        Close(w);
    });
    EXPECT_TRUE(ChooseMenuItem(main.Menu(), attempt.menu)) << attempt.name;
    return attempted;
}

QStringList CollectionFixture::Shown(const WindowView& view, DUVO& main, RecordingUi& ui) {
    QStringList shown;
    ui.OnWindow(view.window, [&](QDialog& w) {
        w.show();
        auto* table = w.findChild<QTableView*>(view.grid);
        EXPECT_NE(table, nullptr) << view.name;
        // Without a table the loop is skipped, so the window is still closed and the result is
        // empty.
        for (int r = 0; table && r < tv::Count(*table); ++r) {
            QStringList cells;
            for (int c : view.columns)
                cells << tv::Shown(*table, r, c);
            shown << cells.join(QStringLiteral(" | "));
        }
        Close(w);
    });
    EXPECT_TRUE(ChooseMenuItem(main.Menu(), view.menu)) << view.name;
    // Expected() sorts in the same way, so the comparison ignores the order of the rows but still
    // notices a missing or a doubled one.
    shown.sort();
    return shown;
}

QStringList CollectionFixture::Expected(const WindowView& view) {
    QStringList out;
    // Takes the first column alone, so a view's query has to join its values into one. Rows()
    // reads on a connection of its own, apart from the one the windows use.
    for (const auto& row : Rows(view.expected))
        out << row[0].ToText();
    out.sort();
    return out;
}

QList<kit::PromptRequest> RecordingUi::WriteReports() const {
    // Matches messages about reading, such as "The makers could not be read: disk I/O error". The
    // part before "could not be read" may not hold a colon. "The location could not be changed."
    // doesn't match and is kept as a write report.
    static const QRegularExpression read(QStringLiteral("^The [^:]+ could not be read: "));
    QList<kit::PromptRequest> out;
    for (const kit::PromptRequest& r : reports_)
        if (!read.match(r.text).hasMatch())
            out << r;
    return out;
}

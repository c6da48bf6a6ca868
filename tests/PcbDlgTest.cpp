/*
 * Tests the board editor and the repair log inside it. PcbDlgTest covers the choice lists, the
 * fields and the stored faults text, which has one "id:0;" or "id:1;" per box in label order.
 * RepairTreeTest covers the log, whose entries name their parent by its place, counted from 1 in
 * date and ID order within the board, with 0 for the root. Tests store rows, prepare a PcbDlg as
 * new or existing, queue window scripts, run the editor or a tree menu item, and compare the rows
 * and the tree with what is expected.
 */
#include "boards/PcbDlg.h"
#include "boards/ActionDlg.h"
#include "boards/FaultBoxes.h"
#include "forms/MyImages.h"
#include "kit/sql/Sql.h"
#include "kit/ui/Colors.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/UserInput.h"

#include <QScrollBar>
#include <QTest>

namespace {

QStringList Entries(const kit::DropList& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.itemText(i);
    return out;
}

// Labels in the order of the boxes, with "*" after a ticked one, so one list comparison checks
// presence, order and ticks: "Graphics*" is a ticked Graphics.
QStringList BoxLabels(const PcbDlg& dlg) {
    QStringList out;
    for (int i = 0; i < dlg.Faults().GetCount(); ++i)
        out << dlg.Faults().BoxAt(i).text() + (dlg.Faults().BoxAt(i).isChecked() ? "*" : "");
    return out;
}

} // namespace

class PcbDlgTest : public BoardsFixture {
protected:
    // Opens board `id` as the list does and runs `script` on the editor.
    bool RunExisting(int64_t id, const std::function<void(PcbDlg&)>& script) {
        // PrepareExisting fails for an ID without a board, and the editor is then not run. Callers
        // must check the result, or a script that never ran would pass unnoticed.
        PcbDlg dlg(session);
        if (!dlg.PrepareExisting(id))
            return false;
        ScriptedUi ui;
        // Queued before Exec, which runs the script and returns once the editor has ended. The
        // script gets `dlg` itself, so it needs no cast from the window.
        ui.OnWindow("Edit PCB", [&](QDialog&) { script(dlg); });
        kit::Exec(dlg); // stored on OK, before the editor closes
        return true;
    }
    QString StoredFaults(int64_t id) {
        return Scalar("select PCB_FAULT_OPTION from PCB where ID = ?", {id}).ToText();
    }
};

TEST_F(PcbDlgTest, ChoiceListsComeFromTheirTables) {
    PcbDlg dlg(session);
    EXPECT_EQ(dlg.windowTitle(), "Pcb");
    // Games are captioned "maker - game" and sorted by that caption; the types and locations below
    // are not in alphabetical order.
    EXPECT_EQ(Entries(dlg.DL_Game), (QStringList{"Capcom - Ghosts'n Goblins", "Capcom - Strider",
                                                 "Konami - Gradius", "Sega - Out Run"}));
    EXPECT_EQ(Entries(dlg.DL_Type), (QStringList{"Original", "Bootleg", "Conversion"}));
    EXPECT_EQ(Entries(dlg.DL_Location), (QStringList{"Shelf 2", "Attic"}));
    QStringList origins = Entries(dlg.DL_Origin); // in the order the statement returns them
    origins.sort();
    EXPECT_EQ(origins, (QStringList{"A friend", "Swap meet"}));
    ASSERT_EQ(dlg.DL_State.count(), 8);
    EXPECT_EQ(dlg.DL_State.itemText(0), "Fully working");
    // Fully working: white on dark green.
    EXPECT_EQ(dlg.DL_State.itemData(0, Qt::ForegroundRole).value<QColor>(), kit::ToQColor(16777215));
    // 32768 is 0x008000, which is green at 128 with no red or blue; 16777215 above is 0xFFFFFF.
    EXPECT_EQ(dlg.DL_State.itemData(0, Qt::BackgroundRole).value<QColor>(), kit::ToQColor(32768));
    EXPECT_TRUE(dlg.E_PcbId.isHidden() && dlg.ES_Faults.isHidden());
    EXPECT_EQ(dlg.Faults().GetCount(), 0); // the boxes come with LoadFaultOptions
}

// The game list is read once while nothing changes, and anew after any change to the file,
// whichever connection made it.
TEST_F(PcbDlgTest, GameListFollowsEveryChangeToTheFile) {
    // Builds a new editor on each call, since a list already filled would not show whether the
    // next editor gets fresh entries.
    auto games = [this] {
        PcbDlg dlg(session);
        return Entries(dlg.DL_Game);
    };
    const QStringList before = games();
    EXPECT_EQ(games(), before);
    kit::Sql own(session); // the program's connection
    ASSERT_TRUE(own.Execute("update GAME set GAME_NAME = 'Strider 2' where ID = ?", {strider}));
    EXPECT_TRUE(games().contains("Capcom - Strider 2"));
    // A second connection to the same file. A list renewed only after the program's own writes
    // would still say Konami here.
    kit::Session other;
    ASSERT_TRUE(other.Open(Path()));
    ASSERT_TRUE(Exec(other, "update MAKER set MAKER_NAME = 'Kon' where ID = ?", {konami}));
    EXPECT_TRUE(games().contains("Kon - Gradius"));
    // The list must also come out right after the session is opened anew, not just on the
    // connection that first read it.
    ReopenReadOnly();
    EXPECT_TRUE(games().contains("Kon - Gradius"));
}

TEST_F(PcbDlgTest, NewBoardStoresEveryFieldAndEveryFaultInLabelOrder) {
    PcbDlg dlg(session);
    dlg.PrepareNew();
    EXPECT_EQ(dlg.windowTitle(), "New PCB");
    // Log entries belong to a board's ID, and a new board has none before OK, so the log can't be
    // used yet.
    EXPECT_FALSE(dlg.TC_AnalysisAction.isEnabled());
    EXPECT_TRUE(dlg.Tree().IsNoRoot());
    // The focus is the game's once the window shows.
    QWidget* first = dlg.focusWidget();
    EXPECT_TRUE(first == &dlg.DL_Game || (first && dlg.DL_Game.isAncestorOf(first)))
        << (first ? first->objectName().toStdString() : "none");
    EXPECT_EQ(BoxLabels(dlg),
              (QStringList{"Controls", "Doesn't boot", "Graphics", "Logical", "Other", "Sound"}));

    // Holds the ":" and ";" that separate the faults text, along with SQL quotes, wildcards,
    // Hebrew and a character outside the basic plane, none of which may be altered or spill into
    // another column.
    const QString tag = "O'Brien \"#2\" 50%_;:1; \u05e9\u05dc\u05d5\u05dd \U0001F47E";
    ScriptedUi ui;
    ui.OnWindow("New PCB", [&](QDialog&) {
        Choose(dlg.DL_Game, "Konami - Gradius");
        Choose(dlg.DL_Type, "Bootleg");
        Choose(dlg.DL_State, "Dead");
        Choose(dlg.DL_Location, "Attic");
        Choose(dlg.DL_Origin, "A friend");
        TypeText(dlg.ES_Tag, tag);
        QTest::keyClicks(&dlg.D_LastTestDate, "05/03/2011");
        // Clicked in the opposite of label order: the stored text must follow the labels, not the
        // clicks.
        dlg.Faults().Find(Fault("Sound"))->click();
        dlg.Faults().Find(Fault("Controls"))->click();
        dlg.show(); // a scripted run does not show the window by itself
        QTest::keyClick(&dlg.ES_Tag, Qt::Key_Return); // Enter confirms
    });
    ASSERT_EQ(kit::Exec(dlg), QDialog::Accepted);
    const int64_t id = dlg.NewId(); // stored on OK
    ASSERT_GT(id, 0);
    const auto row =
        Rows("select GAME_ID, PCB_TYPE_ID, PCB_STATE_ID, LOCATION_ID, ORIGIN_ID, TAG, LAST_TEST_DATE,"
             " typeof(LAST_TEST_DATE), PCB_FAULT_OPTION from PCB where ID = ?",
             {id});
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0][0], kit::Value(gradius));
    EXPECT_EQ(row[0][1], kit::Value(Type("Bootleg")));
    EXPECT_EQ(row[0][2], kit::Value(State("Dead")));
    EXPECT_EQ(row[0][3], kit::Value(attic));
    EXPECT_EQ(row[0][4], kit::Value(friendOrigin));
    EXPECT_EQ(row[0][5], kit::Value(tag));
    // Typed day first as 05/03/2011 but stored year first, and as text, which the typeof column
    // confirms.
    EXPECT_EQ(row[0][6].ToText(), "2011-03-05");
    EXPECT_EQ(row[0][7], kit::Value("text"));
    // All six faults get an entry, ticked or not: Controls and Sound end in 1, the four between
    // them in 0.
    EXPECT_EQ(row[0][8], kit::Value(QString("%1:1;%2:0;%3:0;%4:0;%5:0;%6:1;")
                                        .arg(Fault("Controls"))
                                        .arg(Fault("Doesn't boot"))
                                        .arg(Fault("Graphics"))
                                        .arg(Fault("Logical"))
                                        .arg(Fault("Other"))
                                        .arg(Fault("Sound"))));
}

TEST_F(PcbDlgTest, NothingChosenIsStoredAsNulls) {
    // Without faults there are no boxes, so the faults text has nothing to hold either.
    ASSERT_TRUE(Exec("delete from PCB_FAULT"));
    PcbDlg dlg(session);
    dlg.PrepareNew();
    EXPECT_EQ(dlg.Faults().GetCount(), 0);
    ScriptedUi ui;
    ui.OnWindow("New PCB", [&](QDialog&) { dlg.ok.click(); });
    ASSERT_EQ(kit::Exec(dlg), QDialog::Accepted);
    const int64_t id = dlg.NewId(); // stored on OK
    // coalesce gives its first value that is not NULL, so it is NULL only when all eight columns
    // are. A count of 1 thus checks the whole row at once.
    EXPECT_EQ(Scalar("select count(*) from PCB where ID = ? and coalesce(GAME_ID, PCB_TYPE_ID, PCB_STATE_ID,"
                     " LOCATION_ID, ORIGIN_ID, TAG, LAST_TEST_DATE, PCB_FAULT_OPTION) is null",
                     {id}),
              kit::Value(1));
}

TEST_F(PcbDlgTest, InvalidTestDateIsRefusedAndNothingIsWritten) {
    // A day past the month's end, day 0, a short form, a word, and month 13, which must be refused
    // instead of being read month first as 13 May.
    for (const char* bad : {"31/02/2020", "00/01/2020", "5/3/11", "yesterday", "05/13/2011"}) {
        PcbDlg dlg(session);
        dlg.PrepareNew();
        ScriptedUi ui;
        ui.OnWindow("New PCB", [&](QDialog&) {
            QTest::keyClicks(&dlg.D_LastTestDate, bad);
            dlg.ok.click();
            // The refusal must leave the editor open for a correction, so the script cancels to
            // end it.
            EXPECT_FALSE(Ended(dlg)) << bad;
            dlg.cancel.click();
        });
        ui.AnswerContaining("is not a valid date", "OK");
        EXPECT_EQ(kit::Exec(dlg), QDialog::Rejected) << bad;
        EXPECT_NE(ui.Prompts().back().text.indexOf("DD/MM/YYYY"), -1)
            << ui.Prompts().back().text.toStdString();
    }
    EXPECT_EQ(Scalar("select count(*) from PCB"), kit::Value(0));
}

TEST_F(PcbDlgTest, ExistingBoardOpensAsStoredAndKeepsKeysThatNameNoEntry) {
    const int64_t id = AddBoard(strider, Type("Original"), State("Incomplete"), shelf, "tag",
                                QString("%1:1;%2:0;").arg(Fault("Graphics")).arg(Fault("Sound")));
    ASSERT_TRUE(Exec("update PCB set LAST_TEST_DATE = '2011-03-05', ORIGIN_ID = ? where ID = ?", {fair, id}));
    // The board now names a location that is gone. The list can't show it, yet the key has to
    // outlive every OK below.
    ASSERT_TRUE(Exec("delete from LOCATION where ID = ?", {shelf}));
    ASSERT_TRUE(Exec("insert into PCB_FAULT(LABEL) values('Cracked')"));
    const int64_t cracked = session.GetInsertedId();
    ASSERT_TRUE(Exec("delete from PCB_FAULT where LABEL = 'Other'"));

    ASSERT_TRUE(RunExisting(id, [&](PcbDlg& dlg) {
        EXPECT_EQ(dlg.DL_Game.currentText(), "Capcom - Strider");
        EXPECT_EQ(dlg.DL_State.currentText(), "Incomplete");
        EXPECT_EQ(dlg.DL_Location.currentIndex(), -1); // the removed location shows empty
        EXPECT_EQ(dlg.DL_Origin.currentText(), "Swap meet");
        EXPECT_EQ(dlg.D_LastTestDate.text(), "05/03/2011");
        EXPECT_EQ(dlg.ES_Tag.text(), "tag");
        // The boxes come from the fault table as it is now: Cracked has one though the stored text
        // doesn't know it, and Other has none.
        EXPECT_EQ(BoxLabels(dlg),
                  (QStringList{"Controls", "Cracked", "Doesn't boot", "Graphics*", "Logical", "Sound"}));
        dlg.ok.click();
    }));
    // Nothing changed, nothing written: the removed location's key and the faults text stay.
    EXPECT_EQ(Scalar("select LOCATION_ID from PCB where ID = ?", {id}), kit::Value(shelf));
    EXPECT_EQ(StoredFaults(id), QString("%1:1;%2:0;").arg(Fault("Graphics")).arg(Fault("Sound")));
    // A box changed: the faults are encoded anew, the new fault gets its entry, the removed one
    // loses it.
    ASSERT_TRUE(RunExisting(id, [&](PcbDlg& dlg) {
        // Two clicks leave Cracked unticked, as it was. Together with Logical this gives 0 for
        // Cracked and 1 for Logical, while Graphics keeps its 1.
        dlg.Faults().Find(cracked)->click();
        dlg.Faults().Find(cracked)->click();
        dlg.Faults().Find(Fault("Logical"))->click();
        dlg.ok.click();
    }));
    // Even an OK that does write the board leaves the location key alone, because the user did not
    // change that field.
    EXPECT_EQ(Scalar("select LOCATION_ID from PCB where ID = ?", {id}), kit::Value(shelf));
    EXPECT_EQ(StoredFaults(id), QString("%1:0;%2:0;%3:0;%4:1;%5:1;%6:0;")
                                    .arg(Fault("Controls"))
                                    .arg(cracked)
                                    .arg(Fault("Doesn't boot"))
                                    .arg(Fault("Graphics"))
                                    .arg(Fault("Logical"))
                                    .arg(Fault("Sound")));

    const QString before = StoredFaults(id);
    ASSERT_TRUE(RunExisting(id, [&](PcbDlg& dlg) {
        dlg.Faults().Find(cracked)->click();
        dlg.cancel.click();
    }));
    EXPECT_EQ(StoredFaults(id), before);
    // No board has this ID, so the script is not run and the result is false.
    EXPECT_FALSE(RunExisting(424242, [](PcbDlg&) {}));
}

// An entry counts when it has an ID, a ":" and the closing ";", and a number other than 0 ticks
// the box. So "7" ticks Sound, "yes" doesn't tick Graphics, and for an ID that comes twice the
// first entry wins.
TEST_F(PcbDlgTest, MalformedStoredFaultsTickWhatTheReaderSays) {
    const int64_t g = Fault("Graphics"), s = Fault("Sound");
    const struct {
        QString stored;
        QStringList ticked;
    } cases[] = {
        {QString("%1:1;%2:1").arg(g).arg(s), {"Graphics*"}},            // no final ";"
        {QString("%1;%2:1;").arg(g).arg(s), {"Sound*"}},                // an entry without ":"
        {QString("%1:1;%1:0;%2:0;%2:1;").arg(g).arg(s), {"Graphics*"}}, // the first entry decides
        {QString("x:y;%1:yes;%2:7;").arg(g).arg(s), {"Sound*"}},        // letters read as nothing
        {QString(), {}},                                                // NULL
        {QString(";;:;::1;%1").arg(g), {}},
    };
    for (const auto& c : cases) {
        const int64_t id = AddBoard(0, 0, 0, 0, {}, c.stored);
        PcbDlg dlg(session);
        ASSERT_TRUE(dlg.PrepareExisting(id));
        QStringList ticked;
        // Only ticked labels are kept, so a case does not have to list the boxes that stay empty.
        for (const QString& label : BoxLabels(dlg))
            if (label.endsWith('*'))
                ticked << label;
        EXPECT_EQ(ticked, c.ticked) << c.stored.toStdString();
    }
}

TEST_F(PcbDlgTest, EveryFaultBoxIsReachableWithManyFaults) {
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(Exec("insert into PCB_FAULT(LABEL) values(?)",
                         {QString("Zz fault %1").arg(i, 2, 10, QChar('0'))}));
    PcbDlg dlg(session);
    dlg.PrepareNew();
    dlg.show();
    // The fixture's six faults and the 40 added here. The "Zz" labels sort last, so box 45 is the
    // end of the list.
    ASSERT_EQ(dlg.Faults().GetCount(), 46);
    FaultBoxes& boxes = dlg.Faults();
    const QRect window = dlg.rect();
    // The list must lie wholly inside the editor and scroll, instead of growing past the window's
    // edge with the number of faults.
    EXPECT_TRUE(window.contains(QRect(boxes.mapTo(&dlg, QPoint(0, 0)), boxes.size())));
    EXPECT_GT(boxes.verticalScrollBar()->maximum(), 0);
    kit::Option& last = boxes.BoxAt(45);
    boxes.ensureWidgetVisible(&last);
    // Turned into viewport coordinates, as only what lies inside the viewport can be seen and
    // clicked.
    const QRect shown(last.mapTo(boxes.viewport(), QPoint(0, 0)), last.size());
    EXPECT_TRUE(boxes.viewport()->rect().contains(shown));
    QTest::mouseClick(&last, Qt::LeftButton, {}, QPoint(8, last.height() / 2)); // on the box itself
    EXPECT_TRUE(last.isChecked());
}

// ---- the repair log

class RepairTreeTest : public PcbDlgTest {
protected:
    void SetUp() override {
        PcbDlgTest::SetUp();
        pcb = AddBoard(strider, 0, 0, 0, "b");
    }
    // Node captions by depth, "-" per level, in the order the tree shows them.
    static QStringList Shape(const RepairLogTree& tree, int node = 0, int depth = 0) {
        // Walks the tree depth first, parent before children, so a plain list shows order, nesting
        // and icon. "--Replaced amp [d]" is a finished action two levels below the root; [a] is an
        // open action, [A] an analysis, and the root has no mark. Icons are told apart by cache
        // key, since QIcon has no comparison operator.
        QStringList out;
        QString image = tree.GetImage(node).cacheKey() == MyImages::analysis().cacheKey()     ? " [A]"
                        : tree.GetImage(node).cacheKey() == MyImages::action().cacheKey()     ? " [a]"
                        : tree.GetImage(node).cacheKey() == MyImages::actionDone().cacheKey() ? " [d]"
                                                                                              : "";
        out << QString(depth, '-') + tree.GetText(node) + image;
        for (int i = 0; i < tree.GetChildCount(node); ++i)
            out << Shape(tree, tree.GetChild(node, i), depth + 1);
        return out;
    }
    // Finds the first node with this caption, so tests need distinct captions. A missing one is
    // recorded as a failure and gives -1.
    int NodeOf(const PcbDlg& dlg, const QString& caption) {
        for (int n = 0; n < dlg.Tree().GetNodeCount(); ++n)
            if (dlg.Tree().GetText(n) == caption)
                return n;
        ADD_FAILURE() << "no node " << caption.toStdString();
        return -1;
    }
    // Chooses a menu item on the node captioned `caption` (the root for an empty caption).
    bool Menu(PcbDlg& dlg, const QString& caption, const QString& item) {
        // Node 0 is the root. The cursor has to be set before the item is chosen, because it
        // decides which items are enabled and which entry they act on.
        dlg.Tree().SetCursor(caption.isEmpty() ? 0 : NodeOf(dlg, caption));
        return dlg.Tree().ChooseMenuItem(item);
    }
    // A script for the entry editor: a date (or none), a comment, finished or not, then OK.
    static ScriptedUi::WindowScript Type(const QString& date, const QString& comment, bool finished = false) {
        // Copies its values, as the script runs later, when the caller's temporary strings are
        // gone. An empty date keeps whatever the entry editor filled in. Inside this class the
        // name hides the one-argument Type used in the tests above.
        return [=](QDialog& w) {
            auto& dlg = static_cast<ActionDlg&>(w);
            if (!date.isEmpty())
                dlg.E_Time.setText(date);
            // Selects the old comment so that typing replaces it; when editing, the new text would
            // otherwise mix with the stored one.
            dlg.DE_Comment.selectAll();
            QTest::keyClicks(&dlg.DE_Comment, comment);
            dlg.O_Finished.setChecked(finished);
            dlg.ok.click();
            // A write that failed keeps the entry editor open with what was typed.
            if (!Ended(dlg)) {
                EXPECT_EQ(dlg.DE_Comment.toPlainText(), comment);
                dlg.cancel.click();
            }
        };
    }
    // Sorted as the parent numbers are counted, so the first row is entry 1, the second entry 2,
    // and a PARENT_ID can be read straight off the result.
    std::vector<std::vector<kit::Value>> Stored() {
        return Rows("select COMMENTARY, PARENT_ID from PCB_ACTION where PCB_ID = ? order by ACTION_DATE, ID",
                    {pcb});
    }
    int64_t pcb = 0;
};

TEST_F(RepairTreeTest, TreeShowsAnalysesActionsAndTheirStateAllOpen) {
    AddEntry(pcb, 0, "2011-03-05 10:00:00", "No sound");
    AddEntry(pcb, 1, "2011-03-06 10:00:00", "Replaced amp", "1");
    AddEntry(pcb, 2, "2011-03-07 10:00:00", "Checked caps", "0");
    AddEntry(pcb, 0, "2011-03-08 10:00:00", "Garbled sprites");
    AddEntry(pcb, 4, "2011-03-09 10:00:00", "Reflow", "");
    // The earliest entry of all, but another board's: it must neither show nor shift the numbers,
    // so parent 1 is still "No sound" and parent 4 "Garbled sprites".
    AddEntry(pcb + 1, 0, "2011-03-05 09:00:00", "another board");
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(pcb));
    // "0" shows as an open action; "1" shows as finished, and so does Reflow with its empty mark.
    EXPECT_EQ(Shape(dlg.Tree()),
              (QStringList{"Analysis & Actions", "-No sound [A]", "--Replaced amp [d]", "---Checked caps [a]",
                           "-Garbled sprites [A]", "--Reflow [d]"}));
    // A node without children has nothing to open, so it is let through.
    for (int n = 0; n < dlg.Tree().GetNodeCount(); ++n)
        EXPECT_TRUE(dlg.Tree().IsOpen(n) || dlg.Tree().GetChildCount(n) == 0);
    EXPECT_EQ(dlg.Tree().GetCursor(), -1);
    EXPECT_FALSE(dlg.Tree().IsNoRoot());
    EXPECT_EQ(dlg.CountEntries(pcb), 5);
    EXPECT_EQ(dlg.CountEntries(pcb + 7), 0);

    // The menu: only "Add analysis" without an entry; "Remove" only on an entry without children.
    EXPECT_EQ(dlg.Tree().MenuItems(),
              (QStringList{"Add analysis", "[x] Link an action", "[x] Edit", "[x] Remove", "[x] Undo"}));
    // The root is no entry: with the cursor there the menu is the same as with no cursor.
    dlg.Tree().SetCursor(0);
    EXPECT_EQ(dlg.Tree().MenuItems(),
              (QStringList{"Add analysis", "[x] Link an action", "[x] Edit", "[x] Remove", "[x] Undo"}));
    dlg.Tree().SetCursor(NodeOf(dlg, "No sound"));
    EXPECT_EQ(dlg.Tree().MenuItems(),
              (QStringList{"Add analysis", "Link an action", "Edit", "[x] Remove", "[x] Undo"}));
    dlg.Tree().SetCursor(NodeOf(dlg, "Checked caps"));
    EXPECT_EQ(dlg.Tree().MenuItems(),
              (QStringList{"Add analysis", "Link an action", "Edit", "Remove", "[x] Undo"}));
}

TEST_F(RepairTreeTest, BoardWithoutEntriesStartsWithoutRootAndOffersAddAnalysis) {
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(pcb));
    // The root's line is hidden while the log is empty and appears with the first entry.
    EXPECT_TRUE(dlg.Tree().IsNoRoot());
    EXPECT_TRUE(dlg.TC_AnalysisAction.isEnabled());
    EXPECT_EQ(dlg.Tree().MenuItems(),
              (QStringList{"Add analysis", "[x] Link an action", "[x] Edit", "[x] Remove", "[x] Undo"}));
    ScriptedUi ui;
    ui.OnWindow("Analysis", Type("", "First look"));
    ASSERT_TRUE(dlg.Tree().ChooseMenuItem("Add analysis"));
    EXPECT_FALSE(dlg.Tree().IsNoRoot());
    EXPECT_EQ(Shape(dlg.Tree()), (QStringList{"Analysis & Actions", "-First look [A]"}));
}

TEST_F(RepairTreeTest, LinkFinishEditAndRemoveThroughTheMenu) {
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(pcb));
    ScriptedUi ui;
    ui.OnWindow("Analysis", Type("05/03/2011 10:00", "Black screen"));
    ASSERT_TRUE(Menu(dlg, "", "Add analysis"));
    ui.OnWindow("Action", Type("06/03/2011 10:00", "Swap the 68000"));
    ASSERT_TRUE(Menu(dlg, "Black screen", "Link an action"));
    ui.OnWindow("Action", Type("07/03/2011 10:00", "Clock at 10 MHz", true));
    ASSERT_TRUE(Menu(dlg, "Swap the 68000", "Link an action")); // an action under an action
    EXPECT_EQ(Shape(dlg.Tree()), (QStringList{"Analysis & Actions", "-Black screen [A]",
                                                         "--Swap the 68000 [a]", "---Clock at 10 MHz [d]"}));
    // The dates rise with the IDs, so the places are 1, 2 and 3: the analysis hangs from 0, the
    // first action from 1, the second from 2. ACTION_TYPE is 0 for an analysis and 1 for an
    // action.
    EXPECT_EQ(Rows("select PARENT_ID, ACTION_TYPE, FINISHED from PCB_ACTION order by ID"),
              (std::vector<std::vector<kit::Value>>{{0, 0, "0"}, {1, 1, "0"}, {2, 1, "1"}}));

    // Mark the open action finished.
    ui.OnWindow("Action", [](QDialog& w) {
        auto& entry = static_cast<ActionDlg&>(w);
        EXPECT_EQ(entry.DE_Comment.toPlainText(), "Swap the 68000");
        entry.O_Finished.setChecked(true);
        entry.ok.click();
    });
    ASSERT_TRUE(Menu(dlg, "Swap the 68000", "Edit"));
    EXPECT_EQ(Shape(dlg.Tree())[2], "--Swap the 68000 [d]");

    // Cancel and No change nothing; a node with children can't be removed.
    const auto before = Stored();
    // Each way into the entry editor is cancelled once: edit, link and add. The stored rows are
    // then compared in one go.
    ui.OnWindow("Action", [](QDialog& w) { static_cast<ActionDlg&>(w).cancel.click(); });
    ASSERT_TRUE(Menu(dlg, "Swap the 68000", "Edit"));
    ui.OnWindow("Action", [](QDialog& w) { static_cast<ActionDlg&>(w).cancel.click(); });
    ASSERT_TRUE(Menu(dlg, "Swap the 68000", "Link an action"));
    ui.OnWindow("Analysis", [](QDialog& w) { static_cast<ActionDlg&>(w).cancel.click(); });
    ASSERT_TRUE(Menu(dlg, "", "Add analysis"));
    ui.Answer("Delete entry ?", "No");
    ASSERT_TRUE(Menu(dlg, "Clock at 10 MHz", "Remove"));
    // Remove is greyed for an entry with children, so Choose gives false and no question is asked;
    // an answer queued for it would stay unused.
    EXPECT_FALSE(Menu(dlg, "Black screen", "Remove"));
    EXPECT_EQ(Stored(), before);

    ui.Answer("Delete entry ?", "Yes");
    ASSERT_TRUE(Menu(dlg, "Clock at 10 MHz", "Remove"));
    EXPECT_EQ(Shape(dlg.Tree()),
              (QStringList{"Analysis & Actions", "-Black screen [A]", "--Swap the 68000 [d]"}));
    EXPECT_EQ(Scalar("select count(*) from PCB_ACTION"), kit::Value(2));
}

// Adding, removing or re-dating an entry shifts the numbers that name parents; the log keeps its shape.
TEST_F(RepairTreeTest, ShiftedNumbersAreRewrittenSoEveryActionKeepsItsParent) {
    // The places are A 1, B 2 and B1 3, and B1 names its parent as 2.
    AddEntry(pcb, 0, "2011-03-05 10:00:00", "A");
    AddEntry(pcb, 0, "2011-03-06 10:00:00", "B");
    AddEntry(pcb, 2, "2011-03-07 10:00:00", "B1");
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(pcb));
    const QStringList shape{"Analysis & Actions", "-A [A]", "-B [A]", "--B1 [a]"};
    ASSERT_EQ(Shape(dlg.Tree()), shape);
    ScriptedUi ui;

    // An analysis dated before everything.
    ui.OnWindow("Analysis", Type("01/01/2011 08:00", "Z"));
    // Z takes place 1 and moves B from 2 to 3, so B1's parent has to become 3; left at 2 it would
    // hang under A.
    ASSERT_TRUE(Menu(dlg, "", "Add analysis"));
    EXPECT_EQ(Shape(dlg.Tree()),
              (QStringList{"Analysis & Actions", "-Z [A]", "-A [A]", "-B [A]", "--B1 [a]"}));

    // An action dated before its own parent.
    ui.OnWindow("Action", Type("02/01/2011 08:00", "B0"));
    // By date the order is now Z, B0, A, B, B1. B is at place 4, and both B0 and B1 must name 4,
    // although B0 comes before its parent.
    ASSERT_TRUE(Menu(dlg, "B", "Link an action"));
    EXPECT_EQ(Shape(dlg.Tree()),
              (QStringList{"Analysis & Actions", "-Z [A]", "-A [A]", "-B [A]", "--B0 [a]", "--B1 [a]"}));

    // Removing an earlier entry.
    ui.Answer("Delete entry ?", "Yes");
    // Without Z, B moves to place 3, and without A to place 2; the parent numbers of B0 and B1
    // have to follow both times.
    ASSERT_TRUE(Menu(dlg, "Z", "Remove"));
    ui.Answer("Delete entry ?", "Yes");
    ASSERT_TRUE(Menu(dlg, "A", "Remove"));
    EXPECT_EQ(Shape(dlg.Tree()),
              (QStringList{"Analysis & Actions", "-B [A]", "--B0 [a]", "--B1 [a]"}));

    // Re-dating the parent after its actions.
    ui.OnWindow("Analysis", Type("01/01/2012 08:00", "B"));
    // B becomes the last of three, after B0 and B1. The tree still shows it above them, because
    // nesting goes by parent and not by date.
    ASSERT_TRUE(Menu(dlg, "B", "Edit"));
    EXPECT_EQ(Shape(dlg.Tree()),
              (QStringList{"Analysis & Actions", "-B [A]", "--B0 [a]", "--B1 [a]"}));
    // Stored: B0 and B1 name B by its new place, the last.
    EXPECT_EQ(Stored(), (std::vector<std::vector<kit::Value>>{{"B0", 3}, {"B1", 3}, {"B", 0}}));

    // A new editor on the same board shows the same shape.
    PcbDlg again(session);
    ASSERT_TRUE(again.PrepareExisting(pcb));
    EXPECT_EQ(Shape(again.Tree()), Shape(dlg.Tree()));
}

// Each entry must show exactly once. The first names entry 3, a later one, and is placed under it.
// Number 9 doesn't exist, so that entry goes to the root. Entries 4 and 5 name each other: the
// earlier one goes to the root with the other below it. An entry that names itself goes to the
// root as well.
TEST_F(RepairTreeTest, UntidyStoredLogsLoseNoEntry) {
    AddEntry(pcb, 3, "2011-03-05 10:00:00", "child of a later entry");
    AddEntry(pcb, 9, "2011-03-06 10:00:00", "names no entry");
    AddEntry(pcb, 0, "2011-03-07 10:00:00", "later parent");
    AddEntry(pcb, 5, "2011-03-08 10:00:00", "loop one");
    AddEntry(pcb, 4, "2011-03-09 10:00:00", "loop two");
    AddEntry(pcb, 6, "2011-03-10 10:00:00", "itself");
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(pcb));
    EXPECT_EQ(Shape(dlg.Tree()), (QStringList{"Analysis & Actions", "-names no entry [a]",
                                                         "-later parent [A]", "--child of a later entry [a]",
                                                         "-loop one [a]", "--loop two [a]", "-itself [a]"}));
}

// An analysis stored with a parent shows as an action under that entry until it is edited: OK moves
// it under the root, where an analysis belongs, in the file and in the tree.
TEST_F(RepairTreeTest, EditingAnAnalysisStoredWithAParentMovesItUnderTheRoot) {
    AddEntry(pcb, 0, "2011-03-05 10:00:00", "A");
    AddEntry(pcb, 0, "2011-03-06 10:00:00", "B");
    // Place 1 is A. The type column is left as it was, which is why B shows an action's icon and
    // yet opens in the analysis editor.
    ASSERT_TRUE(Exec("update PCB_ACTION set PARENT_ID = 1 where COMMENTARY = 'B'"));
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(pcb));
    EXPECT_EQ(Shape(dlg.Tree()), (QStringList{"Analysis & Actions", "-A [A]", "--B [a]"}));
    ScriptedUi ui;
    ui.OnWindow("Analysis", Type("", "B, looked at again"));
    ASSERT_TRUE(Menu(dlg, "B", "Edit"));
    EXPECT_EQ(Shape(dlg.Tree()),
              (QStringList{"Analysis & Actions", "-A [A]", "-B, looked at again [A]"}));
    EXPECT_EQ(Stored(), (std::vector<std::vector<kit::Value>>{{"A", 0}, {"B, looked at again", 0}}));
}

// All four entries end up with the same time. The new action has the highest ID and so takes place
// 4, and "second" stays at place 2; were it sorted ahead of its equals, the numbers would shift.
TEST_F(RepairTreeTest, EqualDatesAreOrderedByTheirId) {
    for (const char* c : {"first", "second", "third"})
        AddEntry(pcb, 0, "2011-03-05 10:00:00", c);
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(pcb));
    ScriptedUi ui;
    ui.OnWindow("Action", Type("05/03/2011 10:00", "under second"));
    ASSERT_TRUE(Menu(dlg, "second", "Link an action"));
    EXPECT_EQ(Shape(dlg.Tree()), (QStringList{"Analysis & Actions", "-first [A]", "-second [A]",
                                                         "--under second [a]", "-third [A]"}));
}

TEST_F(RepairTreeTest, WritesThatFailAreShownAndLeaveTheLogAsItWas) {
    AddEntry(pcb, 0, "2011-03-05 10:00:00", "kept");
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(pcb));
    // Switched after the log was read, so the tree is filled and the menu items are enabled; only
    // the writes fail.
    ReopenReadOnly();
    ScriptedUi ui;
    ui.OnWindow("Analysis", Type("", "lost?"));
    ui.AnswerContaining("readonly", "OK");
    ASSERT_TRUE(Menu(dlg, "", "Add analysis"));
    ui.OnWindow("Analysis", Type("", "changed?"));
    ui.AnswerContaining("readonly", "OK");
    ASSERT_TRUE(Menu(dlg, "kept", "Edit"));
    // Remove opens no entry editor: the question is answered first, then the error. For the two
    // cases above, the script from Type() cancels the editor that stays open.
    ui.Answer("Delete entry ?", "Yes");
    ui.AnswerContaining("readonly", "OK");
    ASSERT_TRUE(Menu(dlg, "kept", "Remove"));
    EXPECT_EQ(Stored(), (std::vector<std::vector<kit::Value>>{{"kept", 0}}));
    // The tree must not run ahead of the file: no failed change may show in it.
    EXPECT_EQ(Shape(dlg.Tree()), (QStringList{"Analysis & Actions", "-kept [A]"}));
}

TEST_F(RepairTreeTest, LongAndOddCommentsAreStoredExactlyAndShownOnOneLine) {
    QString huge(1 << 20, QChar('x'));
    // The line break sits early in the text, within the part that a shortened caption would keep.
    huge[5] = '\n';
    const QString odd = "it's \"fine\" 100% _;:1;\n\u202eRTL\u202c \U0001F527";
    AddEntry(pcb, 0, "2011-03-05 10:00:00", huge);
    AddEntry(pcb, 0, "2011-03-06 10:00:00", odd);
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(pcb));
    // Nodes 1 and 2 are the two entries by date. A caption is cut to at most 301 characters and
    // has no line breaks, while the stored comment stays whole.
    EXPECT_LE(dlg.Tree().GetText(1).size(), 301);
    EXPECT_FALSE(dlg.Tree().GetText(2).contains('\n'));
    ScriptedUi ui;
    ui.OnWindow("Analysis", [&](QDialog& w) {
        auto& entry = static_cast<ActionDlg&>(w);
        EXPECT_EQ(entry.DE_Comment.toPlainText(), odd);
        entry.ok.click();
    });
    // Looked up by its own caption, because that differs from the comment. OK without a change
    // must write the comment back as it was, not as the caption shows it.
    ASSERT_TRUE(Menu(dlg, dlg.Tree().GetText(2), "Edit"));
    EXPECT_EQ(Stored()[1][0], kit::Value(odd));
    EXPECT_EQ(Stored()[0][0], kit::Value(huge));
}

// A field holds at most what Qt allows by default unless told otherwise; a stored text must come
// back whole, or OK would write it back cut.
TEST_F(PcbDlgTest, LongTagAndLongFaultTextComeBackWhole) {
    const QString tag = QString(1 << 20, QChar('t')) + "\u00e9;:1;'\"";
    QString faults;
    // 9000 entries of nine characters are 81,000, more than the 32,767 a QLineEdit holds by
    // default. Sound's tick comes after them and would be lost if the text were cut.
    for (int i = 0; i < 9000; ++i)
        faults += QString("%1:0;").arg(100000 + i);
    faults += QString("%1:1;").arg(Fault("Sound"));
    const int64_t id = AddBoard(strider, 0, 0, 0, tag, faults);
    ASSERT_TRUE(RunExisting(id, [&](PcbDlg& dlg) {
        EXPECT_TRUE(dlg.Faults().Find(Fault("Sound"))->isChecked());
        dlg.ok.click();
    }));
    EXPECT_EQ(Scalar("select TAG from PCB where ID = ?", {id}), kit::Value(tag));
    EXPECT_TRUE(StoredFaults(id).contains(QString("%1:1;").arg(Fault("Sound"))));
}

// The tree's own context menu, from a click on a node and a right click, as the user opens it.
TEST_F(RepairTreeTest, TheTreesMenuRunsItsItemsFromARightClick) {
    AddEntry(pcb, 0, "2011-03-05 10:00:00", "No sound");
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(pcb));
    // The node's rectangle, and with it the place to click, is known only once the tree is laid
    // out in a shown window.
    dlg.show();
    QTreeView& tree = dlg.TC_AnalysisAction;
    const int node = NodeOf(dlg, "No sound");
    // 0 would be the root and -1 a missing node; neither can be edited.
    ASSERT_GT(node, 0);
    const QPoint at = tree.visualRect(dlg.Tree().IndexOf(node)).center();
    // Puts the cursor on the entry first, as Edit is greyed without one.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
    ScriptedUi ui;
    ui.OnWindow("Analysis", Type("", "No sound at all"));
    // Made before the right click, because it has to be ready to pick the item when the menu
    // opens; Finish then tells whether it got there.
    MenuChooser choose({"Edit"});
    RightClick(tree, at);
    EXPECT_TRUE(choose.Finish());
    EXPECT_FALSE(ui.Pending());
    EXPECT_EQ(Stored(), (std::vector<std::vector<kit::Value>>{{"No sound at all", 0}}));
}

// OK rebuilds the stored faults from the boxes: when the faults could not all be read, the boxes
// are not every fault, and the stored text is kept as it was instead of losing the others' ticks.
TEST_F(PcbDlgTest, AFaultListThatCannotBeReadLeavesTheStoredFaultsAlone) {
    ASSERT_TRUE(session.Begin());
    // 80 labels of 200 characters come to 16,000 bytes, enough for several 4096-byte pages, so
    // there is a middle page to damage.
    for (int i = 0; i < 80; ++i)
        ASSERT_TRUE(Exec("insert into PCB_FAULT(LABEL) values(?)", {QString(200, QChar('a' + i % 26))}));
    ASSERT_TRUE(session.Commit());
    // The IDs are looked up and the board is stored while the fault list can still be read.
    const QString stored = QString("%1:1;%2:0;").arg(Fault("Sound")).arg(Fault("Graphics"));
    const int64_t id = AddBoard(strider, 0, 0, 0, "b", stored);
    // The table and its label index both: the faults are read in label order.
    DamageMiddlePage("PCB_FAULT");
    for (const auto& row :
         Rows("select name from sqlite_master where type = 'index' and tbl_name = 'PCB_FAULT'"))
        DamageMiddlePage(row[0].ToText());
    ScriptedUi ui;
    ui.Answer("The list could not be read: database disk image is malformed", "OK");
    ui.OnWindow("Edit PCB", [](QDialog& w) {
        auto& dlg = static_cast<PcbDlg&>(w);
        dlg.ES_Tag.setText("changed");
        dlg.ok.click();
    });
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(id));
    // The unreadable list must not block the rest of the board: the tag is saved, and the faults
    // text is left out of the write.
    ASSERT_EQ(kit::Exec(dlg), QDialog::Accepted); // OK closes the editor only once it is stored
    EXPECT_FALSE(ui.Pending());
    EXPECT_EQ(Rows("select TAG, PCB_FAULT_OPTION from PCB where ID = ?", {id}),
              (std::vector<std::vector<kit::Value>>{{"changed", stored}}));
}

// The log's numbers are rewritten from the whole log: when it cannot be read whole, a change to
// it is refused instead of renumbering the entries from a part of them.
TEST_F(RepairTreeTest, ALogThatCannotBeReadWholeIsNotChanged) {
    ASSERT_TRUE(session.Begin());
    // 200 comments of 200 characters spread the table over several pages. Entry 0 hangs from the
    // root and the others name places 1 to 199, so the log itself is well formed and the damage is
    // the sole reason to refuse.
    for (int i = 0; i < 200; ++i)
        AddEntry(pcb, i == 0 ? 0 : i, QString("2011-03-05 10:%1:00").arg(i % 60, 2, 10, QChar('0')),
                 QString(200, QChar('a' + i % 26)));
    ASSERT_TRUE(session.Commit());
    // The last entry: its page is the last of the table, whole, where an insert would go.
    const kit::Value last = Scalar("select max(ID) from PCB_ACTION");
    DamageMiddlePage("PCB_ACTION");
    ScriptedUi ui;
    ui.Answer("The board could not be read: database disk image is malformed", "OK");
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(pcb));
    // Just the root is there. Rows read before the damaged page must not show, or the log would
    // look complete.
    EXPECT_EQ(dlg.Tree().GetNodeCount(), 1); // nothing of a part of the log
    ui.OnWindow("Analysis", Type("", "new"));
    ui.AnswerContaining("The repair log could not be changed.", "OK");
    ASSERT_TRUE(Menu(dlg, "", "Add analysis"));
    EXPECT_FALSE(ui.Pending());
    // The highest ID is unchanged, so the refused analysis left no row behind.
    EXPECT_EQ(Scalar("select max(ID) from PCB_ACTION"), last);
}

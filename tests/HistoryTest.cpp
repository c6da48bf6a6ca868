// A board's history: every action on the board, its log and its pictures in words; each undone
// exactly through the checked write, which asks before it overwrites a change made since.
#include "boards/ActionDlg.h"
#include "boards/EditUndo.h"
#include "boards/FaultBoxes.h"
#include "boards/HistoryDlg.h"
#include "boards/PcbDlg.h"
#include "boards/RepairLogTree.h"
#include "db/BoardHistory.h"
#include "db/RemovedItems.h"
#include "db/Tables.h"
#include "kit/sql/ChangeLog.h"
#include "kit/sql/Session.h"
#include "pictures/PictureFile.h"
#include "pictures/PictureStore.h"
#include "reports/CollectionStatistics.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/ScriptedUi.h"

#include <QTest>
#include <functional>

namespace {

const QString Overwrite = "This record was changed meanwhile. Overwrite the changes ?";

class HistoryTest : public BoardsFixture {
protected:
    void SetUp() override {
        BoardsFixture::SetUp();
        board = AddBoard(strider, Type("Original"), State("Dead"), shelf, "S-1");
        AddEntry(board, 0, "2011-03-05 10:00:00", "First look");
        AddEntry(board, 1, "2011-03-06 10:00:00", "Reflow", "1");
        AddEntry(board, 2, "2011-03-07 10:00:00", "Recap");
        AddEntry(board, 0, "2011-03-08 10:00:00", "Second look");
        ASSERT_TRUE(Exec("insert into PCB_PICTURE(PCB_ID, ADDED, CAPTION, IMAGE, THUMB, WIDTH, HEIGHT) values(?, "
                         "'2024-01-02 03:04:05', 'On the bench', x'00ff10', x'0102', 3, 1)",
                         {board}));
        picture = session.GetInsertedId();
        other = AddBoard(gradius, Type("Bootleg"), State("Fully working"), attic, "G-1");
        AddEntry(other, 0, "2012-01-01 10:00:00", "Other log");
    }

    // Every column of every row of the collection, as hex(quote(...)), in rowid order.
    QStringList Dump() {
        QStringList out;
        for (const QString t : {"PCB", "PCB_ACTION", "PCB_PICTURE"}) {
            QStringList exprs;
            for (const auto& c : Rows("select name from pragma_table_info(?)", {t}))
                exprs << QString("'%1=' || hex(quote(%1))").arg(c[0].ToText());
            for (const auto& r : Rows(QString("select %1 from %2 order by rowid").arg(exprs.join(" || ' ' || "), t)))
                out << t + ": " + r[0].ToText();
        }
        return out;
    }

    std::vector<BoardHistory::Action> History(int64_t pcb = 0) {
        std::vector<BoardHistory::Action> actions;
        EXPECT_TRUE(BoardHistory::Read(session, pcb ? pcb : board, actions)) << session.GetLastError().toStdString();
        return actions;
    }

    // Chooses `item` of the log's menu on the node showing `node` ("" for none).
    static bool Menu(PcbDlg& dlg, const QString& node, const QString& item) {
        RepairLogTree& tree = dlg.Tree();
        tree.KillCursor();
        for (int n = 0; n < tree.GetNodeCount() && !node.isEmpty(); ++n)
            if (tree.GetText(n) == node)
                tree.SetCursor(n);
        return tree.ChooseMenuItem(item);
    }

    static ScriptedUi::WindowScript Entry(const QString& date, const QString& comment) {
        return [=](QDialog& w) {
            auto& entry = static_cast<ActionDlg&>(w);
            if (!date.isEmpty())
                entry.E_Time.setText(date);
            entry.DE_Comment.selectAll();
            QTest::keyClicks(&entry.DE_Comment, comment);
            entry.ok.click();
        };
    }
    using Table = std::vector<std::vector<kit::Value>>;

    ScriptedUi ui;
    int64_t board = 0, other = 0, picture = 0;
};

PreparedPicture Bytes(char fill) {
    PreparedPicture p;
    p.image = QByteArray(400, fill);
    p.thumb = QByteArray(40, fill);
    p.width = 20;
    p.height = 20;
    return p;
}

// Each kind of thing a user does to a board is undone exactly: every column of every row as it
// was, the log's numbers included, and the undo is an action of its own.
TEST_F(HistoryTest, EachKindOfActionIsUndoneExactly) {
    struct Case {
        const char* name;
        std::function<void(PcbDlg&)> act;
    };
    const std::vector<Case> cases = {
        {"board fields",
         [&](PcbDlg& dlg) {
             Choose(dlg.DL_State, "Fully working");
             dlg.ES_Tag.SetData("S-2");
             dlg.D_LastTestDate.SetData(QDate(2011, 3, 5));
             ASSERT_TRUE(dlg.StoreExisting(board));
         }},
        // Dated before the rest: every action's number is rewritten, and written back.
        {"analysis added",
         [&](PcbDlg& dlg) {
             ui.OnWindow("Analysis", Entry("04/03/2011 10:00", "Earlier look"));
             ASSERT_TRUE(Menu(dlg, "", "Add analysis"));
         }},
        {"action linked",
         [&](PcbDlg& dlg) {
             ui.OnWindow("Action", Entry("05/03/2011 11:00", "Linked"));
             ASSERT_TRUE(Menu(dlg, "Second look", "Link an action"));
         }},
        {"entry edited and re-dated",
         [&](PcbDlg& dlg) {
             ui.OnWindow("Action", [](QDialog& w) {
                 auto& entry = static_cast<ActionDlg&>(w);
                 entry.E_Time.setText("09/03/2011 10:00");
                 entry.DE_Comment.setPlainText("Reflowed twice");
                 entry.ok.click();
             });
             ASSERT_TRUE(Menu(dlg, "Reflow", "Edit"));
         }},
        {"entry removed",
         [&](PcbDlg& dlg) {
             ui.Answer("Delete entry ?", "Yes");
             ASSERT_TRUE(Menu(dlg, "Recap", "Remove"));
         }},
        {"picture added", [&](PcbDlg&) { ASSERT_NE(PictureStore::Add(session, board, 0, Bytes('a')), 0); }},
        {"picture removed",
         [&](PcbDlg&) { ASSERT_EQ(PictureStore::Remove(session, board, 0, picture), kit::WriteOutcome::Done); }},
        {"caption",
         [&](PcbDlg&) {
             ASSERT_EQ(PictureStore::SetCaption(session, board, 0, picture, "Under the lamp"), kit::WriteOutcome::Done);
         }},
    };
    for (const Case& c : cases) {
        const QStringList before = Dump();
        {
            PcbDlg dlg(session);
            ASSERT_TRUE(dlg.PrepareExisting(board)) << c.name;
            c.act(dlg);
        }
        ASSERT_NE(Dump(), before) << c.name;
        const std::vector<BoardHistory::Action> actions = History();
        ASSERT_FALSE(actions.empty()) << c.name;
        const BoardHistory::Action done = actions.front();
        ASSERT_TRUE(BoardHistory::CanUndo(done)) << c.name;
        int64_t undo = 0;
        ASSERT_EQ(BoardHistory::Undo(session, board, done, false, &undo), kit::WriteOutcome::Done)
            << c.name << ": " << session.GetLastError().toStdString();
        EXPECT_EQ(Dump(), before) << c.name;
        const std::vector<BoardHistory::Action> now = History();
        ASSERT_GE(now.size(), 2u) << c.name;
        EXPECT_EQ(now[0].id, undo) << c.name;
        EXPECT_EQ(now[0].undoes, done.id) << c.name;
        EXPECT_TRUE(now[1].undone) << c.name;
        EXPECT_FALSE(BoardHistory::CanUndo(now[1])) << c.name;
        // Once is all.
        EXPECT_EQ(BoardHistory::Undo(session, board, now[1], false), kit::WriteOutcome::Removed) << c.name;
        // Nothing of the other board is in this one's history.
        for (const auto& a : now)
            for (const auto& ch : a.changes)
                EXPECT_FALSE(ch.table == "PCB" && ch.row == other) << c.name;
    }
}

// An undo is an action like any other: undoing it applies the change again.
TEST_F(HistoryTest, AnUndoCanItselfBeUndone) {
    ASSERT_EQ(kit::Write(session, kit::RowWrite::Update(PCB, ID, board, {PCB_STATE_ID}, {State("Fully working")})),
              kit::WriteOutcome::Done);
    ASSERT_EQ(BoardHistory::Undo(session, board, History().front(), false), kit::WriteOutcome::Done);
    EXPECT_EQ(Scalar("select PCB_STATE_ID from PCB where ID = ?", {board}), kit::Value(State("Dead")));
    const auto actions = History();
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(BoardHistory::Describe(session, actions[0]), QStringList{"State: Fully working \u2192 Dead"});
    EXPECT_NE(BoardHistory::Heading(actions[0]).indexOf("(an undo)"), -1);
    EXPECT_NE(BoardHistory::Heading(actions[1]).indexOf("(undone)"), -1);
    ASSERT_EQ(BoardHistory::Undo(session, board, actions[0], false), kit::WriteOutcome::Done);
    EXPECT_EQ(Scalar("select PCB_STATE_ID from PCB where ID = ?", {board}), kit::Value(State("Fully working")));
    EXPECT_FALSE(BoardHistory::CanUndo(History()[2]));
}

// Another program (a second connection) changed the field since: the undo is refused unless the
// user chooses to overwrite, and nothing is written until then.
TEST_F(HistoryTest, AFieldChangedSinceIsAskedAboutNeverOverwrittenSilently) {
    {
        PcbDlg dlg(session);
        ASSERT_TRUE(dlg.PrepareExisting(board));
        Choose(dlg.DL_State, "Fully working");
        ASSERT_TRUE(dlg.StoreExisting(board));
    }
    kit::Session second;
    ASSERT_TRUE(second.Open(Path()));
    ASSERT_EQ(kit::Write(second, kit::RowWrite::Update(PCB, ID, board, {PCB_STATE_ID}, {State("Difficulties")})),
              kit::WriteOutcome::Done);
    const QStringList changed = Dump();
    const BoardHistory::Action stateChange = History()[1];
    EXPECT_EQ(BoardHistory::Undo(session, board, stateChange, false), kit::WriteOutcome::Changed);
    EXPECT_EQ(Dump(), changed);
    // Through the window: No keeps the other change, Yes overwrites it.
    {
        HistoryDlg dlg(session, board);
        ASSERT_EQ(dlg.TR_history.topLevelItemCount(), 2); // the second connection's change, then ours
        dlg.TR_history.setCurrentItem(dlg.TR_history.topLevelItem(1));
        ui.Answer(Overwrite, "No");
        dlg.UndoSelected();
        EXPECT_EQ(Dump(), changed);
        EXPECT_FALSE(dlg.Undid());
        dlg.TR_history.setCurrentItem(dlg.TR_history.topLevelItem(1));
        ui.Answer(Overwrite, "Yes");
        dlg.UndoSelected();
        EXPECT_TRUE(dlg.Undid());
    }
    EXPECT_EQ(Scalar("select PCB_STATE_ID from PCB where ID = ?", {board}), kit::Value(State("Dead")));

    // An entry edited since it was added is not taken away unasked.
    {
        PcbDlg dlg(session);
        ASSERT_TRUE(dlg.PrepareExisting(board));
        ui.OnWindow("Analysis", Entry("10/03/2011 10:00", "Late look"));
        ASSERT_TRUE(Menu(dlg, "", "Add analysis"));
    }
    const BoardHistory::Action added = History().front();
    const int64_t entry = Scalar("select ID from PCB_ACTION where COMMENTARY = 'Late look'").ToInt64();
    ASSERT_EQ(kit::Write(second, kit::RowWrite::Update(PCB_ACTION, ID, entry, {COMMENTARY}, {"Late look, edited"})),
              kit::WriteOutcome::Done);
    EXPECT_EQ(BoardHistory::Undo(session, board, added, false), kit::WriteOutcome::Changed);
    EXPECT_EQ(Scalar("select count(*) from PCB_ACTION where ID = ?", {entry}), kit::Value(1));
    EXPECT_EQ(BoardHistory::Undo(session, board, added, true), kit::WriteOutcome::Done);
    EXPECT_EQ(Scalar("select count(*) from PCB_ACTION where ID = ?", {entry}), kit::Value(0));
}

// The history in words, values as the windows show them.
TEST_F(HistoryTest, TheHistorySaysEachChangeInWords) {
    const int64_t sound = Fault("Sound"), graphics = Fault("Graphics");
    {
        PcbDlg dlg(session);
        ASSERT_TRUE(dlg.PrepareExisting(board));
        Choose(dlg.DL_State, "Fully working");
        Choose(dlg.DL_Location, "Attic");
        dlg.ES_Tag.SetData("S-2");
        dlg.D_LastTestDate.SetData(QDate(2011, 3, 5));
        for (int i = 0; i < dlg.Faults().GetCount(); ++i)
            if (dlg.Faults().IdAt(i) == sound || dlg.Faults().IdAt(i) == graphics)
                dlg.Faults().BoxAt(i).setChecked(true);
        ASSERT_TRUE(dlg.StoreExisting(board));
        ui.OnWindow("Analysis", Entry("05/03/2011 12:00", "Bad RAM"));
        ASSERT_TRUE(Menu(dlg, "", "Add analysis"));
        ui.Answer("Delete entry ?", "Yes");
        ASSERT_TRUE(Menu(dlg, "Recap", "Remove"));
    }
    ASSERT_EQ(PictureStore::SetCaption(session, board, 0, picture, "Under the lamp"), kit::WriteOutcome::Done);
    ASSERT_EQ(PictureStore::Remove(session, board, 0, picture), kit::WriteOutcome::Done);
    ASSERT_NE(PictureStore::Add(session, board, 0, Bytes('b')), 0);
    const std::vector<BoardHistory::Action> actions = History();
    std::vector<QStringList> said;
    for (auto it = actions.rbegin(); it != actions.rend(); ++it)
        said.push_back(BoardHistory::Describe(session, *it));
    const std::vector<QStringList> expected = {
        {"State: Dead \u2192 Fully working", "Location: Shelf 2 \u2192 Attic", "Tag: S-1 \u2192 S-2",
         "Tested last: (none) \u2192 05/03/2011", "Faults: none \u2192 Graphics, Sound"},
        {"Log: analysis added, 05/03/2011"},
        {"Log: action removed, 07/03/2011"},
        {"Picture caption: \u201COn the bench\u201D \u2192 \u201CUnder the lamp\u201D"},
        {"Picture removed: \u201CUnder the lamp\u201D"},
        {"Picture added"},
    };
    ASSERT_EQ(said.size(), expected.size());
    for (size_t i = 0; i < said.size(); ++i) {
        QStringList got = said[i], want = expected[i];
        got.sort();
        want.sort();
        EXPECT_EQ(got, want) << i;
    }
    EXPECT_FALSE(BoardHistory::Heading(actions.front()).isEmpty());
    // The window shows the same, newest first, titled by the board.
    HistoryDlg dlg(session, board);
    EXPECT_EQ(dlg.windowTitle(), "History of Strider S-2");
    ASSERT_EQ(dlg.TR_history.topLevelItemCount(), 6);
    EXPECT_EQ(dlg.TR_history.topLevelItem(0)->child(0)->text(0), "Picture added");
}

// Ctrl+Z in the board editor takes back the editor's own log and picture changes, newest first;
// a field being typed in keeps Ctrl+Z for its own undo.
TEST_F(HistoryTest, CtrlZInTheBoardEditorUndoesItsLastLogChange) {
    const QStringList before = Dump();
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(board));
    dlg.show();
    dlg.activateWindow();
    EXPECT_TRUE(dlg.Tree().MenuItems().contains("[x] Undo"));
    ui.OnWindow("Analysis", Entry("04/03/2011 10:00", "Earlier look"));
    ASSERT_TRUE(Menu(dlg, "", "Add analysis"));
    ui.Answer("Delete entry ?", "Yes");
    ASSERT_TRUE(Menu(dlg, "Recap", "Remove"));
    EXPECT_TRUE(dlg.Tree().MenuItems().contains("Undo entry removal"))
        << dlg.Tree().MenuItems().join(", ").toStdString();
    // Typing in the tag: its own undo.
    dlg.ES_Tag.setFocus();
    QTest::keyClicks(&dlg.ES_Tag, "x");
    QTest::keyClick(&dlg.ES_Tag, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(dlg.ES_Tag.text(), "S-1");
    EXPECT_EQ(Scalar("select count(*) from PCB_ACTION where COMMENTARY = 'Recap'"), kit::Value(0));
    // In the log: the removal, then the addition.
    dlg.TC_AnalysisAction.setFocus();
    QTest::keyClick(&dlg.TC_AnalysisAction, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Scalar("select count(*) from PCB_ACTION where COMMENTARY = 'Recap'"), kit::Value(1));
    EXPECT_TRUE(dlg.Tree().MenuItems().contains("Undo analysis added"));
    QTest::keyClick(&dlg.TC_AnalysisAction, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Dump(), before);
    EXPECT_TRUE(dlg.Tree().MenuItems().contains("[x] Undo"));
    int shown = 0;
    for (int n = 0; n < dlg.Tree().GetNodeCount(); ++n)
        shown += dlg.Tree().GetText(n) == "Recap" ? 1 : 0;
    EXPECT_EQ(shown, 1);
    dlg.hide();
}

// One picture removed is in "Recently removed", with its board, and comes back whole.
TEST_F(HistoryTest, ARemovedPictureIsListedAndRestored) {
    const QStringList before = Dump();
    ASSERT_EQ(PictureStore::Remove(session, board, 0, picture), kit::WriteOutcome::Done);
    std::vector<RemovedItems::Item> items;
    ASSERT_TRUE(RemovedItems::List(session, items));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].picture);
    EXPECT_FALSE(items[0].board);
    EXPECT_EQ(items[0].what, "Strider (S-1): On the bench");
    int64_t id = 0;
    ASSERT_EQ(RemovedItems::Restore(session, items[0].action, id), kit::WriteOutcome::Done)
        << session.GetLastError().toStdString();
    EXPECT_EQ(id, picture);
    EXPECT_EQ(Dump(), before);
    ASSERT_TRUE(RemovedItems::List(session, items));
    EXPECT_TRUE(items.empty());
    // Of a board removed since, it stays removed.
    ASSERT_EQ(PictureStore::Remove(session, board, 0, picture), kit::WriteOutcome::Done);
    ASSERT_TRUE(RemovedItems::List(session, items));
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(Exec("delete from PCB where ID = ?", {board}));
    EXPECT_EQ(RemovedItems::Restore(session, items[0].action, id), kit::WriteOutcome::OwnerRemoved);
}

// Brought back to working: a board's state changed by DUVO from one that is not working to one
// that is, counted in the month of the change; undone changes and undos do not count.
TEST_F(HistoryTest, BoardsBroughtBackToWorkingPerMonth) {
    const auto setState = [&](int64_t pcb, const QString& state) {
        ASSERT_EQ(kit::Write(session, kit::RowWrite::Update(PCB, ID, pcb, {PCB_STATE_ID}, {State(state)})),
                  kit::WriteOutcome::Done);
    };
    setState(board, "Fully working");                     // Dead -> working: counts
    setState(board, "Working with things to be done");    // working -> working: no
    setState(other, "Untested");                          // working -> not: no
    setState(other, "Working with things to be done");    // Untested -> working: counts
    const int64_t third = AddBoard(outrun, 0, State("Dead"), 0, "O-1");
    setState(third, "Difficulties");                      // not -> not: no
    setState(third, "Fully working");                     // counts, but is undone below
    ASSERT_EQ(BoardHistory::Undo(session, third, History(third).front(), false), kit::WriteOutcome::Done);
    const int64_t fourth = AddBoard(outrun, 0, 0, 0, "O-2");
    setState(fourth, "Fully working");                    // from no state: no
    // Earlier months, as the log of earlier use holds them.
    const QDate today = QDate::currentDate();
    const auto logged = [&](const QDate& day, const QString& from, const QString& to) {
        ASSERT_TRUE(Exec("insert into CHANGE_LOG(CHANGED, ACTION_ID, TABLE_NAME, ROW_ID, COLUMN_NAME, OLD_VALUE, "
                         "NEW_VALUE) values(?, (select max(ACTION_ID) + 1 from CHANGE_LOG), 'PCB', ?, 'PCB_STATE_ID', "
                         "?, ?)",
                         {day.toString("yyyy-MM-dd") + " 12:00:00", board, State(from), State(to)}));
    };
    logged(today.addMonths(-5), "Dead", "Fully working");
    logged(today.addMonths(-5), "For parts", "Working with things to be done");
    logged(today.addMonths(-23), "Dead", "Fully working");
    logged(today.addMonths(-30), "Dead", "Fully working"); // older than the chart
    bool failed = true;
    const auto months = CollectionStatistics::BroughtBackPerMonth(session, today, &failed);
    EXPECT_FALSE(failed);
    ASSERT_EQ(months.size(), 24u);
    std::map<int, int> counts; // months back -> boards
    for (size_t i = 0; i < months.size(); ++i)
        if (months[i].entries)
            counts[static_cast<int>(23 - i)] = months[i].entries;
    EXPECT_EQ(counts, (std::map<int, int>{{0, 2}, {5, 2}, {23, 1}}));
    for (const QString label : {"Fully working", "Working with things to be done"})
        EXPECT_TRUE(CollectionStatistics::IsWorkingState(label)) << label.toStdString();
    for (const QString label : {"Dead", "Untested", "Not working", "Non-working", "For parts"})
        EXPECT_FALSE(CollectionStatistics::IsWorkingState(label)) << label.toStdString();
}

} // namespace

// Recently removed: a board removed with its log and pictures, or one entry of a log, comes
// back whole, every column of every row exactly as it was.
#include "db/RemovedItems.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "boards/RemovedDlg.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/Grids.h"
#include "tests/support/ScriptedUi.h"

#include <QRegularExpression>
#include <QTest>

namespace {

using Table = std::vector<std::vector<kit::Value>>;

class RemovedItemsTest : public BoardsFixture {
protected:
    void SetUp() override {
        BoardsFixture::SetUp();
        // Odd stored values: a tag stored as bytes, a Julian-day test date, a fault text no box
        // makes, a finished flag stored as an integer, a comment over lines.
        board = AddBoard(strider, Type("Original"), State("Dead"), shelf, "S-1");
        ASSERT_TRUE(Exec("update PCB set TAG = x'532d31', LAST_TEST_DATE = 2455626.5, PCB_FAULT_OPTION = "
                         "'3:1;x;' where ID = ?",
                         {board}));
        // A deep log: an analysis, an action under it, one under that, a second analysis with a
        // linked action dated before it, and an entry left at the root.
        const int64_t a1 = AddEntry(board, 0, "2011-03-05 10:00:00", "First look\nsecond line");
        AddEntry(board, 1, "2011-03-06 10:00:00", "Reflow", "1");
        AddEntry(board, 2, "2011-03-07 10:00:00", "Recap");
        AddEntry(board, 0, "2011-03-08 10:00:00", "Second look");
        AddEntry(board, 4, "2011-03-04 09:00:00", "Early action linked later");
        const int64_t odd = AddEntry(board, 0, "2011-03-05 10:00:00", "Same day, later id");
        ASSERT_TRUE(Exec("update PCB_ACTION set FINISHED = 1, ACTION_DATE = '2011-03-05T10:00:00' where ID = ?",
                         {odd}));
        boardPicture = AddPicture(board, 0, "On the bench");
        AddPicture(board, a1, {});
        // Another board, which nothing here may touch.
        other = AddBoard(gradius, Type("Bootleg"), State("Fully working"), attic, "G-1");
        AddEntry(other, 0, "2012-01-01 10:00:00", "Other log");
        AddPicture(other, 0, "Other picture");
    }

    int64_t AddPicture(int64_t pcb, int64_t entry, const QString& caption) {
        QByteArray bytes;
        for (int i = 0; i < 300; ++i)
            bytes.append(static_cast<char>((i * 7 + pcb) % 256));
        EXPECT_TRUE(Exec("insert into PCB_PICTURE(PCB_ID, PCB_ACTION_ID, ADDED, CAPTION, IMAGE, THUMB, WIDTH, "
                         "HEIGHT) values(?, ?, '2024-01-02 03:04:05', ?, ?, ?, 40, 30)",
                         {pcb, entry ? kit::Value(entry) : kit::Value(),
                          caption.isNull() ? kit::Value() : kit::Value(caption), kit::Value(bytes),
                          kit::Value(bytes.left(100))}));
        return session.GetInsertedId();
    }

    // Every column of every row of the collection, as hex(quote(...)), in rowid order.
    QStringList Dump(const QStringList& skip = {}) {
        QStringList out;
        for (const QString t : {"MAKER", "GAME", "PCB_TYPE", "PCB_STATE", "PCB_FAULT", "PCB", "PCB_ACTION",
                                "LOCATION", "ORIGIN", "PCB_PICTURE"}) {
            QStringList exprs;
            for (const auto& c : Rows("select name from pragma_table_info(?)", {t}))
                if (!skip.contains(t + "." + c[0].ToText()))
                    exprs << QString("'%1=' || hex(quote(%1))").arg(c[0].ToText());
            for (const auto& r : Rows(QString("select %1 from %2 order by rowid").arg(exprs.join(" || ' ' || "), t)))
                out << t + ": " + r[0].ToText();
        }
        return out;
    }

    void RemoveInList(int64_t id) {
        PcbsDlg list(session);
        ASSERT_TRUE(list.SetCurrentBoard(id));
        ui.Answer("Delete PCB ?", "Yes");
        ASSERT_TRUE(list.ChooseMenuItem("Remove"));
        ASSERT_EQ(Scalar("select count(*) from PCB where ID = ?", {id}), kit::Value(0));
    }

    RemovedItems::Item Only() {
        std::vector<RemovedItems::Item> items;
        EXPECT_TRUE(RemovedItems::List(session, items));
        EXPECT_EQ(items.size(), 1u);
        return items.empty() ? RemovedItems::Item{} : items.front();
    }

    ScriptedUi ui;
    int64_t board = 0, other = 0, boardPicture = 0;
};

TEST_F(RemovedItemsTest, ARemovedBoardComesBackWithEveryColumnOfEveryRowAsItWas) {
    const QStringList before = Dump();
    RemoveInList(board);
    const RemovedItems::Item item = Only();
    EXPECT_TRUE(item.board);
    EXPECT_EQ(item.rowId, board);
    EXPECT_EQ(item.what, "Strider (S-1)");
    EXPECT_LT(std::abs(item.removed.secsTo(QDateTime::currentDateTime())), 120);
    int64_t id = 0;
    ASSERT_EQ(RemovedItems::Restore(session, item.action, id), kit::WriteOutcome::Done)
        << session.GetLastError().toStdString();
    EXPECT_EQ(id, board);
    EXPECT_EQ(Dump(), before);
    // Once back, it is no longer in the list, and can't come back twice.
    std::vector<RemovedItems::Item> items;
    ASSERT_TRUE(RemovedItems::List(session, items));
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(RemovedItems::Restore(session, item.action, id), kit::WriteOutcome::Removed);
    EXPECT_EQ(Dump(), before);
    // The restore is a change like any other: removing the board again puts it in the list again.
    RemoveInList(board);
    EXPECT_EQ(Only().rowId, board);
}

// Another board took the removed one's ID meanwhile, and its log and pictures some of theirs:
// the board comes back under a new ID, its log and pictures follow it, in the same shape.
TEST_F(RemovedItemsTest, ARestoreWhoseIdsWereTakenMeanwhileGivesNewIdsAndKeepsTheShape) {
    const QStringList keys = {"PCB.ID", "PCB_ACTION.ID", "PCB_ACTION.PCB_ID", "PCB_PICTURE.ID", "PCB_PICTURE.PCB_ID",
                              "PCB_PICTURE.PCB_ACTION_ID"};
    const auto shape = [&](int64_t pcb) {
        return Rows("select a.COMMENTARY, a.PARENT_ID, (select group_concat(hex(IMAGE)) from PCB_PICTURE p where "
                    "p.PCB_ACTION_ID = a.ID) from PCB_ACTION a where a.PCB_ID = ? order by +a.ACTION_DATE, a.ID",
                    {pcb});
    };
    const Table log = shape(board);
    QStringList before = Dump(keys);
    RemoveInList(board);
    const int64_t firstEntry = Scalar("select min(ROW_ID) from CHANGE_LOG where TABLE_NAME = 'PCB_ACTION'").ToInt64();
    ASSERT_TRUE(Exec("insert into PCB(ID, TAG) values(?, 'Taken')", {board}));
    ASSERT_TRUE(Exec("insert into PCB_ACTION(ID, PCB_ID, COMMENTARY) values(?, ?, 'Taken')", {firstEntry, board}));
    ASSERT_TRUE(Exec("insert into PCB_PICTURE(ID, PCB_ID, CAPTION) values(?, ?, 'Taken')", {boardPicture, board}));
    int64_t id = 0;
    ASSERT_EQ(RemovedItems::Restore(session, Only().action, id), kit::WriteOutcome::Done)
        << session.GetLastError().toStdString();
    EXPECT_NE(id, board);
    EXPECT_EQ(shape(id), log);
    EXPECT_EQ(Scalar("select CAPTION from PCB_PICTURE where PCB_ID = ? and PCB_ACTION_ID is null", {id}),
              kit::Value("On the bench"));
    // What was taken meanwhile is untouched.
    EXPECT_EQ(Rows("select TAG from PCB where ID = ?", {board}), (Table{{"Taken"}}));
    EXPECT_EQ(Scalar("select count(*) from PCB_ACTION where PCB_ID = ?", {board}), kit::Value(1));
    // Every other column as it was, the three rows taken meanwhile aside.
    QStringList after = Dump(keys).filter(QRegularExpression("^((?!2754616B656E27).)*$"));
    after.sort();
    before.sort();
    EXPECT_EQ(after, before);
}

// One entry removed in the board editor comes back in its place: the whole log as before.
TEST_F(RemovedItemsTest, ARemovedEntryComesBackInItsPlaceInTheLog) {
    const QStringList before = Dump();
    {
        PcbDlg dlg(session);
        ASSERT_TRUE(dlg.PrepareExisting(board));
        int node = -1;
        for (int n = 1; n < dlg.Tree().GetNodeCount(); ++n)
            if (dlg.Tree().GetText(n) == "Recap")
                node = n;
        ASSERT_GT(node, 0);
        dlg.Tree().SetCursor(node);
        ui.Answer("Delete entry ?", "Yes");
        ASSERT_TRUE(dlg.Tree().ChooseMenuItem("Remove"));
    }
    ASSERT_NE(Dump(), before);
    const RemovedItems::Item item = Only();
    EXPECT_FALSE(item.board);
    EXPECT_EQ(item.what, "Recap");
    int64_t id = 0;
    ASSERT_EQ(RemovedItems::Restore(session, item.action, id), kit::WriteOutcome::Done)
        << session.GetLastError().toStdString();
    EXPECT_EQ(Dump().filter("PCB_ACTION:"), before.filter("PCB_ACTION:"));
    EXPECT_EQ(Dump(), before);
}

// An entry whose board is gone meanwhile does not come back as a row no window reaches.
TEST_F(RemovedItemsTest, AnEntryOfABoardRemovedSinceStaysRemoved) {
    {
        PcbDlg dlg(session);
        ASSERT_TRUE(dlg.PrepareExisting(board));
        dlg.Tree().SetCursor(dlg.Tree().GetNodeCount() - 1);
        ui.Answer("Delete entry ?", "Yes");
        ASSERT_TRUE(dlg.Tree().ChooseMenuItem("Remove"));
    }
    const RemovedItems::Item entry = Only();
    ASSERT_TRUE(Exec("delete from PCB where ID = ?", {board}));
    const QStringList before = Dump();
    int64_t id = 0;
    EXPECT_EQ(RemovedItems::Restore(session, entry.action, id), kit::WriteOutcome::OwnerRemoved);
    EXPECT_EQ(Dump(), before);
}

// The bytes of removed pictures are let go after a while; the board and its log still come back.
TEST_F(RemovedItemsTest, PurgedPicturesLeaveTheRestToRestore) {
    RemoveInList(board);
    ASSERT_TRUE(RemovedItems::PurgePictures(session, QDateTime::currentDateTime().addSecs(60)));
    EXPECT_EQ(Scalar("select count(*) from CHANGE_LOG where COLUMN_NAME = 'IMAGE'"), kit::Value(0));
    int64_t id = 0;
    ASSERT_EQ(RemovedItems::Restore(session, Only().action, id), kit::WriteOutcome::Done);
    EXPECT_EQ(Scalar("select count(*) from PCB_ACTION where PCB_ID = ?", {board}), kit::Value(6));
    EXPECT_EQ(Scalar("select count(*) from PCB_PICTURE where PCB_ID = ?", {board}), kit::Value(0));
}

TEST_F(RemovedItemsTest, EmptyClearsTheListAndLetsThePicturesGo) {
    RemoveInList(board);
    RemoveInList(other);
    ASSERT_TRUE(RemovedItems::Empty(session));
    std::vector<RemovedItems::Item> items;
    ASSERT_TRUE(RemovedItems::List(session, items));
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(Scalar("select count(*) from CHANGE_LOG where COLUMN_NAME = 'IMAGE'"), kit::Value(0));
}

TEST_F(RemovedItemsTest, TheWindowListsRemovalsAndRestoresTheSelectedOne) {
    RemoveInList(other);
    RemoveInList(board);
    RemovedDlg dlg(session);
    dlg.resize(dlg.sizeHint().expandedTo(QSize(560, 300)));
    dlg.show();
    ASSERT_EQ(tv::Count(dlg.TAB_removed), 2);
    EXPECT_EQ(tv::Shown(dlg.TAB_removed, 0, 2), "Strider (S-1)"); // the newest first
    EXPECT_EQ(tv::Shown(dlg.TAB_removed, 0, 1), "Board");
    EXPECT_FALSE(tv::Shown(dlg.TAB_removed, 0, 0).isEmpty());
    dlg.BTN_Restore.click();
    EXPECT_EQ(Scalar("select count(*) from PCB where ID = ?", {board}), kit::Value(1));
    ASSERT_EQ(tv::Count(dlg.TAB_removed), 1);
    ui.Answer("Let go of everything removed, with its pictures, for good ?", "No");
    dlg.BTN_Empty.click();
    EXPECT_EQ(tv::Count(dlg.TAB_removed), 1);
    ui.Answer("Let go of everything removed, with its pictures, for good ?", "Yes");
    dlg.BTN_Empty.click();
    EXPECT_EQ(tv::Count(dlg.TAB_removed), 0);
    EXPECT_FALSE(dlg.BTN_Restore.isEnabled());
}

// Ctrl+Z in the PCB list puts back the board removed last there; the menu says which.
TEST_F(RemovedItemsTest, CtrlZInThePcbListUndoesTheLastRemoval) {
    const QStringList before = Dump();
    PcbsDlg list(session);
    list.show();
    EXPECT_TRUE(list.MenuItems().contains("[x] Undo removal"));
    ASSERT_TRUE(list.SetCurrentBoard(board));
    const int shown = list.TAB_pcbs.model()->rowCount();
    ui.Answer("Delete PCB ?", "Yes");
    ASSERT_TRUE(list.ChooseMenuItem("Remove"));
    EXPECT_EQ(list.TAB_pcbs.model()->rowCount(), shown - 1);
    EXPECT_TRUE(list.MenuItems().contains("Undo removal of Capcom - Strider S-1"))
        << list.MenuItems().join(", ").toStdString();
    list.activateWindow();
    QTest::keyClick(&list.TAB_pcbs, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(list.TAB_pcbs.model()->rowCount(), shown);
    EXPECT_EQ(list.CurrentBoard(), board);
    EXPECT_EQ(Dump(), before);
    EXPECT_TRUE(list.MenuItems().contains("[x] Undo removal"));
}

} // namespace

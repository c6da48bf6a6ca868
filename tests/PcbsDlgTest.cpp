#include "boards/PcbsDlg.h"
#include "app/DUVO.h"
#include "boards/ActionDlg.h"
#include "boards/FaultBoxes.h"
#include "boards/PcbDlg.h"
#include "boards/PcbListModel.h"
#include "forms/MyImages.h"
#include "kit/ui/ArrayModel.h"
#include "kit/ui/Colors.h"
#include "kit/ui/EditString.h"
#include "lists/PcbStateDlg.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/PcbsList.h"
#include "tests/support/MenuPath.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <map>

namespace {

// The grid as the user reads it: one "Game | Type | Tag | Location" line per row.
QStringList Lines(const QTableView& grid) {
    QStringList out;
    for (int r = 0; r < grid.model()->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            if (!grid.isColumnHidden(c))
                cells << grid.model()->index(r, c).data(PcbListModel::WholeTextRole).toString();
        out << cells.join(" | ");
    }
    return out;
}

QStringList Games(const QTableView& grid) {
    QStringList out;
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        out << grid.model()->index(r, 0).data().toString();
    return out;
}

QColor CellColor(const QTableView& grid, int row, Qt::ItemDataRole role) {
    return grid.model()->data(grid.model()->index(row, 0), role).value<QBrush>().color();
}

void ClickHeader(QTableView& grid, int column) {
    QHeaderView* h = grid.horizontalHeader();
    const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class PcbsDlgTest : public BoardsFixture {
protected:
    // Three boards to filter and sort.
    void AddCollection() {
        strider1 = AddBoard(strider, Type("Original"), State("Fully working"), shelf, "S1",
                            Faults({{"Sound", true}, {"Graphics", true}}));
        gradius1 = AddBoard(gradius, Type("Bootleg"), State("Dead"), attic, "G1", Faults({{"Sound", true}}));
        outrun1 =
            AddBoard(outrun, Type("Conversion"), State("Dead"), shelf, "O1", Faults({{"Graphics", true}}));
    }
    // A stored fault text ticking the named faults among all the defaults, in label order.
    QString Faults(const std::vector<std::pair<QString, bool>>& ticks) {
        QString out;
        for (const char* label : {"Controls", "Doesn't boot", "Graphics", "Logical", "Other", "Sound"}) {
            bool ticked = false;
            for (const auto& [name, on] : ticks)
                ticked |= name == label && on;
            out += QString("%1:%2;").arg(Fault(label)).arg(ticked ? 1 : 0);
        }
        return out;
    }
    static void Tick(PcbsDlg& dlg, int64_t faultId) {
        kit::Option* box = dlg.Faults().Find(faultId);
        ASSERT_NE(box, nullptr);
        box->click();
    }
    int64_t strider1 = 0, gradius1 = 0, outrun1 = 0;
};

TEST_F(PcbsDlgTest, EmptyDatabaseGivesAnEmptyListAndTheFilters) {
    ASSERT_TRUE(Exec("delete from PCB_STATE"));
    ASSERT_TRUE(Exec("delete from PCB_FAULT"));
    PcbsDlg dlg(session);
    EXPECT_EQ(dlg.windowTitle(), "Pcbs list");
    EXPECT_EQ(dlg.TAB_pcbs.model()->rowCount(), 0);
    EXPECT_EQ(dlg.DL_State.count(), 1);
    EXPECT_EQ(dlg.DL_State.currentText(), "All");
    EXPECT_EQ(dlg.Faults().GetCount(), 0);
    EXPECT_EQ(dlg.MenuItems(), (QStringList{"Create", "[x] Edit", "[x] Remove", "[x] Undo removal"}));
    QStringList titles;
    for (int c = 0; c < dlg.TAB_pcbs.model()->columnCount(); ++c)
        titles << dlg.TAB_pcbs.model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Game", "Type", "Tag", "Location"}));
    // Edit and Remove are greyed without a current row.
    ScriptedUi ui;
    EXPECT_FALSE(dlg.ChooseMenuItem("Edit"));
    EXPECT_FALSE(dlg.ChooseMenuItem("Remove"));
    ui.OnWindow("Pcbs list", [&](QDialog&) { dlg.BTN_Close.click(); });
    kit::Exec(dlg);
}

// The way a collector works: from the main menu, a new board with everything filled in, its
// first analysis, an action that gets finished, then the list's filters and sorting.
TEST_F(PcbsDlgTest, WholeFlowFromTheMainMenu) {
    DUVO main(session);
    QMenuBar& menu = main.Menu();
    ScriptedUi ui;
    PcbsDlg* list = nullptr;
    int64_t id = 0;

    ui.OnWindow("Pcbs list", [&](QDialog& w) {
        list = &dynamic_cast<PcbsDlg&>(w);
        QAbstractItemModelTester tester(list->TAB_pcbs.model(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(list->TAB_pcbs.model()->rowCount(), 0);
        EXPECT_EQ(list->DL_State.count(), 9);
        EXPECT_EQ(list->Faults().GetCount(), 6);

        ui.OnWindow("New PCB", [&](QDialog& w2) {
            auto& dlg = static_cast<PcbDlg&>(w2);
            Choose(dlg.DL_Game, "Capcom - Strider");
            Choose(dlg.DL_Type, "Original");
            Choose(dlg.DL_State, "Work in progress");
            Choose(dlg.DL_Location, "Attic");
            Choose(dlg.DL_Origin, "Swap meet");
            QTest::keyClicks(&dlg.ES_Tag, "#12 'B-board'");
            QTest::keyClicks(&dlg.D_LastTestDate, "05/03/2011");
            dlg.Faults().Find(Fault("Graphics"))->click();
            dlg.Faults().Find(Fault("Sound"))->click();
            dlg.ok.click();
        });
        ui.Answer("Do you want to create an initial analysis ?", "Yes");
        ui.OnWindow("Analysis", [&](QDialog& w2) {
            auto& entry = static_cast<ActionDlg&>(w2);
            QTest::keyClicks(&entry.DE_Comment, "Sprites garbled, no sound");
            entry.E_Time.setText("06/03/2011 20:15");
            entry.ok.click();
        });
        ui.OnWindow("Edit PCB", [&](QDialog& w2) {
            auto& dlg = static_cast<PcbDlg&>(w2);
            RepairLogTree& tree = dlg.Tree();
            EXPECT_FALSE(tree.IsNoRoot());
            ASSERT_EQ(tree.GetNodeCount(), 2);
            EXPECT_EQ(tree.GetText(1), "Sprites garbled, no sound");
            EXPECT_EQ(dlg.ES_Tag.text(), "#12 'B-board'");
            EXPECT_TRUE(dlg.Faults().Find(Fault("Sound"))->isChecked());

            ui.OnWindow("Action", [&](QDialog& w3) {
                auto& entry = static_cast<ActionDlg&>(w3);
                entry.E_Time.setText("07/03/2011 10:00");
                QTest::keyClicks(&entry.DE_Comment, "Reseat the sound amp");
                entry.ok.click();
            });
            tree.SetCursor(1);
            ASSERT_TRUE(tree.ChooseMenuItem("Link an action"));
            ASSERT_EQ(tree.GetNodeCount(), 3);
            EXPECT_EQ(tree.GetParent(2), 1);
            EXPECT_EQ(tree.GetImage(2).cacheKey(), MyImages::action().cacheKey());

            ui.OnWindow("Action", [&](QDialog& w3) {
                auto& entry = static_cast<ActionDlg&>(w3);
                entry.O_Finished.click();
                entry.ok.click();
            });
            tree.SetCursor(2);
            ASSERT_TRUE(tree.ChooseMenuItem("Edit"));
            EXPECT_EQ(tree.GetImage(2).cacheKey(), MyImages::actionDone().cacheKey());

            ui.OnWindow("Action", [&](QDialog& w3) {
                auto& entry = static_cast<ActionDlg&>(w3);
                entry.DE_Comment.selectAll();
                QTest::keyClicks(&entry.DE_Comment, "Replaced the amp");
                entry.ok.click();
            });
            tree.SetCursor(2);
            ASSERT_TRUE(tree.ChooseMenuItem("Edit"));
            EXPECT_EQ(tree.GetText(2), "Replaced the amp");

            ui.Answer("Delete entry ?", "Yes");
            tree.SetCursor(2);
            ASSERT_TRUE(tree.ChooseMenuItem("Remove"));
            EXPECT_EQ(tree.GetNodeCount(), 2);
            dlg.ok.click();
        });
        ASSERT_TRUE(list->ChooseMenuItem("Create"));

        // Back in the list: the new board is the current row, in its state's colours.
        ASSERT_EQ(list->TAB_pcbs.model()->rowCount(), 1);
        id = list->CurrentBoard();
        EXPECT_GT(id, 0);
        EXPECT_EQ(Lines(list->TAB_pcbs), QStringList{"Capcom - Strider | Original | #12 'B-board' | Attic"});
        EXPECT_EQ(CellColor(list->TAB_pcbs, 0, Qt::BackgroundRole), kit::ToQColor(65535)); // yellow
        EXPECT_EQ(CellColor(list->TAB_pcbs, 0, Qt::ForegroundRole), kit::ToQColor(0));
        list->BTN_Close.click();
    });
    ASSERT_TRUE(ChooseMenuItem(menu, {"PCB", "PCB list"}));
    EXPECT_FALSE(ui.Pending());

    const auto board =
        Rows("select GAME_ID, PCB_TYPE_ID, PCB_STATE_ID, LOCATION_ID, ORIGIN_ID, TAG, LAST_TEST_DATE,"
             " PCB_FAULT_OPTION from PCB");
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0], (std::vector<kit::Value>{strider, Type("Original"), State("Work in progress"), attic,
                                                 fair, "#12 'B-board'", QDate(2011, 3, 5),
                                                 Faults({{"Graphics", true}, {"Sound", true}})}));
    EXPECT_EQ(
        Rows("select PCB_ID, PARENT_ID, ACTION_DATE, COMMENTARY, FINISHED, ACTION_TYPE from PCB_ACTION"),
        (std::vector<std::vector<kit::Value>>{
            {id, 0, QDateTime(QDate(2011, 3, 6), QTime(20, 15)), "Sprites garbled, no sound", "0", 0}}));
}

TEST_F(PcbsDlgTest, CreateWithoutAnalysisOrCancelled) {
    AddCollection();
    PcbsDlg dlg(session);
    ScriptedUi ui;
    ui.OnWindow("New PCB", [](QDialog& w) { static_cast<PcbDlg&>(w).cancel.click(); });
    ASSERT_TRUE(dlg.ChooseMenuItem("Create"));
    EXPECT_EQ(Scalar("select count(*) from PCB"), kit::Value(3));

    ui.OnWindow("New PCB", [](QDialog& w) {
        auto& pcb = static_cast<PcbDlg&>(w);
        Choose(pcb.DL_Game, "Konami - Gradius");
        pcb.ok.click();
    });
    ui.Answer("Do you want to create an initial analysis ?", "No");
    // "New…" beside the list's buttons does what the menu's "Create" does.
    ASSERT_TRUE(dlg.BTN_New.isVisibleTo(&dlg));
    EXPECT_EQ(dlg.BTN_New.text(), "New…");
    dlg.BTN_New.click();
    EXPECT_FALSE(ui.Pending());
    const int64_t id = Scalar("select max(ID) from PCB").ToInt64();
    EXPECT_EQ(dlg.CurrentBoard(), id);
    EXPECT_EQ(dlg.TAB_pcbs.model()->rowCount(), 4);
    EXPECT_EQ(Scalar("select count(*) from PCB_ACTION"), kit::Value(0));
}

TEST_F(PcbsDlgTest, FiltersByStateAndFaults) {
    AddCollection();
    AddBoard(strider, Type("Original"), State("Dead"), shelf, "old", {}); // saved before any fault
    PcbsDlg dlg(session);
    QAbstractItemModelTester tester(dlg.TAB_pcbs.model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(Games(dlg.TAB_pcbs),
              (QStringList{"Capcom - Strider", "Capcom - Strider", "Konami - Gradius", "Sega - Out Run"}));

    Choose(dlg.DL_State, "Dead");
    EXPECT_EQ(dlg.StateFilter(), State("Dead"));
    EXPECT_EQ(Games(dlg.TAB_pcbs), (QStringList{"Capcom - Strider", "Konami - Gradius", "Sega - Out Run"}));
    Tick(dlg, Fault("Graphics"));
    EXPECT_EQ(Games(dlg.TAB_pcbs), QStringList{"Sega - Out Run"});
    Choose(dlg.DL_State, "All");
    EXPECT_EQ(Games(dlg.TAB_pcbs), (QStringList{"Capcom - Strider", "Sega - Out Run"}));
    Tick(dlg, Fault("Sound")); // both must be ticked
    EXPECT_EQ(Lines(dlg.TAB_pcbs), QStringList{"Capcom - Strider | Original | S1 | Shelf 2"});
    Tick(dlg, Fault("Graphics"));
    Tick(dlg, Fault("Sound"));
    EXPECT_EQ(dlg.TAB_pcbs.model()->rowCount(), 4);
}

// The filter matches whole entries: fault 1 is not fault 11 or 21, wherever the entry stands.
TEST_F(PcbsDlgTest, FaultFilterMatchesWholeEntriesOnly) {
    while (Scalar("select max(ID) from PCB_FAULT").ToInt64() < 21)
        ASSERT_TRUE(Exec("insert into PCB_FAULT(LABEL) values('more')"));
    const int64_t first = AddBoard(strider, 0, 0, 0, "first", "1:1;11:0;");
    const int64_t later = AddBoard(strider, 0, 0, 0, "later", "21:0;1:1;");
    AddBoard(strider, 0, 0, 0, "eleven", "1:0;11:1;");
    AddBoard(strider, 0, 0, 0, "twenty-one", "21:1;");
    AddBoard(strider, 0, 0, 0, "tag only", "1:0;"); // its tag can't fool the filter
    ASSERT_TRUE(Exec("update PCB set TAG = '%;1:1;%' where TAG = 'tag only'"));
    PcbsDlg dlg(session);
    Tick(dlg, 1);
    std::vector<int64_t> keys;
    for (int r = 0; r < dlg.TAB_pcbs.model()->rowCount(); ++r)
        keys.push_back(BoardOfRow(dlg, r));
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<int64_t>{first, later}));
}

// The list is the only way to a board, so a board that lacks anything is still listed.
// References are resolved once the small tables are read, whatever their IDs: beyond 32 bits,
// below zero, or a text that names no row; and each board's own, from either half of the boards.
TEST_F(PcbsDlgTest, EveryReferenceFindsItsRowWhateverItsId) {
    AddCollection();
    ASSERT_TRUE(Exec("insert into GAME(ID, MAKER_ID, GAME_NAME) values(5000000000, ?, 'Far game')",
                     {Scalar("select MAKER_ID from GAME where ID = ?", {strider})}));
    ASSERT_TRUE(Exec("insert into LOCATION(ID, LABEL) values(-7, 'Below zero')"));
    ASSERT_TRUE(Exec("insert into PCB(ID, GAME_ID, LOCATION_ID, TAG) values(9000000000, 5000000000, -7, 'far')"));
    ASSERT_TRUE(Exec("insert into PCB(GAME_ID, LOCATION_ID, TAG) values(?, 'minus 7', 'text')", {strider}));
    PcbsDlg dlg(session);
    EXPECT_EQ(Lines(dlg.TAB_pcbs),
              (QStringList{"Capcom - Far game |  | far | Below zero", "Capcom - Strider | Original | S1 | Shelf 2",
                           "Capcom - Strider |  | text | ", "Konami - Gradius | Bootleg | G1 | Attic",
                           "Sega - Out Run | Conversion | O1 | Shelf 2"}));
    // Read again after an edit, the same.
    ASSERT_TRUE(Exec("update PCB set TAG = 'farther' where ID = 9000000000"));
    ASSERT_TRUE(dlg.SetCurrentBoard(9000000000));
    ScriptedUi ui;
    ui.OnWindow("Edit PCB", [](QDialog& w) { dynamic_cast<PcbDlg&>(w).ok.click(); });
    ASSERT_TRUE(dlg.ChooseMenuItem("Edit"));
    EXPECT_EQ(Lines(dlg.TAB_pcbs).front(), "Capcom - Far game |  | farther | Below zero");
    // Inside a transaction the boards are read on its own connection, in one piece: the same list.
    ASSERT_TRUE(Exec("begin"));
    {
        PcbsDlg inOne(session);
        EXPECT_EQ(Lines(inOne.TAB_pcbs), Lines(dlg.TAB_pcbs));
    }
    ASSERT_TRUE(Exec("rollback"));
}

TEST_F(PcbsDlgTest, BoardsMissingAnythingAreListedWithEmptyCells) {
    AddCollection();
    ASSERT_TRUE(Exec("insert into GAME(MAKER_ID, GAME_NAME) values(99, 'Orphan game')"));
    const int64_t orphan = session.GetInsertedId();
    AddBoard(0, 0, 0, 0, "bare");
    AddBoard(orphan, Type("Original"), 77, 55, "gone", Faults({{"Sound", true}}));
    ASSERT_TRUE(Exec("delete from LOCATION where ID = ?", {attic}));
    PcbsDlg dlg(session);
    EXPECT_EQ(Lines(dlg.TAB_pcbs),
              (QStringList{"(no game) |  | bare | ", "Orphan game | Original | gone | ",
                           "Capcom - Strider | Original | S1 | Shelf 2", "Konami - Gradius | Bootleg | G1 | ",
                           "Sega - Out Run | Conversion | O1 | Shelf 2"}));
    // No game: said in grey, not an empty coloured bar. No state: the grid's own colours.
    EXPECT_EQ(dlg.TAB_pcbs.model()
                  ->data(dlg.TAB_pcbs.model()->index(0, 0), Qt::ForegroundRole)
                  .value<QBrush>()
                  .color(),
              QColor(Qt::gray));
    EXPECT_FALSE(dlg.TAB_pcbs.model()->data(dlg.TAB_pcbs.model()->index(0, 0), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(dlg.TAB_pcbs.model()->data(dlg.TAB_pcbs.model()->index(1, 0), Qt::BackgroundRole).isValid());
    // The filters still apply.
    Tick(dlg, Fault("Sound"));
    EXPECT_EQ(Games(dlg.TAB_pcbs), (QStringList{"Orphan game", "Capcom - Strider", "Konami - Gradius"}));
    Choose(dlg.DL_State, "Dead");
    EXPECT_EQ(Games(dlg.TAB_pcbs), QStringList{"Konami - Gradius"});
}

TEST_F(PcbsDlgTest, GameHeaderReversesTheStoredDirectionOtherHeadersSortOnScreen) {
    AddCollection();
    PcbsDlg dlg(session);
    dlg.show();
    const QStringList up{"Capcom - Strider", "Konami - Gradius", "Sega - Out Run"};
    const QStringList down{"Sega - Out Run", "Konami - Gradius", "Capcom - Strider"};
    ClickHeader(dlg.TAB_pcbs, 0);
    EXPECT_EQ(Games(dlg.TAB_pcbs), down);
    EXPECT_FALSE(dlg.IsAscending());
    EXPECT_EQ(dlg.TAB_pcbs.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    Tick(dlg, Fault("Logical")); // a filter change keeps the stored direction
    Tick(dlg, Fault("Logical"));
    EXPECT_EQ(Games(dlg.TAB_pcbs), down);
    ClickHeader(dlg.TAB_pcbs, 0);
    EXPECT_EQ(Games(dlg.TAB_pcbs), up);

    ClickHeader(dlg.TAB_pcbs, 2); // Tag: S1, G1, O1 -> G1, O1, S1
    EXPECT_EQ(Games(dlg.TAB_pcbs), (QStringList{"Konami - Gradius", "Sega - Out Run", "Capcom - Strider"}));
    ClickHeader(dlg.TAB_pcbs, 2);
    EXPECT_EQ(Games(dlg.TAB_pcbs), (QStringList{"Capcom - Strider", "Sega - Out Run", "Konami - Gradius"}));
    Choose(dlg.DL_State, "All"); // the next load brings the maker/game order back
    EXPECT_EQ(Games(dlg.TAB_pcbs), up);
    ClickHeader(dlg.TAB_pcbs, 2);
    EXPECT_EQ(Games(dlg.TAB_pcbs), (QStringList{"Konami - Gradius", "Sega - Out Run", "Capcom - Strider"}));

    // From another column's order, Game starts ascending; the next click reverses it.
    ClickHeader(dlg.TAB_pcbs, 0);
    EXPECT_EQ(Games(dlg.TAB_pcbs), up);
    ClickHeader(dlg.TAB_pcbs, 0);
    EXPECT_EQ(Games(dlg.TAB_pcbs), down);
    // A board operation keeps the order on screen, and the mark with it; one click reverses it.
    ScriptedUi ui;
    ui.Answer("Delete PCB ?", "Yes");
    dlg.SetCurrentRow(0); // Out Run
    ASSERT_TRUE(dlg.ChooseMenuItem("Remove"));
    EXPECT_EQ(Games(dlg.TAB_pcbs), (QStringList{"Konami - Gradius", "Capcom - Strider"}));
    EXPECT_EQ(dlg.TAB_pcbs.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    ClickHeader(dlg.TAB_pcbs, 0);
    EXPECT_EQ(Games(dlg.TAB_pcbs), (QStringList{"Capcom - Strider", "Konami - Gradius"}));
    EXPECT_EQ(dlg.TAB_pcbs.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_TRUE(dlg.IsAscending());
}

TEST_F(PcbsDlgTest, EditAndRemoveBoards) {
    AddCollection();
    AddEntry(gradius1, 0, "2011-03-05 10:00:00", "a");
    AddEntry(gradius1, 1, "2011-03-06 10:00:00", "b");
    AddEntry(strider1, 0, "2011-03-06 10:00:00", "other board");
    PcbsDlg dlg(session);
    ScriptedUi ui;

    // Double click on Gradius, change its tag.
    dlg.show();
    dlg.SetCurrentRow(1);
    ui.OnWindow("Edit PCB", [](QDialog& w) {
        auto& pcb = static_cast<PcbDlg&>(w);
        EXPECT_EQ(pcb.Tree().GetNodeCount(), 3);
        pcb.ES_Tag.setText("G1 fixed");
        pcb.ok.click();
    });
    const QRect cell = dlg.TAB_pcbs.visualRect(dlg.TAB_pcbs.model()->index(1, 0));
    QTest::mouseDClick(dlg.TAB_pcbs.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(Scalar("select TAG from PCB where ID = ?", {gradius1}), kit::Value("G1 fixed"));
    EXPECT_EQ(dlg.ShownText(1, 2), "G1 fixed");
    EXPECT_EQ(dlg.CurrentRow(), 1); // the edited board stays current

    // Cancel leaves the board as it was.
    dlg.SetCurrentRow(1);
    ui.OnWindow("Edit PCB", [](QDialog& w) {
        auto& pcb = static_cast<PcbDlg&>(w);
        pcb.ES_Tag.setText("never");
        pcb.cancel.click();
    });
    ASSERT_TRUE(dlg.ChooseMenuItem("Edit"));
    EXPECT_EQ(Scalar("select TAG from PCB where ID = ?", {gradius1}), kit::Value("G1 fixed"));

    // Remove: No keeps it, Yes takes the board and its whole log.
    dlg.SetCurrentRow(1);
    ui.Answer("Delete PCB ?", "No");
    ASSERT_TRUE(dlg.ChooseMenuItem("Remove"));
    EXPECT_EQ(dlg.TAB_pcbs.model()->rowCount(), 3);
    dlg.SetCurrentRow(1);
    ui.Answer("Delete PCB ?", "Yes");
    ASSERT_TRUE(dlg.ChooseMenuItem("Remove"));
    EXPECT_EQ(Games(dlg.TAB_pcbs), (QStringList{"Capcom - Strider", "Sega - Out Run"}));
    EXPECT_EQ(dlg.CurrentRow(), 1); // the next board takes its place
    EXPECT_EQ(Scalar("select count(*) from PCB where ID = ?", {gradius1}), kit::Value(0));
    EXPECT_EQ(Rows("select COMMENTARY from PCB_ACTION"),
              (std::vector<std::vector<kit::Value>>{{"other board"}}));
}

// The user's place in a long list survives an edit and a filter change.
TEST_F(PcbsDlgTest, TheCurrentBoardStaysCurrentAndInViewAfterAnEditAndAFilterChange) {
    AddCollection();
    for (int i = 0; i < 60; ++i)
        AddBoard(strider, 0, 0, 0, QString("bulk %1").arg(i, 2, 10, QChar('0')));
    PcbsDlg dlg(session);
    dlg.show();
    ClickHeader(dlg.TAB_pcbs, 0); // descending: Sega, Konami, then the Striders
    ASSERT_EQ(dlg.ShownText(0, 0), "Sega - Out Run");
    const int row = dlg.TAB_pcbs.model()->rowCount() - 1;
    const int64_t edited = BoardOfRow(dlg, row);
    dlg.SetCurrentRow(row);
    dlg.TAB_pcbs.scrollToTop(); // the user scrolled away
    ScriptedUi ui;
    ui.OnWindow("Edit PCB", [](QDialog& w) { static_cast<PcbDlg&>(w).ok.click(); });
    QTest::keyClick(&dlg.TAB_pcbs, Qt::Key_Return);
    EXPECT_FALSE(ui.Pending());
    EXPECT_EQ(dlg.CurrentBoard(), edited);
    EXPECT_EQ(dlg.ShownText(0, 0), "Sega - Out Run") << "the order on screen is kept";
    const QRect shown = dlg.TAB_pcbs.visualRect(dlg.TAB_pcbs.model()->index(dlg.CurrentRow(), 0));
    EXPECT_TRUE(dlg.TAB_pcbs.viewport()->rect().contains(shown)) << "the edited board is out of view";

    dlg.SetCurrentBoard(strider1);
    Tick(dlg, Fault("Graphics")); // Strider S1 has it
    EXPECT_EQ(dlg.CurrentBoard(), strider1);
    Tick(dlg, Fault("Logical")); // no board has both: nothing to be current
    EXPECT_FALSE((dlg.CurrentRow() >= 0));
}

// A removal that fails half-way keeps both the board and its log, and says why.
TEST_F(PcbsDlgTest, RemovingABoardIsAllOrNothing) {
    AddCollection();
    AddEntry(outrun1, 0, "2011-03-05 10:00:00", "log");
    ASSERT_TRUE(Exec(
        "create trigger keep_boards before delete on PCB begin select raise(abort, 'boards are kept'); end"));
    PcbsDlg dlg(session);
    dlg.SetCurrentBoard(outrun1);
    ScriptedUi ui;
    ui.Answer("Delete PCB ?", "Yes");
    ui.AnswerContaining("boards are kept", "OK");
    ASSERT_TRUE(dlg.ChooseMenuItem("Remove"));
    EXPECT_EQ(Scalar("select count(*) from PCB"), kit::Value(3));
    EXPECT_EQ(Scalar("select count(*) from PCB_ACTION"), kit::Value(1));
    EXPECT_EQ(dlg.TAB_pcbs.model()->rowCount(), 3);
}

TEST_F(PcbsDlgTest, EveryFaultFilterIsReachableWithManyFaults) {
    for (int i = 0; i < 36; ++i)
        ASSERT_TRUE(
            Exec("insert into PCB_FAULT(LABEL) values(?)", {QString("Zz %1").arg(i, 2, 10, QChar('0'))}));
    AddCollection();
    PcbsDlg dlg(session);
    dlg.show();
    FaultBoxes& boxes = dlg.Faults();
    ASSERT_EQ(boxes.GetCount(), 42);
    EXPECT_TRUE(dlg.rect().contains(QRect(boxes.mapTo(&dlg, QPoint(0, 0)), boxes.size())));
    kit::Option& last = boxes.BoxAt(41);
    boxes.ensureWidgetVisible(&last);
    EXPECT_TRUE(
        boxes.viewport()->rect().contains(QRect(last.mapTo(boxes.viewport(), QPoint(0, 0)), last.size())));
    QTest::mouseClick(&last, Qt::LeftButton, {}, QPoint(8, last.height() / 2)); // on the box itself
    EXPECT_EQ(dlg.TAB_pcbs.model()->rowCount(), 0); // no board has that fault ticked
}

TEST_F(PcbsDlgTest, HostileTagsAreShownExactlyAndLeaveTheFilterAlone) {
    const QStringList tags{"O'Brien",
                           "\"quoted\"",
                           "100%",
                           "a_b",
                           ";:1;",
                           "line\nbreak",
                           "\u05e9\u05dc\u05d5\u05dd",
                           "\U0001F47E",
                           QString(1 << 20, QChar('x'))};
    for (const QString& tag : tags)
        AddBoard(strider, Type("Original"), State("Dead"), shelf, tag, Faults({}));
    const int64_t ticked = AddBoard(gradius, 0, 0, 0, "ticked", Faults({{"Sound", true}}));
    PcbsDlg dlg(session);
    dlg.show();
    QApplication::processEvents(); // paints the cells, the long one included
    QStringList shown;
    for (int r = 0; r < dlg.TAB_pcbs.model()->rowCount(); ++r)
        shown << dlg.ShownText(r, 2);
    for (const QString& tag : tags)
        EXPECT_TRUE(shown.contains(tag)) << tag.left(20).toStdString();
    // The long tag is whole in the row, but the painter gets only what a cell can show.
    const int longRow = static_cast<int>(shown.indexOf(tags.back()));
    const QAbstractItemModel* model = dlg.TAB_pcbs.model();
    EXPECT_LE(model->data(model->index(longRow, 2), Qt::DisplayRole).toString().size(), 1000);
    Tick(dlg, Fault("Sound"));
    ASSERT_EQ(dlg.TAB_pcbs.model()->rowCount(), 1);
    EXPECT_EQ(dlg.CurrentBoard(), 0);
    EXPECT_EQ(BoardOfRow(dlg, 0), ticked);
}

// A damaged page in the middle of the boards: the list says it could not be read instead of
// showing the boards before the damage as if they were the collection.
TEST_F(PcbsDlgTest, ADamagedPageAmongTheBoardsSaysTheListCouldNotBeRead) {
    ASSERT_TRUE(session.Begin());
    for (int i = 0; i < 400; ++i)
        AddBoard(strider, Type("Original"), State("Dead"), shelf, QString(200, QChar('a' + i % 26)));
    ASSERT_TRUE(session.Commit());
    DamageMiddlePage("PCB");
    ScriptedUi ui;
    ui.AnswerContaining("The list could not be read: database disk image is malformed", "OK");
    PcbsDlg dlg(session);
    EXPECT_EQ(dlg.TAB_pcbs.model()->rowCount(), 0);
    EXPECT_FALSE(ui.Pending());
    EXPECT_TRUE(ui.Prompts().front().text.startsWith("The list could not be read: "));
}

// The list's fault filter and the board editor read a stored fault text by one rule: a board is
// listed under a fault exactly when its editor shows that fault ticked, however odd the text.
TEST_F(PcbsDlgTest, TheFaultFilterAndTheEditorAgreeOnEveryStoredText) {
    const int64_t sound = Fault("Sound");
    const QString n = QString::number(sound);
    const struct {
        QString stored;
        bool ticked;
    } cases[] = {
        {n + ":0;" + n + ":1;", false}, // the first entry decides
        {n + ":2;", true},              // any value but 0 is ticked
        {"0" + n + ":1;", true},        // the id is read as a number
        {"+" + n + ":1;", true},
        {n + ":1", false}, // text after the last ";" is never read
        {"1" + n + ":1;", false},
        {"x;" + n + ":1;", true},
        {QString(), false},
    };
    std::map<int64_t, bool> expected;
    for (const auto& c : cases)
        expected[AddBoard(strider, 0, 0, 0, c.stored, c.stored)] = c.ticked;
    PcbsDlg list(session);
    Tick(list, sound);
    std::map<int64_t, bool> listed;
    for (const auto& [id, ticked] : expected)
        listed[id] = false;
    for (int r = 0; r < list.TAB_pcbs.model()->rowCount(); ++r)
        listed[BoardOfRow(list, r)] = true;
    for (const auto& [id, ticked] : expected) {
        PcbDlg editor(session);
        ASSERT_TRUE(editor.PrepareExisting(id));
        const QString stored = Scalar("select PCB_FAULT_OPTION from PCB where ID = ?", {id}).ToText();
        EXPECT_EQ(editor.Faults().Find(sound)->isChecked(), ticked) << stored.toStdString();
        EXPECT_EQ(listed[id], ticked) << stored.toStdString();
    }
}

// A state whose colours are NULL (DUVO never writes one; another program may) is drawn in the
// normal colours in every window, and a change of its label leaves the NULLs as they were.
TEST_F(PcbsDlgTest, ANullStateColourIsNoColourInEveryWindow) {
    const int64_t dead = State("Dead");
    ASSERT_TRUE(Exec("update PCB_STATE set INK = NULL, PAPER = NULL where ID = ?", {dead}));
    const int64_t board = AddBoard(strider, 0, dead, 0, "pale");
    ScriptedUi ui;

    PcbsDlg list(session);
    ASSERT_EQ(list.TAB_pcbs.model()->rowCount(), 1);
    EXPECT_EQ(list.ShownText(0, 0), "Capcom - Strider");
    EXPECT_FALSE(list.TAB_pcbs.model()->index(0, 0).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(list.TAB_pcbs.model()->index(0, 0).data(Qt::BackgroundRole).isValid());
    const int filter = list.DL_State.FindKey(dead);
    ASSERT_GE(filter, 0);
    EXPECT_FALSE(list.DL_State.itemData(filter, Qt::ForegroundRole).isValid());
    EXPECT_FALSE(list.DL_State.itemData(filter, Qt::BackgroundRole).isValid());

    PcbDlg editor(session);
    ASSERT_TRUE(editor.PrepareExisting(board));
    const int entry = editor.DL_State.FindKey(dead);
    ASSERT_GE(entry, 0);
    EXPECT_FALSE(editor.DL_State.itemData(entry, Qt::ForegroundRole).isValid());
    EXPECT_FALSE(editor.DL_State.itemData(entry, Qt::BackgroundRole).isValid());

    PcbStateDlg states(session);
    kit::TableView& grid = states.TAB_pcbStateArray;
    const int row = states.states.FindKey(dead);
    ASSERT_GE(row, 0);
    // Shown in the list's own colours.
    EXPECT_EQ(states.states.index(row, 0).data().toString(), "Dead");
    EXPECT_FALSE(states.states.index(row, 0).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(states.states.index(row, 0).data(Qt::BackgroundRole).isValid());
    grid.SetCurrentRow(row);
    states.StartLabelEdit();
    auto& edit = *states.findChild<kit::EditString*>("labelEdit");
    edit.selectAll();
    QTest::keyClicks(&edit, "Gone");
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(Rows("select LABEL, INK, PAPER from PCB_STATE where ID = ?", {dead}),
              (std::vector<std::vector<kit::Value>>{{"Gone", {}, {}}}));
}

// The grid's own context menu, from a right click on a row, as the user opens it.
TEST_F(PcbsDlgTest, TheGridsMenuRunsItsItemsFromARightClick) {
    AddCollection();
    PcbsDlg dlg(session);
    dlg.show();
    ASSERT_TRUE(SelectTag(dlg, "G1"));
    const int row = dlg.CurrentRow();
    dlg.SetCurrentRow(-1);
    ScriptedUi ui;
    ui.OnWindow("Edit PCB", [](QDialog& w) {
        EXPECT_EQ(dynamic_cast<PcbDlg&>(w).ES_Tag.text(), "G1");
        dynamic_cast<PcbDlg&>(w).cancel.click();
    });
    MenuChooser choose({"Edit"});
    RightClick(dlg.TAB_pcbs, dlg.TAB_pcbs.visualRect(dlg.TAB_pcbs.model()->index(row, 0)).center());
    EXPECT_TRUE(choose.Finish());
    EXPECT_FALSE(ui.Pending());
}

// Several rows are chosen with the mouse and the keyboard; Edit and Remove still act on the
// current row alone.
TEST_F(PcbsDlgTest, SeveralRowsAreChosenTheRowActionsTakeTheCurrentOne) {
    DUVO main(session); // "Print labels…" is in the menu once the reports are connected
    AddCollection();
    PcbsDlg dlg(session);
    dlg.show();
    dlg.TAB_pcbs.setFocus();
    auto keys = [&](std::initializer_list<int> rows) {
        std::vector<int64_t> out;
        for (int r : rows)
            out.push_back(BoardOfRow(dlg, r));
        return out;
    };
    auto click = [&](int row, Qt::KeyboardModifiers mods) {
        const QRect cell = dlg.TAB_pcbs.visualRect(dlg.TAB_pcbs.model()->index(row, 0));
        QTest::mouseClick(dlg.TAB_pcbs.viewport(), Qt::LeftButton, mods, cell.center());
    };
    EXPECT_EQ(dlg.MenuItems(),
              (QStringList{"Create", "[x] Edit", "[x] Remove", "[x] Undo removal", "[x] Print labels…"}));
    click(0, {});
    click(2, Qt::ControlModifier);
    EXPECT_EQ(dlg.ChosenBoards(), keys({0, 2}));
    EXPECT_EQ(dlg.CurrentRow(), 2);
    click(0, Qt::ShiftModifier);
    EXPECT_EQ(dlg.ChosenBoards(), keys({0, 1, 2}));
    dlg.SetCurrentRow(1); // chooses that row alone
    EXPECT_EQ(dlg.ChosenBoards(), keys({1}));
    QTest::keyClick(&dlg.TAB_pcbs, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(dlg.ChosenBoards(), keys({1, 2}));
    QTest::keyClick(&dlg.TAB_pcbs, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(dlg.ChosenBoards(), keys({0, 1, 2}));
    EXPECT_EQ(dlg.MenuItems(), (QStringList{"Create", "Edit", "Remove", "[x] Undo removal", "Print labels…"}));

    const QString current = dlg.ShownText(dlg.CurrentRow(), 2);
    ScriptedUi ui;
    ui.OnWindow("Edit PCB", [&](QDialog& w) {
        EXPECT_EQ(dynamic_cast<PcbDlg&>(w).ES_Tag.text(), current);
        dynamic_cast<PcbDlg&>(w).cancel.click();
    });
    QTest::keyClick(&dlg.TAB_pcbs, Qt::Key_Return);
    EXPECT_FALSE(ui.Pending());
    QTest::keyClick(&dlg.TAB_pcbs, Qt::Key_A, Qt::ControlModifier);
    ui.Answer("Delete PCB ?", "Yes");
    QTest::keyClick(&dlg.TAB_pcbs, Qt::Key_Delete);
    EXPECT_EQ(dlg.TAB_pcbs.model()->rowCount(), 2);
    EXPECT_EQ(Scalar("select count(*) from PCB"), kit::Value(2));
}

#include "boards/FaultBoxes.h"
#include "boards/PcbListQuery.h"
#include "boards/PcbsDlg.h"
#include "db/FaultOptions.h"
#include "kit/sql/Sql.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/PcbsList.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFile>
#include <QAction>
#include <QMenu>
#include <QHeaderView>
#include <QSettings>
#include <QTest>
#include <random>

namespace {

QStringList Tags(const PcbsDlg& dlg) {
    const int tag = dlg.GridColumn(PcbColumns::Tag);
    QStringList out;
    for (int r = 0; r < dlg.TAB_pcbs.model()->rowCount(); ++r)
        out << dlg.ShownText(r, tag);
    return out;
}

QStringList Column(const PcbsDlg& dlg, PcbColumns::Kind kind) {
    const int c = dlg.GridColumn(kind);
    QStringList out;
    for (int r = 0; r < dlg.TAB_pcbs.model()->rowCount(); ++r)
        out << dlg.ShownText(r, c);
    return out;
}

void Search(PcbsDlg& dlg, const QString& text) {
    TypeInto(dlg.ES_Search, text);
    dlg.FinishSearch();
}

QString ToolTip(const PcbsDlg& dlg, int row) {
    const QAbstractItemModel* m = dlg.TAB_pcbs.model();
    return m->data(m->index(row, 0), Qt::ToolTipRole).toString();
}

} // namespace

// A small collection in which each searched field is held by one board only.
class PcbSearchTest : public BoardsFixture {
protected:
    void SetUp() override {
        BoardsFixture::SetUp();
        strider1 = AddBoard(strider, Type("Original"), State("Fully working"), shelf, "S1", Ticked("Sound"));
        gradius1 = AddBoard(gradius, Type("Bootleg"), State("Dead"), attic, "Épée 50%", Ticked(""));
        outrun1 = AddBoard(outrun, Type("Conversion"), State("Dead"), shelf, "O_1", Ticked(""));
        nogame = AddBoard(0, Type("Original"), State("Untested"), attic, "nogame", Ticked(""));
        ASSERT_TRUE(Exec("update PCB set ORIGIN_ID = ? where ID = ?", {fair, strider1}));
        ASSERT_TRUE(Exec("update PCB set ORIGIN_ID = ? where ID = ?", {friendOrigin, gradius1}));
        AddEntry(gradius1, 0, "2011-03-04 09:00:00", "Won't boot");
        AddEntry(gradius1, 1, "2011-03-05 10:30:00", "replaced 74LS245 at 7F");
        AddEntry(outrun1, 0, "2012-01-02 08:00:00", "Voltage 'ok' \"5V\"; :1; C:\\roms and a café");
    }
    // Every default fault, only `label` ticked.
    QString Ticked(const QString& label) {
        QString out;
        for (const char* f : {"Controls", "Doesn't boot", "Graphics", "Logical", "Other", "Sound"})
            out += QString("%1:%2;").arg(Fault(f)).arg(label == f ? 1 : 0);
        return out;
    }
    int64_t strider1 = 0, gradius1 = 0, outrun1 = 0, nogame = 0;
};

TEST_F(PcbSearchTest, EveryWordIsFoundInTheBoardOrItsLog) {
    struct Case {
        const char* typed;
        QStringList tags;
    };
    const QStringList all{"nogame", "S1", "Épée 50%", "O_1"};
    const Case cases[] = {
        {"strider", {"S1"}},               // game
        {"CAPCOM", {"S1"}},                // maker, whatever the case
        {"bootleg", {"Épée 50%"}},         // type
        {"attic", {"nogame", "Épée 50%"}}, // location
        {"swap", {"S1"}},                  // origin's place
        {"bob", {"Épée 50%"}},             // origin's name
        {"untested", {"nogame"}},          // state, on a board without a game
        {"dead", {"Épée 50%", "O_1"}},     // state
        {"o_1", {"O_1"}},                  // tag
        {"epee", {"Épée 50%"}},            // accents ignored
        {"ÉPÉE", {"Épée 50%"}},            // accents and case
        {"74ls245", {"Épée 50%"}},         // a comment of the log
        {"CAFÉ", {"O_1"}},                 // a comment, accents and case
        {"dead 74LS245", {"Épée 50%"}},    // every word, each anywhere
        {"  dead   shelf ", {"O_1"}},      // spaces only separate
        {"dead strider", {}},              // one word missing is enough to leave out
        {"%", {"Épée 50%"}},               // searched as typed, never a pattern
        {"_", {"O_1"}},
        {"'ok'", {"O_1"}},
        {"\"5V\"", {"O_1"}},
        {";", {"O_1"}}, // the stored faults are not searched
        {":1;", {"O_1"}},
        {"C:\\roms", {"O_1"}},
        {"\\", {"O_1"}},
        {"zzz", {}},
        {"", all},
    };
    PcbsDlg dlg(session);
    QAbstractItemModelTester tester(dlg.TAB_pcbs.model());
    for (const Case& c : cases) {
        Search(dlg, QString::fromUtf8(c.typed));
        EXPECT_EQ(Tags(dlg), c.tags) << c.typed;
    }
}

TEST_F(PcbSearchTest, CombinesWithTheStateAndFaultFilters) {
    PcbsDlg dlg(session);
    Search(dlg, "shelf");
    EXPECT_EQ(Tags(dlg), (QStringList{"S1", "O_1"}));
    Choose(dlg.DL_State, "Dead");
    EXPECT_EQ(Tags(dlg), (QStringList{"O_1"}));
    EXPECT_EQ(dlg.L_Count.text(), "1 of 4 boards");
    Choose(dlg.DL_State, "All");
    dlg.Faults().Find(Fault("Sound"))->click();
    EXPECT_EQ(Tags(dlg), (QStringList{"S1"}));
    Search(dlg, "");
    EXPECT_EQ(Tags(dlg), (QStringList{"S1"}));
    dlg.Faults().Find(Fault("Sound"))->click();
    EXPECT_EQ(dlg.L_Count.text(), "4 of 4 boards");
}

TEST_F(PcbSearchTest, ABoardFoundThroughItsLogNamesTheEntry) {
    PcbsDlg dlg(session);
    Search(dlg, "7F");
    ASSERT_EQ(Tags(dlg), (QStringList{"Épée 50%"}));
    EXPECT_EQ(ToolTip(dlg, 0), "Log, 05/03/2011: replaced 74LS245 at 7F");
    Search(dlg, "dead");
    EXPECT_EQ(ToolTip(dlg, 0), ""); // found by its state
    Search(dlg, "");
    EXPECT_EQ(ToolTip(dlg, 0), "");
}

// The log as the board editor leaves it is searched at once, and a removed board is gone.
TEST_F(PcbSearchTest, EditedAndRemovedBoardsAreSearchedAsTheyAreNow) {
    PcbsDlg dlg(session);
    Search(dlg, "bootleg");
    ASSERT_EQ(Tags(dlg), (QStringList{"Épée 50%"}));
    ScriptedUi ui;
    ui.OnWindow("Edit PCB", [&](QDialog& w) {
        EXPECT_TRUE(Exec("update PCB_ACTION set COMMENTARY = 'reseated' where PCB_ID = ?", {gradius1}));
        EXPECT_TRUE(Exec("update PCB set PCB_TYPE_ID = ? where ID = ?", {Type("Original"), strider1}));
        w.reject();
    });
    dlg.SetCurrentRow(0);
    ASSERT_TRUE(dlg.ChooseMenuItem("Edit"));
    Search(dlg, "reseated");
    EXPECT_EQ(Tags(dlg), (QStringList{"Épée 50%"}));
    ui.Answer("Delete PCB ?", "Yes");
    dlg.SetCurrentRow(0);
    ASSERT_TRUE(dlg.ChooseMenuItem("Remove"));
    EXPECT_EQ(dlg.TAB_pcbs.model()->rowCount(), 0);
    EXPECT_EQ(dlg.L_Count.text(), "0 of 3 boards");
    Search(dlg, "epee");
    EXPECT_EQ(Tags(dlg), QStringList());
}

TEST_F(PcbSearchTest, CtrlFFocusesTheFieldAndEscapeEmptiesIt) {
    PcbsDlg dlg(session);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.TAB_pcbs.setFocus();
    EXPECT_EQ(dlg.ES_Search.accessibleName(), "Search");
    EXPECT_EQ(dlg.ES_Search.placeholderText(), "Search boards and repair logs");
    QTest::keyClick(&dlg.TAB_pcbs, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(dlg.ES_Search.hasFocus());
    Search(dlg, "dead");
    ASSERT_EQ(dlg.TAB_pcbs.model()->rowCount(), 2);
    ScriptedUi ui; // an Escape that reached the window would close it: no window may end here
    QTest::keyClick(&dlg.ES_Search, Qt::Key_Escape);
    EXPECT_EQ(dlg.ES_Search.text(), "");
    EXPECT_EQ(dlg.TAB_pcbs.model()->rowCount(), 4);
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(PcbSearchTest, OptionalColumnsSortByWhatTheyHoldAndAreRemembered) {
    AddEntry(strider1, 0, "2010-06-15 08:00:00", "1");
    for (int i = 0; i < 9; ++i)
        AddEntry(strider1, 0, "2009-01-01 08:00:00", "more");
    ASSERT_TRUE(Exec("update PCB set LAST_TEST_DATE = '2012-01-02' where ID = ?", {strider1}));
    ASSERT_TRUE(Exec("update PCB set LAST_TEST_DATE = '2011-06-15' where ID = ?", {gradius1}));
    {
        PcbsDlg dlg(session);
        QAbstractItemModelTester tester(dlg.TAB_pcbs.model());
        // The header's menu, as its right click shows it: an item ticked for each column shown.
        const auto choose = [&](const QString& item) {
            for (QAction* a : dlg.HeaderMenu().actions())
                if (a->text() == item) {
                    a->trigger();
                    return true;
                }
            return false;
        };
        QStringList items;
        for (QAction* a : dlg.HeaderMenu().actions())
            items << (a->isChecked() ? "[v] " : "") + a->text();
        EXPECT_EQ(items, (QStringList{"State", "Maker", "Tested last", "Faults", "Origin", "Log entries",
                                      "Last entry"}));
        for (const char* item :
             {"Log entries", "Tested last", "Faults", "Maker", "State", "Origin", "Last entry"})
            ASSERT_TRUE(choose(item));
        for (QAction* a : dlg.HeaderMenu().actions())
            EXPECT_TRUE(a->isChecked()) << a->text().toStdString();
        EXPECT_EQ(Column(dlg, PcbColumns::Faults), (QStringList{"", "Sound", "", ""}));
        EXPECT_EQ(Column(dlg, PcbColumns::Origin), (QStringList{"", "Swap meet", "A friend", ""}));
        EXPECT_EQ(Column(dlg, PcbColumns::State), (QStringList{"Untested", "Fully working", "Dead", "Dead"}));
        EXPECT_EQ(Column(dlg, PcbColumns::Maker), (QStringList{"", "Capcom", "Konami", "Sega"}));
        EXPECT_EQ(Column(dlg, PcbColumns::LastEntry),
                  (QStringList{"", "15/06/2010", "05/03/2011", "02/01/2012"}));

        ClickHeader(*dlg.TAB_pcbs.horizontalHeader(), dlg.GridColumn(PcbColumns::LogEntries));
        EXPECT_EQ(Column(dlg, PcbColumns::LogEntries),
                  (QStringList{"0", "1", "2", "10"})); // numbers, not texts
        ClickHeader(*dlg.TAB_pcbs.horizontalHeader(), dlg.GridColumn(PcbColumns::TestedLast));
        EXPECT_EQ(Column(dlg, PcbColumns::TestedLast), (QStringList{"", "", "15/06/2011", "02/01/2012"}));
        ClickHeader(*dlg.TAB_pcbs.horizontalHeader(), dlg.GridColumn(PcbColumns::TestedLast));
        EXPECT_EQ(Column(dlg, PcbColumns::TestedLast), (QStringList{"02/01/2012", "15/06/2011", "", ""}));

        // Hidden again: gone from the header and from the file.
        ASSERT_TRUE(choose("Faults"));
        EXPECT_FALSE(dlg.IsColumnShown(PcbColumns::Faults));
        EXPECT_EQ(dlg.ShownText(0, dlg.GridColumn(PcbColumns::Faults)), "");
        dlg.TAB_pcbs.horizontalHeader()->resizeSection(dlg.GridColumn(PcbColumns::Tag), 300);
    }
    const QString ini = dir.filePath("DUVO.ini");
    ASSERT_TRUE(QFile::exists(ini));
    // Kept by names of their own, which a translated title does not change.
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value("PcbsList/Columns").toStringList(),
              (QStringList{"logEntries", "testedLast", "maker", "state", "origin", "lastEntry"}));
    PcbsDlg again(session);
    for (PcbColumns::Kind k : {PcbColumns::LogEntries, PcbColumns::TestedLast, PcbColumns::Maker,
                               PcbColumns::State, PcbColumns::Origin, PcbColumns::LastEntry})
        EXPECT_TRUE(again.IsColumnShown(k)) << PcbColumns::Title(k).toStdString();
    EXPECT_FALSE(again.IsColumnShown(PcbColumns::Faults));
    EXPECT_EQ(again.GridColumn(PcbColumns::LogEntries), 4);
    EXPECT_EQ(Column(again, PcbColumns::LogEntries), (QStringList{"0", "10", "2", "1"}));
    const QHeaderView* h = again.TAB_pcbs.horizontalHeader();
    EXPECT_GT(h->sectionSize(again.GridColumn(PcbColumns::Tag)),
              2 * h->sectionSize(again.GridColumn(PcbColumns::Type)));
}

// A DUVO.ini from an earlier DUVO named the columns by their titles: they still show.
TEST_F(PcbSearchTest, ColumnsKeptByTheirTitlesInAnEarlierFileStillShow) {
    QSettings(dir.filePath("DUVO.ini"), QSettings::IniFormat)
        .setValue("PcbsList/Columns", QStringList{"Tested last", "Maker", "nonsense", "Game"});
    PcbsDlg dlg(session);
    EXPECT_TRUE(dlg.IsColumnShown(PcbColumns::TestedLast));
    EXPECT_TRUE(dlg.IsColumnShown(PcbColumns::Maker));
    EXPECT_FALSE(dlg.IsColumnShown(PcbColumns::State));
}

// The rows in memory against the list's statement on the file: for random collections and
// filters, the same boards in the same order.
TEST_F(PcbSearchTest, FiltersInMemoryListWhatTheStatementLists) {
    std::mt19937 rng(7);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    ASSERT_TRUE(Exec("delete from PCB"));
    ASSERT_TRUE(Exec("insert into GAME(MAKER_ID, GAME_NAME) values(?, NULL)", {sega}));
    ASSERT_TRUE(Exec("insert into MAKER(MAKER_NAME) values('')"));
    ASSERT_TRUE(Exec("insert into GAME(MAKER_ID, GAME_NAME) values(?, 'Zed')", {session.GetInsertedId()}));
    const std::vector<std::vector<kit::Value>> games = Rows("select ID from GAME");
    const std::vector<std::vector<kit::Value>> states = Rows("select ID from PCB_STATE");
    const std::vector<std::vector<kit::Value>> faults = Rows("select ID from PCB_FAULT");
    ASSERT_TRUE(Exec("begin"));
    for (int i = 0; i < 400; ++i) {
        QString stored;
        for (const auto& f : faults)
            stored += QString("%1:%2;").arg(f[0].ToInt64()).arg(pick(3) == 0 ? 1 : 0);
        // Odd texts, in front so that they decide before the regular entries.
        const QString odd[] = {
            "",     "05:1;", "1:1",   "2:1;2:0;", "x:1;",   "3:1;;", ";4:1;",
            "231;", "+3:7;", "4:-1;", ":1;",      "5:1:1;", "6: 1;", "99999999999999999999:1;"};
        stored = odd[pick(14)] + stored;
        const kit::Value game = pick(10) == 0 ? kit::Value(999) : games[pick(games.size())][0];
        const kit::Value state = pick(12) == 0 ? kit::Value() : states[pick(states.size())][0];
        ASSERT_TRUE(
            Exec("insert into PCB(GAME_ID, PCB_STATE_ID, PCB_FAULT_OPTION, TAG) values(?, ?, ?, ?)",
                 {game, state, pick(15) == 0 ? kit::Value() : kit::Value(stored), QString::number(i)}));
    }
    ASSERT_TRUE(Exec("commit"));

    FaultOptions::DefineTickedFunction(session); // the statement's fault condition
    PcbsDlg dlg(session);
    for (int round = 0; round < 60; ++round) {
        const int64_t state = pick(3) == 0 ? 0 : states[pick(states.size())][0].ToInt64();
        std::vector<int64_t> ticked;
        for (int i = 0; i < dlg.Faults().GetCount(); ++i) {
            const bool on = pick(4) == 0;
            dlg.Faults().BoxAt(i).setChecked(on);
            if (on)
                ticked.push_back(dlg.Faults().IdAt(i));
        }
        dlg.DL_State.SetData(kit::Value(state));
        dlg.ApplyFilters();
        const char* how = "filters";
        for (int step = 0; step < 2; ++step) {
            std::vector<int64_t> expected;
            kit::Sql sql(session);
            ASSERT_TRUE(sql.Execute(PcbListStatement(state, ticked, dlg.IsAscending())));
            while (sql.Fetch())
                expected.push_back(sql[0].ToInt64());
            std::vector<int64_t> shown;
            for (int r = 0; r < dlg.TAB_pcbs.model()->rowCount(); ++r)
                shown.push_back(BoardOfRow(dlg, r));
            ASSERT_EQ(shown, expected)
                << "round " << round << " after the " << how << ", state " << state << ", " << ticked.size()
                << " faults, " << (dlg.IsAscending() ? "ascending" : "descending");
            if (pick(2) == 0)
                dlg.SortByColumn(2); // the "Game" header orders whatever order the rows are in
            dlg.SortByColumn(0);
            how = "\"Game\" header";
        }
    }
}

// A long list is made in pieces at once; the pieces join in the statement's order.
TEST_F(PcbSearchTest, ALongListIsTheStatementsToo) {
    const int64_t dead = State("Dead");
    ASSERT_TRUE(Exec("begin"));
    const int64_t games[] = {strider, gradius, outrun, ghosts, 0};
    for (int i = 0; i < 60000; ++i)
        ASSERT_TRUE(Exec("insert into PCB(GAME_ID, PCB_STATE_ID, TAG) values(?, ?, ?)",
                         {games[i % 5] ? kit::Value(games[i % 5]) : kit::Value(), dead, QString::number(i)}));
    ASSERT_TRUE(Exec("commit"));
    AddEntry(Scalar("select ID from PCB where TAG = '3'").ToInt64(), 0, "2013-02-02 10:00:00", "rewired");
    AddEntry(Scalar("select ID from PCB where TAG = '59998'").ToInt64(), 0, "2013-02-01 10:00:00",
             "wire mod");
    PcbsDlg dlg(session);
    std::vector<kit::Value> expected;
    for (const auto& row : Rows(PcbListStatement(0, {}, true).text))
        expected.push_back(row[6]);
    std::vector<kit::Value> shown;
    for (int r = 0; r < dlg.TAB_pcbs.model()->rowCount(); ++r)
        shown.push_back(kit::Value(dlg.ShownText(r, dlg.GridColumn(PcbColumns::Tag))));
    EXPECT_EQ(shown, expected);

    // And searched in pieces: every piece's finds, through the fields and through the logs.
    Search(dlg, "strider");
    EXPECT_EQ(dlg.TAB_pcbs.model()->rowCount(), 12001);
    Search(dlg, "wire");
    ASSERT_EQ(Tags(dlg), (QStringList{"3", "59998"})); // one game: in ID order
    EXPECT_EQ(ToolTip(dlg, 0), "Log, 02/02/2013: rewired");
    EXPECT_EQ(ToolTip(dlg, 1), "Log, 01/02/2013: wire mod");
}

// Logs that cannot be read are no reason to pass the boards found by their own texts off as the
// whole answer: the count says what went wrong, and those boards stay listed.
TEST_F(PcbSearchTest, LogsThatCannotBeReadAreToldAndTheBoardsOwnFindsStay) {
    PcbsDlg dlg(session);
    Search(dlg, "74ls245");
    ASSERT_EQ(Tags(dlg), (QStringList{"Épée 50%"}));
    EXPECT_EQ(dlg.L_Count.text(), "1 of 4 boards");

    PcbsDlg later(session);
    ASSERT_TRUE(Exec("drop table PCB_ACTION")); // as a damaged file would have it
    Search(later, "dead");
    EXPECT_EQ(Tags(later), (QStringList{"Épée 50%", "O_1"}));
    EXPECT_TRUE(later.L_Count.text().startsWith("2 of 4 boards. The logs could not be searched: "))
        << later.L_Count.text().toStdString();
    EXPECT_TRUE(later.L_Count.text().contains("PCB_ACTION")) << later.L_Count.text().toStdString();
    Search(later, "74ls245");
    EXPECT_EQ(Tags(later), QStringList());
    EXPECT_TRUE(later.L_Count.text().contains("The logs could not be searched")); // never "0 of 4" alone
    Search(later, "");
    EXPECT_EQ(later.L_Count.text(), "4 of 4 boards");
}

// A log page damaged on the disk fails the readers in the middle of their scan, not at its start:
// told as such, with SQLite's own code, and the boards found by their own texts stay listed.
TEST_F(PcbSearchTest, ALogDamagedMidScanIsToldAndTheBoardsOwnFindsStay) {
    ASSERT_TRUE(Exec("begin"));
    for (int i = 0; i < 300; ++i)
        AddEntry(strider1, 0, "2012-01-01 10:00:00", QString(200, QChar('a' + i % 26)));
    ASSERT_TRUE(Exec("commit"));
    DamageMiddlePage("PCB_ACTION");
    PcbsDlg dlg(session);
    Search(dlg, "dead");
    EXPECT_EQ(Tags(dlg), (QStringList{"Épée 50%", "O_1"}));
    const QString count = dlg.L_Count.text();
    EXPECT_TRUE(count.startsWith("2 of 4 boards. The logs could not be searched: ")) << count.toStdString();
    EXPECT_TRUE(count.contains("(11)")) << count.toStdString(); // SQLITE_CORRUPT
}

// The search reads the rows on its own thread: a change while it holds them stops the program
// instead of racing with it.
TEST_F(PcbSearchTest, RowsRefuseAChangeWhileTheSearchReadsThem) {
    PcbRows rows;
    ASSERT_TRUE(rows.Load(session, {}));
    ASSERT_EQ(rows.Count(), 4);
    {
        const PcbRows::Reading reading(rows);
        EXPECT_DEATH(rows.Remove(0), "changed while the search reads them");
        EXPECT_DEATH(rows.Reload(session, strider1), "changed while the search reads them");
    }
    rows.Remove(0); // once read, changed as usual
    EXPECT_EQ(rows.Listed(), 3);
}

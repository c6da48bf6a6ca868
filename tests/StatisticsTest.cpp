#include "app/DUVO.h"
#include "boards/PcbsDlg.h"
#include "reports/CollectionStatistics.h"
#include "reports/StatisticsDlg.h"
#include "sample/SampleCollection.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestDb.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QStackedBarSeries>

namespace {
const QDate Today(2020, 3, 15);
}

// The sample collection's figures, each checked against plain SQL of its own.
class StatisticsTest : public TestDb {
protected:
    void SetUp() override {
        TestDb::SetUp();
        SampleSizes sizes;
        sizes.boards = 3000;
        ASSERT_TRUE(MakeSampleCollection(Path(), sizes, 7));
        OpenDatabase(false);
        // Boards the sample never has: without a state, with a state that is gone, never tested.
        ASSERT_TRUE(Exec("insert into PCB(GAME_ID, PCB_STATE_ID, LAST_TEST_DATE) values(1, null, null), "
                         "(2, 99, null)"));
    }
};

TEST_F(StatisticsTest, BoardsPerStateMatchTheTable) {
    const auto states = CollectionStatistics::BoardsPerState();
    const auto rows = Rows("select ID, LABEL, (select count(*) from PCB where PCB_STATE_ID = PCB_STATE.ID) "
                           "from PCB_STATE order by ID");
    ASSERT_EQ(states.size(), rows.size() + 1);
    int total = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(states[i].id, rows[i][0].ToInt64());
        EXPECT_EQ(states[i].label, rows[i][1].ToText());
        EXPECT_EQ(states[i].boards, rows[i][2].ToInt()) << states[i].label.toStdString();
        total += states[i].boards;
    }
    EXPECT_EQ(states.back().id, 0);
    EXPECT_EQ(states.back().label, "(no state)");
    EXPECT_EQ(states.back().boards, 2);
    EXPECT_EQ(total + 2, Scalar("select count(*) from PCB").ToInt());
}

TEST_F(StatisticsTest, BoardsPerFaultMatchTheStoredTicks) {
    const auto faults = CollectionStatistics::BoardsPerFault();
    const auto rows = Rows("select ID, LABEL, (select count(*) from PCB where ';' || PCB_FAULT_OPTION like "
                           "'%;' || PCB_FAULT.ID || ':1;%') from PCB_FAULT order by LABEL");
    ASSERT_EQ(faults.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(faults[i].label, rows[i][1].ToText());
        EXPECT_EQ(faults[i].boards, rows[i][2].ToInt()) << faults[i].label.toStdString();
        EXPECT_GT(faults[i].boards, 0);
    }
    // A text the editor reads by its first entry: "1:0;1:1;" ticks nothing.
    const int before = faults.front().boards;
    const int64_t first = faults.front().id;
    ASSERT_TRUE(Exec("insert into PCB(PCB_FAULT_OPTION) values(?)", {QString("%1:0;%1:1;").arg(first)}));
    EXPECT_EQ(CollectionStatistics::BoardsPerFault().front().boards, before);
}

TEST_F(StatisticsTest, EntriesPerMonthOverTwoYears) {
    const auto months = CollectionStatistics::EntriesPerMonth(Today);
    ASSERT_EQ(months.size(), 24u);
    EXPECT_EQ(months.front().month, QDate(2018, 4, 1));
    EXPECT_EQ(months.back().month, QDate(2020, 3, 1));
    int total = 0;
    for (const auto& m : months) {
        const int expected =
            Scalar("select count(*) from PCB_ACTION where strftime('%Y-%m', ACTION_DATE) = ?",
                   {m.month.toString("yyyy-MM")})
                .ToInt();
        EXPECT_EQ(m.entries, expected) << m.month.toString("MM/yyyy").toStdString();
        total += m.entries;
    }
    EXPECT_GT(total, 0);
    EXPECT_EQ(total, Scalar("select count(*) from PCB_ACTION where ACTION_DATE >= '2018-04-01' and "
                            "ACTION_DATE < '2020-04-01'")
                         .ToInt());
}

TEST_F(StatisticsTest, TheTenBoardsUntestedLongest) {
    const auto untested = CollectionStatistics::LongestUntested(Today);
    const auto rows = Rows("select ID, cast(julianday('2020-03-15') - julianday(LAST_TEST_DATE) as integer) "
                           "from PCB where LAST_TEST_DATE is not null order by LAST_TEST_DATE, ID limit 10");
    ASSERT_EQ(untested.boards.size(), 10u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(untested.boards[i].id, rows[i][0].ToInt64());
        EXPECT_EQ(untested.boards[i].days, rows[i][1].ToInt());
    }
    EXPECT_EQ(untested.neverTested, 2);
}

// The window shows those numbers, each state's bar in its colours; a click on a bar lists the
// boards in that state; each chart exports as a picture.
TEST_F(StatisticsTest, WindowFromThePcbMenu) {
    DUVO main;
    ScriptedUi ui;
    const int64_t dead = Scalar("select ID from PCB_STATE where LABEL = 'Dead'").ToInt64();
    const int deadBoards = Scalar("select count(*) from PCB where PCB_STATE_ID = ?", {dead}).ToInt();
    ui.OnWindow("Statistics", [&](kit::TopWindow& w) {
        auto& dlg = static_cast<StatisticsDlg&>(w);
        QStackedBarSeries* series = dlg.StateSeries();
        ASSERT_NE(series, nullptr);
        const auto states = CollectionStatistics::BoardsPerState();
        ASSERT_EQ(series->count(), static_cast<int>(states.size()));
        int at = -1;
        for (int i = 0; i < series->count(); ++i) {
            QBarSet* set = series->barSets()[i];
            EXPECT_EQ(set->at(i), states[i].boards);
            if (states[i].paper >= 0) {
                EXPECT_EQ(set->color(), QColor(states[i].paper & 0xFF, (states[i].paper >> 8) & 0xFF,
                                               (states[i].paper >> 16) & 0xFF));
            }
            if (dlg.StateIds()[i] == dead)
                at = i;
        }
        ASSERT_GE(at, 0);
        ui.OnWindow("Pcbs list", [&](kit::TopWindow& w2) {
            auto& list = static_cast<PcbsDlg&>(w2);
            EXPECT_EQ(list.DL_State.GetData().ToInt64(), dead);
            EXPECT_EQ(list.TAB_pcbs.GetCount(), deadBoards);
            list.BTN_Close.click();
        });
        emit series->clicked(at, series->barSets()[at]);
        // The bar of boards without a state lists nothing.
        emit series->clicked(series->count() - 1, series->barSets().back());

        const QString png = dir.filePath("faults.png");
        ui.ChooseFile("Export as PNG", png);
        EXPECT_TRUE(kit::ChooseMenuItem([&](kit::Bar& b) { dlg.ChartMenu(b, StatisticsDlg::Faults); },
                                        {"Export as PNG…"}));
        const QImage image(png);
        EXPECT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), dlg.View(StatisticsDlg::Faults).size());
        dlg.BTN_Close.click();
    });
    ASSERT_TRUE(kit::ChooseMenuItem([&](kit::Bar& b) { main.MainMenu(b); }, {"PCB", "Statistics"}));
}

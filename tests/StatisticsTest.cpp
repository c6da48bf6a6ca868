#include "app/DUVO.h"
#include "boards/PcbsDlg.h"
#include "reports/CollectionStatistics.h"
#include "reports/StatisticsDlg.h"
#include "sample/SampleCollection.h"
#include "tests/support/MenuPath.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestDb.h"

#include "kit/ui/WindowPlace.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
const QDate Today(2020, 3, 15);

bool InChild() {
    return qEnvironmentVariableIsSet("DUVO_STATISTICS_CHILD");
}

// Every text of a chart laid out at `size` is shown whole, inside the chart, and no two overlap.
void ExpectWhole(const Chart& chart, QSizeF size, const std::string& where) {
    const std::vector<Chart::Text> texts = chart.Texts(size);
    ASSERT_FALSE(texts.empty()) << where;
    QFont font = chart.font();
    font.setPixelSize(QFontInfo(chart.font()).pixelSize());
    const QRectF bounds(QPointF(0, 0), size);
    for (size_t i = 0; i < texts.size(); ++i) {
        const Chart::Text& t = texts[i];
        const std::string what = where + ": " + t.whole.toStdString();
        EXPECT_EQ(QString(t.shown).replace('\n', ' '), t.whole) << what;
        EXPECT_FALSE(t.shown.contains(QChar(0x2026))) << what;
        EXPECT_TRUE(bounds.contains(t.rect.adjusted(0.5, 0.5, -0.5, -0.5))) << what;
        QFont f = font;
        f.setBold(t.bold);
        const QFontMetricsF fm(f);
        for (const QString& line : t.shown.split('\n'))
            EXPECT_LE(fm.horizontalAdvance(line), t.rect.width() + 0.5) << what;
        EXPECT_LE(fm.height() * t.shown.count('\n') + fm.height(), t.rect.height() + 0.5) << what;
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(t.rect.adjusted(1, 1, -1, -1).intersects(texts[j].rect.adjusted(1, 1, -1, -1)))
                << what << " / " << texts[j].whole.toStdString();
    }
}
// Runs the menu's item `text` as a click on it does; false when it is not there or disabled.
bool Choose(QMenu& menu, const QString& text) {
    for (QAction* a : menu.actions())
        if (a->text() == text && a->isEnabled()) {
            a->trigger();
            return true;
        }
    return false;
}
} // namespace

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
        // Two years of boards brought back to working, as the change log of earlier use holds them.
        ASSERT_TRUE(Exec("with recursive N(I) as (select 0 union all select I + 1 from N where I < 95) insert into "
                         "CHANGE_LOG(CHANGED, ACTION_ID, TABLE_NAME, ROW_ID, COLUMN_NAME, OLD_VALUE, NEW_VALUE) select "
                         "datetime('2020-03-14', '-' || (I * 7) || ' days'), I + 1, 'PCB', I % 50 + 1, 'PCB_STATE_ID', "
                         "(select ID from PCB_STATE where LABEL = 'Dead'), (select ID from PCB_STATE where LABEL = "
                         "'Fully working') from N"));
    }
};

TEST_F(StatisticsTest, BoardsPerStateMatchTheTable) {
    const auto states = CollectionStatistics::BoardsPerState(session);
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
    const auto faults = CollectionStatistics::BoardsPerFault(session);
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
    EXPECT_EQ(CollectionStatistics::BoardsPerFault(session).front().boards, before);
}

TEST_F(StatisticsTest, EntriesPerMonthOverTwoYears) {
    const auto months = CollectionStatistics::EntriesPerMonth(session, Today);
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
    const auto untested = CollectionStatistics::LongestUntested(session, Today);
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
// boards in that state; each chart exports as a picture and as a page.
TEST_F(StatisticsTest, WindowFromThePcbMenu) {
    DUVO main(session);
    ScriptedUi ui;
    const int64_t dead = Scalar("select ID from PCB_STATE where LABEL = 'Dead'").ToInt64();
    const int deadBoards = Scalar("select count(*) from PCB where PCB_STATE_ID = ?", {dead}).ToInt();
    ui.OnWindow("Statistics", [&](QDialog& w) {
        auto& dlg = static_cast<StatisticsDlg&>(w);
        dlg.WaitForFigures();
        Chart& chart = dlg.View(StatisticsDlg::States);
        const auto states = CollectionStatistics::BoardsPerState(session);
        ASSERT_EQ(chart.Bars().size(), states.size());
        int at = -1;
        for (size_t i = 0; i < states.size(); ++i) {
            EXPECT_EQ(chart.Bars()[i].name, states[i].label);
            EXPECT_EQ(chart.Bars()[i].value, states[i].boards);
            if (states[i].paper >= 0) {
                EXPECT_EQ(chart.Bars()[i].color, QColor(states[i].paper & 0xFF, (states[i].paper >> 8) & 0xFF,
                                                        (states[i].paper >> 16) & 0xFF));
            }
            if (dlg.StateIds()[i] == dead)
                at = static_cast<int>(i);
        }
        ASSERT_GE(at, 0);
        ui.OnWindow("Pcbs list", [&](QDialog& w2) {
            auto& list = dynamic_cast<PcbsDlg&>(w2);
            EXPECT_EQ(list.DL_State.GetData().ToInt64(), dead);
            EXPECT_EQ(list.TAB_pcbs.model()->rowCount(), deadBoards);
            list.BTN_Close.click();
        });
        // A real click on the middle of the Dead bar's row.
        chart.resize(chart.width(), std::max(chart.height(), chart.HeightFor(chart.width())));
        QPoint middle;
        for (int y = 0; y < chart.height() && middle.isNull(); ++y)
            if (chart.BarAt(QPointF(chart.width() / 2.0, y)) == at)
                middle = QPoint(chart.width() / 2, y + 3);
        ASSERT_FALSE(middle.isNull());
        QTest::mouseClick(&chart, Qt::LeftButton, {}, middle);
        EXPECT_FALSE(ui.Pending());
        // The bar of boards without a state lists nothing: Enter on it from the keyboard.
        chart.setFocus();
        for (size_t i = 0; i < states.size(); ++i)
            QTest::keyClick(&chart, Qt::Key_Down);
        EXPECT_EQ(chart.CurrentBar(), static_cast<int>(states.size()) - 1);
        QTest::keyClick(&chart, Qt::Key_Return);

        const QString png = dir.filePath("faults.png");
        ui.ChooseFile("Export as PNG", png);
        EXPECT_TRUE(Choose(dlg.ChartMenu(StatisticsDlg::Faults), "Export as PNG…"));
        const QImage image(png);
        ASSERT_FALSE(image.isNull());
        EXPECT_GE(image.width(), 1600);
        EXPECT_EQ(image.size(), dlg.ExportSize(StatisticsDlg::Faults) * 2);
        const QString pdf = dir.filePath("faults.pdf");
        ui.ChooseFile("Export as PDF", pdf);
        EXPECT_TRUE(Choose(dlg.ChartMenu(StatisticsDlg::Faults), "Export as PDF…"));
        QProcess text;
        text.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
        ASSERT_TRUE(text.waitForFinished(60000));
        const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        EXPECT_TRUE(words.contains("Boards per fault")) << words.toStdString();
        for (const auto& fault : CollectionStatistics::BoardsPerFault(session))
            EXPECT_TRUE(words.contains(fault.label)) << fault.label.toStdString();
        dlg.BTN_Close.click();
    });
    ASSERT_TRUE(ChooseMenuItem(main.Menu(), {"PCB", "Statistics"}));
}

// The window is up and answers input before any figure is read: a save that holds the file
// (another connection's write lock here) keeps only the charts waiting, which fill in after it.
TEST_F(StatisticsTest, TheWindowAnswersWhileTheFiguresAreRead) {
    kit::Session writer;
    ASSERT_TRUE(writer.Open(Path()));
    ASSERT_TRUE(writer.Execute("begin exclusive"));
    StatisticsDlg dlg(session, Today);
    dlg.show();
    QApplication::processEvents();
    EXPECT_TRUE(dlg.IsReading());
    for (int c = 0; c < StatisticsDlg::ChartCount; ++c)
        EXPECT_EQ(dlg.View(static_cast<StatisticsDlg::Figure>(c)).Message(), "Reading…");
    dlg.View(StatisticsDlg::States).setFocus();
    QTest::keyClick(&dlg.View(StatisticsDlg::States), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &dlg.View(StatisticsDlg::Faults));
    ASSERT_TRUE(writer.Execute("rollback"));
    dlg.WaitForFigures();
    EXPECT_FALSE(dlg.IsReading());
    EXPECT_EQ(dlg.View(StatisticsDlg::States).Bars().size(), CollectionStatistics::BoardsPerState(session).size());
    EXPECT_EQ(dlg.View(StatisticsDlg::Months).Months().size(), 24u);
    EXPECT_EQ(dlg.View(StatisticsDlg::Untested).Bars().size(), 10u);
}

// The charts take the focus, framed, from Tab; the Menu key opens a chart's menu with its first
// item highlighted, so that Enter exports at once.
TEST_F(StatisticsTest, ChartsFromTheKeyboard) {
    StatisticsDlg dlg(session, Today);
    dlg.show();
    dlg.WaitForFigures();
    Chart& chart = dlg.View(StatisticsDlg::Months);
    chart.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(chart.hasFocus());
    const QImage framed = chart.grab().toImage();
    const QColor highlight = chart.palette().color(QPalette::Highlight);
    EXPECT_EQ(framed.pixelColor(framed.width() / 2, 1), highlight);
    dlg.BTN_Close.setFocus();
    QApplication::processEvents();
    EXPECT_NE(chart.grab().toImage().pixelColor(framed.width() / 2, 1), highlight);

    QStringList seen;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            seen << a->text();
        EXPECT_EQ(menu->activeAction(), menu->actions().front());
        menu->close();
    });
    QContextMenuEvent fromMenuKey(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QApplication::sendEvent(&chart, &fromMenuKey);
    EXPECT_EQ(seen, (QStringList{"Export as PNG…", "Export as PDF…"}));
}

// An empty collection says so in words rather than drawing empty scales.
class StatisticsEmpty : public TestDb {};

TEST_F(StatisticsEmpty, NoBoardsYet) {
    OpenDatabase(true); // the default states and faults, as a first start makes them
    StatisticsDlg dlg(session, Today);
    dlg.WaitForFigures();
    for (int c = 0; c < StatisticsDlg::ChartCount; ++c) {
        const Chart& chart = dlg.View(static_cast<StatisticsDlg::Figure>(c));
        EXPECT_EQ(chart.Message(), "No boards yet") << c;
        EXPECT_TRUE(chart.Bars().empty() && chart.Months().empty());
        ExpectWhole(chart, chart.size(), "empty");
    }
}

// Names and messages far longer than any chart: each is cut to its lines with "…", and is still
// drawn inside the chart (a long message once went to the middle of a rectangle as tall as its
// whole text, below the chart).
TEST(ChartTexts, VeryLongOnesAreCutInsideTheChart) {
    const auto repeat = [](const QString& piece, int times) { return piece.repeated(times); };
    const QString wordy = repeat(QStringLiteral("a very long text "), 4000);
    const QString oneWord = repeat(QStringLiteral("x"), 70000);
    const QSizeF size(640, 420);
    for (const QString& text : {wordy, oneWord}) {
        Chart bars;
        bars.SetTitle(text);
        bars.SetBars({{QStringLiteral("Capcom"), 3, {}}, {text, 7, {}}}, QStringLiteral("Boards"));
        Chart message;
        message.SetTitle(QStringLiteral("Faults"));
        message.SetMessage(text);
        for (const Chart* chart : {&bars, &message}) {
            const std::string where = chart == &bars ? "bars" : "message";
            const std::vector<Chart::Text> texts = chart->Texts(size);
            ASSERT_FALSE(texts.empty()) << where;
            for (const Chart::Text& t : texts) {
                EXPECT_TRUE(QRectF(QPointF(0, 0), size).intersects(t.rect)) << where;
                EXPECT_LE(t.rect.bottom(), size.height() + 0.5) << where << " " << t.shown.left(20).toStdString();
                if (t.whole.size() > 1000) {
                    EXPECT_TRUE(t.shown.endsWith(QChar(0x2026))) << where;
                    EXPECT_LE(t.shown.count('\n'), 3) << where;
                }
            }
        }
    }
}

// At the opening size on a 1920 x 1080 screen at scale 1 and at scale 2 (which leaves it
// 960 x 540 to lay out on), and on a 1366 x 768 one, every chart shows every name, value and month whole, and so does
// its PNG export. Each scale needs a process of its own: the test starts itself.
TEST_F(StatisticsTest, ChildChartsReadWholeOnThisScreen) {
    if (!InChild())
        GTEST_SKIP();
    StatisticsDlg dlg(session, Today);
    kit::FitOnScreen(dlg, dlg.minimumSize());
    dlg.show();
    dlg.WaitForFigures();
    QApplication::processEvents();
    const std::string scale = qgetenv("QT_SCALE_FACTOR").toStdString();
    for (int c = 0; c < StatisticsDlg::ChartCount; ++c) {
        const auto figure = static_cast<StatisticsDlg::Figure>(c);
        Chart& chart = dlg.View(figure);
        EXPECT_TRUE(chart.Message().isEmpty()) << chart.Message().toStdString();
        EXPECT_GE(chart.height(), chart.HeightFor(chart.width())) << c;
        ExpectWhole(chart, chart.size(), "scale " + scale + ", chart " + std::to_string(c));
        const QImage shown = chart.grab().toImage();
        EXPECT_EQ(shown.width(), qRound(chart.width() * chart.devicePixelRatioF()));
        const QImage exported = dlg.ExportImage(figure);
        EXPECT_GE(exported.width(), 1600);
        EXPECT_EQ(exported.devicePixelRatio(), 2);
        ExpectWhole(chart, dlg.ExportSize(figure), "export, chart " + std::to_string(c));
        if (qEnvironmentVariableIsSet("DUVO_STATISTICS_SHOTS"))
            shown.save(QString("%1/chart%2-x%3.png").arg(qgetenv("DUVO_STATISTICS_SHOTS")).arg(c).arg(scale.c_str()));
    }
    // The names of the untested boards are long: none of them is cut.
    const Chart& untested = dlg.View(StatisticsDlg::Untested);
    ASSERT_EQ(untested.Bars().size(), 10u);
    for (const Chart::Bar& bar : untested.Bars())
        EXPECT_GT(bar.name.size(), 20) << bar.name.toStdString();
}

struct Scale {
    const char* factor;
    int width, height;
};

class StatisticsLook : public ::testing::TestWithParam<Scale> {};

TEST_P(StatisticsLook, EveryLabelWhole) {
    if (InChild())
        GTEST_SKIP();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath("screen.json");
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QString(R"({"windowFrameMargins": true, "screens": [{"name": "s", "x": 0, "y": 0, "width": %1, )"
                    R"("height": %2, "logicalDpi": 96, "dpr": 1}]})")
                .arg(GetParam().width)
                .arg(GetParam().height)
                .toUtf8());
    f.close();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DUVO_STATISTICS_CHILD", "1");
    env.insert("QT_SCALE_FACTOR", GetParam().factor);
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    env.insert("XDG_RUNTIME_DIR", dir.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=StatisticsTest.ChildChartsReadWholeOnThisScreen"});
    ASSERT_TRUE(child.waitForFinished(300000));
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scales, StatisticsLook,
                         ::testing::Values(Scale{"1", 1920, 1080}, Scale{"1", 1366, 768}, Scale{"2", 1920, 1080}),
                         [](const ::testing::TestParamInfo<Scale>& param) {
                             return std::string("x") + param.param.factor + "_" + std::to_string(param.param.width) +
                                    "x" + std::to_string(param.param.height);
                         });

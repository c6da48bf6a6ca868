#include "reports/StatisticsDlg.h"

#include "kit/sql/Dates.h"
#include "kit/sql/Session.h"
#include "kit/ui/Colors.h"
#include "kit/ui/Prompts.h"
#include "reports/CollectionStatistics.h"
#include "reports/SaveChoice.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QGridLayout>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>

namespace {

const char* const Titles[StatisticsDlg::ChartCount] = {"Boards per state", "Boards per fault",
                                                       "Repairs per month", "Untested the longest"};

// A value axis that counts in whole numbers, from 0 to a little above `most`.
QValueAxis* CountAxis(int most, const QString& title = {}) {
    auto* axis = new QValueAxis;
    const int top = std::max(1, most);
    axis->setRange(0, top);
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setTickCount(std::min(top, 5) + 1);
    if (top > 5)
        axis->applyNiceNumbers();
    if (!title.isEmpty())
        axis->setTitleText(title);
    return axis;
}

QChart* NewChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

} // namespace

StatisticsDlg::StatisticsDlg(const QDate& today_) : today(today_) {
    CtrlLayout();
    Reload();
}

StatisticsDlg::~StatisticsDlg() = default;

void StatisticsDlg::CtrlLayout() {
    InitLayout();
    Rejector(BTN_Close);
    auto* grid = new QGridLayout(&W_Charts);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int c = 0; c < ChartCount; ++c) {
        auto* view = new QChartView(&W_Charts);
        view->setObjectName(QStringLiteral("chart%1").arg(c));
        view->setAccessibleName(QString::fromLatin1(Titles[c]));
        view->setRenderHint(QPainter::Antialiasing);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, c, view](const QPoint& at) {
            kit::ExecuteContextMenu([this, c](kit::Bar& bar) { ChartMenu(bar, static_cast<Chart>(c)); },
                                    view->mapToGlobal(at));
        });
        grid->addWidget(view, c / 2, c % 2);
        views[c] = view;
    }
    SetInitialFocus(BTN_Close);
}

void StatisticsDlg::Reload() {
    readFailed = false;
    ShowStates();
    ShowFaults();
    ShowMonths();
    ShowUntested();
    if (readFailed)
        kit::PromptReadFailure(*kit::Session::Default());
}

QString StatisticsDlg::Title(Chart chart, bool failed) {
    readFailed |= failed;
    return QString::fromLatin1(Titles[chart]) + (failed ? QStringLiteral(" (could not be read)") : QString());
}

void StatisticsDlg::Install(Chart which, QChart* chart) {
    QChart* old = views[which]->chart();
    views[which]->setChart(chart);
    if (old)
        old->deleteLater(); // it may be the one whose bar was just clicked
}

void StatisticsDlg::ShowStates() {
    bool failed = false;
    auto states = CollectionStatistics::BoardsPerState(&failed);
    QChart* chart = NewChart(Title(States, failed));
    if (failed)
        states.clear();
    // One stacked set per state, holding its count at its own bar only: each bar takes its own
    // state's colours.
    stateSeries = new QStackedBarSeries;
    stateIds.clear();
    QStringList labels;
    int most = 0;
    for (size_t i = 0; i < states.size(); ++i) {
        auto* set = new QBarSet(states[i].label);
        for (size_t j = 0; j < states.size(); ++j)
            *set << (i == j ? states[i].boards : 0);
        const QColor paper =
            kit::IsColor(states[i].paper) ? kit::ToQColor(states[i].paper) : QColor(Qt::lightGray);
        set->setColor(paper);
        set->setBorderColor(paper.darker(130));
        if (kit::IsColor(states[i].ink))
            set->setLabelColor(kit::ToQColor(states[i].ink));
        stateSeries->append(set);
        stateIds.push_back(states[i].id);
        labels << states[i].label;
        most = std::max(most, states[i].boards);
    }
    stateSeries->setLabelsVisible(true);
    connect(stateSeries, &QStackedBarSeries::clicked, this,
            [this](int index, QBarSet*) { StateClicked(index); });
    chart->addSeries(stateSeries);
    // The names are long: the legend gives them, in the bars' colours.
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    x->setLabelsVisible(false);
    chart->addAxis(x, Qt::AlignBottom);
    stateSeries->attachAxis(x);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->show();
    QValueAxis* y = CountAxis(most);
    chart->addAxis(y, Qt::AlignLeft);
    stateSeries->attachAxis(y);
    Install(States, chart);
}

void StatisticsDlg::ShowFaults() {
    bool failed = false;
    auto faults = CollectionStatistics::BoardsPerFault(&failed);
    QChart* chart = NewChart(Title(Faults, failed));
    if (failed)
        faults.clear();
    auto* series = new QHorizontalBarSeries;
    auto* set = new QBarSet(QStringLiteral("Boards"));
    QStringList labels;
    int most = 0;
    // The first fault at the top.
    for (auto it = faults.rbegin(); it != faults.rend(); ++it) {
        *set << it->boards;
        labels << it->label;
        most = std::max(most, it->boards);
    }
    set->setColor(QColor(0x4a, 0x7a, 0xb5));
    series->append(set);
    series->setLabelsVisible(true);
    chart->addSeries(series);
    auto* y = new QBarCategoryAxis;
    y->append(labels);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    QValueAxis* x = CountAxis(most);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    Install(Faults, chart);
}

void StatisticsDlg::ShowMonths() {
    bool failed = false;
    auto months = CollectionStatistics::EntriesPerMonth(today, &failed);
    QChart* chart = NewChart(Title(Months, failed));
    if (failed)
        for (auto& m : months)
            m.entries = 0;
    // A line through the middle of each month: 24 bars would leave no room for their names.
    auto* series = new QLineSeries;
    int most = 0;
    for (const auto& m : months) {
        const QDateTime middle(m.month.addDays(14), QTime(12, 0));
        series->append(static_cast<qreal>(middle.toMSecsSinceEpoch()), m.entries);
        most = std::max(most, m.entries);
    }
    series->setColor(QColor(0xd0, 0x8a, 0x2e));
    series->setPointsVisible(true);
    chart->addSeries(series);
    auto* x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("MM/yyyy"));
    x->setRange(QDateTime(months.front().month, QTime(0, 0)),
                QDateTime(months.back().month.addMonths(1), QTime(0, 0)));
    x->setTickCount(7);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    QValueAxis* y = CountAxis(most, QStringLiteral("Log entries"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    Install(Months, chart);
}

void StatisticsDlg::ShowUntested() {
    bool failed = false;
    auto untested = CollectionStatistics::LongestUntested(today, 10, &failed);
    if (failed)
        untested = {};
    QString title = Title(Untested, failed);
    if (untested.neverTested > 0)
        title += untested.neverTested == 1
                     ? QStringLiteral(" (1 board never tested)")
                     : QStringLiteral(" (%1 boards never tested)").arg(untested.neverTested);
    QChart* chart = NewChart(title);
    auto* series = new QHorizontalBarSeries;
    auto* set = new QBarSet(QStringLiteral("Days"));
    QStringList labels;
    int most = 0;
    // The longest untested at the top.
    for (auto it = untested.boards.rbegin(); it != untested.boards.rend(); ++it) {
        *set << it->days;
        QString label = it->game.isEmpty() ? QStringLiteral("(no game)") : it->game;
        if (!it->tag.isEmpty())
            label += QStringLiteral(" (") + it->tag + QLatin1Char(')');
        // Category labels must differ: two boards alike get their test date too.
        if (labels.contains(label))
            label += QStringLiteral(", ") + kit::FormatDate(it->tested);
        while (labels.contains(label))
            label += QLatin1Char(' ');
        labels << label;
        most = std::max(most, it->days);
    }
    set->setColor(QColor(0x8e, 0x5b, 0xa8));
    series->append(set);
    series->setLabelsVisible(true);
    chart->addSeries(series);
    auto* y = new QBarCategoryAxis;
    y->append(labels);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    QValueAxis* x = CountAxis(most, QStringLiteral("Days since the last test"));
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    Install(Untested, chart);
}

void StatisticsDlg::StateClicked(int index) {
    if (index < 0 || index >= static_cast<int>(stateIds.size()) || stateIds[index] == 0 || !WhenState)
        return;
    WhenState(stateIds[index]);
}

void StatisticsDlg::ChartMenu(kit::Bar& bar, Chart chart) {
    bar.Add(QStringLiteral("Export as PNG…"), [this, chart] { ExportChart(chart); });
}

void StatisticsDlg::ExportChart(Chart chart) {
    const QString path =
        ChooseSavePath(QStringLiteral("Export as PNG"), QStringLiteral("PNG images (*.png)"),
                       QString::fromLatin1(Titles[chart]) + QStringLiteral(".png"), QStringLiteral("png"));
    if (path.isEmpty())
        return;
    if (!views[chart]->grab().save(path, "PNG"))
        kit::PromptOK(QStringLiteral("The picture could not be written to ") + path + QLatin1Char('.'));
}

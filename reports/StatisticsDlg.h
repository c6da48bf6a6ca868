#pragma once

#include "forms/StatisticsLayout.h"
#include "kit/ui/Bar.h"

#include <QDate>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QChart;
class QChartView;
class QStackedBarSeries;

// "Statistics": boards per state in the states' colours, boards per fault, repair-log entries per
// month over two years, and the boards untested the longest. A click on a state's bar asks for
// the boards of that state; each chart's context menu exports it as a PNG picture.
class StatisticsDlg : public WithStatisticsLayout<kit::TopWindow> {
    Q_OBJECT
public:
    enum Chart { States, Faults, Months, Untested, ChartCount };

    explicit StatisticsDlg(const QDate& today = QDate::currentDate());
    ~StatisticsDlg() override;

    // Reads every figure again and redraws the charts.
    void Reload();
    void ChartMenu(kit::Bar& bar, Chart chart);
    void ExportChart(Chart chart);
    // Told the state whose bar was clicked (the main window opens the PCB list on it).
    std::function<void(int64_t stateId)> WhenState;

    QChartView& View(Chart chart) const { return *views[chart]; }
    QStackedBarSeries* StateSeries() const { return stateSeries; }
    const std::vector<int64_t>& StateIds() const { return stateIds; }

private:
    void CtrlLayout();
    void ShowStates();
    void ShowFaults();
    void ShowMonths();
    void ShowUntested();
    void StateClicked(int index);
    // The chart's title; a chart whose figures could not be read says so, and shows none.
    QString Title(Chart chart, bool failed);
    // Shows `chart` in its view; the one it replaces goes once the event at hand is over.
    void Install(Chart which, QChart* chart);

    QDate today;
    std::array<QChartView*, ChartCount> views{};
    QStackedBarSeries* stateSeries = nullptr;
    std::vector<int64_t> stateIds; // per bar of the state chart
    bool readFailed = false;
};

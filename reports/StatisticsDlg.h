#pragma once

#include "forms/StatisticsLayout.h"
#include "kit/ui/Bar.h"
#include "reports/Chart.h"

#include <QDate>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

class QGridLayout;
class QScrollArea;

// "Statistics": boards per state in the states' colours, boards per fault, repair-log entries per
// month over two years and the boards brought back to working beside them, and the boards untested
// the longest. The window shows at once; the
// figures are read on a thread of their own, through a connection of their own, and each chart
// fills in as its figures arrive. A click on a state's bar (or Enter on it) asks for the boards
// of that state; each chart's context menu exports it as a PNG picture or a PDF page.
class StatisticsDlg : public WithStatisticsLayout<kit::TopWindow> {
    Q_OBJECT
public:
    enum Figure { States, Faults, Months, BroughtBack, Untested, ChartCount };

    explicit StatisticsDlg(const QDate& today = QDate::currentDate());
    ~StatisticsDlg() override;

    // Reads every figure again; the charts say "Reading…" until theirs arrive.
    void Reload();
    // Waits until every chart shows its figures (or that they could not be read).
    void WaitForFigures();
    bool IsReading() const { return arrived_ < ChartCount; }

    void ChartMenu(kit::Bar& bar, Figure figure);
    void ExportPng(Figure figure);
    void ExportPdf(Figure figure);
    // The chart as exported: at least 800 logical pixels wide, two device pixels each.
    QImage ExportImage(Figure figure) const;
    QSize ExportSize(Figure figure) const;
    // Told the state whose bar was clicked (the main window opens the PCB list on it).
    std::function<void(int64_t stateId)> WhenState;

    Chart& View(Figure figure) const { return *charts_[figure]; }
    const std::vector<int64_t>& StateIds() const { return stateIds_; }

    // The figures of one chart, as read.
    struct Read;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CtrlLayout();
    void OpeningSize();
    // Two charts a row where they have room, else one: each as tall as its texts need.
    void Arrange();
    void StartReading();
    void StopReading();
    void Arrived(int serial, Figure figure, const Read& read);
    void ShowStates(const Read& read);
    void ShowFaults(const Read& read);
    void ShowMonths(const Read& read);
    void ShowBroughtBack(const Read& read);
    void ShowUntested(const Read& read);
    QString Title(Figure figure, bool failed) const;

    QDate today_;
    QScrollArea* scroll_ = nullptr;
    QWidget* sheet_ = nullptr;
    QGridLayout* grid_ = nullptr;
    std::array<Chart*, ChartCount> charts_{};
    std::vector<int64_t> stateIds_; // per bar of the state chart
    int boards_ = -1;               // in the collection, once the states are read
    int columns_ = 0;

    std::thread worker_;
    std::atomic<bool> stop_{false};
    int serial_ = 0;  // of the read under way; figures of an older one are dropped
    int arrived_ = 0; // charts of this read that have their figures
    QString readError_;
};

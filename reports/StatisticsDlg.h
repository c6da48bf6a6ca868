#pragma once

#include "reports/Chart.h"

#include <QDate>
#include <QDialog>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

class QGridLayout;
class QMenu;
class QPushButton;
class QScrollArea;

namespace kit {
class Session;
}
namespace Ui {
class StatisticsLayout;
}

// "Statistics": boards per state in the states' colours, boards per fault, repair-log entries per
// month over two years and the boards brought back to working beside them, and the boards untested
// the longest. The window shows at once; the
// figures are read on a thread of their own, through a connection of their own, and each chart
// fills in as its figures arrive. A click on a state's bar (or Enter on it) asks for the boards
// of that state; each chart's context menu exports it as a PNG picture or a PDF page.
//
// A chart more is a Figure before ChartCount, its title in Titles, its read in ReadFigure and
// its showing in Arrived(): the window lays out, reads, exports and tabs through every figure.
class StatisticsDlg : public QDialog {
    Q_OBJECT
public:
    enum Figure { States, Faults, Months, BroughtBack, Untested, ChartCount };

    explicit StatisticsDlg(kit::Session& session, const QDate& today = QDate::currentDate(),
                           QWidget* parent = nullptr);
    ~StatisticsDlg() override;

    // Reads every figure again; the charts say "Reading…" until theirs arrive.
    void Reload();
    // Waits until every chart shows its figures (or that they could not be read).
    void WaitForFigures();
    bool IsReading() const { return arrived_ < ChartCount; }

    // The chart's context menu: "Export as PNG…", "Export as PDF…".
    QMenu& ChartMenu(Figure figure) const { return *menus_[figure]; }
    void ExportPng(Figure figure);
    void ExportPdf(Figure figure);
    // The chart as exported: at least 800 logical pixels wide, two device pixels each.
    QImage ExportImage(Figure figure) const;
    QSize ExportSize(Figure figure) const;

    Chart& View(Figure figure) const { return *charts_[figure]; }
    const std::vector<int64_t>& StateIds() const { return stateIds_; }

    // The figures of one chart, as read.
    struct Read;

signals:
    // The state whose bar was clicked (the main window opens the PCB list on it).
    void stateChosen(qint64 stateId);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const std::unique_ptr<Ui::StatisticsLayout> form_;

public:
    QScrollArea& SA_Charts;
    QWidget& W_Charts;
    QPushButton& BTN_Close;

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
    void ShowMonthly(Figure figure, const Read& read, const QString& none, const QString& unit);
    void ShowUntested(const Read& read);
    QString Title(Figure figure, bool failed) const;
    void OpenMenu(Figure figure, const QPoint& at, bool fromKeyboard);

    kit::Session& session_;
    QDate today_;
    QGridLayout* grid_ = nullptr;
    std::array<Chart*, ChartCount> charts_{};
    std::array<QMenu*, ChartCount> menus_{};
    std::vector<int64_t> stateIds_; // per bar of the state chart
    int boards_ = -1;               // in the collection, once the states are read
    int columns_ = 0;

    std::thread worker_;
    std::atomic<bool> stop_{false};
    int serial_ = 0;  // of the read under way; figures of an older one are dropped
    int arrived_ = 0; // charts of this read that have their figures
    QString readError_;
};

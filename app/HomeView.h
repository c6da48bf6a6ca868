#pragma once

#include "boards/Glance.h"

#include <QWidget>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QVBoxLayout;

namespace kit {
class Session;
}

// The main window's client area, the collection at a glance: "Find a board", the boards on the
// bench, the boards changed last and the counts; on a collection without boards, a welcome with
// the three ways to start. It reads the collection on Refresh() only, off the window's thread on
// a connection of its own, so that the window never waits for it.
class HomeView : public QWidget {
    Q_OBJECT
public:
    explicit HomeView(kit::Session& session, QWidget* parent = nullptr);
    ~HomeView() override;

    // Reads every part again (three statements) and shows them when read, or the welcome when
    // there is no board; a refresh asked for meanwhile replaces the read under way. What the
    // window's connection alone sees (a collection in memory, a transaction open on it) is read
    // here at once. The session's error is left as it was: a read that fails is told in the view.
    void Refresh();
    // Waits for the read under way and shows it now.
    void FinishReading();
    bool IsReading() const { return reading_ != 0; }
    // On a large file opened the first time, the repair logs' index is built after the window
    // shows; read before it, the bench would take minutes. Until Indexed(), Refresh() only says so.
    void HoldUntilIndexed();
    void Indexed();
    // Enter in "Find a board": a text that is exactly one board's tag opens that board at once
    // (what a scanner typing a tag and Enter needs); any other text opens "Pcbs list" searching
    // for it; no text opens the list as it is.
    void FindBoard(const QString& text);
    void FocusFind();

    // Each opens its window and shows what it changed once it is closed.
    void OpenBoard(int64_t id);
    void OpenList(int64_t stateId, const QString& search);
    void AddBoard();
    void ImportFromCsv();

    bool IsWelcome() const;
    // What is shown, for tests and screen readers.
    QLineEdit& FindField() const { return *find_; }
    // The tables' rows give their board's ID as BoardRole.
    QLabel& BenchTitle() const { return *benchTitle_; }
    QTableView& Bench() const { return *bench_; }
    QTableView& Recent() const { return *recent_; }
    static constexpr int BoardRole = Qt::UserRole;
    QLabel& Total() const { return *total_; }
    QLabel& NeverTested() const { return *neverTested_; }
    QLabel& Problem() const { return *problem_; }
    // SQLite's extended result code of the read that failed; 0 when the last read went through.
    int ProblemCode() const { return problemCode_; }
    // The counts' state buttons, in their order; each opens the list filtered to its state.
    const std::vector<QPushButton*>& StateButtons() const { return stateButtons_; }
    QPushButton& WelcomeButton(int index) const { return *welcome_[index]; }
    enum { AddABoard, ImportCsv, OpenPcbList };

    struct Read;
    class BenchModel;
    class RecentModel;

private:
    QWidget* MakeHome();
    QWidget* MakeWelcome();
    void StartReading(const QString& path);
    void StopReading();
    void Arrived(int serial, std::shared_ptr<Read> read);
    void Show(Read& read);
    void ShowReading();
    void ShowBench(std::shared_ptr<const Glance::BenchRows> rows);
    void ShowCounts(const Glance::Counts& counts);
    void OpenCurrent(QTableView& table);

    kit::Session& session_;
    QStackedWidget* pages_;
    QLineEdit* find_;
    QLabel* benchTitle_;
    QTableView* bench_;
    QTableView* recent_;
    BenchModel* benchRows_;
    RecentModel* recentRows_;
    QLabel* total_;
    QVBoxLayout* statesBox_;
    std::vector<QPushButton*> stateButtons_;
    QLabel* neverTested_;
    QLabel* problem_;
    QPushButton* welcome_[3];
    bool held_ = false;
    bool shown_ = false; // a read was shown
    int problemCode_ = 0;
    int serial_ = 0;  // of the latest read; what an older one read is dropped
    int reading_ = 0; // the serial of the read under way, 0 when none is
    std::thread worker_;
    std::shared_ptr<std::atomic<bool>> stop_; // of the worker's read
};

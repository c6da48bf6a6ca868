#pragma once

#include "boards/Glance.h"

#include <QWidget>
#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;

namespace kit {
class Session;
}

// The main window's client area, the collection at a glance: "Find a board", the boards on the
// bench, the boards changed last and the counts; on a collection without boards, a welcome with
// the three ways to start. It reads the collection on Refresh() only.
class HomeView : public QWidget {
    Q_OBJECT
public:
    explicit HomeView(kit::Session& session, QWidget* parent = nullptr);

    // Reads every part again (three statements) and shows them, or the welcome when there is no
    // board. The session's error is left as it was: a read that fails is told here, in the view.
    void Refresh();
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
    QTableWidget& Bench() const { return *bench_; }
    QTableWidget& Recent() const { return *recent_; }
    QLabel& Total() const { return *total_; }
    QLabel& NeverTested() const { return *neverTested_; }
    QLabel& Problem() const { return *problem_; }
    // The counts' state buttons, in their order; each opens the list filtered to its state.
    const std::vector<QPushButton*>& StateButtons() const { return stateButtons_; }
    QPushButton& WelcomeButton(int index) const { return *welcome_[index]; }
    enum { AddABoard, ImportCsv, OpenPcbList };

private:
    QWidget* MakeHome();
    QWidget* MakeWelcome();
    void ShowBench(const std::vector<Glance::BenchBoard>& boards);
    void ShowRecent(const std::vector<Glance::ChangedBoard>& boards);
    void ShowCounts(const Glance::Counts& counts);
    void OpenCurrent(QTableWidget& table);

    kit::Session& session_;
    QStackedWidget* pages_;
    QLineEdit* find_;
    QLabel* benchTitle_;
    QTableWidget* bench_;
    QTableWidget* recent_;
    QLabel* total_;
    QVBoxLayout* statesBox_;
    std::vector<QPushButton*> stateButtons_;
    QLabel* neverTested_;
    QLabel* problem_;
    QPushButton* welcome_[3];
    bool held_ = false;
};

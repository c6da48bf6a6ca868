#pragma once

#include "db/BoardHistory.h"

#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdint>
#include <memory>
#include <vector>

namespace kit {
class Session;
}
namespace Ui {
class HistoryLayout;
}

// "History of <game> <tag>": the actions that changed one board, its repair log and its
// pictures, newest first, each with its date and under it every field from → to in words.
// "Undo this change" applies the reverse of the selected action, asking before it overwrites a
// field changed since.
class HistoryDlg : public QDialog {
    Q_OBJECT
public:
    HistoryDlg(kit::Session& session, int64_t pcbId, QWidget* parent = nullptr);
    ~HistoryDlg() override;

    void UndoSelected();
    // Whether an undo went through while the window was open.
    bool Undid() const { return undid_; }
    const std::vector<BoardHistory::Action>& Actions() const { return actions_; }

private:
    const std::unique_ptr<Ui::HistoryLayout> form_;

public:
    QTreeWidget& TR_history;
    QPushButton& BTN_Undo;
    QPushButton& BTN_Close;

private:
    void Load();
    void UpdateButtons();
    const BoardHistory::Action* Selected() const;

    kit::Session& session_;
    const int64_t pcbId_;
    std::vector<BoardHistory::Action> actions_;
    bool undid_ = false;
};

#pragma once

#include "kit/ui/DropList.h"
#include "kit/ui/EditString.h"
#include "kit/ui/SqlArray.h"

#include <QDialog>
#include <QPushButton>
#include <memory>

namespace Ui {
class GamesLayout;
}

// The games list: maker and name edited in place, a (maker, name) pair stored once, a game in use
// never removed, sorted by the column whose heading was clicked last.
class GameDlg : public QDialog {
    Q_OBJECT
public:
    explicit GameDlg(QWidget* parent = nullptr);
    ~GameDlg() override;

    void GamesMenu(); // the grid's menu items
    void AcceptGameName();
    void RemoveGame();
    // 0 for "Maker", 1 for "Game name": the same column again reverses the direction.
    void SortByColumn(int column);

private:
    const std::unique_ptr<Ui::GamesLayout> form_;

public:
    kit::SqlArray& TAB_game;
    QPushButton& BTN_Close;
    kit::DropList makerList;      // the Maker column's editor: maker ids with their names
    kit::EditString gameNameEdit; // the Game name column's editor

private:
    void FillMakerList();
    void SetUpGrid();
    void Load();
    void Reload();
};

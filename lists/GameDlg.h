#pragma once

#include "forms/GamesLayout.h"
#include "kit/ui/DropList.h"
#include "kit/ui/EditString.h"

// The games list: maker and name edited in place, a (maker, name) pair stored once, a game in use
// never removed, sorted by the column whose heading was clicked last.
class GameDlg : public WithGamesLayout<kit::TopWindow> {
    Q_OBJECT
public:
    GameDlg();
    ~GameDlg() override;

    void GamesMenu(); // the grid's menu items
    void AcceptGameName();
    void RemoveGame();
    // 0 for "Maker", 1 for "Game name": the same column again reverses the direction.
    void SortByColumn(int column);

    kit::DropList makerList;      // the Maker column's editor: maker ids with their names
    kit::EditString gameNameEdit; // the Game name column's editor

private:
    void BuildForm();
    void WireClose();
    void WireMenu();
    void FillMakerList();
    void SetUpGrid();
    void WireNameEnter();
    void Load();
    void Reload();
};

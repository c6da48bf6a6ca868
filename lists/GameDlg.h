#pragma once

#include "kit/sql/Value.h"
#include "kit/ui/SqlTableModel.h"
#include "kit/ui/TableView.h"

#include <QDialog>
#include <QPushButton>
#include <memory>
#include <utility>
#include <vector>

namespace Ui {
class GamesLayout;
}

// The games: a maker id (shown as the maker's name) and a name, the pair stored once.
class GamesModel : public kit::SqlTableModel {
    Q_OBJECT
public:
    explicit GamesModel(kit::Session& session, QObject* parent = nullptr);
    QString Text(int row, int column) const override;

protected:
    bool CheckRow(int row) override;
};

// The games list: maker and name edited in place, a (maker, name) pair stored once, a game in use
// never removed, sorted by the column whose heading was clicked last.
class GameDlg : public QDialog {
    Q_OBJECT
public:
    explicit GameDlg(kit::Session& session, QWidget* parent = nullptr);
    ~GameDlg() override;

    void GamesMenu(); // the list's menu items
    void RemoveGame();
    // As a click on a heading: 0 for "Maker", 1 for "Game name"; the same column again reverses
    // the order.
    void SortByColumn(int column);

private:
    const std::unique_ptr<Ui::GamesLayout> form_;

public:
    kit::TableView& TAB_game;
    QPushButton& BTN_Close;
    GamesModel games; // Maker is edited by "makerList", Game name by "gameNameEdit"
    // What the Maker editor offers: every maker's id and name, by name.
    std::vector<std::pair<kit::Value, kit::Value>> makerEntries;

private:
    void FillMakerList();
    void SetUpGrid();
    void Load();

    kit::Session& session_;
};

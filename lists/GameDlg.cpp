#include "lists/GameDlg.h"

#include "db/Tables.h"
#include "kit/sql/Sql.h"
#include "kit/ui/Prompts.h"
#include "lists/LookupMAKERIDMAKER_NAME.h"

GameDlg::GameDlg() {
    BuildForm();
    WireClose();
    WireMenu();
    FillMakerList();
    SetUpGrid();
    WireNameEnter();
    TAB_game.Query();
    SortByColumn(1);
}

GameDlg::~GameDlg() = default;

void GameDlg::BuildForm() {
    InitLayout();
    Title(QStringLiteral("Games list"));
}

void GameDlg::WireClose() {
    Breaker(BTN_Close, 999);
}

void GameDlg::WireMenu() {
    GamesMenu();
}

void GameDlg::FillMakerList() {
    // Read once per dialog: a maker added meanwhile is offered the next time the list opens.
    kit::Sql sql;
    sql.Execute(QStringLiteral("select * from MAKER order by MAKER_NAME"));
    std::vector<std::pair<kit::Value, kit::Value>> entries;
    while (sql.Fetch())
        entries.emplace_back(sql[0], sql[1]);
    makerList.AddList(entries);
}

void GameDlg::SetUpGrid() {
    makerList.setObjectName(QStringLiteral("makerList"));
    makerList.setAccessibleName(QStringLiteral("Maker"));
    gameNameEdit.setObjectName(QStringLiteral("gameNameEdit"));
    gameNameEdit.setAccessibleName(QStringLiteral("Game name"));
    TAB_game.SetTable(GAME);
    TAB_game.AddKey(ID);
    kit::ArrayCtrl::Column& maker = TAB_game.AddColumn(MAKER_ID, QStringLiteral("Maker"));
    maker.SetConvert(LookupMAKERIDMAKER_NAME::Instance()).Edit(makerList);
    maker.WhenHeaderClick = [this] { SortByColumn(0); };
    kit::ArrayCtrl::Column& name = TAB_game.AddColumn(GAME_NAME, QStringLiteral("Game name"));
    name.Edit(gameNameEdit);
    name.WhenHeaderClick = [this] { SortByColumn(1); };
    TAB_game.SetOrderBy(GAME_NAME);
}

void GameDlg::WireNameEnter() {
    gameNameEdit.WhenEnter = [this] { AcceptGameName(); };
}

void GameDlg::Reload() {
    TAB_game.Query();
    TAB_game.ReSort();
}

void GameDlg::GamesMenu() {
    TAB_game.ClearActions();
    TAB_game.AddAction(kit::RowAction::Add, QStringLiteral("Add"), [this] { TAB_game.StartInsert(); });
    TAB_game.AddAction(kit::RowAction::Edit, QStringLiteral("Edit"), [this] { TAB_game.StartEditRow(); });
    TAB_game.AddAction(kit::RowAction::Remove, QStringLiteral("Remove"), [this] { RemoveGame(); });
}

void GameDlg::AcceptGameName() {
    const kit::Value maker = makerList.GetData();
    const kit::Value name = gameNameEdit.GetData();
    kit::Sql check;
    const bool stored =
        check.Execute(QStringLiteral("select * from GAME where MAKER_ID = ? and GAME_NAME = ?"),
                      {maker, name}) &&
        check.Fetch();
    if (stored) {
        kit::PromptOK(QStringLiteral("Entry can't be added as it already exists in the database."));
        TAB_game.CancelRowEdit();
    } else {
        TAB_game.ConfirmEdit();
    }
    Reload();
}

void GameDlg::RemoveGame() {
    if (!TAB_game.IsCursor())
        return;
    kit::Sql check;
    if (check.Execute(QStringLiteral("select * from PCB where GAME_ID = ?"), {TAB_game.GetKey()}) &&
        check.Fetch()) {
        kit::PromptOK(QStringLiteral("Entry can't be deleted, at least one record is using it."));
        return;
    }
    TAB_game.DoRemove();
}

void GameDlg::SortByColumn(int column) {
    TAB_game.ToggleSort(column);
}

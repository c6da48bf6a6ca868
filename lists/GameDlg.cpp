#include "lists/GameDlg.h"

#include "db/Tables.h"
#include "forms/FormSetup.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/SqlArray.h"
#include "kit/ui/TextKeys.h"
#include "lists/LookupMAKERIDMAKER_NAME.h"
#include "lists/NameRules.h"
#include "ui_GamesLayout.h"

#include <QHeaderView>

GameDlg::GameDlg(QWidget* parent)
    : QDialog(parent), form_(SetUpForm<Ui::GamesLayout>(this)), TAB_game(*form_->TAB_game),
      BTN_Close(*form_->BTN_Close) {
    connect(&BTN_Close, &QPushButton::clicked, this, &QDialog::reject);
    kit::KeepDialogKeys(*this);
    GamesMenu();
    FillMakerList();
    SetUpGrid();
    connect(&gameNameEdit, &kit::EditString::enterPressed, this, &GameDlg::AcceptGameName);
    Load();
    SortByColumn(1);
}

GameDlg::~GameDlg() = default;

void GameDlg::FillMakerList() {
    // Read once per dialog: a maker added meanwhile is offered the next time the list opens.
    kit::Sql sql;
    sql.Execute(QStringLiteral("select * from MAKER order by MAKER_NAME"));
    std::vector<std::pair<kit::Value, kit::Value>> entries;
    while (sql.Fetch())
        entries.emplace_back(sql[0], sql[1]);
    // The makers read before a failure are offered all the same: a game keeps its maker's id
    // whether the list names it or not.
    if (sql.WasError())
        kit::PromptReadFailure(kit::Session::Current(), kit::Unread::Makers);
    makerList.AddList(entries);
}

void GameDlg::SetUpGrid() {
    makerList.setObjectName(QStringLiteral("makerList"));
    makerList.setAccessibleName(tr("Maker"));
    gameNameEdit.setObjectName(QStringLiteral("gameNameEdit"));
    gameNameEdit.setAccessibleName(tr("Game name"));
    TAB_game.SetTable(GAME);
    TAB_game.AddKey(ID);
    kit::ArrayCtrl::Column& maker = TAB_game.AddColumn(MAKER_ID, tr("Maker"));
    maker.SetConvert(LookupMAKERIDMAKER_NAME::Instance()).Edit(makerList);
    kit::ArrayCtrl::Column& name = TAB_game.AddColumn(GAME_NAME, tr("Game name"));
    name.Edit(gameNameEdit);
    TAB_game.SetOrderBy(GAME_NAME);
    // A click on a heading sorts by that column (the positions are those of SortByColumn).
    connect(TAB_game.horizontalHeader(), &QHeaderView::sectionClicked, this, &GameDlg::SortByColumn);
}

void GameDlg::Load() {
    // A maker added, renamed or restored since the last load shows its name at once.
    LookupMAKERIDMAKER_NAME::Instance().Revalidate(kit::Session::Current());
    TAB_game.Query();
}

void GameDlg::Reload() {
    Load();
    TAB_game.ReSort();
}

void GameDlg::GamesMenu() {
    TAB_game.ClearActions();
    TAB_game.AddAction(kit::RowAction::Add, tr("Add"), [this] { TAB_game.StartInsert(); });
    TAB_game.AddAction(kit::RowAction::Edit, tr("Edit"), [this] { TAB_game.StartEditRow(); });
    TAB_game.AddAction(kit::RowAction::Remove, tr("Remove"), [this] { RemoveGame(); });
}

void GameDlg::AcceptGameName() {
    ConfirmUnlessStored(kit::Session::Current(), TAB_game,
                        QStringLiteral("select * from GAME where MAKER_ID = ? and GAME_NAME = ?"),
                        {makerList.GetData(), gameNameEdit.GetData()});
    // An edit whose write did not go through stays open with what was typed.
    if (!TAB_game.IsEdit())
        Reload();
}

void GameDlg::RemoveGame() {
    RemoveUnlessUsed(kit::Session::Current(), TAB_game,
                     QStringLiteral("select * from PCB where GAME_ID = ?"));
}

void GameDlg::SortByColumn(int column) {
    TAB_game.ToggleSort(column);
}

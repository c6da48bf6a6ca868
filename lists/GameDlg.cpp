#include "lists/GameDlg.h"

#include "db/Tables.h"
#include "forms/FormSetup.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/ui/DropList.h"
#include "kit/ui/EditString.h"
#include "kit/ui/FieldDelegate.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/TextKeys.h"
#include "lists/LookupMAKERIDMAKER_NAME.h"
#include "lists/NameRules.h"
#include "ui_GamesLayout.h"

#include <QAction>
#include <QHeaderView>

GamesModel::GamesModel(kit::Session& session, QObject* parent) : kit::SqlTableModel(session, parent) {}

QString GamesModel::Text(int row, int column) const {
    if (column == 0)
        return LookupMAKERIDMAKER_NAME::Instance().Format(Db(), Get(row, 0)).ToText();
    return kit::SqlTableModel::Text(row, column);
}

bool GamesModel::CheckRow(int row) {
    return NotStoredYet(Db(), IsPendingNew(),
                        QStringLiteral("select * from GAME where MAKER_ID = ? and GAME_NAME = ?"),
                        {Get(row, 0), Get(row, 1)});
}

GameDlg::GameDlg(kit::Session& session, QWidget* parent)
    : QDialog(parent), form_(SetUpForm<Ui::GamesLayout>(this)), TAB_game(*form_->TAB_game),
      BTN_Close(*form_->BTN_Close), games(session), session_(session) {
    connect(&BTN_Close, &QPushButton::clicked, this, &QDialog::reject);
    kit::KeepDialogKeys(*this);
    GamesMenu();
    FillMakerList();
    SetUpGrid();
    // Each game confirmed (stored, or refused as there already) shows the list as stored, in the
    // order last chosen.
    connect(&games, &kit::SqlTableModel::rowSettled, this, &GameDlg::Load);
    Load();
}

GameDlg::~GameDlg() {
    TAB_game.setModel(nullptr); // the rows go before the view
}

void GameDlg::FillMakerList() {
    // Read once per window: a maker added meanwhile is offered the next time the list opens.
    kit::Sql sql(session_);
    sql.Execute(QStringLiteral("select * from MAKER order by MAKER_NAME"));
    while (sql.Fetch())
        makerEntries.emplace_back(sql[0], sql[1]);
    // The makers read before a failure are offered all the same: a game keeps its maker's id
    // whether the list names it or not.
    if (sql.WasError())
        kit::PromptReadFailure(session_, kit::Unread::Makers);
}

void GameDlg::SetUpGrid() {
    games.SetTable(GAME);
    games.SetKey(ID);
    games.AddColumn(MAKER_ID, tr("Maker"), true);
    games.AddColumn(GAME_NAME, tr("Game name"), true);
    games.SetOrderBy(GAME_NAME);
    TAB_game.setModel(&games);
    TAB_game.setItemDelegateForColumn(0, new kit::FieldDelegate(
                                             [this](QWidget* parent) {
                                                 auto* list = new kit::DropList(parent);
                                                 list->setObjectName(QStringLiteral("makerList"));
                                                 list->setAccessibleName(tr("Maker"));
                                                 list->AddList(makerEntries);
                                                 return list;
                                             },
                                             &TAB_game));
    TAB_game.setItemDelegateForColumn(1, new kit::FieldDelegate(
                                             [](QWidget* parent) {
                                                 auto* edit = new kit::EditString(parent);
                                                 edit->setObjectName(QStringLiteral("gameNameEdit"));
                                                 edit->setAccessibleName(tr("Game name"));
                                                 return edit;
                                             },
                                             &TAB_game));
    // A click on a heading sorts by that column; the same heading again reverses the order. The
    // list opens by game name, and keeps the order last chosen through every reload.
    TAB_game.horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    TAB_game.setSortingEnabled(true);
}

void GameDlg::Load() {
    // A maker added, renamed or restored since the last load shows its name at once.
    LookupMAKERIDMAKER_NAME::Instance().Revalidate(session_);
    games.Query();
}

void GameDlg::GamesMenu() {
    connect(TAB_game.AddRowAction(kit::RowAction::Add, tr("Add")), &QAction::triggered, this,
            [this] { StartInsert(TAB_game, games); });
    connect(TAB_game.AddRowAction(kit::RowAction::Edit, tr("Edit")), &QAction::triggered, this,
            [this] { StartEdit(TAB_game); });
    connect(TAB_game.AddRowAction(kit::RowAction::Remove, tr("Remove")), &QAction::triggered, this,
            &GameDlg::RemoveGame);
}

void GameDlg::RemoveGame() {
    RemoveUnlessUsed(TAB_game, games, QStringLiteral("select * from PCB where GAME_ID = ?"));
}

void GameDlg::SortByColumn(int column) {
    const QHeaderView& header = *TAB_game.horizontalHeader();
    const bool again =
        header.sortIndicatorSection() == column && header.sortIndicatorOrder() == Qt::AscendingOrder;
    TAB_game.sortByColumn(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
}

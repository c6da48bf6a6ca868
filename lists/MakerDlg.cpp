#include "lists/MakerDlg.h"

#include "db/Tables.h"
#include "forms/FormSetup.h"
#include "kit/sql/Session.h"
#include "kit/ui/SqlArray.h"
#include "kit/ui/TextKeys.h"
#include "lists/NameRules.h"
#include "ui_MakersLayout.h"

MakerDlg::MakerDlg(QWidget* parent)
    : QDialog(parent), form_(SetUpForm<Ui::MakersLayout>(this)), TAB_maker(*form_->TAB_maker),
      BTN_Close(*form_->BTN_Close) {
    // Closing confirms and cancels nothing; the opener ignores the result.
    connect(&BTN_Close, &QPushButton::clicked, this, &QDialog::reject);
    kit::KeepDialogKeys(*this);
    MakersMenu();
    SetUpGrid();
    // The editor keeps Enter: the name is checked before the grid writes it.
    connect(&makerNameEdit, &kit::EditString::enterPressed, this, &MakerDlg::AcceptMakerName);
    TAB_maker.Query();
}

MakerDlg::~MakerDlg() = default;

void MakerDlg::SetUpGrid() {
    makerNameEdit.setObjectName(QStringLiteral("makerNameEdit"));
    makerNameEdit.setAccessibleName(tr("NAME"));
    TAB_maker.SetTable(MAKER);
    TAB_maker.AddKey(ID);
    TAB_maker.AddColumn(MAKER_NAME, tr("NAME")).Edit(makerNameEdit);
    TAB_maker.SetOrderBy(MAKER_NAME);
}

void MakerDlg::MakersMenu() {
    TAB_maker.ClearActions();
    TAB_maker.AddAction(kit::RowAction::Add, tr("Add"), [this] { TAB_maker.StartInsert(); });
    TAB_maker.AddAction(kit::RowAction::Edit, tr("Edit"), [this] { TAB_maker.StartEditRow(); });
    TAB_maker.AddAction(kit::RowAction::Remove, tr("Remove"), [this] { RemoveMaker(); });
}

void MakerDlg::AcceptMakerName() {
    ConfirmUnlessStored(kit::Session::Current(), TAB_maker,
                        QStringLiteral("select * from MAKER where MAKER_NAME = ?"),
                        {makerNameEdit.GetData()});
    // An edit whose write did not go through stays open with what was typed.
    if (!TAB_maker.IsEdit())
        TAB_maker.Query();
}

void MakerDlg::RemoveMaker() {
    RemoveUnlessUsed(kit::Session::Current(), TAB_maker,
                     QStringLiteral("select * from GAME where MAKER_ID = ?"));
}

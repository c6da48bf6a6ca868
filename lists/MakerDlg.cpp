#include "lists/MakerDlg.h"

#include "db/Tables.h"
#include "lists/NameRules.h"

MakerDlg::MakerDlg() {
    BuildForm();
    WireClose();
    WireMenu();
    SetUpGrid();
    WireNameEnter();
    TAB_maker.Query();
}

MakerDlg::~MakerDlg() = default;

void MakerDlg::BuildForm() {
    InitLayout();
    Title(QStringLiteral("Makers list"));
}

void MakerDlg::WireClose() {
    // Closing confirms and cancels nothing; the opener ignores the code.
    Breaker(BTN_Close, 999);
}

void MakerDlg::WireMenu() {
    MakersMenu();
}

void MakerDlg::SetUpGrid() {
    makerNameEdit.setObjectName(QStringLiteral("makerNameEdit"));
    makerNameEdit.setAccessibleName(QStringLiteral("NAME"));
    TAB_maker.SetTable(MAKER);
    TAB_maker.AddKey(ID);
    TAB_maker.AddColumn(MAKER_NAME, QStringLiteral("NAME")).Edit(makerNameEdit);
    TAB_maker.SetOrderBy(MAKER_NAME);
}

void MakerDlg::WireNameEnter() {
    // The editor keeps Enter: the name is checked before the grid writes it.
    makerNameEdit.WhenEnter = [this] { AcceptMakerName(); };
}

void MakerDlg::MakersMenu() {
    TAB_maker.ClearActions();
    TAB_maker.AddAction(kit::RowAction::Add, QStringLiteral("Add"), [this] { TAB_maker.StartInsert(); });
    TAB_maker.AddAction(kit::RowAction::Edit, QStringLiteral("Edit"), [this] { TAB_maker.StartEditRow(); });
    TAB_maker.AddAction(kit::RowAction::Remove, QStringLiteral("Remove"), [this] { RemoveMaker(); });
}

void MakerDlg::AcceptMakerName() {
    ConfirmUnlessStored(TAB_maker, QStringLiteral("select * from MAKER where MAKER_NAME = ?"),
                        {makerNameEdit.GetData()});
    // An edit whose write did not go through stays open with what was typed.
    if (!TAB_maker.IsEdit())
        TAB_maker.Query();
}

void MakerDlg::RemoveMaker() {
    RemoveUnlessUsed(TAB_maker, QStringLiteral("select * from GAME where MAKER_ID = ?"));
}

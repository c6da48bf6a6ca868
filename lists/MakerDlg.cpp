#include "lists/MakerDlg.h"

#include "db/Tables.h"
#include "kit/sql/Sql.h"
#include "kit/ui/Prompts.h"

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
    const kit::Value name = makerNameEdit.GetData();
    kit::Sql check;
    const bool stored =
        check.Execute(QStringLiteral("select * from MAKER where MAKER_NAME = ?"), {name}) && check.Fetch();
    if (stored) {
        kit::PromptOK(QStringLiteral("Entry can't be added as it already exists in the database."));
        TAB_maker.CancelRowEdit();
    } else {
        TAB_maker.ConfirmEdit();
    }
    TAB_maker.Query();
}

void MakerDlg::RemoveMaker() {
    if (!TAB_maker.IsCursor())
        return;
    kit::Sql check;
    if (check.Execute(QStringLiteral("select * from GAME where MAKER_ID = ?"), {TAB_maker.GetKey()}) &&
        check.Fetch()) {
        kit::PromptOK(QStringLiteral("Entry can't be deleted, at least one record is using it."));
        return;
    }
    TAB_maker.DoRemove();
}

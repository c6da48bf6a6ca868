#include "lists/OriginsDlg.h"

#include "db/Tables.h"
#include "kit/ui/Prompts.h"
#include "lists/OriginDlg.h"

OriginsDlg::OriginsDlg() : records_(TAB_origins, ORIGIN, QStringLiteral("origin")) {
    InitLayout();
    Breaker(BTN_Close, 999);
    SetUpGrid();
    OriginsMenu();
    TAB_origins.Query();
}

OriginsDlg::~OriginsDlg() = default;

void OriginsDlg::SetUpGrid() {
    TAB_origins.SetTable(ORIGIN);
    TAB_origins.AddKey(ID);
    TAB_origins.AddColumn(NAME, QStringLiteral("Name"));
    TAB_origins.AddColumn(ORIGIN, QStringLiteral("Origin"));
    TAB_origins.AddColumn(COMMENTARY, QStringLiteral("Comment"));
}

void OriginsDlg::OriginsMenu() {
    TAB_origins.ClearActions();
    TAB_origins.AddAction(kit::RowAction::Add, QStringLiteral("Create"), [this] { CreateOrigin(); });
    TAB_origins.AddAction(kit::RowAction::Edit, QStringLiteral("Edit"), [this] { EditOrigin(); });
    TAB_origins.AddAction(kit::RowAction::Remove, QStringLiteral("Remove"), [this] { RemoveOrigin(); });
}

void OriginsDlg::TabMovesFocus(OriginDlg& dlg) {
    dlg.LE_Name.ProcessTab(false);
    dlg.LE_Origin.ProcessTab(false);
    dlg.DE_Comment.ProcessTab(false);
}

void OriginsDlg::CreateOrigin() {
    OriginDlg dlg;
    dlg.Title(QStringLiteral("New origin"));
    TabMovesFocus(dlg);
    dlg.WhenAccept = [&] { return records_.Insert(dlg.binding); };
    dlg.Run();
}

void OriginsDlg::EditOrigin() {
    const kit::Value key = records_.SelectedKey();
    if (key.IsNull())
        return;
    OriginDlg dlg;
    dlg.Title(QStringLiteral("Edit origin"));
    TabMovesFocus(dlg);
    if (!records_.Load(dlg.binding, key))
        return;
    dlg.WhenAccept = [&] { return records_.Update(dlg.binding, key); };
    dlg.Run();
}

void OriginsDlg::RemoveOrigin() {
    const kit::Value key = records_.SelectedKey();
    if (key.IsNull())
        return;
    if (!kit::PromptYesNoSafe(QStringLiteral("Delete origin ?")))
        return;
    records_.Delete(key);
}

#include "lists/LocationsDlg.h"

#include "db/Tables.h"
#include "kit/ui/Prompts.h"
#include "lists/LocationDlg.h"

LocationsDlg::LocationsDlg() : records_(TAB_locations, LOCATION, QStringLiteral("location")) {
    InitLayout();
    Breaker(BTN_Close, 999);
    SetUpGrid();
    LocationsMenu();
    TAB_locations.Query();
}

LocationsDlg::~LocationsDlg() = default;

void LocationsDlg::SetUpGrid() {
    TAB_locations.SetTable(LOCATION);
    TAB_locations.AddKey(ID);
    TAB_locations.AddColumn(LABEL, QStringLiteral("Label"));
}

void LocationsDlg::LocationsMenu() {
    TAB_locations.ClearActions();
    TAB_locations.AddAction(kit::RowAction::Add, QStringLiteral("Create"), [this] { CreateLocation(); });
    TAB_locations.AddAction(kit::RowAction::Edit, QStringLiteral("Edit"), [this] { EditLocation(); });
    TAB_locations.AddAction(kit::RowAction::Remove, QStringLiteral("Remove"), [this] { RemoveLocation(); });
}

void LocationsDlg::CreateLocation() {
    LocationDlg dlg; // keeps its own title, "Location"
    dlg.SetInitialFocus(dlg.LE_Label);
    dlg.WhenAccept = [&] { return records_.Insert(dlg.binding); };
    dlg.Run();
}

void LocationsDlg::EditLocation() {
    const kit::Value key = records_.SelectedKey();
    if (key.IsNull())
        return;
    LocationDlg dlg;
    dlg.Title(QStringLiteral("Edit location"));
    dlg.SetInitialFocus(dlg.LE_Label);
    if (!records_.Load(dlg.binding, key))
        return;
    dlg.WhenAccept = [&] { return records_.Update(dlg.binding, key); };
    dlg.Run();
}

void LocationsDlg::RemoveLocation() {
    const kit::Value key = records_.SelectedKey();
    if (key.IsNull())
        return;
    if (!kit::PromptYesNoSafe(QStringLiteral("Delete location ?")))
        return;
    records_.Delete(key);
}

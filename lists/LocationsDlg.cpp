#include "lists/LocationsDlg.h"

#include "db/Tables.h"
#include "forms/FormSetup.h"
#include "kit/ui/LineEdit.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/Seam.h"
#include "kit/ui/TextKeys.h"
#include "lists/LocationDlg.h"
#include "ui_LocationsLayout.h"

LocationsDlg::LocationsDlg(QWidget* parent)
    : QDialog(parent), form_(SetUpForm<Ui::LocationsLayout>(this)), TAB_locations(*form_->TAB_locations),
      BTN_Close(*form_->BTN_Close), records_(TAB_locations, LOCATION, tr("location")) {
    connect(&BTN_Close, &QPushButton::clicked, this, &QDialog::reject);
    kit::KeepDialogKeys(*this);
    SetUpGrid();
    LocationsMenu();
    TAB_locations.Query();
}

LocationsDlg::~LocationsDlg() = default;

void LocationsDlg::SetUpGrid() {
    TAB_locations.SetTable(LOCATION);
    TAB_locations.AddKey(ID);
    TAB_locations.AddColumn(LABEL, tr("Label"));
}

void LocationsDlg::LocationsMenu() {
    TAB_locations.ClearActions();
    TAB_locations.AddAction(kit::RowAction::Add, tr("Create"), [this] { CreateLocation(); });
    TAB_locations.AddAction(kit::RowAction::Edit, tr("Edit"), [this] { EditLocation(); });
    TAB_locations.AddAction(kit::RowAction::Remove, tr("Remove"), [this] { RemoveLocation(); });
}

void LocationsDlg::CreateLocation() {
    LocationDlg dlg(this, &records_); // keeps its own title, "Location"
    kit::Exec(dlg);
}

void LocationsDlg::EditLocation() {
    const kit::Value key = records_.SelectedKey();
    if (key.IsNull())
        return;
    LocationDlg dlg(this, &records_, key);
    dlg.setWindowTitle(tr("Edit location"));
    if (!records_.Load(dlg.binding, key))
        return;
    kit::Exec(dlg);
}

void LocationsDlg::RemoveLocation() {
    const kit::Value key = records_.SelectedKey();
    if (key.IsNull())
        return;
    if (!kit::PromptYesNoSafe(tr("Delete location ?")))
        return;
    records_.Delete(key);
}

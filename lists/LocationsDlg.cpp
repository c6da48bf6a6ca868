/*
 * Shows the locations and passes each change through records_, which also supplies the view's
 * model. Create and Edit hand a pointer to records_ to a LocationDlg, whose OK stores the row
 * before closing, so the result of kit::Exec() is not needed here. Remove asks first, then deletes
 * by key.
 */
#include "lists/LocationsDlg.h"

#include "db/Tables.h"
#include "forms/FormSetup.h"
#include "kit/ui/LineEdit.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/Seam.h"
#include "kit/ui/TextKeys.h"
#include "lists/LocationDlg.h"
#include "ui_LocationsLayout.h"

#include <QAction>

// records_ is declared after TAB_locations, so the view reference is already bound when it is
// passed on.
LocationsDlg::LocationsDlg(kit::Session& session, QWidget* parent)
    : QDialog(parent), form_(SetUpForm<Ui::LocationsLayout>(this)), TAB_locations(*form_->TAB_locations),
      BTN_Close(*form_->BTN_Close), records_(session, TAB_locations, LOCATION, tr("location")) {
    connect(&BTN_Close, &QPushButton::clicked, this, &QDialog::reject);
    kit::KeepDialogKeys(*this);
    SetUpGrid();
    LocationsMenu();
    records_.Model().Query();
}

LocationsDlg::~LocationsDlg() {
    TAB_locations.setModel(nullptr); // the rows go before the view
}

void LocationsDlg::SetUpGrid() {
    records_.Model().AddColumn(LABEL, tr("Label"));
    TAB_locations.setModel(&records_.Model());
}

void LocationsDlg::LocationsMenu() {
    connect(TAB_locations.AddRowAction(kit::RowAction::Add, tr("Create")), &QAction::triggered, this,
            &LocationsDlg::CreateLocation);
    connect(TAB_locations.AddRowAction(kit::RowAction::Edit, tr("Edit")), &QAction::triggered, this,
            &LocationsDlg::EditLocation);
    connect(TAB_locations.AddRowAction(kit::RowAction::Remove, tr("Remove")), &QAction::triggered, this,
            &LocationsDlg::RemoveLocation);
}

void LocationsDlg::CreateLocation() {
    LocationDlg dlg(this, &records_); // keeps its own title, "Location"
    kit::Exec(dlg);
}

// The key is copied before the editor opens, so OK stores to this location even if the selection
// has changed by then.
void LocationsDlg::EditLocation() {
    const kit::Value key = records_.SelectedKey();
    if (key.IsNull())
        return;
    LocationDlg dlg(this, &records_, key);
    dlg.setWindowTitle(tr("Edit location"));
    // Fills the fields through the binding before the editor is shown. After a failed load it
    // never opens, so blank fields can't be stored over the location.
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

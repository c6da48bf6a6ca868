#include "lists/OriginsDlg.h"

#include "db/Tables.h"
#include "forms/FormSetup.h"
#include "kit/ui/DocEdit.h"
#include "kit/ui/LineEdit.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/Seam.h"
#include "kit/ui/TextKeys.h"
#include "lists/OriginDlg.h"
#include "ui_OriginsLayout.h"

OriginsDlg::OriginsDlg(QWidget* parent)
    : QDialog(parent), form_(SetUpForm<Ui::OriginsLayout>(this)), TAB_origins(*form_->TAB_origins),
      BTN_Close(*form_->BTN_Close), records_(TAB_origins, ORIGIN, tr("origin")) {
    connect(&BTN_Close, &QPushButton::clicked, this, &QDialog::reject);
    kit::KeepDialogKeys(*this);
    SetUpGrid();
    OriginsMenu();
    TAB_origins.Query();
}

OriginsDlg::~OriginsDlg() = default;

void OriginsDlg::SetUpGrid() {
    TAB_origins.SetTable(ORIGIN);
    TAB_origins.AddKey(ID);
    TAB_origins.AddColumn(NAME, tr("Name"));
    TAB_origins.AddColumn(ORIGIN, tr("Origin"));
    TAB_origins.AddColumn(COMMENTARY, tr("Comment"));
}

void OriginsDlg::OriginsMenu() {
    TAB_origins.ClearActions();
    TAB_origins.AddAction(kit::RowAction::Add, tr("Create"), [this] { CreateOrigin(); });
    TAB_origins.AddAction(kit::RowAction::Edit, tr("Edit"), [this] { EditOrigin(); });
    TAB_origins.AddAction(kit::RowAction::Remove, tr("Remove"), [this] { RemoveOrigin(); });
}

void OriginsDlg::TabMovesFocus(OriginDlg& dlg) {
    dlg.LE_Name.ProcessTab(false);
    dlg.LE_Origin.ProcessTab(false);
    dlg.DE_Comment.ProcessTab(false);
}

void OriginsDlg::CreateOrigin() {
    OriginDlg dlg(this, &records_);
    dlg.setWindowTitle(tr("New origin"));
    TabMovesFocus(dlg);
    kit::Exec(dlg);
}

void OriginsDlg::EditOrigin() {
    const kit::Value key = records_.SelectedKey();
    if (key.IsNull())
        return;
    OriginDlg dlg(this, &records_, key);
    dlg.setWindowTitle(tr("Edit origin"));
    TabMovesFocus(dlg);
    if (!records_.Load(dlg.binding, key))
        return;
    kit::Exec(dlg);
}

void OriginsDlg::RemoveOrigin() {
    const kit::Value key = records_.SelectedKey();
    if (key.IsNull())
        return;
    if (!kit::PromptYesNoSafe(tr("Delete origin ?")))
        return;
    records_.Delete(key);
}

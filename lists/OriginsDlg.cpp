/*
 * Shows the origins in three columns and passes each change through records_, which also supplies
 * the view's model. Create and Edit open an OriginDlg that stores through records_ itself when OK
 * is pressed, so nothing is written here after kit::Exec() returns. Remove asks first, then
 * deletes by key.
 */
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

#include <QAction>

OriginsDlg::OriginsDlg(kit::Session& session, QWidget* parent)
    : QDialog(parent), form_(SetUpForm<Ui::OriginsLayout>(this)), TAB_origins(*form_->TAB_origins),
      BTN_Close(*form_->BTN_Close), records_(session, TAB_origins, ORIGIN, tr("origin")) {
    connect(&BTN_Close, &QPushButton::clicked, this, &QDialog::reject);
    kit::KeepDialogKeys(*this);
    SetUpGrid();
    OriginsMenu();
    records_.Model().Query();
}

OriginsDlg::~OriginsDlg() {
    TAB_origins.setModel(nullptr); // the rows go before the view
}

void OriginsDlg::SetUpGrid() {
    records_.Model().AddColumn(NAME, tr("Name"));
    // ORIGIN is the column here; the constructor passes the same identifier to records_ as the
    // table.
    records_.Model().AddColumn(ORIGIN, tr("Origin"));
    records_.Model().AddColumn(COMMENTARY, tr("Comment"));
    TAB_origins.setModel(&records_.Model());
}

void OriginsDlg::OriginsMenu() {
    connect(TAB_origins.AddRowAction(kit::RowAction::Add, tr("Create")), &QAction::triggered, this,
            &OriginsDlg::CreateOrigin);
    connect(TAB_origins.AddRowAction(kit::RowAction::Edit, tr("Edit")), &QAction::triggered, this,
            &OriginsDlg::EditOrigin);
    connect(TAB_origins.AddRowAction(kit::RowAction::Remove, tr("Remove")), &QAction::triggered, this,
            &OriginsDlg::RemoveOrigin);
}

// Tab handling is set field by field, and both Create and Edit call this before showing the
// editor. An edit field added to OriginDlg needs its own line here to behave like the others.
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

// A null key ends this before an editor is made, as OriginDlg would take it for a new origin.
void OriginsDlg::EditOrigin() {
    const kit::Value key = records_.SelectedKey();
    if (key.IsNull())
        return;
    OriginDlg dlg(this, &records_, key);
    dlg.setWindowTitle(tr("Edit origin"));
    TabMovesFocus(dlg);
    // The load has to succeed before the editor is shown; otherwise OK could store empty fields
    // under an existing key.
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

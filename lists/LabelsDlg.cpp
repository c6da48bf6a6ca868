/*
 * Runs the shared window for editing a table of bare labels, with the form builder and the table
 * supplied by a derived class. The constructor connects model and view, adds the menu, and only
 * then runs the query. Menu actions go through the NameRules helpers, without the checks for
 * duplicates or rows in use that the makers' list adds.
 */
#include "lists/LabelsDlg.h"

#include "db/Tables.h"
#include "kit/ui/EditString.h"
#include "kit/ui/FieldDelegate.h"
#include "kit/ui/TextKeys.h"
#include "lists/NameRules.h"

#include <QAction>
#include <QPushButton>

// findChild() can find the widgets only once build() has made them; form_ is declared ahead of
// both references, so it is initialised first. The form must hold a TableView and a BTN_Close, as
// neither result is tested before it is dereferenced.
LabelsDlg::LabelsDlg(kit::Session& session, QWidget* parent, FormBuilder build, const kit::SqlId& table)
    : QDialog(parent), form_(build(this)), TAB_labels(*findChild<kit::TableView*>()),
      BTN_Close(*findChild<QPushButton*>(QStringLiteral("BTN_Close"))), labels(session) {
    connect(&BTN_Close, &QPushButton::clicked, this, &QDialog::reject);
    kit::KeepDialogKeys(*this);
    SetUpGrid(table);
    LabelsMenu();
    labels.Query();
}

LabelsDlg::~LabelsDlg() {
    TAB_labels.setModel(nullptr); // the rows go before the view
}

void LabelsDlg::SetUpGrid(const kit::SqlId& table) {
    labels.SetTable(table);
    labels.SetKey(ID);
    labels.AddColumn(LABEL, tr("Label"), true);
    labels.SetOrderBy(LABEL);
    TAB_labels.setModel(&labels);
    TAB_labels.setItemDelegateForColumn(0, new kit::FieldDelegate(
                                               [](QWidget* parent) {
                                                   auto* edit = new kit::EditString(parent);
                                                   edit->setObjectName(QStringLiteral("labelEdit"));
                                                   edit->setAccessibleName(tr("Label"));
                                                   return edit;
                                               },
                                               &TAB_labels));
}

void LabelsDlg::LabelsMenu() {
    connect(TAB_labels.AddRowAction(kit::RowAction::Add, tr("Insert record")), &QAction::triggered, this,
            [this] { StartInsert(TAB_labels, labels); });
    connect(TAB_labels.AddRowAction(kit::RowAction::Edit, tr("Edit record")), &QAction::triggered, this,
            [this] { StartEdit(TAB_labels); });
    connect(TAB_labels.AddRowAction(kit::RowAction::Remove, tr("Delete record")), &QAction::triggered, this,
            [this] { AskRemove(TAB_labels, labels); });
}

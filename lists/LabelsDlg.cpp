#include "lists/LabelsDlg.h"

#include "db/Tables.h"
#include "kit/ui/SqlArray.h"
#include "kit/ui/TextKeys.h"

#include <QPushButton>

LabelsDlg::LabelsDlg(QWidget* parent, FormBuilder build, const kit::SqlId& table)
    : QDialog(parent), form_(build(this)), TAB_labels(*findChild<kit::SqlArray*>()),
      BTN_Close(*findChild<QPushButton*>(QStringLiteral("BTN_Close"))) {
    connect(&BTN_Close, &QPushButton::clicked, this, &QDialog::reject);
    kit::KeepDialogKeys(*this);
    SetUpGrid(table);
    TAB_labels.Query();
}

LabelsDlg::~LabelsDlg() = default;

void LabelsDlg::SetUpGrid(const kit::SqlId& table) {
    labelEdit.setObjectName(QStringLiteral("labelEdit"));
    labelEdit.setAccessibleName(tr("Label"));
    TAB_labels.SetTable(table);
    TAB_labels.AddKey(ID);
    TAB_labels.AddColumn(LABEL, tr("Label")).Edit(labelEdit);
    TAB_labels.Appending();
    TAB_labels.Removing();
    TAB_labels.AskRemove();
    TAB_labels.SetOrderBy(LABEL);
}

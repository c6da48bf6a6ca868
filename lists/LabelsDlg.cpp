#include "lists/LabelsDlg.h"

#include "db/Tables.h"

LabelsDlg::LabelsDlg(const Kind& kind) {
    BuildForm(kind);
    SetUpGrid(kind.table);
    TAB_labels.Query();
}

LabelsDlg::~LabelsDlg() = default;

void LabelsDlg::BuildForm(const Kind& kind) {
    InitLayout(kind.gridName, kind.gridCaption);
    Title(kind.title);
    Breaker(BTN_Close, kit::IDCANCEL);
}

void LabelsDlg::SetUpGrid(const kit::SqlId& table) {
    labelEdit.setObjectName(QStringLiteral("labelEdit"));
    labelEdit.setAccessibleName(QStringLiteral("Label"));
    TAB_labels.SetTable(table);
    TAB_labels.AddKey(ID);
    TAB_labels.AddColumn(LABEL, QStringLiteral("Label")).Edit(labelEdit);
    TAB_labels.Appending();
    TAB_labels.Removing();
    TAB_labels.AskRemove();
    TAB_labels.SetOrderBy(LABEL);
}

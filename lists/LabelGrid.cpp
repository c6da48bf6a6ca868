/*
 * Configures a caller's grid and edit field for one table of labels; running the query is left to
 * the caller, as nothing here loads rows.
 */
#include "lists/LabelGrid.h"

#include "db/Tables.h"
#include "kit/ui/EditString.h"
#include "kit/ui/SqlArray.h"

void SetUpLabelGrid(kit::SqlArray& grid, const kit::SqlId& table, kit::EditString& labelEdit) {
    labelEdit.setObjectName(QStringLiteral("labelEdit"));
    labelEdit.setAccessibleName(QStringLiteral("Label"));
    grid.SetTable(table);
    grid.AddKey(ID);
    grid.AddColumn(LABEL, QStringLiteral("Label")).Edit(labelEdit);
    grid.Appending();
    grid.Removing();
    grid.AskRemove();
    grid.SetOrderBy(LABEL);
}

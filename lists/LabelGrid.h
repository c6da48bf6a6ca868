#pragma once

#include "kit/sql/SqlId.h"

namespace kit {
class EditString;
class SqlArray;
} // namespace kit

// The grid of a table of bare labels (PCB types, PCB faults): key ID, one column "Label" edited in
// place, ordered by LABEL, with the grid's own menu to insert, edit and delete rows.
void SetUpLabelGrid(kit::SqlArray& grid, const kit::SqlId& table, kit::EditString& labelEdit);

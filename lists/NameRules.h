#pragma once

#include "kit/sql/Value.h"

#include <QString>
#include <vector>

namespace kit {
class Session;
class SqlArray;
} // namespace kit

// The rules the makers' and the games' grids share: a name (or a maker and name) is stored once,
// and a row that others use is never removed. Each rule reads the file through `session` (the
// grid's) first; a read that fails
// writes nothing and shows the "Database error" window the grid shows for a failed write.

// Confirms the grid's edit when `select` finds no row; when it finds one, says "Entry can't be
// added as it already exists in the database." and cancels the edit.
void ConfirmUnlessStored(kit::Session& session, kit::SqlArray& grid, const QString& select,
                         const std::vector<kit::Value>& params);

// Removes the grid's current row (asking first, as the grid does) unless `select`, given the
// row's key, finds a row using it: then says "Entry can't be deleted, at least one record is
// using it.".
void RemoveUnlessUsed(kit::Session& session, kit::SqlArray& grid, const QString& select);

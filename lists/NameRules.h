#pragma once

#include "kit/sql/Value.h"

#include <QString>
#include <vector>

namespace kit {
class Session;
class SqlTableModel;
class TableView;
} // namespace kit

// How the lists edited in place add, edit and remove rows, and the rules the makers' and the
// games' lists share: a name (or a maker and name) is stored once, and a row that others use is
// never removed. Each rule reads the file first; a read that fails writes nothing and shows the
// "Database error" window a failed write shows.

// Appends an empty row with its editors open; nothing is written before it is confirmed.
void StartInsert(kit::TableView& view, kit::SqlTableModel& model);
// Opens the current row's editors; nothing without a current row.
void StartEdit(kit::TableView& view);
// Asks "Do you really want to delete the selected record ?" (OK / Cancel), then deletes the
// current row from the table and the list. A row only being added is just dropped.
void AskRemove(kit::TableView& view, kit::SqlTableModel& model);

// True when `select` finds no row, so that the row may be written. When it finds one, says "Entry
// can't be added as it already exists in the database."; false then, and when the read failed.
bool NotStoredYet(kit::Session& session, bool adding, const QString& select,
                  const std::vector<kit::Value>& params);

// AskRemove() unless `select`, given the current row's key, finds a row using it: then says
// "Entry can't be deleted, at least one record is using it.".
void RemoveUnlessUsed(kit::TableView& view, kit::SqlTableModel& model, const QString& select);

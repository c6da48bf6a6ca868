#pragma once

#include "kit/sql/Value.h"
#include "kit/ui/TableView.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

// What a test reads and does in a list window's table view, as the user sees it: rows and their
// shown texts, the current row, the context menu's items, the editors of a row being edited.
namespace tv {

int Count(const QTableView& view);
// The whole text the cell shows.
QString Shown(const QTableView& view, int row, int column);
// The first row whose cell holds `value` (as the model stores it), or whose key is `value`
// (FindKey); -1 when there is none.
int Find(const QTableView& view, const kit::Value& value, int column);
int FindKey(const QTableView& view, const kit::Value& key);
// Makes that row the current one; false when there is none.
bool Select(kit::TableView& view, const kit::Value& value, int column);
bool SelectKey(kit::TableView& view, const kit::Value& key);
// A cell's value as the model stores it, and a row's key followed by every cell's value.
kit::Value Value(const QTableView& view, int row, int column);
std::vector<kit::Value> Row(const QTableView& view, int row);
// Whether the row being edited is one being added.
bool IsEditingNewRow(const kit::TableView& view);
// The key of the current row (null without one).
kit::Value CurrentKey(const kit::TableView& view);

// The context menu's items as shown: "-" for a separator, "[x] text" for a greyed item.
QStringList MenuItems(kit::TableView& view);
// Chooses an item as a click in the open menu does; false when it is not there or greyed.
bool Choose(kit::TableView& view, const QString& text);

// The editor open on a cell of the row being edited. A missing one fails the test, and a stand-in
// is given so that the test goes on to its other checks.
template <class Editor> Editor& EditorAt(kit::TableView& view, int column) {
    if (auto* editor = dynamic_cast<Editor*>(view.EditorAt(column)))
        return *editor;
    ADD_FAILURE() << "no editor open in column " << column;
    static Editor* standIn = new Editor;
    return *standIn;
}

} // namespace tv

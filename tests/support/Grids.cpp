/*
 * Reads and drives a table view through its model's roles instead of its painted cells. Values
 * come from Qt::EditRole and row keys from the model's KeyRole, both as kit::Value; the searches
 * go through rows from the top and give the first match. Select() and SelectKey() turn such a
 * match into the current row, which CurrentKey() reads back. Apart from the searches and Count(),
 * the functions that read cells need a view with a model.
 */
#include "tests/support/Grids.h"

#include "kit/ui/SqlTableModel.h"

#include <QAction>
#include <QMenu>

namespace tv {

namespace {

// Two numbers are compared as doubles, so how each one is stored does not matter; anything else
// needs full equality.
bool SameValue(const kit::Value& a, const kit::Value& b) {
    if (a.IsNumber() && b.IsNumber())
        return a.ToDouble() == b.ToDouble();
    return a == b;
}

} // namespace

int Count(const QTableView& view) {
    // Giving 0 without a model makes Find() and FindKey() return -1 instead of following a null
    // pointer.
    return view.model() ? view.model()->rowCount() : 0;
}

QString Shown(const QTableView& view, int row, int column) {
    const QModelIndex at = view.model()->index(row, column);
    // The model's whole text is preferred to the display text, which serves when the model gives
    // none for that cell.
    const QVariant whole = at.data(kit::SqlTableModel::WholeTextRole);
    return whole.isValid() ? whole.toString() : at.data(Qt::DisplayRole).toString();
}

int Find(const QTableView& view, const kit::Value& value, int column) {
    for (int r = 0; r < Count(view); ++r)
        if (SameValue(view.model()->index(r, column).data(Qt::EditRole).value<kit::Value>(), value))
            return r;
    return -1;
}

int FindKey(const QTableView& view, const kit::Value& key) {
    // The key belongs to the row, so it is asked of column 0 whatever the columns show.
    for (int r = 0; r < Count(view); ++r)
        if (SameValue(view.model()->index(r, 0).data(kit::SqlTableModel::KeyRole).value<kit::Value>(), key))
            return r;
    return -1;
}

bool Select(kit::TableView& view, const kit::Value& value, int column) {
    const int row = Find(view, value, column);
    // When nothing matches, the current row stays as it was.
    if (row >= 0)
        view.SetCurrentRow(row);
    return row >= 0;
}

bool SelectKey(kit::TableView& view, const kit::Value& key) {
    const int row = FindKey(view, key);
    if (row >= 0)
        view.SetCurrentRow(row);
    return row >= 0;
}

kit::Value Value(const QTableView& view, int row, int column) {
    return view.model()->index(row, column).data(Qt::EditRole).value<kit::Value>();
}

std::vector<kit::Value> Row(const QTableView& view, int row) {
    // The key comes first, so the value of column c is at index c + 1 of the result.
    std::vector<kit::Value> out{
        view.model()->index(row, 0).data(kit::SqlTableModel::KeyRole).value<kit::Value>()};
    for (int c = 0; c < view.model()->columnCount(); ++c)
        out.push_back(Value(view, row, c));
    return out;
}

bool IsEditingNewRow(const kit::TableView& view) {
    // A view with another kind of model gives null here, and so false.
    const auto* model = dynamic_cast<const kit::SqlTableModel*>(view.model());
    return view.IsEditing() && model && model->IsPendingNew();
}

kit::Value CurrentKey(const kit::TableView& view) {
    const int row = view.CurrentRow();
    return row < 0 ? kit::Value()
                   : view.model()->index(row, 0).data(kit::SqlTableModel::KeyRole).value<kit::Value>();
}

QStringList MenuItems(kit::TableView& view) {
    // Called before the actions are read, so the list shows the texts and states it leaves.
    view.UpdateActions();
    QStringList out;
    for (QAction* a : view.ContextMenu().actions()) {
        if (a->isSeparator())
            out << QStringLiteral("-");
        else
            out << (a->isEnabled() ? QString() : QStringLiteral("[x] ")) + a->text();
    }
    return out;
}

bool Choose(kit::TableView& view, const QString& text) {
    view.UpdateActions();
    for (QAction* a : view.ContextMenu().actions()) {
        // The text must match exactly, an "&" in it included. The first match decides: if it is
        // greyed, no later item is tried.
        if (a->text() != text)
            continue;
        if (!a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
    return false;
}

} // namespace tv

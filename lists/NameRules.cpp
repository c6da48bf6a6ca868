/*
 * Holds the add, edit and remove steps shared by the lists edited in place, working on whichever
 * view and model the caller passes. Both database rules go through FindsRow(), which keeps "no
 * row" apart from "could not read", so that a failed read never permits a write or a delete.
 */
#include "lists/NameRules.h"

#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/SqlTableModel.h"
#include "kit/ui/TableView.h"

#include <QCoreApplication>
#include <optional>

namespace {

// Free functions have no tr() of their own, so the translation context is named here.
QString Tr(const char* text) {
    return QCoreApplication::translate("NameRules", text);
}

// Whether `select` finds a row; nothing when the read failed, after showing the "Database
// error" window with `what`, as for a write that failed.
std::optional<bool> FindsRow(kit::Session& session, const QString& select,
                             const std::vector<kit::Value>& params, const QString& what) {
    kit::Sql sql(session);
    // False can mean an empty result or a failed read; WasError() below tells the two apart.
    const bool found = sql.Execute(select, params) && sql.Fetch();
    if (!found && sql.WasError()) {
        kit::ShowDatabaseError(what, session);
        return std::nullopt;
    }
    return found;
}

} // namespace

void StartInsert(kit::TableView& view, kit::SqlTableModel& model) {
    // An edit already open is submitted first; if that fails, no new row is added.
    if (view.IsEditing() && !view.SubmitRow())
        return;
    // A negative row means none was added. If the editors don't open, revert() drops the row
    // again.
    const int row = model.AddRow();
    if (row >= 0 && !view.EditRow(row))
        model.revert();
}

void StartEdit(kit::TableView& view) {
    if (view.CurrentRow() >= 0)
        view.EditRow(view.CurrentRow());
}

void AskRemove(kit::TableView& view, kit::SqlTableModel& model) {
    if (view.CurrentRow() < 0)
        return;
    if (view.IsEditing()) {
        // The edit goes first; a row that was only being added is then gone already.
        const bool onlyNew = model.IsPendingNew() && view.EditedRow() == view.CurrentRow();
        // onlyNew is worked out before this call because the call ends the edit it is read from.
        view.RevertRow();
        if (onlyNew || view.CurrentRow() < 0)
            return;
    }
    if (!kit::PromptOKCancelSafe(Tr("Do you really want to delete the selected record ?")))
        return;
    // Read again, since the current row may have changed while the question was open.
    const int row = view.CurrentRow();
    if (row >= 0)
        model.RemoveRow(row);
}

bool NotStoredYet(kit::Session& session, bool adding, const QString& select,
                  const std::vector<kit::Value>& params) {
    const std::optional<bool> stored =
        FindsRow(session, select, params, adding ? Tr("Can't insert record.") : Tr("Can't update record."));
    // An empty optional is not equal to false, so a failed read doesn't pass here. The next test
    // asks whether there is a value at all, which by then can only be true.
    if (stored == false)
        return true;
    if (stored)
        kit::PromptOK(Tr("Entry can't be added as it already exists in the database."));
    return false;
}

void RemoveUnlessUsed(kit::TableView& view, kit::SqlTableModel& model, const QString& select) {
    const int row = view.CurrentRow();
    if (row < 0)
        return;
    const std::optional<bool> used =
        FindsRow(model.Db(), select, {model.Key(row)}, Tr("Can't delete record."));
    // FindsRow() has already shown the error; with the use unknown, the row is kept.
    if (!used)
        return;
    if (*used) {
        kit::PromptOK(Tr("Entry can't be deleted, at least one record is using it."));
        return;
    }
    AskRemove(view, model);
}

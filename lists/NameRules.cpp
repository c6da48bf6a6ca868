#include "lists/NameRules.h"

#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/SqlArray.h"

#include <QCoreApplication>
#include <optional>

namespace {

// Whether `select` finds a row; nothing when the read failed, after showing the "Database
// error" window with `what`, as the grid does for a write that failed.
std::optional<bool> FindsRow(kit::Session& session, const QString& select,
                             const std::vector<kit::Value>& params, const QString& what) {
    kit::Sql sql(session);
    const bool found = sql.Execute(select, params) && sql.Fetch();
    if (!found && sql.WasError()) {
        kit::ShowDatabaseError(what, session);
        return std::nullopt;
    }
    return found;
}

} // namespace

void ConfirmUnlessStored(kit::Session& session, kit::SqlArray& grid, const QString& select,
                         const std::vector<kit::Value>& params) {
    const std::optional<bool> stored =
        FindsRow(session, select, params,
                 grid.IsEditingNewRow() ? QCoreApplication::translate("NameRules", "Can't insert record.")
                                        : QCoreApplication::translate("NameRules", "Can't update record."));
    if (stored == false) {
        grid.ConfirmEdit();
        return;
    }
    if (stored)
        kit::PromptOK(QCoreApplication::translate(
            "NameRules", "Entry can't be added as it already exists in the database."));
    grid.CancelRowEdit();
}

void RemoveUnlessUsed(kit::Session& session, kit::SqlArray& grid, const QString& select) {
    if (!grid.IsCursor())
        return;
    const std::optional<bool> used = FindsRow(
        session, select, {grid.GetKey()}, QCoreApplication::translate("NameRules", "Can't delete record."));
    if (!used)
        return;
    if (*used) {
        kit::PromptOK(QCoreApplication::translate(
            "NameRules", "Entry can't be deleted, at least one record is using it."));
        return;
    }
    grid.DoRemove();
}

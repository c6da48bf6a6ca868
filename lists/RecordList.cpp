#include "lists/RecordList.h"

#include "db/Tables.h"
#include "kit/sql/Session.h"
#include "kit/sql/SqlBuild.h"
#include "kit/ui/Prompts.h"

RecordList::RecordList(kit::SqlArray& grid, const kit::SqlId& table, const QString& noun)
    : grid_(grid), table_(table), noun_(noun) {}

kit::Value RecordList::SelectedKey() const {
    return grid_.IsCursor() ? grid_.GetKey() : kit::Value();
}

bool RecordList::Load(kit::SqlCtrls& binding, const kit::Value& key) const {
    kit::Session& db = kit::Session::Current();
    if (binding.Load(db, table_, ID, key))
        return true;
    if (binding.WasReadError())
        kit::PromptReadFailure(db);
    return false;
}

void RecordList::Insert(const kit::SqlCtrls& binding) {
    const bool stored =
        Write(binding.InsertStatement(table_), QStringLiteral("The new %1 could not be stored."));
    // After a failed insert the connection still holds an earlier insert's id: select nothing by it.
    const kit::Value id = stored ? kit::Value(kit::Session::Current().GetInsertedId()) : kit::Value();
    grid_.ReQueryKeepCursor();
    if (!id.IsNull())
        grid_.FindSetCursor(id);
}

void RecordList::Update(const kit::SqlCtrls& binding, const kit::Value& key) {
    Write(binding.UpdateStatement(table_, ID, key), QStringLiteral("The %1 could not be changed."));
    grid_.ReQueryKeepCursor();
}

void RecordList::Delete(const kit::Value& key) {
    Write(kit::DeleteWhere(table_, ID, key), QStringLiteral("The %1 could not be deleted."));
    grid_.Query();
    grid_.KillCursor();
}

bool RecordList::Write(const kit::SqlStatement& statement, const QString& failure) const {
    kit::Sql sql;
    if (sql.Execute(statement))
        return true;
    kit::PromptFailure(failure.arg(noun_), kit::Session::Current());
    return false;
}

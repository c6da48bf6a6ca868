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
        kit::PromptReadFailure(db, kit::Unread::Record);
    return false;
}

bool RecordList::Insert(kit::SqlCtrls& binding) {
    kit::Session& db = kit::Session::Current();
    db.ClearError();
    if (binding.Insert(db, table_) != kit::WriteOutcome::Done) {
        Failed(tr("The new %1 could not be stored."));
        return false;
    }
    const kit::Value id(db.GetInsertedId());
    grid_.ReQueryKeepCursor();
    grid_.FindSetCursor(id);
    return true;
}

bool RecordList::Update(kit::SqlCtrls& binding, const kit::Value& key) {
    kit::Session& db = kit::Session::Current();
    db.ClearError();
    if (!kit::PromptWrite([&] { return binding.Update(db, table_, ID, key); },
                          [&binding] { binding.OverwriteStored(); },
                          [this] { Failed(tr("The %1 could not be changed.")); }))
        return false;
    grid_.ReQueryKeepCursor();
    return true;
}

bool RecordList::Store(kit::SqlCtrls& binding, const kit::Value& key) {
    return key.IsNull() ? Insert(binding) : Update(binding, key);
}

void RecordList::Delete(const kit::Value& key) {
    kit::Session& db = kit::Session::Current();
    db.ClearError();
    const kit::WriteOutcome outcome = kit::Write(db, kit::RowWrite::Delete(table_, ID, key));
    kit::PromptWrite([outcome] { return outcome; }, {},
                     [this] { Failed(tr("The %1 could not be deleted.")); });
    grid_.Query();
    grid_.KillCursor();
}

void RecordList::Failed(const QString& failure) const {
    kit::PromptFailure(failure.arg(noun_), kit::Session::Current());
}

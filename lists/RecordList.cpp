/*
 * Lists one table through a model and writes its rows by ID through a binding the caller supplies.
 * Writes clear the session's error first, so that a failure is not reported with the text of an
 * older one. Insert and update query the model again only after success, and leave it alone on
 * failure.
 */
#include "lists/RecordList.h"

#include "db/Tables.h"
#include "kit/sql/Session.h"
#include "kit/sql/SqlBuild.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/TableView.h"

RecordList::RecordList(kit::Session& session, kit::TableView& view, const kit::SqlId& table,
                       const QString& noun)
    : session_(session), view_(view), table_(table), noun_(noun), model_(session) {
    model_.SetTable(table);
    model_.SetKey(ID);
}

kit::Value RecordList::SelectedKey() const {
    return model_.Key(view_.CurrentRow());
}

bool RecordList::Load(kit::SqlCtrls& binding, const kit::Value& key) const {
    if (binding.Load(session_, table_, ID, key))
        return true;
    // Without a read error the row is simply gone: the caller gets false and no message is shown
    // here.
    if (binding.WasReadError())
        kit::PromptReadFailure(session_, kit::Unread::Record);
    return false;
}

void RecordList::Reload(const kit::Value& key) {
    model_.Query();
    if (!key.IsNull())
        view_.SetCurrentRow(model_.FindKey(key));
}

bool RecordList::Insert(kit::SqlCtrls& binding) {
    session_.ClearError();
    if (binding.Insert(session_, table_) != kit::WriteOutcome::Done) {
        Failed(tr("The new %1 could not be stored."));
        return false;
    }
    // The new id is taken from the session before Reload() runs its query.
    Reload(kit::Value(session_.GetInsertedId()));
    return true;
}

bool RecordList::Update(kit::SqlCtrls& binding, const kit::Value& key) {
    session_.ClearError();
    if (!kit::PromptWrite([&] { return binding.Update(session_, table_, ID, key); },
                          [&binding] { binding.OverwriteStored(); },
                          [this] { Failed(tr("The %1 could not be changed.")); }))
        return false;
    // The selected key is read before the query replaces the rows.
    Reload(SelectedKey());
    return true;
}

bool RecordList::Store(kit::SqlCtrls& binding, const kit::Value& key) {
    return key.IsNull() ? Insert(binding) : Update(binding, key);
}

void RecordList::Delete(const kit::Value& key) {
    session_.ClearError();
    // The delete runs once, here; the prompt gets only its outcome and no overwrite step. The list
    // is queried again even after a failure.
    const kit::WriteOutcome outcome = kit::Write(session_, kit::RowWrite::Delete(table_, ID, key));
    kit::PromptWrite([outcome] { return outcome; }, {},
                     [this] { Failed(tr("The %1 could not be deleted.")); });
    model_.Query();
    view_.SetCurrentRow(-1);
}

void RecordList::Failed(const QString& failure) const {
    kit::PromptFailure(failure.arg(noun_), session_);
}

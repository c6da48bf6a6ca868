/*
 * Fills a grid from one table and turns its row edits into inserts, updates and deletes. The
 * table, key and columns have to be set before Query(), which puts each selected column at the
 * grid index noted when it was added. Confirming an edit goes through the base class and comes
 * back in CommitEdit(), which inserts a new row or updates the changed columns of an existing one.
 * The key cell ties a grid row to its stored row, so updates, deletes and the return of the cursor
 * all depend on it.
 */
#include "kit/ui/SqlArray.h"

#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/sql/StoredRow.h"
#include "kit/ui/Prompts.h"

#include <QStringList>

namespace kit {

// The row name has to be set before StdBar(), which builds the menu texts from it.
SqlArray::SqlArray(QWidget* parent) : ArrayCtrl(parent) {
    SetRowName(tr("record"));
    StdBar();
}

Session* SqlArray::Db() const {
    return session_ ? session_ : &Session::Current();
}

void SqlArray::SetTable(const SqlId& table) {
    table_ = table;
}

// The key is kept apart from boundColumns_, so it is selected and used to find the row but is not
// among the values an insert or update writes.
void SqlArray::AddKey(const SqlId& key) {
    key_ = key;
    keyIndex_ = ArrayCtrl::AddKey();
}

// Only columns added through this overload are bound. One added with the inherited AddColumn() is
// neither selected nor written.
ArrayCtrl::Column& SqlArray::AddColumn(const SqlId& column, const QString& title, int width) {
    Column& c = ArrayCtrl::AddColumn(title, width);
    boundColumns_.emplace_back(column, c.GetIndex());
    return c;
}

void SqlArray::SetOrderBy(const SqlId& column) {
    orderBy_ = column;
}

bool SqlArray::Query() {
    if (IsEdit()) {
        // An edit whose write already failed is dropped without a second try, so the user does not
        // get the same error again. Any other edit gets one chance to be written.
        if (failedEdit_ == EditSerial() || !ConfirmEdit())
            CancelRowEdit();
    }
    failedEdit_ = -1;
    Clear();
    Session* db = Db();
    if (!db || !table_)
        return false;
    QStringList names;
    if (key_)
        names << key_->ToString();
    for (const auto& [column, index] : boundColumns_)
        names << column.ToString();
    if (names.isEmpty())
        return false;
    QString text =
        QStringLiteral("select %1 from %2").arg(names.join(QStringLiteral(", ")), table_->ToString());
    if (orderBy_)
        text += QStringLiteral(" order by ") + orderBy_->ToString();
    Sql sql(*db);
    if (!sql.Execute(text)) {
        PromptReadFailure(*db);
        return false;
    }
    // Built in the same order as the select list, key first, so that result column i belongs at
    // indices[i]. With the key at 0 and columns at 1 and 3, results 0, 1, 2 go to cells 0, 1, 3,
    // and cell 2 keeps its default Value.
    std::vector<int> indices;
    if (key_)
        indices.push_back(keyIndex_);
    for (const auto& [column, index] : boundColumns_)
        indices.push_back(index);
    std::vector<std::vector<Value>> rows;
    const int width = GetIndexCount();
    while (sql.Fetch()) {
        std::vector<Value> row(width);
        for (size_t i = 0; i < indices.size(); ++i)
            row[indices[i]] = sql[static_cast<int>(i)];
        rows.push_back(std::move(row));
    }
    // Fetch() returns false both at the end of the rows and on an error; only this test tells them
    // apart.
    if (sql.WasError()) {
        // The rows read so far are not the table: none is shown.
        PromptReadFailure(*db);
        return false;
    }
    AddRows(std::move(rows));
    return true;
}

bool SqlArray::ReQueryKeepCursor() {
    // The key is copied first because Query() empties the grid. A null key skips the search
    // afterwards.
    const Value key = IsCursor() && keyIndex_ >= 0 ? Get(GetCursor(), keyIndex_) : Value();
    const bool ok = Query();
    if (!key.IsNull())
        FindSetCursor(key, keyIndex_);
    return ok;
}

void SqlArray::StartInsert() {
    DoAppend();
}

void SqlArray::StartEditRow() {
    if (IsCursor())
        StartEdit(GetCursor());
}

bool SqlArray::ConfirmEdit() {
    return AcceptEdit();
}

void SqlArray::CancelRowEdit() {
    CancelEdit();
}

bool SqlArray::CommitEdit(int row) {
    if (WriteRow(row))
        return true;
    // Remembers which edit failed, so that Query() can tell it from a later one.
    failedEdit_ = EditSerial();
    return false;
}

bool SqlArray::WriteRow(int row) {
    Session* db = Db();
    if (!db || !table_) {
        if (db)
            db->SetError(QStringLiteral("the grid is bound to no table"), QString());
        return false;
    }
    return IsEditingNewRow() ? WriteNew(*db, row) : WriteChanges(*db, row);
}

bool SqlArray::WriteNew(Session& db, int row) {
    std::vector<SqlId> columns;
    std::vector<Value> values;
    for (const auto& [column, index] : boundColumns_) {
        columns.push_back(column);
        values.push_back(Get(row, index));
    }
    db.ClearError();
    WriteSeen seen;
    if (Write(db, RowWrite::Insert(*table_, columns, values), &seen) != WriteOutcome::Done) {
        ShowDatabaseError(tr("Can't insert record."), db);
        return false;
    }
    // The database assigns the key. Storing it in the row lets a later update or delete find the
    // record without reading the table again.
    const int64_t id = seen.insertedId;
    if (keyIndex_ >= 0)
        Set(row, keyIndex_, Value(id));
    return true;
}

bool SqlArray::WriteChanges(Session& db, int row) {
    const std::vector<Value>& before = EditBackup();
    std::vector<SqlId> columns;
    std::vector<Value> values;
    std::vector<Value> expected; // each changed column as read by the grid
    for (const auto& [column, index] : boundColumns_) {
        const Value now = Get(row, index);
        // With a backup of {7, "Ann", 30} and a row of {7, "Ann", 31}, only the last column is
        // written: 31 goes to values and 30 to expected. An index beyond the backup counts as
        // changed.
        if (index < static_cast<int>(before.size()) && now == before[index])
            continue;
        columns.push_back(column);
        values.push_back(now);
        expected.push_back(index < static_cast<int>(before.size()) ? before[index] : Value());
    }
    if (columns.empty())
        return true; // nothing changed, nothing to write
    if (!key_) {
        db.SetError(QStringLiteral("the grid has no key"), QString());
        ShowDatabaseError(tr("Can't update record."), db);
        return false;
    }
    const Value key = Get(row, keyIndex_);
    std::vector<Value> seen;
    const auto write = [&] {
        db.ClearError();
        WriteSeen now;
        const WriteOutcome outcome =
            Write(db, RowWrite::Update(*table_, *key_, key, columns, values).ExpectValues(expected), &now);
        seen = now.values;
        return outcome;
    };
    // The second callback replaces the expected values with those the last write found stored. The
    // lambda captures expected by reference, so a further call is checked against the new ones.
    return PromptWrite(
        write, [&] { expected = seen; },
        [&db] { ShowDatabaseError(SqlArray::tr("Can't update record."), db); });
}

void SqlArray::DoRemove() {
    if (!IsCursor())
        return;
    if (IsEdit()) {
        // The edit goes first; a row that was only being added is then gone already.
        const bool onlyNew = IsEditingNewRow() && GetEditRow() == GetCursor();
        CancelRowEdit();
        if (onlyNew || !IsCursor())
            return;
    }
    if (askRemove_ &&
        !PromptOKCancelSafe(tr("Do you really want to delete the selected %1 ?").arg(RowName())))
        return;
    // Read again because the message box runs an event loop, during which the cursor can move.
    const int row = GetCursor();
    if (row < 0)
        return;
    const Value key = keyIndex_ >= 0 ? Get(row, keyIndex_) : Value();
    Session* db = Db();
    // Without a key value there is no stored record to address, so the row only leaves the grid.
    if (key.IsNull() || !db || !table_ || !key_) {
        Remove(row);
        return;
    }
    db->ClearError();
    const WriteOutcome outcome = Write(*db, RowWrite::Delete(*table_, *key_, key));
    if (outcome != WriteOutcome::Done) {
        // The lambda hands over the outcome already known, so that reporting it does not run the
        // delete again.
        PromptWrite([outcome] { return outcome; }, {},
                    [db] { ShowDatabaseError(SqlArray::tr("Can't delete record."), *db); });
        if (outcome != WriteOutcome::Removed)
            return;
    }
    Remove(row); // a row removed meanwhile is gone from the grid too
}

void SqlArray::StdBar() {
    // Clearing first lets a repeated call replace the actions instead of adding them twice.
    ClearActions();
    const QString name = RowName();
    AddAction(
        RowAction::Add, tr("Insert %1").arg(name), [this] { StartInsert(); }, [this] { return appending_; });
    AddAction(RowAction::Edit, tr("Edit %1").arg(name), [this] { StartEditRow(); });
    AddAction(
        RowAction::Remove, tr("Delete %1").arg(name), [this] { DoRemove(); }, [this] { return removing_; });
}

} // namespace kit

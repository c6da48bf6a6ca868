#include "kit/ui/SqlArray.h"

#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/sql/SqlBuild.h"
#include "kit/ui/Prompts.h"

#include <QStringList>

namespace kit {

SqlArray::SqlArray(QWidget* parent) : ArrayCtrl(parent) {
    SetRowName(QStringLiteral("record"));
    WhenBar = [this](Bar& bar) { StdBar(bar); };
}

Session* SqlArray::Db() const {
    return session_ ? session_ : Session::Default();
}

void SqlArray::SetTable(const SqlId& table) {
    table_ = table;
}

void SqlArray::AddKey(const SqlId& key) {
    key_ = key;
    keyIndex_ = ArrayCtrl::AddKey();
}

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
    if (!sql.Execute(text))
        return false;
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
    AddRows(std::move(rows));
    return true;
}

bool SqlArray::ReQueryKeepCursor() {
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
    Transaction transaction(db);
    Sql sql(db);
    bool ok = transaction.IsOpen() && sql.Execute(InsertInto(*table_, columns, values));
    const int64_t id = db.GetInsertedId();
    ok = ok && transaction.Commit();
    if (!ok) {
        transaction.Rollback();
        ShowDatabaseError(QStringLiteral("Can't insert record."), db);
        return false;
    }
    if (keyIndex_ >= 0)
        Set(row, keyIndex_, Value(id));
    return true;
}

bool SqlArray::WriteChanges(Session& db, int row) {
    const std::vector<Value>& before = EditBackup();
    std::vector<SqlId> columns;
    std::vector<Value> values;
    for (const auto& [column, index] : boundColumns_) {
        const Value now = Get(row, index);
        if (index < static_cast<int>(before.size()) && now == before[index])
            continue;
        columns.push_back(column);
        values.push_back(now);
    }
    if (columns.empty())
        return true; // nothing changed, nothing to write
    if (!key_) {
        db.SetError(QStringLiteral("the grid has no key"), QString());
        ShowDatabaseError(QStringLiteral("Can't update record."), db);
        return false;
    }
    Transaction transaction(db);
    Sql sql(db);
    const bool ok = transaction.IsOpen() &&
                    sql.Execute(UpdateWhere(*table_, columns, values, *key_, Get(row, keyIndex_))) &&
                    transaction.Commit();
    if (!ok) {
        transaction.Rollback();
        ShowDatabaseError(QStringLiteral("Can't update record."), db);
        return false;
    }
    return true;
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
        !PromptOKCancelSafe(QStringLiteral("Do you really want to delete the selected %1 ?").arg(RowName())))
        return;
    const int row = GetCursor();
    if (row < 0)
        return;
    const Value key = keyIndex_ >= 0 ? Get(row, keyIndex_) : Value();
    Session* db = Db();
    if (key.IsNull() || !db || !table_ || !key_) {
        Remove(row);
        return;
    }
    Transaction transaction(*db);
    Sql sql(*db);
    const bool ok =
        transaction.IsOpen() && sql.Execute(DeleteWhere(*table_, *key_, key)) && transaction.Commit();
    if (!ok) {
        transaction.Rollback();
        ShowDatabaseError(QStringLiteral("Can't delete record."), *db);
        return;
    }
    Remove(row);
}

void SqlArray::StdBar(Bar& bar) {
    const QString name = RowName();
    bar.Add(
        appending_, QStringLiteral("Insert ") + name, [this] { StartInsert(); },
        QKeySequence(Qt::Key_Insert));
    bar.Add(IsCursor(), QStringLiteral("Edit ") + name, [this] { StartEditRow(); });
    bar.Add(
        removing_ && IsCursor(), QStringLiteral("Delete ") + name, [this] { DoRemove(); },
        QKeySequence(Qt::Key_Delete));
}

} // namespace kit

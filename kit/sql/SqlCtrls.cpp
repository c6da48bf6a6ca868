#include "kit/sql/SqlCtrls.h"

#include "kit/sql/Session.h"
#include "kit/sql/SqlBuild.h"

#include <QStringList>
#include <optional>

namespace kit {

void SqlCtrls::Add(const SqlId& column, DataCtrl& ctrl) {
    columns_.push_back(column);
    ctrls_.push_back(&ctrl);
}

std::vector<Value> SqlCtrls::Values() const {
    std::vector<Value> values;
    values.reserve(ctrls_.size());
    for (const DataCtrl* c : ctrls_)
        values.push_back(c->GetData());
    return values;
}

bool SqlCtrls::Load(Session& session, const SqlId& table, const SqlId& keyColumn, const Value& key) {
    // The values and their stamps in one select: both describe the same moment.
    QStringList exprs;
    for (const SqlId& c : columns_)
        exprs << c.ToString();
    for (const SqlId& c : columns_)
        exprs << StampOf(c);
    const SqlStatement st{QStringLiteral("select %1 from %2 where %3 = ?")
                              .arg(exprs.join(QStringLiteral(", ")), table.ToString(), keyColumn.ToString()),
                          {key}};
    Sql cursor(session);
    const bool found = cursor.Execute(st) && cursor.Fetch();
    readError_ = !found && cursor.WasError();
    if (!found)
        return false;
    const int n = static_cast<int>(ctrls_.size());
    stamps_.clear();
    for (int i = 0; i < n; ++i) {
        ctrls_[i]->SetData(cursor[i]);
        stamps_.push_back(cursor[n + i].ToText());
    }
    loaded_ = true;
    TakeShown();
    return true;
}

void SqlCtrls::TakeShown() {
    shown_ = Values();
}

std::vector<size_t> SqlCtrls::ChangedIndices() const {
    std::vector<size_t> changed;
    for (size_t i = 0; i < ctrls_.size(); ++i)
        if (!loaded_ || i >= shown_.size() || ctrls_[i]->GetData() != shown_[i])
            changed.push_back(i);
    return changed;
}

std::vector<SqlId> SqlCtrls::ChangedColumns() const {
    std::vector<SqlId> columns;
    for (size_t i : ChangedIndices())
        columns.push_back(columns_[i]);
    return columns;
}

SqlStatement SqlCtrls::InsertStatement(const SqlId& table) const {
    return InsertInto(table, columns_, Values());
}

SqlStatement SqlCtrls::UpdateStatement(const SqlId& table, const SqlId& keyColumn, const Value& key) const {
    std::vector<SqlId> columns;
    std::vector<Value> values;
    for (size_t i : ChangedIndices()) {
        columns.push_back(columns_[i]);
        values.push_back(ctrls_[i]->GetData());
    }
    return UpdateWhere(table, columns, values, keyColumn, key);
}

WriteOutcome SqlCtrls::Insert(Session& session, const SqlId& table) {
    return InsertOneRow(session, InsertStatement(table));
}

WriteOutcome SqlCtrls::Update(Session& session, const SqlId& table, const SqlId& keyColumn,
                              const Value& key) {
    const std::vector<size_t> changed = ChangedIndices();
    if (changed.empty())
        return WriteOutcome::Done;
    std::vector<SqlId> columns;
    for (size_t i : changed)
        columns.push_back(columns_[i]);
    // The write lock first: between the check and the write no other program may write. A
    // caller's transaction already holds it, and commits or rolls back the whole.
    std::optional<Transaction> transaction;
    if (!session.InTransaction()) {
        transaction.emplace(session, Transaction::Lock::Immediate);
        if (!transaction->IsOpen())
            return WriteOutcome::Failed;
    }
    std::vector<QString> now;
    switch (StoredRow::Stamps(session, table, columns, keyColumn, key, now)) {
    case StoredRow::Read::Failed:
        return WriteOutcome::Failed;
    case StoredRow::Read::Missing:
        return WriteOutcome::Removed;
    case StoredRow::Read::Found:
        break;
    }
    if (loaded_) {
        seen_ = stamps_;
        bool differs = false;
        for (size_t k = 0; k < changed.size(); ++k) {
            if (changed[k] < stamps_.size() && stamps_[changed[k]] != now[k]) {
                seen_[changed[k]] = now[k];
                differs = true;
            }
        }
        if (differs)
            return WriteOutcome::Changed;
    }
    const WriteOutcome outcome =
        WriteOneRow(session, UpdateStatement(table, keyColumn, key), table, keyColumn, key);
    if (outcome != WriteOutcome::Done)
        return outcome;
    // What is stored now is what the next write is checked against.
    std::vector<QString> written;
    if (StoredRow::Stamps(session, table, columns, keyColumn, key, written) != StoredRow::Read::Found)
        return WriteOutcome::Failed;
    if (!transaction)
        return WriteOutcome::Done; // the caller's transaction may still roll back: same baseline
    if (!transaction->Commit())
        return WriteOutcome::Failed;
    if (loaded_) {
        for (size_t k = 0; k < changed.size(); ++k)
            if (changed[k] < stamps_.size())
                stamps_[changed[k]] = written[k];
        TakeShown();
    }
    return WriteOutcome::Done;
}

void SqlCtrls::OverwriteStored() {
    if (seen_.size() == stamps_.size())
        stamps_ = seen_;
}

} // namespace kit

/*
 * Moves one row between a table and a list of controls, and remembers enough to write back only
 * what changed. Load() fills the controls and keeps two baselines: what the controls then show,
 * and a stamp of each column as stored. Update() compares the controls with the first to choose
 * the columns, and hands the stamps to the write to detect another writer. The lists of columns,
 * controls, shown values and stamps are matched by index, so their order must stay the same.
 */
#include "kit/sql/SqlCtrls.h"

#include "kit/sql/Session.h"
#include "kit/sql/SqlBuild.h"

#include <QStringList>

namespace kit {

void SqlCtrls::Add(const SqlId& column, DataCtrl& ctrl) {
    columns_.push_back(column);
    // Only the address is kept: the control must outlive this binding.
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
    // The select lists n values, then their n stamps: with three controls, cursor columns 0 to 2
    // are values and 3 to 5 the stamps.
    const int n = static_cast<int>(ctrls_.size());
    stamps_.clear();
    for (int i = 0; i < n; ++i) {
        ctrls_[i]->SetData(cursor[i]);
        stamps_.push_back(cursor[n + i].ToText());
    }
    loaded_ = true;
    // The baseline is read back from the controls, not taken from the cursor, so a value that a
    // control rounds or reformats does not count as changed.
    TakeShown();
    return true;
}

void SqlCtrls::TakeShown() {
    shown_ = Values();
}

std::vector<size_t> SqlCtrls::ChangedIndices() const {
    std::vector<size_t> changed;
    // The size check makes a control added after the load count as changed, as it has no baseline
    // yet.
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
    return Write(session, RowWrite::Insert(table, columns_, Values()));
}

WriteOutcome SqlCtrls::Update(Session& session, const SqlId& table, const SqlId& keyColumn,
                              const Value& key) {
    const std::vector<size_t> changed = ChangedIndices();
    if (changed.empty())
        return WriteOutcome::Done;
    std::vector<SqlId> columns;
    std::vector<Value> values;
    std::vector<QString> expected;
    for (size_t i : changed) {
        columns.push_back(columns_[i]);
        values.push_back(ctrls_[i]->GetData());
        // A column bound after the load has no stamp. The lists then differ in length, and the
        // write goes ahead without expected stamps.
        if (loaded_ && i < stamps_.size())
            expected.push_back(stamps_[i]);
    }
    RowWrite write = RowWrite::Update(table, keyColumn, key, columns, values);
    if (loaded_ && expected.size() == changed.size())
        write.ExpectStamps(expected);
    // Asked before the write, because it decides afterwards whether the baselines may move on.
    const bool own = !session.InTransaction();
    WriteSeen seen;
    const WriteOutcome outcome = Write(session, write, &seen);
    if (outcome == WriteOutcome::Changed) {
        // The found stamps follow the order of `changed`, not of the columns: with changed columns
        // 1 and 3, stamps 0 and 1 go to places 1 and 3. The other places keep the stamps of the
        // load.
        seen_ = stamps_;
        for (size_t k = 0; k < changed.size() && k < seen.stamps.size(); ++k)
            if (changed[k] < seen_.size())
                seen_[changed[k]] = seen.stamps[k];
    }
    // Inside a caller's transaction, which may still roll back, the baseline stays as it was.
    if (outcome != WriteOutcome::Done || !own || !loaded_)
        return outcome;
    // The stamps now describe the row as just written, so a second Update() does not take this
    // write for another writer's.
    for (size_t k = 0; k < changed.size() && k < seen.stamps.size(); ++k)
        if (changed[k] < stamps_.size())
            stamps_[changed[k]] = seen.stamps[k];
    TakeShown();
    return WriteOutcome::Done;
}

void SqlCtrls::OverwriteStored() {
    // Before any conflict was found `seen_` is empty, and the loaded stamps stay in force.
    if (seen_.size() == stamps_.size())
        stamps_ = seen_;
}

} // namespace kit

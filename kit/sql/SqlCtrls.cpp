#include "kit/sql/SqlCtrls.h"

#include "kit/sql/Session.h"
#include "kit/sql/SqlBuild.h"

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
    Sql cursor(session);
    const bool found = cursor.Execute(SelectWhere(columns_, table, keyColumn, key)) && cursor.Fetch();
    readError_ = !found && cursor.WasError();
    if (!found)
        return false;
    for (size_t i = 0; i < ctrls_.size(); ++i)
        ctrls_[i]->SetData(cursor[static_cast<int>(i)]);
    return true;
}

SqlStatement SqlCtrls::InsertStatement(const SqlId& table) const {
    return InsertInto(table, columns_, Values());
}

SqlStatement SqlCtrls::UpdateStatement(const SqlId& table, const SqlId& keyColumn, const Value& key) const {
    return UpdateWhere(table, columns_, Values(), keyColumn, key);
}

} // namespace kit

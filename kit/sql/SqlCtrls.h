#pragma once

#include "kit/sql/DataCtrl.h"
#include "kit/sql/Sql.h"
#include "kit/sql/SqlId.h"

#include <vector>

namespace kit {

class Session;

// The record binding: an ordered list of (column, control) pairs. Every statement lists the
// columns in this order; an empty control reaches the database as NULL.
class SqlCtrls {
public:
    void Add(const SqlId& column, DataCtrl& ctrl);
    const std::vector<SqlId>& Columns() const { return columns_; }
    std::vector<Value> Values() const;

    // Selects the bound columns of the row whose keyColumn equals key; on a row, puts its values
    // into the controls and returns true; otherwise changes nothing and returns false.
    // WasReadError() then tells a failed read (kept as the session's error) from a missing row.
    bool Load(Session& session, const SqlId& table, const SqlId& keyColumn, const Value& key);
    bool WasReadError() const { return readError_; }
    SqlStatement InsertStatement(const SqlId& table) const;
    // Every bound column is set, changed or not.
    SqlStatement UpdateStatement(const SqlId& table, const SqlId& keyColumn, const Value& key) const;

private:
    std::vector<SqlId> columns_;
    std::vector<DataCtrl*> ctrls_;
    bool readError_ = false;
};

} // namespace kit

#pragma once

#include "kit/sql/DataCtrl.h"
#include "kit/sql/Sql.h"
#include "kit/sql/SqlId.h"
#include "kit/sql/StoredRow.h"

#include <vector>

namespace kit {

class Session;

// The record binding: an ordered list of (column, control) pairs. Every statement lists the
// columns in this order; an empty control reaches the database as NULL.
//
// A loaded row is written back column by column: only a column whose control now gives another
// value than right after the load is written, so that what the user did not touch stays as
// stored, byte for byte, even where a control cannot show it exactly.
class SqlCtrls {
public:
    void Add(const SqlId& column, DataCtrl& ctrl);
    const std::vector<SqlId>& Columns() const { return columns_; }
    std::vector<Value> Values() const;

    // Selects the bound columns of the row whose keyColumn equals key; on a row, puts its values
    // into the controls, keeps what was stored, and returns true; otherwise changes nothing and
    // returns false. WasReadError() then tells a failed read (kept as the session's error) from a
    // missing row.
    bool Load(Session& session, const SqlId& table, const SqlId& keyColumn, const Value& key);
    bool WasReadError() const { return readError_; }
    // What the controls show now counts as unchanged (after the window adjusted a loaded value
    // it does not mean to store by itself).
    void TakeShown();
    // The bound columns whose controls changed since the load; every column before any load.
    std::vector<SqlId> ChangedColumns() const;
    bool IsChanged() const { return !ChangedColumns().empty(); }

    SqlStatement InsertStatement(const SqlId& table) const;
    // The changed columns, set to the controls' values.
    SqlStatement UpdateStatement(const SqlId& table, const SqlId& keyColumn, const Value& key) const;

    // Inserts every bound column; Failed also when no row was inserted.
    WriteOutcome Insert(Session& session, const SqlId& table);
    // Writes the changed columns in one transaction, after checking in it that the row is still
    // stored and that none of those columns was changed by another writer since the load. Done
    // without writing when nothing changed. After Changed, OverwriteStored() then Update() again
    // writes over the other writer's values (unless they change once more in between). Inside a
    // caller's transaction the caller commits; once its own is committed, what was written is
    // what the next Update() checks against.
    WriteOutcome Update(Session& session, const SqlId& table, const SqlId& keyColumn, const Value& key);
    void OverwriteStored();

private:
    std::vector<size_t> ChangedIndices() const;

    std::vector<SqlId> columns_;
    std::vector<DataCtrl*> ctrls_;
    bool loaded_ = false;
    std::vector<Value> shown_;    // the controls' values right after the load
    std::vector<QString> stamps_; // each column as stored at the load
    std::vector<QString> seen_;   // each column as stored when Update() found it changed
    bool readError_ = false;
};

} // namespace kit

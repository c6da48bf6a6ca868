#pragma once

#include "kit/sql/Sql.h"
#include "kit/sql/SqlId.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace kit {

class Session;

// How a write of a record that a window read earlier ended.
enum class WriteOutcome {
    Done,
    Failed,        // the session's last error says why
    Removed,       // the row is no longer stored
    Changed,       // another writer changed a column this write would set
    OwnerRemoved,  // the row it hangs under (a board) is no longer stored
    ParentRemoved, // the row it is linked to (an entry) is no longer stored
};

// The stored form of a column as exact ASCII text ("T" and the hex bytes of a text, quote() of
// anything else): equal stamps mean byte-equal values, which decoded values cannot promise.
QString StampOf(const SqlId& column);

// Stamps of one row's columns, as read at one moment.
class StoredRow {
public:
    enum class Read { Found, Missing, Failed };
    // Reads the stamps of `columns` of the row whose `keyColumn` is `key`.
    static Read Stamps(Session& session, const SqlId& table, const std::vector<SqlId>& columns,
                       const SqlId& keyColumn, const Value& key, std::vector<QString>& stamps);
    // Whether the row is stored; Failed when it can't be told.
    static Read Exists(Session& session, const SqlId& table, const SqlId& keyColumn, const Value& key);
};

// A row that must still be stored for a write to go through; `gone` is the outcome otherwise.
struct Owner {
    Owner(const SqlId& t, const SqlId& k, Value v, WriteOutcome g = WriteOutcome::OwnerRemoved)
        : table(t), keyColumn(k), key(std::move(v)), gone(g) {}
    SqlId table;
    SqlId keyColumn;
    Value key;
    WriteOutcome gone = WriteOutcome::OwnerRemoved;
};

// One insert, update or delete as every window writes it. The checked write runs, in one
// transaction under the write lock (the caller's, or its own, committed when it succeeds):
// - that every owner is still stored;
// - for an update, that the row is still stored and that the columns to set still hold what the
//   window read (by decoded value or by exact stamp), else Changed with what is stored now;
// - the statement, and its changes count: a single-row write that changed nothing is Removed
//   when the row is gone and Failed when something (a trigger) ignored it.
// Anything but Done leaves nothing of the write stored.
class RowWrite {
public:
    enum class Kind { Insert, InsertSelect, Update, Delete, DeleteAll };

    static RowWrite Insert(const SqlId& table, std::vector<SqlId> columns, std::vector<Value> values);
    // One row whose values a select gives exactly as stored elsewhere (each keeps its SQL type):
    // "insert into T(columns) <select>", the select's parameters in `values`.
    static RowWrite InsertSelect(const SqlId& table, std::vector<SqlId> columns, const QString& select,
                                 std::vector<Value> values);
    static RowWrite Update(const SqlId& table, const SqlId& keyColumn, const Value& key,
                           std::vector<SqlId> columns, std::vector<Value> values);
    static RowWrite Delete(const SqlId& table, const SqlId& keyColumn, const Value& key);
    // Every row whose `column` is `value`; none is not a failure.
    static RowWrite DeleteAll(const SqlId& table, const SqlId& column, const Value& value);

    // Refused with `owner.gone` unless the owner's row is stored.
    RowWrite& Under(Owner owner);
    // An update's columns must still hold these values, as a cursor decodes them...
    RowWrite& ExpectValues(std::vector<Value> values);
    // ... or these exact stamps (StampOf).
    RowWrite& ExpectStamps(std::vector<QString> stamps);

    Kind GetKind() const { return kind_; }
    const SqlId& Table() const { return table_; }
    const SqlId& KeyColumn() const { return keyColumn_; }
    const Value& Key() const { return key_; }
    const std::vector<SqlId>& Columns() const { return columns_; }
    const std::vector<Value>& Values() const { return values_; }
    const std::vector<Owner>& Owners() const { return owners_; }
    SqlStatement Statement() const;

private:
    friend struct CheckedWrite;
    RowWrite(Kind kind, const SqlId& table, const SqlId& keyColumn);

    Kind kind_;
    SqlId table_;
    SqlId keyColumn_;
    Value key_;
    std::vector<SqlId> columns_;
    std::vector<Value> values_;
    QString select_;
    std::vector<Owner> owners_;
    enum class Expect { Nothing, Values, Stamps } expect_ = Expect::Nothing;
    std::vector<Value> expectedValues_;
    std::vector<QString> expectedStamps_;
};

// What the checked write saw: after Changed, the columns as stored now (values, or stamps when it
// compared stamps, in the write's column order); after an update checked by stamps that was Done,
// their stamps as written. After an insert,
// the new row's key, which the session's GetInsertedId() also gives.
struct WriteSeen {
    std::vector<Value> values;
    std::vector<QString> stamps;
    int64_t insertedId = 0;
};

WriteOutcome Write(Session& session, const RowWrite& write, WriteSeen* seen = nullptr);

// Checks, inside the caller's transaction, that each owner is still stored: Done, its `gone`
// outcome, or Failed when it can't be told.
WriteOutcome CheckOwners(Session& session, const std::vector<Owner>& owners);

} // namespace kit

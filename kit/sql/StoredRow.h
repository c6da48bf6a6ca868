#pragma once

#include "kit/sql/Sql.h"
#include "kit/sql/SqlId.h"

#include <QString>
#include <vector>

namespace kit {

class Session;

// How a write of a record that a window read earlier ended.
enum class WriteOutcome {
    Done,
    Failed,  // the session's last error says why
    Removed, // the row is no longer stored
    Changed, // another writer changed a column this write would set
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

// Runs an insert, update or delete that must change exactly one row. A write that changed none
// is Removed when the row is gone (`keyColumn` = `key` finds nothing) and Failed otherwise (a
// trigger ignored it), with the reason kept as the session's error. An insert gives no key.
WriteOutcome WriteOneRow(Session& session, const SqlStatement& statement, const SqlId& table,
                         const SqlId& keyColumn, const Value& key);
WriteOutcome InsertOneRow(Session& session, const SqlStatement& statement);

} // namespace kit

#pragma once

#include "kit/sql/Value.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace kit {

class Session;
class RowWrite;

// The change log: a file that has a CHANGE_LOG table gets, from every checked write and in its
// transaction, one row per changed column with the column's old and new stored values exactly
// as stored (an integer stays an integer, a text a text):
//   CHANGE_LOG(ID, CHANGED, ACTION_ID, TABLE_NAME, ROW_ID, COLUMN_NAME, OLD_VALUE, NEW_VALUE)
// An insert records every column (old NULL), the row's key column included; a delete records
// every column (new NULL); an update the columns whose stored value changed. Columns declared
// "blob" (a picture's bytes) are recorded only when their row is deleted, so that it can be put
// back. The rows of one thing the user did share one ACTION_ID (see ChangeAction).
namespace ChangeLog {

// Whether the file records changes; false also when it can't be told.
bool IsKept(Session& session);

// The columns of `table` as the file declares them: name, and whether declared "blob".
struct Column {
    QString name;
    bool blob = false;
};
const std::vector<Column>& ColumnsOf(Session& session, const QString& table);

// Before the write's statement: the old values of an update's or a delete's rows. `first` gets
// the first change-log ID this write may use.
bool Before(Session& session, const RowWrite& write, int64_t& first);
// After it: the new values of an update (or of the inserted row `insertedId`), and rows that did
// not change dropped.
bool After(Session& session, const RowWrite& write, int64_t first, int64_t insertedId);

// The number of the action a write belongs to, taken at its first write.
int64_t ActionId(Session& session);

} // namespace ChangeLog

// One thing the user did (an OK, a removal with its log and pictures, an import): every checked
// write on `session` while it lives is one action in the change log. Nested actions are part of
// the outermost one; a write outside any action is an action by itself.
class ChangeAction {
public:
    explicit ChangeAction(Session& session);
    ~ChangeAction();
    ChangeAction(const ChangeAction&) = delete;
    ChangeAction& operator=(const ChangeAction&) = delete;
    // The action's number once it has written; 0 before.
    int64_t Id() const;

private:
    Session& session_;
};

} // namespace kit

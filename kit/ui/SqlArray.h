#pragma once

#include "kit/sql/SqlId.h"
#include "kit/ui/ArrayCtrl.h"

#include <optional>
#include <vector>

namespace kit {

class Session;

// A grid bound to one table: it reads the table and writes each confirmed insertion, change and
// removal itself, each through the checked write in its own transaction under the write lock
// ("BEGIN IMMEDIATE;" / "COMMIT;", "ROLLBACK;" when it failed), showing the "Database error"
// window when a write fails.
class SqlArray : public ArrayCtrl {
    Q_OBJECT
public:
    explicit SqlArray(QWidget* parent = nullptr);
    using ArrayCtrl::AddColumn;
    using ArrayCtrl::AddKey;

    // The default session is used unless one is set here.
    void SetSession(Session& session) { session_ = &session; }
    void SetTable(const SqlId& table);
    void AddKey(const SqlId& key); // index 0, hidden
    Column& AddColumn(const SqlId& column, const QString& title, int width = 0);
    void SetOrderBy(const SqlId& column);
    void Appending(bool on = true) {
        appending_ = on;
        UpdateActions();
    }
    void Removing(bool on = true) {
        removing_ = on;
        UpdateActions();
    }
    void AskRemove(bool on = true) { askRemove_ = on; }

    // Confirms a row still being edited (a row whose write already failed is cancelled instead),
    // then empties the grid and reads every row of the table. When the select fails, at the
    // start or on the way, the grid stays empty, the user is told why, and the result is false.
    bool Query();
    // Query(), then the cursor back on the row whose key was current, if it is still there.
    bool ReQueryKeepCursor();

    void StartInsert();  // appends an empty row with its editors open; nothing is written yet
    void StartEditRow(); // the cursor row's editors open; nothing without a cursor
    bool ConfirmEdit();  // writes the edited row (insert, or update of the changed columns)
    void CancelRowEdit();
    // Asks "Do you really want to delete the selected <row name> ?" (OK / Cancel) when asking is on,
    // then deletes the cursor row from the table and the grid.
    void DoRemove();

    // The standard menu, which the grid has from the start: "Insert record", "Edit record",
    // "Delete record", with the row name in place of "record" (the rows' keys: Insert, Enter or F2,
    // Delete). Called again after a change of the row name.
    void StdBar();

protected:
    bool CommitEdit(int row) override;

private:
    bool WriteRow(int row);
    bool WriteNew(Session& db, int row);
    bool WriteChanges(Session& db, int row);
    Session* Db() const; // nullptr without any session

    Session* session_ = nullptr;
    std::optional<SqlId> table_;
    std::optional<SqlId> key_;
    int keyIndex_ = -1;
    int failedEdit_ = -1;                             // the edit whose write failed
    std::vector<std::pair<SqlId, int>> boundColumns_; // column and its value index
    std::optional<SqlId> orderBy_;
    bool appending_ = false;
    bool removing_ = false;
    bool askRemove_ = true;
};

} // namespace kit

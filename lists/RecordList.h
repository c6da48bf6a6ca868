#pragma once

#include "kit/sql/SqlCtrls.h"
#include "kit/sql/SqlId.h"
#include "kit/ui/SqlTableModel.h"

#include <QCoreApplication>
#include <QString>

namespace kit {
class Session;
class TableView;
} // namespace kit

// What the locations and origins lists share: a list that only reads and shows one table, whose
// rows the window writes itself through an editor's record binding. The editor writes on OK: a
// write that fails is reported with the connection's error text and returns false, so that the
// editor stays open with what was typed.
class RecordList {
    Q_DECLARE_TR_FUNCTIONS(RecordList)

public:
    // `noun` names one row in the failure messages ("location").
    RecordList(kit::Session& session, kit::TableView& view, const kit::SqlId& table, const QString& noun);

    kit::SqlTableModel& Model() { return model_; }
    // The key of the selected row; null when none is selected.
    kit::Value SelectedKey() const;
    // Reads the row with `key` into the binding's controls; false when the row is gone, or could
    // not be read (the user is then told why).
    bool Load(kit::SqlCtrls& binding, const kit::Value& key) const;
    // Inserts every bound column, reloads keeping the selection, then selects the new row.
    bool Insert(kit::SqlCtrls& binding);
    // Writes the changed columns of the row with `key` (checked against another writer's
    // changes), then reloads keeping the selection.
    bool Update(kit::SqlCtrls& binding, const kit::Value& key);
    // Insert() for a null key, else Update().
    bool Store(kit::SqlCtrls& binding, const kit::Value& key);
    // Deletes the row with `key`, then reloads; no row is selected afterwards.
    void Delete(const kit::Value& key);
    // Reads the table anew; the row with `key` is selected again when it is still there.
    void Reload(const kit::Value& key);

private:
    void Failed(const QString& failure) const;

    kit::Session& session_;
    kit::TableView& view_;
    kit::SqlId table_;
    QString noun_;
    kit::SqlTableModel model_;
};

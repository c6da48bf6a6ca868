#pragma once

#include "kit/sql/SqlId.h"
#include "kit/sql/Value.h"

#include <QAbstractTableModel>
#include <optional>
#include <vector>

namespace kit {

class Session;

// The rows of one table, for a QTableView: a hidden key and one column per bound table column.
// Qt::EditRole reads and writes a cell's value whole (a kit::Value), Qt::DisplayRole is its text,
// KeyRole the row's key on every column.
//
// Editing follows the view's edit of a row: the first setData() on a row keeps what it held, the
// values typed go into the row, and submit() (the view calls it once the row's edit is confirmed)
// writes that row through the one checked write, each in its own transaction: an insert for a row
// added with AddRow(), else an update of the changed columns checked against what was read. A
// write that fails tells the user why ("Database error", a row changed or removed meanwhile) and
// keeps the row as typed, still pending; revert() gives the row back what it had, and drops a row
// that was only being added.
class SqlTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int KeyRole = Qt::UserRole + 2;
    // A cell's whole text, where the display role gives only its first part (exports read it).
    static constexpr int WholeTextRole = Qt::UserRole + 1;

    SqlTableModel(Session& session, QObject* parent = nullptr);
    ~SqlTableModel() override;

    // Set-up.
    void SetTable(const SqlId& table) { table_ = table; }
    void SetKey(const SqlId& key) { key_ = key; }
    int AddColumn(const SqlId& column, const QString& title, bool editable = false);
    void SetOrderBy(const SqlId& column) { orderBy_ = column; }
    Session& Db() const { return session_; }

    // Confirms a pending row (a row whose write already failed is reverted instead), then reads
    // every row of the table, in the order of the last sort() if there was one. When the select
    // fails, at the start or on the way, the model stays empty, the user is told why ("The list
    // could not be read: …"), and the result is false.
    bool Query();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // By the texts the column shows, in the language's text order; equal texts keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // A cell's value and text, and a row's key.
    Value Get(int row, int column) const;
    virtual QString Text(int row, int column) const;
    Value Key(int row) const;
    int FindKey(const Value& key) const; // -1 when absent

    // The pending row: one being added or changed and not yet written.
    int AddRow(); // appends an empty pending row
    bool IsPending() const { return pending_.isValid(); }
    int PendingRow() const { return pending_.isValid() ? pending_.row() : -1; }
    bool IsPendingNew() const { return pendingNew_; }
    // Marks `row` pending without changing it (an edit opened on it).
    void BeginEdit(int row);

    // Writes the pending row; true when it is done (written, nothing to write, or dropped by
    // CheckRow()), false when the write failed and the row stays pending as typed.
    bool submit() override;
    void revert() override;

    // Deletes the row from the table and the model; false when the delete failed (the user was
    // told why). A row removed meanwhile goes from the model too.
    bool RemoveRow(int row);

signals:
    // A pending row's edit ended through submit(): written, unchanged, or dropped by CheckRow().
    void rowSettled();

protected:
    enum class WriteKind { Insert, Update, Delete };
    // Tells the user that a write failed: the "Database error" window unless overridden.
    virtual void WriteFailed(WriteKind kind);
    // Before the pending row is written: false drops it (the model reverts it) without a write.
    virtual bool CheckRow(int row);
    // Emits dataChanged for every column of the row.
    void RowChanged(int row);

private:
    struct Column {
        SqlId name;
        QString title;
        bool editable = false;
    };
    bool WriteRow(int row);
    bool WriteNew(int row);
    bool WriteChanges(int row);
    void EndPending();

    Session& session_;
    std::optional<SqlId> table_;
    std::optional<SqlId> key_;
    std::optional<SqlId> orderBy_;
    std::vector<Column> columns_;
    std::vector<std::vector<Value>> rows_; // the key, then one value per column
    QPersistentModelIndex pending_;
    bool pendingNew_ = false;
    bool pendingFailed_ = false;
    std::vector<Value> backup_; // the pending row as it was read
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

} // namespace kit

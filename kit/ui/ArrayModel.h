#pragma once

#include "kit/sql/Value.h"

#include <QAbstractTableModel>
#include <vector>

class QWidget;

namespace kit {

class ArrayCtrl;
class Display;

// The rows of one ArrayCtrl: a vector of value rows, one model column per visible grid column.
// A row holds every value index (hidden ones included); a cell that has a per-row control reads
// its value from that control, so the control and the row never disagree.
class ArrayModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Row {
        std::vector<Value> values;            // one per value index
        std::vector<const Display*> displays; // per visible column; empty unless a cell has its own
        std::vector<QWidget*> ctrls;          // per value index; empty unless the row has controls
    };

    // A cell's whole text, where the display role gives only its first part (exports read it).
    static constexpr int WholeTextRole = Qt::UserRole + 1;

    explicit ArrayModel(ArrayCtrl& grid);
    ~ArrayModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int Count() const { return static_cast<int>(rows_.size()); }
    Value Get(int row, int index) const;
    std::vector<Value> GetRow(int row) const;
    void Set(int row, int index, const Value& v);
    // The value a visible column shows (through its Convert), and that value as text.
    Value Shown(int row, int visibleColumn) const;
    QString ShownText(int row, int visibleColumn) const;
    const Display* DisplayAt(int row, int visibleColumn) const;
    void SetDisplay(int row, int visibleColumn, const Display* display);
    QWidget* CtrlAt(int row, int index) const;
    void SetCtrl(int row, int index, QWidget* ctrl);

    void Append(std::vector<Value>&& values);
    // Many rows at once: one reset when the model is empty, one insertion otherwise.
    void AppendRows(std::vector<std::vector<Value>>&& rows);
    void InsertRow(int at, std::vector<Value>&& values);
    void RemoveRow(int row); // deletes the row's controls
    void Clear();
    // Puts the rows in a new order: new position i gets the row that was at order[i].
    void Reorder(const std::vector<int>& order);

    // Set-up: a visible column or a hidden index was added to the grid.
    void BeginAddColumn(int at);
    void EndAddColumn();
    void WidenRows(int indexCount);
    void HeaderChanged(int visibleColumn);

private:
    void Fit(std::vector<Value>& values) const;
    void DeleteCtrls(Row& row);
    int VisibleColumnOf(int index) const;

    ArrayCtrl& grid_;
    std::vector<Row> rows_;
};

} // namespace kit

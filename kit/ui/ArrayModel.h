#pragma once

#include "kit/sql/Value.h"

#include <QAbstractTableModel>
#include <functional>
#include <vector>

namespace kit {

class Convert;
class Display;

// The rows of a grid and what it knows of its columns. A row is a vector of values, one per value
// index: hidden indices (a key, say) and one per visible column, in the order they were added.
// Model columns are the visible columns. Qt::EditRole reads and writes a cell's value whole
// (a kit::Value); Qt::DisplayRole is the value through the column's Convert, as text.
class ArrayModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString title;
        int index = 0; // the value index the column shows
        int width = 0; // its share of the grid's width; 0 counts as an average column
        const Convert* convert = nullptr;
        const Display* display = nullptr;
        std::function<QString(int row)> spoken; // what a reader hears instead of the shown text
        bool hidden = false;                    // kept with its values, shown by no view
    };

    // A cell's whole text, where the display role gives only its first part (exports read it).
    static constexpr int WholeTextRole = Qt::UserRole + 1;

    ArrayModel();
    ~ArrayModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Columns.
    int AddIndex();                                 // a hidden value index
    int AddColumn(const QString& title, int width); // the new visible column
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    int IndexCount() const { return indexCount_; }
    const Column& ColumnAt(int visibleColumn) const {
        return columns_.at(static_cast<size_t>(visibleColumn));
    }
    void SetWidth(int visibleColumn, int width);
    void SetConvert(int visibleColumn, const Convert* convert);
    void SetColumnDisplay(int visibleColumn, const Display* display);
    void SetSpoken(int visibleColumn, std::function<QString(int row)> spoken);
    void SetHidden(int visibleColumn, bool hidden);
    int VisibleColumnOf(int index) const; // -1 for a hidden index

    // Rows.
    int Count() const { return static_cast<int>(rows_.size()); }
    Value Get(int row, int index) const;
    const std::vector<Value>& GetRow(int row) const;
    void Set(int row, int index, const Value& v);
    // The value a visible column shows (through its Convert), and that value as text.
    Value Shown(int row, int visibleColumn) const;
    QString ShownText(int row, int visibleColumn) const;
    const Display* DisplayAt(int row, int visibleColumn) const;
    void SetDisplay(int row, int visibleColumn, const Display* display);

    void Append(std::vector<Value>&& values);
    // Many rows at once: one reset when the model is empty, one insertion otherwise.
    void AppendRows(std::vector<std::vector<Value>>&& rows);
    void InsertRow(int at, std::vector<Value>&& values);
    void RemoveRow(int row);
    void Clear();
    // Puts the rows in a new order: new position i gets the row that was at order[i].
    void Reorder(const std::vector<int>& order);

    // A cell's tool tip (Qt::ToolTipRole); none when unset or empty.
    std::function<QString(int row, int visibleColumn)> WhenToolTip;

private:
    struct Row {
        std::vector<Value> values;            // one per value index
        std::vector<const Display*> displays; // per visible column; empty unless a cell has its own
    };
    void Fit(std::vector<Value>& values) const;
    void WidenRows();

    std::vector<Column> columns_;
    int indexCount_ = 0;
    std::vector<Row> rows_;
};

} // namespace kit

#pragma once

#include "boards/PcbColumns.h"

#include <QAbstractTableModel>
#include <cstdint>
#include <functional>
#include <vector>

class PcbRows;

// The PCB list's rows as a table model: one row per board shown, read straight from the boards in
// memory (PcbRows) when the view asks for a cell, so that a list of any size costs one integer
// per row shown. Model columns are the columns the list has, in the order they were added; the
// view hides the optional ones the user took away.
class PcbListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        // A cell's whole text, where the display role gives only its first part (export and print
        // read it); the same role number the other grids use.
        WholeTextRole = Qt::UserRole + 1,
        IdRole = Qt::UserRole + 20, // the board's PCB.ID (every column)
        StateRole,                  // the name of the board's state (every column)
    };

    explicit PcbListModel(const PcbRows& rows, QObject* parent = nullptr);
    ~PcbListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Columns.
    int AddColumn(PcbColumns::Kind kind); // the new column
    const std::vector<PcbColumns::Kind>& Columns() const { return columns_; }
    int ColumnOf(PcbColumns::Kind kind) const; // -1 when the list does not have it

    // Rows: boards by their place in PcbRows, in the order shown.
    void SetBoards(std::vector<int> boards);
    const std::vector<int>& Boards() const { return boards_; }
    int BoardAt(int row) const { return boards_[static_cast<size_t>(row)]; }
    int64_t IdAt(int row) const;
    int RowOf(int64_t id) const; // -1 when not shown
    // Puts the rows in a new order: new row i shows the board that was at row order[i]. The
    // current row and the rows chosen stay with their boards.
    void Reorder(const std::vector<int>& order);
    void RemoveRow(int row);
    // The board's cells were read again: the view repaints them.
    void BoardChanged(int row);

    // The text column `column` shows for `row`, whole.
    QString Text(int row, int column) const;
    // A cell's tool tip (the log entry a search found, say); none when unset or empty.
    std::function<QString(int row, int column)> toolTip;

private:
    const PcbRows& rows_;
    std::vector<PcbColumns::Kind> columns_;
    std::vector<int> boards_;
};

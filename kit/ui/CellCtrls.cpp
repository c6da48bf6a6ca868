/*
 * Lays widgets over grid cells and keeps them in step with the model. Inserted rows and resets
 * create controls, removals and resets delete them. Values go both ways: a user's change travels
 * through WhenChanged and Changed() into the model, and a dataChanged from the model reaches the
 * control through Show(). The list of cells pairs each widget with a persistent index, which
 * follows its row. Nothing here listens to scrolling or resizing, so the grid's side has to call
 * Place() then.
 */
#include "kit/ui/CellCtrls.h"

#include "kit/sql/DataCtrl.h"
#include "kit/ui/ArrayCtrl.h"
#include "kit/ui/ArrayModel.h"

#include <QWidget>
#include <algorithm>
#include <climits>

namespace kit {

CellCtrls::CellCtrls(ArrayCtrl& grid) : grid_(grid) {
    ArrayModel& model = grid.Model();
    connect(&model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { Create(first, last); });
    // Dropped before the removal, while the indexes still hold their row numbers; afterwards they
    // would be invalid and match no range.
    connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { Drop(first, last); });
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, &CellCtrls::DropAll);
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { Create(0, INT_MAX); });
    connect(&model, &QAbstractItemModel::dataChanged, this, &CellCtrls::Show);
}

CellCtrls::~CellCtrls() = default; // the controls are children of the grid's viewport

void CellCtrls::SetCreator(int visibleColumn, Creator creator) {
    if (visibleColumn < 0)
        return;
    if (static_cast<int>(columns_.size()) <= visibleColumn)
        columns_.resize(visibleColumn + 1);
    columns_[visibleColumn].creator = std::move(creator);
    // Serves rows that are already there. Cells that have a control keep it, so a second creator
    // for the column only fills cells still without one.
    Create(0, INT_MAX);
}

// May come before SetCreator: the column entry is then made without a creator and gets no
// controls. Negative margins count as 0.
void CellCtrls::SetMargin(int visibleColumn, int pixels) {
    if (visibleColumn < 0)
        return;
    if (static_cast<int>(columns_.size()) <= visibleColumn)
        columns_.resize(visibleColumn + 1);
    columns_[visibleColumn].margin = std::max(0, pixels);
    Place();
}

bool CellCtrls::HasCreator(int visibleColumn) const {
    return visibleColumn >= 0 && visibleColumn < static_cast<int>(columns_.size()) &&
           columns_[visibleColumn].creator;
}

QWidget* CellCtrls::CtrlAt(int row, int visibleColumn) const {
    if (!HasCreator(visibleColumn))
        return nullptr;
    for (const Cell& cell : cells_)
        if (cell.at.row() == row && cell.at.column() == visibleColumn)
            return cell.ctrl;
    return nullptr;
}

void CellCtrls::Create(int fromRow, int toRow) {
    ArrayModel& model = grid_.Model();
    // INT_MAX thus means "to the end": with 3 rows it becomes 2, and with none -1, so that the
    // loop does not run.
    toRow = std::min(toRow, model.Count() - 1);
    bool any = false;
    for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
        if (!columns_[c].creator)
            continue;
        for (int r = std::max(0, fromRow); r <= toRow; ++r) {
            if (CtrlAt(r, c))
                continue;
            // A creator may return null to leave a cell bare; it is asked again the next time
            // Create() covers that row.
            QWidget* ctrl = columns_[c].creator(r);
            if (!ctrl)
                continue;
            any = true;
            // Reparenting hides a widget, so a new control shows only once Place() has run.
            ctrl->setParent(grid_.viewport());
            const QModelIndex at = model.index(r, c);
            cells_.push_back(Cell{at, ctrl});
            if (auto* bound = dynamic_cast<DataCtrl*>(ctrl)) {
                // The value goes in before the handler is set, so that loading it is not taken for
                // a change by the user. The handler replaces any that the creator has set.
                bound->SetData(at.data(Qt::EditRole).value<Value>());
                bound->WhenChanged = [this, ctrl] { Changed(ctrl); };
            }
        }
    }
    if (any)
        Place();
}

// Finds the cell by its widget, not by a row number kept from creation, since the row may have
// moved.
void CellCtrls::Changed(QWidget* ctrl) {
    for (const Cell& cell : cells_)
        if (cell.ctrl == ctrl && cell.at.isValid())
            if (auto* bound = dynamic_cast<DataCtrl*>(ctrl))
                grid_.Model().setData(cell.at, QVariant::fromValue(bound->GetData()), Qt::EditRole);
}

void CellCtrls::Show(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    for (const Cell& cell : cells_) {
        if (!cell.ctrl || cell.at.row() < topLeft.row() || cell.at.row() > bottomRight.row() ||
            cell.at.column() < topLeft.column() || cell.at.column() > bottomRight.column())
            continue;
        auto* bound = dynamic_cast<DataCtrl*>(cell.ctrl.data());
        const Value v = cell.at.data(Qt::EditRole).value<Value>();
        // Equal values are skipped, so a dataChanged that answers the control's own change does
        // not load it again.
        if (bound && !(bound->GetData() == v))
            bound->SetData(v);
    }
}

void CellCtrls::Drop(int first, int last) {
    auto going = [&](const Cell& cell) { return cell.at.row() >= first && cell.at.row() <= last; };
    for (Cell& cell : cells_)
        if (going(cell))
            delete cell.ctrl.data();
    cells_.erase(std::remove_if(cells_.begin(), cells_.end(), going), cells_.end());
}

void CellCtrls::DropAll() {
    for (Cell& cell : cells_)
        delete cell.ctrl.data();
    cells_.clear();
}

void CellCtrls::Place() {
    const QRect area = grid_.viewport()->rect();
    for (const Cell& cell : cells_) {
        if (!cell.ctrl)
            continue;
        const QRect rect = cell.at.isValid() ? grid_.visualRect(cell.at) : QRect();
        if (rect.isEmpty() || !rect.intersects(area)) {
            cell.ctrl->hide();
            continue;
        }
        // A cell of 100 by 20 pixels with margin 2 leaves the control 96 by 16. The entry exists,
        // since controls are made only for columns in the list, which never shrinks.
        const int m = columns_[cell.at.column()].margin;
        cell.ctrl->setGeometry(rect.adjusted(m, m, -m, -m));
        cell.ctrl->show();
    }
}

} // namespace kit

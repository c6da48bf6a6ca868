#pragma once

#include "kit/ui/RowAction.h"

#include <QList>
#include <QPersistentModelIndex>
#include <QTableView>
#include <vector>

class QAction;
class QMenu;

namespace kit {

// The table view every list of DUVO uses: whole rows chosen one at a time, one line per row, the
// columns sharing the width in proportions the user may drag. Its context menu is the view's
// QActions, whose keys work while the view has the focus and show beside them in the menu; the
// Menu key and Shift+F10 open it under the current row with its first item highlighted.
//
// A row is edited in place as a whole: EditRow() opens the delegates' editors on every editable
// cell of the row at once. Enter in an editor (or moving to another row) confirms the row through
// the model's submit(); a false submit() keeps the editors open with what was typed. Escape
// cancels through revert().
class TableView : public QTableView {
    Q_OBJECT
public:
    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;

    // A context-menu item, in the order added; connect its triggered() signal.
    QAction* AddRowAction(RowAction kind, const QString& text);
    QMenu& ContextMenu() const { return *menu_; }
    // Greys the items that need a row while there is none (the view does it on every change).
    void UpdateActions();

    // The current row, or -1 when no row is chosen.
    int CurrentRow() const;
    void SetCurrentRow(int row); // -1 chooses none

    // The columns' shares of the width ("189 80 82"), for as long as the user does not drag them.
    void SetColumnShares(const std::vector<int>& shares);
    std::vector<int> ColumnShares() const;

    bool EditRow(int row); // false without an editable cell
    bool IsEditing() const { return editRow_.isValid(); }
    int EditedRow() const { return editRow_.isValid() ? editRow_.row() : -1; }
    // The editor open on a cell of the edited row.
    QWidget* EditorAt(int column) const;
    bool SubmitRow();
    void RevertRow();

    // The view confirms an edited row itself, when the row is left (Qt would also submit the
    // model on every change of the current row, with no row in edit).
    void setSelectionModel(QItemSelectionModel* selectionModel) override;

signals:
    void rowEditStarted(int row);
    void rowEditEnded();

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void reset() override;

private:
    void ShowMenu(const QPoint& globalPos, bool fromKeyboard);
    void FitColumns();
    void SectionResized();
    void EndRowEdit();
    bool IsRowEditor(QWidget* editor) const;

    QMenu* menu_;
    QList<QAction*> needRow_;
    std::vector<int> shares_;
    bool fitting_ = false;
    bool changingRow_ = false;
    QPersistentModelIndex editRow_;
    std::vector<QPersistentModelIndex> editCells_;
};

} // namespace kit

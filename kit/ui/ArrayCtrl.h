#pragma once

#include "kit/sql/Value.h"
#include "kit/ui/ArrayMenu.h"

#include <QTableView>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace kit {

class ArrayModel;
class CellCtrls;
class Convert;
class Display;
class RowEditor;

// The grid: a table view over one ArrayModel (the rows as vectors of values, the hidden key,
// hidden values and one value per visible column, in the order they were added). Visible columns
// are counted from 0 among the visible ones; value indices count every index, hidden included.
// In-place editing is RowEditor's, per-row controls are CellCtrls'; the grid keeps the cursor,
// the order, the columns' widths and its context menu, whose items are QActions on the grid that
// also answer their keys while the grid has the focus.
class ArrayCtrl : public QTableView {
    Q_OBJECT
public:
    // A visible column as set up by its window.
    class Column {
    public:
        Column(ArrayCtrl& grid, int visibleColumn) : grid_(&grid), column_(visibleColumn) {}
        Column& Edit(QWidget& editor);
        Column& SetConvert(const Convert& convert);
        Column& SetDisplay(const Display& display);
        // Per-row controls filling the cell (a colour chooser, say); the creator is called for each
        // row with the row index and gets the new control (owned by the grid). See CellCtrls.
        Column& Ctrls(std::function<QWidget*(int row)> creator);
        Column& Margin(int pixels);
        // What a screen reader reads for the column's cell in a row, instead of the shown text.
        Column& Spoken(std::function<QString(int row)> text);
        std::function<void()> WhenHeaderClick;

        int GetIndex() const;
        QString GetTitle() const;
        bool IsHidden() const;

    private:
        ArrayCtrl* grid_;
        int column_;
    };

    explicit ArrayCtrl(QWidget* parent = nullptr);
    ~ArrayCtrl() override;

    // Set-up.
    int AddKey();   // hidden index, always index 0 when used
    int AddIndex(); // hidden index
    // Column widths are proportions: the visible columns share the grid's width in their ratio
    // (0 counts as an average column), as long as the user does not drag them otherwise.
    Column& AddColumn(const QString& title, int width = 0);
    Column& ColumnAt(int visibleColumn);
    int GetColumnCount() const;               // visible columns
    int GetIndexCount() const;                // every index
    void ColumnWidths(const QString& widths); // "346 82 81 82", visible columns in order
    // A hidden column keeps its values and its place; the others share the width without it.
    void HideColumn(int visibleColumn, bool hide);
    void SetDisplay(int row, int visibleColumn, const Display& display);
    void SetRowName(const QString& name) { rowName_ = name; }
    QString RowName() const { return rowName_; }

    // Rows.
    int GetCount() const;
    void Add(const std::vector<Value>& row); // missing values are null
    // Appends many rows in one step (a load of a whole table).
    void AddRows(std::vector<std::vector<Value>>&& rows);
    void Insert(int row, const std::vector<Value>& values);
    void Remove(int row);
    void Clear(); // every row goes; the cursor is lost
    Value Get(int row, int index) const;
    Value Get(int index) const { return Get(GetCursor(), index); } // of the cursor row
    void Set(int row, int index, const Value& v);
    std::vector<Value> GetRow(int row) const;
    // The text that visible column shows for a row (through its Convert).
    QString GetShownText(int row, int visibleColumn) const;
    Value GetKey() const { return Get(GetCursor(), 0); }
    int Find(const Value& v, int index = 0) const; // -1 when absent
    // The per-row control of a cell, if its column has them.
    QWidget* CtrlAt(int row, int visibleColumn) const;

    // Cursor (the current row; -1 for none).
    int GetCursor() const;
    bool IsCursor() const { return GetCursor() >= 0; }
    void SetCursor(int row);
    void KillCursor();
    bool FindSetCursor(const Value& v, int index = 0);

    // Sorting by the texts the column shows, in the language's text order; rows showing the same
    // text keep their order. A row being edited is accepted first; false when it is not.
    bool Sort(int visibleColumn, bool descending);
    // A header click: the same column reverses its direction, another becomes ascending.
    void ToggleSort(int visibleColumn);
    int GetSortColumn() const { return sortColumn_; } // -1 when unsorted
    bool IsSortDescending() const { return sortDescending_; }
    void SetSortMark(int visibleColumn, bool descending); // the header's mark only
    // Sorts again by the current sort column and direction, if any.
    void ReSort();

    // In-place editing (see RowEditor).
    bool StartEdit(int row = -1); // the cursor row by default; false without editors or row
    bool AcceptEdit();            // editors' values go into the row, then WhenAcceptEdit
    void CancelEdit();            // the row gets back what it had; a row appended for the edit goes
    bool IsEdit() const;
    int GetEditRow() const;
    bool IsEditingNewRow() const;
    // Appends an empty row and starts its edit.
    bool DoAppend();

    // The context menu, in the order added (see ArrayMenu).
    QAction& AddAction(RowAction kind, const QString& text, std::function<void()> run,
                       std::function<bool()> allowed = {});
    void ClearActions();
    // Greys and ungreys the items for the state of the moment; the grid does it on every change
    // of row or cursor, a window whose own rule changed calls it.
    void UpdateActions();
    // Chooses an item as a click in the open menu does; false when it is not there or greyed.
    bool ChooseMenuItem(const QString& text);
    // The items as shown: "-" for a separator, "[x] text" for a greyed item.
    QStringList MenuItems();
    // The menu the right click, the Menu key and Shift+F10 open.
    QMenu& ContextMenu() const;

    std::function<bool()> WhenAcceptEdit; // after an edit went into the row; false to keep editing
    std::function<void(int visibleColumn)> WhenHeaderClick; // after the column's own handler

    ArrayModel& Model() const { return *model_; }

signals:
    // An edit ended without going into the row (Escape, CancelEdit()).
    void editCancelled();

protected:
    // Called by AcceptEdit() once the editors' values are in the row and WhenAcceptEdit agreed;
    // false keeps the row in edit. The bound grid writes the row here.
    virtual bool CommitEdit(int row);
    // The row's values as they were when the edit started.
    const std::vector<Value>& EditBackup() const;
    // Changes at every StartEdit(), so that a caller can tell one edit from the next.
    int EditSerial() const;
    void ShowContextMenu(const QPoint& globalPos, bool fromKeyboard);

    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void HeaderClicked(int section);
    void FitColumns();
    void SectionResized();
    void ApplySortMark();
    void LayoutChanged();
    void PlaceCellWidgets();

    std::unique_ptr<ArrayModel> model_;
    std::unique_ptr<RowEditor> editor_; // goes before the viewport, handing the editors back
    std::unique_ptr<CellCtrls> ctrls_;
    std::unique_ptr<ArrayMenu> menu_;
    std::deque<Column> columns_;
    QString rowName_ = QStringLiteral("row");
    int sortColumn_ = -1;
    bool sortDescending_ = false;
    bool changingCursor_ = false;
    bool fitting_ = false;
    bool dying_ = false;
    int markColumn_ = -1;
    bool markDescending_ = false;
    bool settingMark_ = false;
};

} // namespace kit

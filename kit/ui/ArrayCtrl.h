#pragma once

#include "kit/sql/Value.h"
#include "kit/ui/Bar.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTableView>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace kit {

class Convert;
class Display;
class ArrayModel;

// The grid. Rows live in one table model as vectors of values ("indices"): the hidden key,
// hidden values and one value per visible column, in the order they were added. Visible columns
// are counted from 0 among the visible ones; value indices count every index, hidden included.
//
// In-place editing: a column given an editor (a widget that is also a DataCtrl, owned by the
// caller) shows it over its cell while the row is edited. Enter in an editor accepts the edit
// unless the editor consumes Enter itself (EditString::WhenEnter); Escape cancels it; moving to
// another row accepts it.
class ArrayCtrl : public QTableView {
    Q_OBJECT
public:
    class Column {
    public:
        Column& Edit(QWidget& editor);
        Column& SetConvert(const Convert& convert);
        Column& SetDisplay(const Display& display);
        // Per-row controls filling the cell (a colour chooser, say); the creator is called for each
        // row with the row index and gets the new control (owned by the grid). The grid puts the
        // cell's value into the control (DataCtrl) and takes it back when the control changes.
        Column& Ctrls(std::function<QWidget*(int row)> creator);
        Column& Margin(int pixels);
        std::function<void()> WhenHeaderClick;

        int GetIndex() const { return index; }
        QString GetTitle() const { return title; }
        bool IsHidden() const { return hidden; }

    private:
        friend class ArrayCtrl;
        friend class ArrayModel;
        ArrayCtrl* grid = nullptr;
        int index = 0;
        QString title;
        int width = 0;
        QPointer<QWidget> editor; // the caller's widget: it may go before the grid
        const Convert* convert = nullptr;
        const Display* display = nullptr;
        std::function<QWidget*(int)> creator;
        int margin = 2;
        bool hidden = false;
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
    const Column& ColumnAt(int visibleColumn) const {
        return columns_.at(static_cast<size_t>(visibleColumn));
    }
    int GetColumnCount() const;               // visible columns
    int GetIndexCount() const;                // every index
    void ColumnWidths(const QString& widths); // "346 82 81 82", visible columns in order
    void SetDisplay(int row, int visibleColumn, const Display& display);
    // A hidden column keeps its values and its place; the others share the width without it.
    void HideColumn(int visibleColumn, bool hide);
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

    // In-place editing.
    bool StartEdit(int row = -1); // the cursor row by default; false without editors or row
    bool AcceptEdit();            // editors' values go into the row, then WhenAcceptEdit
    void CancelEdit();            // the row gets back what it had; a row appended for the edit goes
    bool IsEdit() const { return editRow_ >= 0; }
    int GetEditRow() const { return editRow_; }
    bool IsEditingNewRow() const { return editNew_; }
    // Appends an empty row and starts its edit.
    bool DoAppend();

    // Events.
    MenuBuilder WhenBar;                  // context menu, built each time it opens
    std::function<void()> WhenLeftDouble; // double click (and Enter) on a row
    std::function<bool()> WhenAcceptEdit; // after an edit went into the row; false to keep editing
    std::function<void()> WhenCancelEdit;
    std::function<void()> WhenCursor;
    std::function<void(int visibleColumn)> WhenHeaderClick; // after the column's own handler
    // A cell's tool tip; none when unset or empty.
    std::function<QString(int row, int visibleColumn)> WhenToolTip;

    // Chooses an item of the context menu as the right click would build it.
    bool ChooseMenuItem(const QString& text);
    QStringList MenuItems() const;

    ArrayModel& Model() const { return *model_; }

protected:
    // Called by AcceptEdit() once the editors' values are in the row and WhenAcceptEdit agreed;
    // false keeps the row in edit. The bound grid writes the row here.
    virtual bool CommitEdit(int row);
    // The row's values as they were when the edit started.
    const std::vector<Value>& EditBackup() const { return editBackup_; }
    // Changes at every StartEdit(), so that a caller can tell one edit from the next.
    int EditSerial() const { return editSerial_; }
    void ShowContextMenu(const QPoint& globalPos);

    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ArrayModel;
    friend class Column;
    void PlaceEditors();
    void HideEditors();
    void EndEdit();
    void HeaderClicked(int section);
    void CreateCellCtrls(int fromRow);
    void SyncCellCtrls();
    void EditorAdded(QWidget& editor);
    void CtrlsAdded();
    void FitColumns();
    void SectionResized();
    void ApplySortMark();
    void LayoutChanged();
    bool IsEditor(QObject* o) const;
    bool KeyboardMenuJustShown() const;

    std::unique_ptr<ArrayModel> model_;
    std::deque<Column> columns_;
    int indexCount_ = 0;
    QString rowName_ = QStringLiteral("row");
    int sortColumn_ = -1;
    bool sortDescending_ = false;
    int editRow_ = -1;
    bool editNew_ = false;
    std::vector<Value> editBackup_;
    int editSerial_ = 0;
    bool changingCursor_ = false;
    bool fitting_ = false;
    bool dying_ = false;
    int markColumn_ = -1;
    bool markDescending_ = false;
    bool settingMark_ = false;
    QElapsedTimer keyboardMenu_;
};

} // namespace kit

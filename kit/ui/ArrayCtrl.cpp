/*
 * Joins a table model, a row editor, widgets laid over cells and a context menu into one grid on
 * top of QTableView. Many calls pass straight on to those parts; the grid itself keeps the column
 * proportions, the sort order with its header mark, and the rule that a refused edit holds the
 * cursor on its row. Changes of rows, scrolling and resizing all end in PlaceCellWidgets(), which
 * puts the editor and the cell widgets back in place. The flags fitting_, settingMark_ and
 * changingCursor_ mark the grid's own changes, so that its handlers do not take them for the
 * user's.
 */
#include "kit/ui/ArrayCtrl.h"

#include "kit/ui/ArrayDelegate.h"
#include "kit/ui/ArrayModel.h"
#include "kit/ui/CellCtrls.h"
#include "kit/ui/RowEditor.h"

#include <QApplication>
#include <QCollator>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>
#include <numeric>

namespace kit {

namespace {

// Value's own comparison looks at the kind too, so the integer 3 and the double 3.0 differ there.
// Here two numbers are compared as doubles and match.
bool SameValue(const Value& a, const Value& b) {
    if (a.IsNumber() && b.IsNumber())
        return a.ToDouble() == b.ToDouble();
    return a == b;
}

// The key as a shortcut sees it: the keypad's Enter is Enter.
QKeySequence KeyOf(const QKeyEvent& event) {
    return QKeySequence(
        QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(event.key())));
}

// Qt gives the main key and the keypad's key different codes.
bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// ---- Column ----

ArrayCtrl::Column& ArrayCtrl::Column::Edit(QWidget& editor) {
    grid_->editor_->SetEditor(column_, editor);
    return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::SetConvert(const Convert& convert) {
    grid_->model_->SetConvert(column_, &convert);
    return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::SetDisplay(const Display& display) {
    grid_->model_->SetColumnDisplay(column_, &display);
    return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::Ctrls(std::function<QWidget*(int row)> creator) {
    grid_->ctrls_->SetCreator(column_, std::move(creator));
    return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::Margin(int pixels) {
    grid_->ctrls_->SetMargin(column_, pixels);
    return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::Spoken(std::function<QString(int row)> text) {
    grid_->model_->SetSpoken(column_, std::move(text));
    return *this;
}

// A column's place in the grid and the index of its value in a row are two numbers: Get(), Set()
// and Find() take this index, while Sort() and GetShownText() take the visible column.
int ArrayCtrl::Column::GetIndex() const {
    return grid_->model_->ColumnAt(column_).index;
}

QString ArrayCtrl::Column::GetTitle() const {
    return grid_->model_->ColumnAt(column_).title;
}

bool ArrayCtrl::Column::IsHidden() const {
    return grid_->model_->ColumnAt(column_).hidden;
}

// ---- Set-up ----

ArrayCtrl::ArrayCtrl(QWidget* parent) : QTableView(parent), model_(std::make_unique<ArrayModel>()) {
    setModel(model_.get());
    editor_ = std::make_unique<RowEditor>(*this);
    // The editor calls back into the grid through these hooks. With no WhenAcceptEdit set, an edit
    // is accepted without asking.
    editor_->Commit = [this](int row) { return CommitEdit(row); };
    editor_->WhenAccept = [this] { return !WhenAcceptEdit || WhenAcceptEdit(); };
    editor_->WhenCancel = [this] { emit editCancelled(); };
    ctrls_ = std::make_unique<CellCtrls>(*this);
    menu_ = std::make_unique<ArrayMenu>(*this);
    setItemDelegate(new ArrayDelegate(*this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own cell editors stay shut; editing goes through the RowEditor, by way of StartEdit()
    // or DoAppend().
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next widget instead of walking through the cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // Fixed row heights: nothing is measured per row, so a load of any size shows at once.
    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 8);

    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStretchLastSection(false);
    // The same least width that FitColumns() gives a section.
    header->setMinimumSectionSize(8);
    connect(header, &QHeaderView::sectionClicked, this, &ArrayCtrl::HeaderClicked);
    connect(header, &QHeaderView::sectionResized, this, &ArrayCtrl::SectionResized);
    // The header flips its own mark on a click; the mark shows the grid's order, nothing else.
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this] {
        if (!settingMark_)
            ApplySortMark();
    });

    // Connected after setModel(), and Qt calls slots in the order they were connected: the view
    // has dealt with the change before the widgets are placed by its geometry.
    connect(model_.get(), &QAbstractItemModel::rowsInserted, this, &ArrayCtrl::LayoutChanged);
    connect(model_.get(), &QAbstractItemModel::rowsRemoved, this, &ArrayCtrl::LayoutChanged);
    connect(model_.get(), &QAbstractItemModel::layoutChanged, this, &ArrayCtrl::LayoutChanged);
    connect(model_.get(), &QAbstractItemModel::modelReset, this, &ArrayCtrl::LayoutChanged);
}

// The order matters: dying_ silences the cursor hooks, the editor goes while the model is still
// attached, and the view lets go of the model before the member owning it is destroyed.
ArrayCtrl::~ArrayCtrl() {
    dying_ = true;
    editor_.reset();
    setModel(nullptr);
}

int ArrayCtrl::AddKey() {
    return AddIndex();
}

int ArrayCtrl::AddIndex() {
    return model_->AddIndex();
}

ArrayCtrl::Column& ArrayCtrl::AddColumn(const QString& title, int width) {
    columns_.emplace_back(*this, model_->AddColumn(title, width));
    FitColumns();
    return columns_.back();
}

// A column out of range throws; a negative one becomes a huge size_t and throws as well.
ArrayCtrl::Column& ArrayCtrl::ColumnAt(int visibleColumn) {
    return columns_.at(static_cast<size_t>(visibleColumn));
}

int ArrayCtrl::GetColumnCount() const {
    return model_->ColumnCount();
}

int ArrayCtrl::GetIndexCount() const {
    return model_->IndexCount();
}

// The numbers are proportions, not pixels. Extra ones are ignored and columns without one keep
// theirs; a part that is no number reads as 0, which FitColumns() treats as a column of average
// width.
void ArrayCtrl::ColumnWidths(const QString& widths) {
    const QStringList parts = widths.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size() && i < GetColumnCount(); ++i)
        model_->SetWidth(i, parts[i].toInt());
    FitColumns();
}

void ArrayCtrl::SetDisplay(int row, int visibleColumn, const Display& display) {
    model_->SetDisplay(row, visibleColumn, &display);
}

void ArrayCtrl::HideColumn(int visibleColumn, bool hide) {
    if (visibleColumn < 0 || visibleColumn >= GetColumnCount())
        return;
    // The hidden state is kept twice: the model's flag is what FitColumns() and IsHidden() read,
    // the view's is what hides the section.
    model_->SetHidden(visibleColumn, hide);
    setColumnHidden(visibleColumn, hide);
    FitColumns();
}

// Shares the viewport's width among the shown columns by weight. Widths 10, 30 and 0 in 300
// pixels: the average of the given ones is 20, the weights add up to 60, so the columns get 50,
// 150 and the remaining 100.
void ArrayCtrl::FitColumns() {
    const int total = viewport()->width();
    const int n = GetColumnCount();
    if (n == 0 || total <= 0)
        return;
    // Hidden columns take no share of the width.
    int lastShown = -1;
    double given = 0;
    int counted = 0;
    for (int i = 0; i < n; ++i) {
        if (model_->ColumnAt(i).hidden)
            continue;
        lastShown = i;
        if (model_->ColumnAt(i).width > 0) {
            given += model_->ColumnAt(i).width;
            ++counted;
        }
    }
    if (lastShown < 0)
        return;
    // When no shown column has a width, 100 for each makes the shares equal.
    const double average = counted ? given / counted : 100.0;
    std::vector<double> weights;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const int width = model_->ColumnAt(i).width;
        // Hidden columns get a weight of 0 instead of being skipped, so that weights[i] still
        // belongs to column i.
        weights.push_back(model_->ColumnAt(i).hidden ? 0 : width > 0 ? width : average);
        sum += weights.back();
    }
    // resizeSection() comes back through SectionResized(); without the flag these pixel sizes
    // would be stored as if the user had dragged them.
    fitting_ = true;
    int x = 0;
    for (int i = 0; i < n; ++i) {
        if (model_->ColumnAt(i).hidden)
            continue;
        const bool last = i == lastShown;
        // The last shown column takes what is left, so rounding leaves no gap at the right edge.
        const int size = last ? total - x : static_cast<int>(std::lround(total * weights[i] / sum));
        horizontalHeader()->resizeSection(i, std::max(size, 8));
        x += size;
    }
    fitting_ = false;
}

// After a drag the pixel sizes of the shown columns become their weights, which works because
// FitColumns() only looks at proportions. They are stored as at least 1, since 0 would mean no
// width given. Hidden columns keep their old weight.
void ArrayCtrl::SectionResized() {
    if (!fitting_) {
        // The user dragged a column: keep the new proportions for later resizes of the grid.
        for (int i = 0; i < GetColumnCount(); ++i)
            if (!model_->ColumnAt(i).hidden)
                model_->SetWidth(i, std::max(1, horizontalHeader()->sectionSize(i)));
    }
    PlaceCellWidgets();
}

// ---- Rows ----

int ArrayCtrl::GetCount() const {
    return model_->Count();
}

void ArrayCtrl::Add(const std::vector<Value>& row) {
    model_->Append(std::vector<Value>(row));
}

// Takes over the caller's rows, where Add() and Insert() work on a copy.
void ArrayCtrl::AddRows(std::vector<std::vector<Value>>&& rows) {
    model_->AppendRows(std::move(rows));
}

void ArrayCtrl::Insert(int row, const std::vector<Value>& values) {
    model_->InsertRow(row, std::vector<Value>(values));
}

void ArrayCtrl::Remove(int row) {
    model_->RemoveRow(row);
}

void ArrayCtrl::Clear() {
    model_->Clear();
}

Value ArrayCtrl::Get(int row, int index) const {
    return model_->Get(row, index);
}

void ArrayCtrl::Set(int row, int index, const Value& v) {
    model_->Set(row, index, v);
}

std::vector<Value> ArrayCtrl::GetRow(int row) const {
    return model_->GetRow(row);
}

QString ArrayCtrl::GetShownText(int row, int visibleColumn) const {
    return model_->ShownText(row, visibleColumn);
}

// Goes through the rows from the top, so among duplicates the first wins. A null value, which an
// empty text also is, finds the first row holding null.
int ArrayCtrl::Find(const Value& v, int index) const {
    for (int r = 0; r < GetCount(); ++r)
        if (SameValue(model_->Get(r, index), v))
            return r;
    return -1;
}

QWidget* ArrayCtrl::CtrlAt(int row, int visibleColumn) const {
    return ctrls_ ? ctrls_->CtrlAt(row, visibleColumn) : nullptr;
}

// ---- Cursor ----

int ArrayCtrl::GetCursor() const {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return -1;
    return current.row();
}

void ArrayCtrl::SetCursor(int row) {
    // A row out of range clears the cursor, so SetCursor(-1) does the same as KillCursor().
    // Without columns there is no valid index to make current.
    if (row < 0 || row >= GetCount() || GetColumnCount() == 0) {
        KillCursor();
        return;
    }
    const QModelIndex i = model_->index(row, 0);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
}

// Qt keeps the selection and the current index apart. Clearing just the selection would leave the
// arrow keys starting from the old row.
void ArrayCtrl::KillCursor() {
    selectionModel()->clearSelection();
    selectionModel()->clearCurrentIndex();
}

bool ArrayCtrl::FindSetCursor(const Value& v, int index) {
    const int row = Find(v, index);
    if (row < 0)
        return false;
    SetCursor(row);
    return true;
}

void ArrayCtrl::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (dying_)
        return;
    // The flag stops cursor moves made during AcceptEdit(), or by the return to the edited row,
    // from starting a second accept inside this one.
    if (!changingCursor_ && IsEdit() && current.isValid() && current.row() != GetEditRow()) {
        // Moving to another row accepts the edit; a refused edit keeps the cursor on its row.
        changingCursor_ = true;
        // Goes back only if the edit is still open after the refusal; otherwise there is no row to
        // return to.
        if (!AcceptEdit() && IsEdit())
            SetCursor(GetEditRow());
        changingCursor_ = false;
    }
    UpdateActions();
}

void ArrayCtrl::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    if (!dying_)
        UpdateActions();
}

void ArrayCtrl::focusInEvent(QFocusEvent* event) {
    // Qt makes the first row current when an empty-handed view gets the focus; here focus alone
    // selects nothing, and the first arrow key goes to the first row.
    const bool hadCurrent = currentIndex().isValid();
    QTableView::focusInEvent(event);
    // Undone only if nothing was current before and the row is not selected, so a cursor set
    // earlier survives. NoUpdate below drops the current index and leaves the selection alone.
    if (!hadCurrent && currentIndex().isValid() && GetCursor() < 0) {
        changingCursor_ = true;
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        changingCursor_ = false;
    }
}

// ---- Sorting ----

bool ArrayCtrl::Sort(int visibleColumn, bool descending) {
    if (visibleColumn < 0 || visibleColumn >= GetColumnCount())
        return false;
    // An open edit has to end first, because reordering would move its row away from under the
    // editor. If it is refused, nothing is sorted.
    if (IsEdit() && !AcceptEdit())
        return false;
    const int n = GetCount();
    // One sort key per row, made once: the comparisons then never convert or collate again.
    QCollator collator;
    std::vector<QCollatorSortKey> keys;
    keys.reserve(n);
    // Rows are ordered by the text they show, not by the stored value, so plain "10" comes before
    // "9".
    for (int r = 0; r < n; ++r)
        keys.push_back(collator.sortKey(model_->ShownText(r, visibleColumn)));
    // Holds the old row numbers in their new order: the texts c, a, b give 1, 2, 0.
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = keys[a].compare(keys[b]);
        // Descending turns the comparison round instead of reversing the result, so rows with
        // equal text keep their order in both directions.
        return descending ? c > 0 : c < 0;
    });
    model_->Reorder(order);
    sortColumn_ = visibleColumn;
    sortDescending_ = descending;
    SetSortMark(visibleColumn, descending);
    return true;
}

// The sorted column turns round, another one starts ascending. Sort() stores the new direction
// only when it succeeds, so a refused edit does not flip it.
void ArrayCtrl::ToggleSort(int visibleColumn) {
    Sort(visibleColumn, visibleColumn == sortColumn_ ? !sortDescending_ : false);
}

// The mark is kept apart from sortColumn_, so it can show an order the rows already came in
// without sorting them. A negative column removes it.
void ArrayCtrl::SetSortMark(int visibleColumn, bool descending) {
    markColumn_ = visibleColumn;
    markDescending_ = descending;
    ApplySortMark();
}

void ArrayCtrl::ApplySortMark() {
    // setSortIndicator() emits sortIndicatorChanged, whose handler would call this method again.
    settingMark_ = true;
    QHeaderView* header = horizontalHeader();
    if (markColumn_ < 0) {
        header->setSortIndicatorShown(false);
        header->setSortIndicator(-1, Qt::AscendingOrder);
    } else {
        header->setSortIndicatorShown(true);
        header->setSortIndicator(markColumn_, markDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    settingMark_ = false;
}

void ArrayCtrl::ReSort() {
    if (sortColumn_ >= 0)
        Sort(sortColumn_, sortDescending_);
}

// A click sorts nothing by itself: that is left to the handlers, the column's own first and then
// the grid's.
void ArrayCtrl::HeaderClicked(int section) {
    if (section >= 0 && section < GetColumnCount() && columns_[section].WhenHeaderClick) {
        // Called through a copy, since a handler that replaces WhenHeaderClick would otherwise
        // destroy itself while running.
        auto handler = columns_[section].WhenHeaderClick;
        handler();
    }
    if (WhenHeaderClick)
        WhenHeaderClick(section);
    // Comes last, so that a mark set by a handler is the one shown.
    ApplySortMark();
}

// ---- In-place editing ----

bool ArrayCtrl::StartEdit(int row) {
    return editor_->Start(row < 0 ? GetCursor() : row);
}

bool ArrayCtrl::AcceptEdit() {
    return editor_->Accept();
}

void ArrayCtrl::CancelEdit() {
    editor_->Cancel();
}

// Qt's hooks can ask this before the constructor has made the editor and after the destructor has
// dropped it, hence the null test.
bool ArrayCtrl::IsEdit() const {
    return editor_ && editor_->IsEdit();
}

int ArrayCtrl::GetEditRow() const {
    return editor_ ? editor_->Row() : -1;
}

bool ArrayCtrl::IsEditingNewRow() const {
    return editor_ && editor_->IsNewRow();
}

bool ArrayCtrl::DoAppend() {
    return editor_->Append();
}

// The plain answer to the editor's Commit hook: it ignores the row and lets the edit through.
bool ArrayCtrl::CommitEdit(int) {
    return true;
}

const std::vector<Value>& ArrayCtrl::EditBackup() const {
    return editor_->Backup();
}

int ArrayCtrl::EditSerial() const {
    return editor_->Serial();
}

// A change of rows can move the cells under the widgets and also alter which menu items apply.
void ArrayCtrl::LayoutChanged() {
    PlaceCellWidgets();
    UpdateActions();
}

void ArrayCtrl::PlaceCellWidgets() {
    // The grid resizes itself while it is made and while it goes.
    if (editor_)
        editor_->Place();
    if (ctrls_)
        ctrls_->Place();
}

// ---- Context menu and keys ----

QAction& ArrayCtrl::AddAction(RowAction kind, const QString& text, std::function<void()> run,
                              std::function<bool()> allowed) {
    return menu_->Add(kind, text, std::move(run), std::move(allowed));
}

void ArrayCtrl::ClearActions() {
    menu_->Clear();
}

void ArrayCtrl::UpdateActions() {
    if (menu_)
        menu_->Update();
}

bool ArrayCtrl::ChooseMenuItem(const QString& text) {
    return menu_->Choose(text);
}

QStringList ArrayCtrl::MenuItems() {
    return menu_->Items();
}

QMenu& ArrayCtrl::ContextMenu() const {
    return menu_->Menu();
}

void ArrayCtrl::ShowContextMenu(const QPoint& globalPos, bool fromKeyboard) {
    menu_->Popup(globalPos, fromKeyboard);
}

bool ArrayCtrl::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) {
        // The items' rules may hang on more than the cursor: the shortcut sees them as they are now.
        UpdateActions();
        // While a row is edited, Enter and Escape end the edit, and the items' keys do nothing.
        auto* key = static_cast<QKeyEvent*>(e);
        if (IsEdit() &&
            (IsEnter(key->key()) || key->key() == Qt::Key_Escape || menu_->IsItemKey(KeyOf(*key)))) {
            // Accepting a ShortcutOverride makes Qt send the key as an ordinary key press instead
            // of firing a shortcut. keyPressEvent() then ends the edit on Enter or Escape.
            e->accept();
            return true;
        }
    }
    return QTableView::event(e);
}

void ArrayCtrl::contextMenuEvent(QContextMenuEvent* event) {
    if (menu_->IsEmpty()) {
        // With no items the event goes on to the parent widget, which may have a menu of its own.
        event->ignore();
        return;
    }
    event->accept();
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QModelIndex at = indexAt(event->pos());
        // The cursor moves before the menu opens, so the items see the row under the pointer. A
        // click on empty space leaves the cursor where it was.
        if (at.isValid() && at.row() != GetCursor())
            SetCursor(at.row());
        ShowContextMenu(event->globalPos(), false);
        return;
    }
    // From the keyboard (the platform turns the Menu key into this event; Shift+F10 comes here
    // too): under the current row, its first item highlighted so that Enter runs it.
    const int row = GetCursor();
    const QRect cell = row >= 0 ? visualRect(model_->index(row, 0)) : QRect();
    // Without a cursor, or when the cell has no rectangle, the menu opens at the viewport's top
    // left corner.
    ShowContextMenu(viewport()->mapToGlobal(cell.isValid() ? cell.bottomLeft() : QPoint(0, 0)), true);
}

void ArrayCtrl::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // The keypad's Enter carries a modifier of its own; with it left in, that key would not count
    // as plain.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool plain = mods == Qt::NoModifier;
    if (IsEdit() && plain && key == Qt::Key_Escape) {
        CancelEdit();
        return;
    }
    // The key is used up even when the edit is refused, so it cannot go on and press the window's
    // default button.
    if (IsEdit() && plain && IsEnter(key)) {
        AcceptEdit();
        return;
    }
    if (key == Qt::Key_F10 && mods == Qt::ShiftModifier) {
        // The empty positions do no harm: for a keyboard event contextMenuEvent() works out the
        // place from the cursor.
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QPoint(), event->modifiers());
        contextMenuEvent(&menu);
        return;
    }
    // An item's key reaches the grid itself when the shortcut did not take it (the window is not
    // the active one, say): the same items answer it.
    if (!IsEdit() && menu_->RunKey(KeyOf(*event)))
        return;
    if (!IsEdit() && plain && IsEnter(key)) {
        event->ignore(); // on to the window's default button
        return;
    }
    QTableView::keyPressEvent(event);
}

void ArrayCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && at.isValid()) {
        // The clicked row becomes the cursor before RunEdit(). Other buttons and clicks beside the
        // rows are left to Qt.
        if (at.row() != GetCursor())
            SetCursor(at.row());
        event->accept();
        menu_->RunEdit();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void ArrayCtrl::scrollContentsBy(int dx, int dy) {
    // The base class scrolls first, so the widgets are placed by the new positions.
    QTableView::scrollContentsBy(dx, dy);
    PlaceCellWidgets();
}

void ArrayCtrl::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // FitColumns() may resize nothing, and then no section signal arrives; the widgets are
    // therefore placed once more in any case.
    FitColumns();
    PlaceCellWidgets();
}

} // namespace kit

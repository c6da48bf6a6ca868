/*
 * Shows a model's rows as whole lines and runs the in-place edit of one row at a time. EditRow()
 * opens the editors and records them in editRow_ and editCells_; SubmitRow() and RevertRow() then
 * end the edit through EndRowEdit(), while a model reset clears that state itself. Two flags mark
 * what the view does on its own: fitting_ keeps FitColumns() from being taken for a user's drag,
 * changingRow_ keeps a cursor move from submitting the row. Menu, keys and double click share one
 * set of actions, greyed by CurrentRow().
 */
#include "kit/ui/TableView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// The key as a shortcut sees it: the keypad's Enter is Enter.
QKeySequence KeyOf(const QKeyEvent& event) {
    return QKeySequence(
        QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(event.key())));
}

// RowAction::Other gets an empty list, so such an item has no key and answers only to the menu.
QList<QKeySequence> KeysOf(RowAction kind) {
    switch (kind) {
    case RowAction::Add:
        return {QKeySequence(Qt::Key_Insert)};
    case RowAction::Edit:
        // Enter first: it is the key the menu shows.
        return {QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_F2)};
    case RowAction::Remove:
        return {QKeySequence(Qt::Key_Delete)};
    case RowAction::Other:
        break;
    }
    return {};
}

// Reads back the number AddRowAction() put in the action's data; an action added to the view
// without data reads as 0.
RowAction KindOf(const QAction* action) {
    return static_cast<RowAction>(action->data().toInt());
}

} // namespace

TableView::TableView(QWidget* parent) : QTableView(parent), menu_(new QMenu(this)) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own triggers would open a single cell; a row is opened as a whole, by EditRow().
    setEditTriggers(QAbstractItemView::NoEditTriggers);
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
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStretchLastSection(false);
    // The same floor of 8 pixels that FitColumns() applies.
    header->setMinimumSectionSize(8);
    // Fires for FitColumns()' own resizes as well, which SectionResized() tells apart by fitting_.
    connect(header, &QHeaderView::sectionResized, this, &TableView::SectionResized);
    connect(menu_, &QMenu::aboutToShow, this, &TableView::UpdateActions);
}

TableView::~TableView() = default;

// The action goes both to the view, where its keys work and keyPressEvent() and
// mouseDoubleClickEvent() look for it, and to the menu.
QAction* TableView::AddRowAction(RowAction kind, const QString& text) {
    auto* action = new QAction(text, this);
    action->setData(static_cast<int>(kind));
    action->setShortcuts(KeysOf(kind));
    // The keys count only while the view itself has the focus: Delete typed in an open cell editor
    // must not remove the row.
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    addAction(action);
    menu_->addAction(action);
    if (kind == RowAction::Edit || kind == RowAction::Remove)
        needRow_ << action;
    UpdateActions();
    return action;
}

// Sets the Edit and Remove items outright, so an enabled state that a caller gives one of them
// lasts only until the next call.
void TableView::UpdateActions() {
    const bool row = CurrentRow() >= 0;
    for (QAction* a : std::as_const(needRow_))
        a->setEnabled(row);
}

// Needs a current index whose row is also selected. Qt can have a current cell with nothing
// selected, and that counts as no row here.
int TableView::CurrentRow() const {
    if (!selectionModel())
        return -1;
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return -1;
    return current.row();
}

// A row out of range, or a model without columns, clears both the selection and the current index.
void TableView::SetCurrentRow(int row) {
    if (!model() || !selectionModel())
        return;
    if (row < 0 || row >= model()->rowCount() || model()->columnCount() == 0) {
        selectionModel()->clearSelection();
        selectionModel()->clearCurrentIndex();
        return;
    }
    const QModelIndex at = model()->index(row, 0);
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(at);
}

// ---- columns ----

void TableView::SetColumnShares(const std::vector<int>& shares) {
    shares_ = shares;
    FitColumns();
}

// These are widths in pixels, not the numbers given to SetColumnShares(); they can be handed back
// to it, as only the proportions matter. A hidden column gives 0, which counts there as no share
// of its own.
std::vector<int> TableView::ColumnShares() const {
    std::vector<int> out;
    for (int i = 0; model() && i < model()->columnCount(); ++i)
        out.push_back(horizontalHeader()->sectionSize(i));
    return out;
}

// Splits the viewport's width by weight. Shares 189, 80 and 82 (sum 351) in 702 pixels give 378
// and 160, and the last column takes the remaining 164.
void TableView::FitColumns() {
    const int n = model() ? model()->columnCount() : 0;
    const int total = viewport()->width();
    if (n == 0 || total <= 0)
        return;
    // With shares 200, 0 and 100, given is 300 and counted 2, so the middle column weighs 150.
    // With no positive share at all, every visible column weighs 100 and they come out equal.
    double given = 0;
    int counted = 0;
    for (int i = 0; i < n && i < static_cast<int>(shares_.size()); ++i)
        if (shares_[static_cast<size_t>(i)] > 0) {
            given += shares_[static_cast<size_t>(i)];
            ++counted;
        }
    // A column without a share of its own counts as an average one.
    const double average = counted ? given / counted : 100.0;
    std::vector<double> weights;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const int share = i < static_cast<int>(shares_.size()) ? shares_[static_cast<size_t>(i)] : 0;
        weights.push_back(isColumnHidden(i) ? 0 : share > 0 ? share : average);
        sum += weights.back();
    }
    if (sum <= 0)
        return;
    // The last visible column takes what is left, so rounding leaves no gap: three equal columns
    // in 100 pixels become 33, 33 and 34.
    int last = n - 1;
    while (last > 0 && isColumnHidden(last))
        --last;
    // resizeSection() emits sectionResized at once; without the flag each fit would replace the
    // shares by rounded pixels, and the proportions would drift.
    fitting_ = true;
    int x = 0;
    for (int i = 0; i < n; ++i) {
        if (isColumnHidden(i))
            continue;
        const int size = i == last
                             ? total - x
                             : static_cast<int>(std::lround(total * weights[static_cast<size_t>(i)] / sum));
        horizontalHeader()->resizeSection(i, std::max(size, 8));
        x += size;
    }
    fitting_ = false;
}

void TableView::SectionResized() {
    if (fitting_ || !model())
        return;
    // The user dragged a column: the new proportions hold for later resizes of the view.
    shares_.clear();
    for (int i = 0; i < model()->columnCount(); ++i)
        shares_.push_back(std::max(1, horizontalHeader()->sectionSize(i)));
}

void TableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    FitColumns();
}

// ---- editing a row ----

bool TableView::EditRow(int row) {
    if (!model() || row < 0 || row >= model()->rowCount())
        return false;
    // Opening the row already in edit changes nothing. Another row's edit must be confirmed first,
    // and if that is refused, it stays open and this one is not started.
    if (IsEditing()) {
        if (row == EditedRow())
            return true;
        if (!SubmitRow())
            return false;
    }
    // Gathered before the cursor moves, so a row without an editable cell leaves it where it was.
    std::vector<QPersistentModelIndex> cells;
    for (int c = 0; c < model()->columnCount(); ++c) {
        const QModelIndex at = model()->index(row, c);
        if (model()->flags(at) & Qt::ItemIsEditable)
            cells.emplace_back(at);
    }
    if (cells.empty())
        return false;
    changingRow_ = true;
    SetCurrentRow(row);
    changingRow_ = false;
    // Set after the cursor has moved: from here on IsEditing() is true, and leaving the row
    // submits it.
    editRow_ = model()->index(row, 0);
    // Recorded before the editors open, because closeEditor() recognises a row's editor by this
    // list.
    editCells_ = cells;
    QWidget* previous = nullptr;
    QWidget* first = nullptr;
    // Chains the editors in column order for Tab; a cell for which no editor came up is skipped.
    for (const QPersistentModelIndex& cell : editCells_) {
        openPersistentEditor(cell);
        QWidget* editor = indexWidget(cell);
        if (!editor)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, editor);
        previous = editor;
        if (!first)
            first = editor;
    }
    if (first)
        first->setFocus();
    // Comes last, when EditorAt() already finds the editors.
    emit rowEditStarted(row);
    return true;
}

// Null when the column is not editable or no row is in edit.
QWidget* TableView::EditorAt(int column) const {
    for (const QPersistentModelIndex& cell : editCells_)
        if (cell.isValid() && cell.column() == column)
            return indexWidget(cell);
    return nullptr;
}

bool TableView::IsRowEditor(QWidget* editor) const {
    return editor && std::any_of(editCells_.begin(), editCells_.end(), [&](const QPersistentModelIndex& c) {
               return c.isValid() && indexWidget(c) == editor;
           });
}

// True when no row is in edit, so a caller can go on without asking first.
bool TableView::SubmitRow() {
    if (!IsEditing())
        return true;
    // Walks a copy: commitData() sets values in the model, and whatever listens to that may end
    // the edit and empty editCells_.
    for (const QPersistentModelIndex& cell : std::vector<QPersistentModelIndex>(editCells_))
        if (cell.isValid())
            if (QWidget* editor = indexWidget(cell))
                commitData(editor);
    // The editors' texts must be in the model by now, as submit() writes what the model holds. It
    // may also remove or reset rows, which ends the edit from within; hence IsEditing() is asked
    // again before an editor is touched.
    if (!model()->submit()) {
        // The write did not go through: the row stays open with what was typed.
        if (IsEditing())
            if (QWidget* first = EditorAt(editCells_.front().column()))
                first->setFocus();
        return false;
    }
    EndRowEdit();
    return true;
}

void TableView::RevertRow() {
    if (!IsEditing())
        return;
    // The edit ends before the model reverts: if revert() drops a row that was being added,
    // rowsAboutToBeRemoved() then finds no edit to end a second time. Slots of rowEditEnded()
    // therefore still see the typed values in the model.
    EndRowEdit();
    model()->revert();
}

void TableView::EndRowEdit() {
    // editRow_ may already be invalid while cells are still listed; those are cleaned up too.
    if (!IsEditing() && editCells_.empty())
        return;
    bool hadFocus = false;
    // The state is emptied before the editors close, since closing them moves the focus and can
    // call back into the view, which must then find no edit open.
    const std::vector<QPersistentModelIndex> cells = std::move(editCells_);
    editCells_.clear();
    editRow_ = QPersistentModelIndex();
    for (const QPersistentModelIndex& cell : cells) {
        if (!cell.isValid())
            continue;
        // Asked before the editor closes; afterwards the focus would be gone, and the view could
        // not tell that it should take it back.
        if (QWidget* editor = indexWidget(cell))
            hadFocus = hadFocus || editor->hasFocus();
        closePersistentEditor(cell);
    }
    if (hadFocus)
        setFocus();
    emit rowEditEnded();
}

// Submit and revert hints from one editor act on the whole row. Other hints are dropped, such as
// the one Qt's delegates send when an editor loses the focus, so going from cell to cell closes
// nothing.
void TableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (!IsRowEditor(editor)) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // A row's editors stay open together until the row is confirmed or cancelled.
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        SubmitRow();
    else if (hint == QAbstractItemDelegate::RevertModelCache)
        RevertRow();
}

void TableView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    // Done before the base class and while the indexes are still valid, so that the editors can be
    // closed. The typed values are neither submitted nor reverted here.
    if (IsEditing() && EditedRow() >= start && EditedRow() <= end)
        EndRowEdit();
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void TableView::reset() {
    // The model's rows are all new: an edit open on one of the old ones has ended.
    const bool wasEditing = editRow_.isValid() || !editCells_.empty();
    // A model reset has already made the persistent indexes invalid, so a list that is not empty
    // is what still tells of an open edit. The editors themselves are discarded by
    // QTableView::reset().
    editCells_.clear();
    editRow_ = QPersistentModelIndex();
    QTableView::reset();
    // The new model contents may have another number of columns.
    FitColumns();
    UpdateActions();
    if (wasEditing)
        emit rowEditEnded();
}

// ---- cursor, keys, menu ----

void TableView::setSelectionModel(QItemSelectionModel* selectionModel) {
    QTableView::setSelectionModel(selectionModel);
    // Must follow the base call, which makes the connection being removed. It can exist in either
    // of two forms, by member pointer or by signature string, and a disconnect that matches
    // nothing has no effect.
    if (selectionModel && model()) {
        disconnect(selectionModel, &QItemSelectionModel::currentRowChanged, model(),
                   &QAbstractItemModel::submit);
        disconnect(selectionModel, SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), model(),
                   SLOT(submit()));
    }
}

void TableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // With row 3 in edit, a click on row 5 submits row 3. Losing the current index altogether
    // submits nothing.
    if (!changingRow_ && IsEditing() && current.isValid() && current.row() != EditedRow()) {
        // Moving to another row confirms the edit; a refused edit keeps the cursor on its row.
        changingRow_ = true;
        // changingRow_ is still set, so putting the cursor back does not submit again. The edit
        // may also have ended during a failed submit, and then there is no row to return to.
        if (!SubmitRow() && IsEditing())
            SetCurrentRow(EditedRow());
        changingRow_ = false;
    }
    UpdateActions();
}

void TableView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    // Qt changes the selection and the current index one after the other, and CurrentRow() depends
    // on both, so both hooks refresh the items.
    UpdateActions();
}

void TableView::focusInEvent(QFocusEvent* event) {
    // Qt makes the first row current when an empty-handed view gets the focus; here focus alone
    // chooses nothing, and the first arrow key goes to the first row.
    const bool hadCurrent = currentIndex().isValid();
    QTableView::focusInEvent(event);
    // Takes back only a current index that the base class has just set and that has no selected
    // row.
    if (!hadCurrent && currentIndex().isValid() && CurrentRow() < 0) {
        changingRow_ = true;
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        changingRow_ = false;
    }
}

// popup() returns at once, having emitted aboutToShow. UpdateActions() has therefore run before
// the loop looks for the first enabled item.
void TableView::ShowMenu(const QPoint& globalPos, bool fromKeyboard) {
    menu_->popup(globalPos);
    if (!fromKeyboard)
        return;
    for (QAction* a : menu_->actions())
        if (!a->isSeparator() && a->isVisible() && a->isEnabled()) {
            menu_->setActiveAction(a);
            return;
        }
}

void TableView::contextMenuEvent(QContextMenuEvent* event) {
    // An ignored event goes on to the parent widget.
    if (menu_->isEmpty()) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->reason() == QContextMenuEvent::Mouse) {
        // A right click chooses the row under it first, so the menu acts on that row; a click on
        // empty space keeps the current one. If another row's edit is refused, the cursor and the
        // menu stay with that row.
        const QModelIndex at = indexAt(event->pos());
        if (at.isValid() && at.row() != CurrentRow())
            SetCurrentRow(at.row());
        ShowMenu(event->globalPos(), false);
        return;
    }
    // From the keyboard: under the current row, its first item highlighted so that Enter runs it.
    const int row = CurrentRow();
    // visualRect() is in viewport coordinates. With no row chosen, the menu opens at the
    // viewport's top left corner.
    const QRect cell = row >= 0 ? visualRect(model()->index(row, 0)) : QRect();
    ShowMenu(viewport()->mapToGlobal(cell.isValid() ? cell.bottomLeft() : QPoint(0, 0)), true);
}

// The order matters: an open edit takes Escape and Enter first, then come the menu key, the items'
// keys and the window's default button. Enter thus edits the row where an enabled Edit item
// exists, and goes to the window otherwise.
void TableView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (IsEditing() && mods == Qt::NoModifier && key == Qt::Key_Escape) {
        RevertRow();
        return;
    }
    if (IsEditing() && mods == Qt::NoModifier && enter) {
        SubmitRow();
        return;
    }
    if (key == Qt::Key_F10 && mods == Qt::ShiftModifier) {
        // The points can stay null, as contextMenuEvent() works out the place itself for any
        // reason but the mouse.
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QPoint(), event->modifiers());
        contextMenuEvent(&menu);
        return;
    }
    if (!IsEditing()) {
        // An item's key that reached the view itself (its window was not the active one, so no
        // shortcut took it): the same item answers it.
        UpdateActions();
        const QKeySequence pressed = KeyOf(*event);
        for (QAction* a : actions())
            if (a->isEnabled() && a->shortcuts().contains(pressed)) {
                a->trigger();
                return;
            }
        if (enter && mods == Qt::NoModifier) {
            event->ignore(); // on to the window's default button
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

// Runs the first enabled Edit item, as its key would; without one, nothing opens. A left double
// click on a row does not reach QTableView, so doubleClicked() is not emitted for it.
void TableView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !at.isValid()) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    if (at.row() != CurrentRow())
        SetCurrentRow(at.row());
    event->accept();
    UpdateActions();
    for (QAction* a : actions())
        if (KindOf(a) == RowAction::Edit && a->isEnabled()) {
            a->trigger();
            return;
        }
}

} // namespace kit

#include "kit/ui/ArrayCtrl.h"

#include "kit/sql/DataCtrl.h"
#include "kit/ui/ArrayModel.h"
#include "kit/ui/Display.h"
#include "kit/ui/EditString.h"
#include "kit/ui/Prompts.h"

#include <QApplication>
#include <QCollator>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <numeric>

namespace kit {

namespace {

// Paints the cells that have a Display or a per-row control; every other cell is Qt's.
class ArrayDelegate : public QStyledItemDelegate {
public:
    explicit ArrayDelegate(ArrayCtrl& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const ArrayModel& model = grid_.Model();
        const int row = index.row();
        const int column = index.column();
        const Display* display = model.DisplayAt(row, column);
        const bool hasCtrl = model.CtrlAt(row, grid_.ColumnAt(column).GetIndex()) != nullptr;
        if (!display && !hasCtrl) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        if (!display)
            return;
        const bool selected = opt.state & QStyle::State_Selected;
        QColor ink = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        QColor paper = opt.palette.color(selected ? QPalette::Highlight : QPalette::Base);
        if (!selected) {
            const QVariant fg = index.data(Qt::ForegroundRole);
            const QVariant bg = index.data(Qt::BackgroundRole);
            if (fg.canConvert<QBrush>())
                ink = fg.value<QBrush>().color();
            if (bg.canConvert<QBrush>())
                paper = bg.value<QBrush>().color();
        }
        painter->save();
        painter->setClipRect(opt.rect);
        display->Paint(*painter, opt.rect, model.Shown(row, column), ink, paper, 0);
        painter->restore();
    }

private:
    ArrayCtrl& grid_;
};

bool SameValue(const Value& a, const Value& b) {
    if (a.IsNumber() && b.IsNumber())
        return a.ToDouble() == b.ToDouble();
    return a == b;
}

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool IsNavigation(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- Column ----

ArrayCtrl::Column& ArrayCtrl::Column::Edit(QWidget& ed) {
    editor = &ed;
    if (grid)
        grid->EditorAdded(ed);
    return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::SetConvert(const Convert& c) {
    convert = &c;
    if (grid)
        grid->viewport()->update();
    return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::SetDisplay(const Display& d) {
    display = &d;
    if (grid)
        grid->viewport()->update();
    return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::Ctrls(std::function<QWidget*(int row)> make) {
    creator = std::move(make);
    if (grid)
        grid->CtrlsAdded();
    return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::Margin(int pixels) {
    margin = std::max(0, pixels);
    if (grid)
        grid->SyncCellCtrls();
    return *this;
}

// ---- Set-up ----

ArrayCtrl::ArrayCtrl(QWidget* parent) : QTableView(parent), model_(std::make_unique<ArrayModel>(*this)) {
    setModel(model_.get());
    setItemDelegate(new ArrayDelegate(*this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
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
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(8);
    connect(header, &QHeaderView::sectionClicked, this, &ArrayCtrl::HeaderClicked);
    connect(header, &QHeaderView::sectionResized, this, &ArrayCtrl::SectionResized);
    // The header flips its own mark on a click; the mark shows the grid's order, nothing else.
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this] {
        if (!settingMark_)
            ApplySortMark();
    });

    connect(model_.get(), &QAbstractItemModel::rowsInserted, this, &ArrayCtrl::LayoutChanged);
    connect(model_.get(), &QAbstractItemModel::rowsRemoved, this, &ArrayCtrl::LayoutChanged);
    connect(model_.get(), &QAbstractItemModel::layoutChanged, this, &ArrayCtrl::LayoutChanged);
    connect(model_.get(), &QAbstractItemModel::modelReset, this, &ArrayCtrl::LayoutChanged);
}

ArrayCtrl::~ArrayCtrl() {
    dying_ = true;
    // The editors belong to the caller: hand them back instead of deleting them with the viewport.
    for (Column& c : columns_) {
        if (!c.editor)
            continue;
        c.editor->removeEventFilter(this);
        if (c.editor->parent() == viewport()) {
            c.editor->hide();
            c.editor->setParent(nullptr);
        }
    }
    setModel(nullptr);
}

int ArrayCtrl::AddKey() {
    return AddIndex();
}

int ArrayCtrl::AddIndex() {
    const int index = indexCount_++;
    model_->WidenRows(indexCount_);
    return index;
}

ArrayCtrl::Column& ArrayCtrl::AddColumn(const QString& title, int width) {
    const int at = static_cast<int>(columns_.size());
    model_->BeginAddColumn(at);
    Column c;
    c.grid = this;
    c.index = indexCount_++;
    c.title = title;
    c.width = std::max(0, width);
    columns_.push_back(std::move(c));
    model_->WidenRows(indexCount_);
    model_->EndAddColumn();
    FitColumns();
    return columns_.back();
}

ArrayCtrl::Column& ArrayCtrl::ColumnAt(int visibleColumn) {
    return columns_.at(static_cast<size_t>(visibleColumn));
}

int ArrayCtrl::GetColumnCount() const {
    return static_cast<int>(columns_.size());
}

int ArrayCtrl::GetIndexCount() const {
    return indexCount_;
}

void ArrayCtrl::ColumnWidths(const QString& widths) {
    const QStringList parts = widths.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size() && i < GetColumnCount(); ++i)
        columns_[i].width = std::max(0, parts[i].toInt());
    FitColumns();
}

void ArrayCtrl::HideColumn(int visibleColumn, bool hide) {
    if (visibleColumn < 0 || visibleColumn >= GetColumnCount())
        return;
    columns_[visibleColumn].hidden = hide;
    setColumnHidden(visibleColumn, hide);
    FitColumns();
}

void ArrayCtrl::SetDisplay(int row, int visibleColumn, const Display& display) {
    model_->SetDisplay(row, visibleColumn, &display);
}

void ArrayCtrl::FitColumns() {
    const int total = viewport()->width();
    if (columns_.empty() || total <= 0)
        return;
    double given = 0;
    int counted = 0;
    int lastShown = -1;
    for (size_t i = 0; i < columns_.size(); ++i) {
        const Column& c = columns_[i];
        if (c.hidden)
            continue;
        lastShown = static_cast<int>(i);
        if (c.width > 0) {
            given += c.width;
            ++counted;
        }
    }
    if (lastShown < 0)
        return;
    const double average = counted ? given / counted : 100.0;
    std::vector<double> weights;
    double sum = 0;
    for (const Column& c : columns_) {
        weights.push_back(c.hidden ? 0 : c.width > 0 ? c.width : average);
        sum += weights.back();
    }
    fitting_ = true;
    int x = 0;
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].hidden)
            continue;
        const bool last = static_cast<int>(i) == lastShown;
        const int size = last ? total - x : static_cast<int>(std::lround(total * weights[i] / sum));
        horizontalHeader()->resizeSection(static_cast<int>(i), std::max(size, 8));
        x += size;
    }
    fitting_ = false;
}

void ArrayCtrl::SectionResized() {
    if (!fitting_) {
        // The user dragged a column: keep the new proportions for later resizes of the grid.
        for (size_t i = 0; i < columns_.size(); ++i)
            if (!columns_[i].hidden)
                columns_[i].width = std::max(1, horizontalHeader()->sectionSize(static_cast<int>(i)));
    }
    PlaceEditors();
    SyncCellCtrls();
}

// ---- Rows ----

int ArrayCtrl::GetCount() const {
    return model_->Count();
}

void ArrayCtrl::Add(const std::vector<Value>& row) {
    model_->Append(std::vector<Value>(row));
    CreateCellCtrls(GetCount() - 1);
}

void ArrayCtrl::AddRows(std::vector<std::vector<Value>>&& rows) {
    const int from = GetCount();
    model_->AppendRows(std::move(rows));
    CreateCellCtrls(from);
}

void ArrayCtrl::Insert(int row, const std::vector<Value>& values) {
    row = std::clamp(row, 0, GetCount());
    if (IsEdit() && editRow_ >= row)
        ++editRow_;
    model_->InsertRow(row, std::vector<Value>(values));
    CreateCellCtrls(row);
}

void ArrayCtrl::Remove(int row) {
    if (row < 0 || row >= GetCount())
        return;
    if (row == editRow_)
        EndEdit();
    else if (IsEdit() && row < editRow_)
        --editRow_;
    model_->RemoveRow(row);
}

void ArrayCtrl::Clear() {
    if (IsEdit())
        EndEdit();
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

int ArrayCtrl::Find(const Value& v, int index) const {
    for (int r = 0; r < GetCount(); ++r)
        if (SameValue(model_->Get(r, index), v))
            return r;
    return -1;
}

// ---- Cursor ----

int ArrayCtrl::GetCursor() const {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return -1;
    return current.row();
}

void ArrayCtrl::SetCursor(int row) {
    if (row < 0 || row >= GetCount() || columns_.empty()) {
        KillCursor();
        return;
    }
    const QModelIndex i = model_->index(row, 0);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
}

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
    if (!changingCursor_ && IsEdit() && current.isValid() && current.row() != editRow_) {
        // Moving to another row accepts the edit; a refused edit keeps the cursor on its row.
        changingCursor_ = true;
        if (!AcceptEdit() && IsEdit())
            SetCursor(editRow_);
        changingCursor_ = false;
    }
    if (current.row() != previous.row() && WhenCursor)
        WhenCursor();
}

void ArrayCtrl::focusInEvent(QFocusEvent* event) {
    // Qt makes the first row current when an empty-handed view gets the focus; here focus alone
    // selects nothing, and the first arrow key goes to the first row.
    const bool hadCurrent = currentIndex().isValid();
    QTableView::focusInEvent(event);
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
    if (IsEdit() && !AcceptEdit())
        return false;
    const int n = GetCount();
    // One sort key per row, made once: the comparisons then never convert or collate again.
    QCollator collator;
    std::vector<QCollatorSortKey> keys;
    keys.reserve(n);
    for (int r = 0; r < n; ++r)
        keys.push_back(collator.sortKey(model_->ShownText(r, visibleColumn)));
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = keys[a].compare(keys[b]);
        return descending ? c > 0 : c < 0;
    });
    model_->Reorder(order);
    sortColumn_ = visibleColumn;
    sortDescending_ = descending;
    SetSortMark(visibleColumn, descending);
    return true;
}

void ArrayCtrl::ToggleSort(int visibleColumn) {
    Sort(visibleColumn, visibleColumn == sortColumn_ ? !sortDescending_ : false);
}

void ArrayCtrl::SetSortMark(int visibleColumn, bool descending) {
    markColumn_ = visibleColumn;
    markDescending_ = descending;
    ApplySortMark();
}

void ArrayCtrl::ApplySortMark() {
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

void ArrayCtrl::HeaderClicked(int section) {
    if (section >= 0 && section < GetColumnCount() && columns_[section].WhenHeaderClick) {
        auto handler = columns_[section].WhenHeaderClick;
        handler();
    }
    if (WhenHeaderClick)
        WhenHeaderClick(section);
    ApplySortMark();
}

// ---- In-place editing ----

void ArrayCtrl::EditorAdded(QWidget& editor) {
    editor.hide();
    editor.setParent(viewport());
    editor.installEventFilter(this);
}

bool ArrayCtrl::IsEditor(QObject* o) const {
    for (const Column& c : columns_)
        if (c.editor && c.editor == o)
            return true;
    return false;
}

bool ArrayCtrl::StartEdit(int row) {
    if (row < 0)
        row = GetCursor();
    if (row < 0 || row >= GetCount())
        return false;
    if (std::none_of(columns_.begin(), columns_.end(), [](const Column& c) { return !c.editor.isNull(); }))
        return false;
    if (IsEdit()) {
        if (row == editRow_)
            return true;
        if (!AcceptEdit())
            return false;
    }
    SetCursor(row);
    ++editSerial_;
    editRow_ = row;
    editNew_ = false;
    editBackup_ = model_->GetRow(row);
    QWidget* previous = nullptr;
    QWidget* first = nullptr;
    for (Column& c : columns_) {
        if (!c.editor)
            continue;
        if (c.editor->parent() != viewport())
            EditorAdded(*c.editor);
        if (auto* bound = dynamic_cast<DataCtrl*>(c.editor.data()))
            bound->SetData(model_->Get(row, c.index));
        if (previous)
            QWidget::setTabOrder(previous, c.editor);
        previous = c.editor;
        if (!first)
            first = c.editor;
    }
    scrollTo(model_->index(row, 0));
    PlaceEditors();
    if (first)
        first->setFocus();
    return true;
}

bool ArrayCtrl::AcceptEdit() {
    if (!IsEdit())
        return true;
    for (Column& c : columns_) {
        auto* bound = c.editor ? dynamic_cast<DataCtrl*>(c.editor.data()) : nullptr;
        if (bound && !bound->Accept()) {
            PromptOK(bound->Error());
            c.editor->setFocus();
            return false;
        }
    }
    const int row = editRow_;
    const int serial = editSerial_;
    for (Column& c : columns_)
        if (auto* bound = c.editor ? dynamic_cast<DataCtrl*>(c.editor.data()) : nullptr)
            model_->Set(row, c.index, bound->GetData());
    if (WhenAcceptEdit && !WhenAcceptEdit())
        return false;
    // A handler may have ended or replaced the edit itself.
    if (!IsEdit() || serial != editSerial_)
        return true;
    if (!CommitEdit(editRow_))
        return false;
    if (IsEdit() && serial == editSerial_)
        EndEdit();
    return true;
}

bool ArrayCtrl::CommitEdit(int) {
    return true;
}

void ArrayCtrl::CancelEdit() {
    if (!IsEdit())
        return;
    const int row = editRow_;
    const bool wasNew = editNew_;
    const std::vector<Value> backup = std::move(editBackup_);
    EndEdit();
    if (wasNew) {
        Remove(row);
    } else {
        for (size_t i = 0; i < backup.size(); ++i)
            if (!(model_->Get(row, static_cast<int>(i)) == backup[i]))
                model_->Set(row, static_cast<int>(i), backup[i]);
    }
    if (WhenCancelEdit)
        WhenCancelEdit();
}

void ArrayCtrl::EndEdit() {
    bool hadFocus = false;
    for (Column& c : columns_)
        if (c.editor && c.editor->hasFocus())
            hadFocus = true;
    HideEditors();
    editRow_ = -1;
    editNew_ = false;
    editBackup_.clear();
    if (hadFocus)
        setFocus();
}

bool ArrayCtrl::DoAppend() {
    if (IsEdit() && !AcceptEdit())
        return false;
    Add({});
    const int row = GetCount() - 1;
    if (!StartEdit(row)) {
        Remove(row);
        return false;
    }
    editNew_ = true;
    return true;
}

void ArrayCtrl::PlaceEditors() {
    if (!IsEdit())
        return;
    for (int i = 0; i < GetColumnCount(); ++i) {
        QWidget* editor = columns_[i].editor;
        if (!editor)
            continue;
        const QRect cell = visualRect(model_->index(editRow_, i));
        if (cell.isEmpty()) {
            editor->hide();
            continue;
        }
        editor->setGeometry(cell);
        editor->show();
        editor->raise();
    }
}

void ArrayCtrl::HideEditors() {
    for (Column& c : columns_)
        if (c.editor)
            c.editor->hide();
}

bool ArrayCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && IsEdit() && IsEditor(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & ~Qt::KeypadModifier);
        if (plain && key->key() == Qt::Key_Escape) {
            CancelEdit();
            return true;
        }
        if (plain && IsEnter(key->key())) {
            // An editor that keeps Enter for itself (EditString::WhenEnter) decides on its own.
            auto* edit = qobject_cast<EditString*>(watched);
            if (edit && edit->WhenEnter)
                return false;
            AcceptEdit();
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

// ---- Per-row controls ----

void ArrayCtrl::CtrlsAdded() {
    CreateCellCtrls(0);
}

void ArrayCtrl::CreateCellCtrls(int fromRow) {
    bool any = false;
    for (Column& c : columns_) {
        if (!c.creator)
            continue;
        any = true;
        for (int r = std::max(0, fromRow); r < GetCount(); ++r) {
            if (model_->CtrlAt(r, c.index))
                continue;
            QWidget* ctrl = c.creator(r);
            if (!ctrl)
                continue;
            const Value v = model_->Get(r, c.index);
            ctrl->setParent(viewport());
            model_->SetCtrl(r, c.index, ctrl);
            if (auto* bound = dynamic_cast<DataCtrl*>(ctrl))
                bound->SetData(v);
        }
    }
    if (any)
        SyncCellCtrls();
}

void ArrayCtrl::SyncCellCtrls() {
    std::vector<int> ctrlColumns;
    for (int i = 0; i < GetColumnCount(); ++i)
        if (columns_[i].creator)
            ctrlColumns.push_back(i);
    if (ctrlColumns.empty())
        return;
    const QRect area = viewport()->rect();
    for (int r = 0; r < GetCount(); ++r) {
        for (int i : ctrlColumns) {
            QWidget* ctrl = model_->CtrlAt(r, columns_[i].index);
            if (!ctrl)
                continue;
            const QRect cell = visualRect(model_->index(r, i));
            if (cell.isEmpty() || !cell.intersects(area)) {
                ctrl->hide();
                continue;
            }
            const int m = columns_[i].margin;
            ctrl->setGeometry(cell.adjusted(m, m, -m, -m));
            ctrl->show();
        }
    }
}

void ArrayCtrl::LayoutChanged() {
    PlaceEditors();
    SyncCellCtrls();
}

// ---- Events ----

bool ArrayCtrl::ChooseMenuItem(const QString& text) {
    return WhenBar && kit::ChooseMenuItem(WhenBar, {text});
}

QStringList ArrayCtrl::MenuItems() const {
    return WhenBar ? kit::MenuItems(WhenBar) : QStringList();
}

void ArrayCtrl::ShowContextMenu(const QPoint& globalPos) {
    if (WhenBar)
        ExecuteContextMenu(WhenBar, globalPos);
}

bool ArrayCtrl::KeyboardMenuJustShown() const {
    // Some platforms send both a context-menu event and the key itself for the menu keys.
    return keyboardMenu_.isValid() && keyboardMenu_.elapsed() < 500;
}

void ArrayCtrl::contextMenuEvent(QContextMenuEvent* event) {
    if (!WhenBar) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QModelIndex at = indexAt(event->pos());
        if (at.isValid() && at.row() != GetCursor())
            SetCursor(at.row());
        ShowContextMenu(event->globalPos());
        return;
    }
    if (KeyboardMenuJustShown())
        return;
    const int row = GetCursor();
    const QRect cell = row >= 0 ? visualRect(model_->index(row, 0)) : QRect();
    keyboardMenu_.start();
    ShowContextMenu(viewport()->mapToGlobal(cell.isValid() ? cell.bottomLeft() : QPoint(0, 0)));
    keyboardMenu_.start();
}

void ArrayCtrl::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool plain = mods == Qt::NoModifier;
    if (IsEdit() && plain && key == Qt::Key_Escape) {
        CancelEdit();
        return;
    }
    if (IsEdit() && plain && IsEnter(key)) {
        AcceptEdit();
        return;
    }
    if ((key == Qt::Key_Menu && plain) || (key == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos(), event->modifiers());
        contextMenuEvent(&menu);
        return;
    }
    if (!IsEdit() && plain && IsEnter(key)) {
        if (WhenLeftDouble && IsCursor()) {
            WhenLeftDouble();
            return;
        }
        event->ignore(); // on to the window's default button
        return;
    }
    if (!IsEdit() && WhenBar && !IsNavigation(key) &&
        ChooseMenuKey(WhenBar, QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key))))) {
        return;
    }
    QTableView::keyPressEvent(event);
}

void ArrayCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && at.isValid()) {
        if (at.row() != GetCursor())
            SetCursor(at.row());
        event->accept();
        if (WhenLeftDouble)
            WhenLeftDouble();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void ArrayCtrl::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    PlaceEditors();
    SyncCellCtrls();
}

void ArrayCtrl::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    FitColumns();
    PlaceEditors();
    SyncCellCtrls();
}

} // namespace kit

/*
 * Wraps a QTreeView and its item model so that callers handle nodes by number instead of by model
 * index. A node's id is its place in two parallel vectors, one of items and one of keys; id 0 is
 * the root, which Clear creates, and ids stay valid until the next Clear. Input reaches the class
 * through an event filter, which turns keys and clicks into nodeOpened or into one of the menu's
 * actions. menuAboutToShow is emitted before the menu is shown, listed or searched, so a listener
 * can bring the actions up to date first.
 */
#include "boards/RepairLogTree.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTreeView>
#include <algorithm>

namespace {

// Only the cell in column 0 carries the id. Any other cell has no such data and would read as 0,
// the root, so indexes are moved to column 0 before the id is asked for.
constexpr int NodeRole = Qt::UserRole + 1;

// Drops the mnemonic marks, so "&Edit" and "Edit" compare equal.
QString Plain(QString text) {
    return text.remove(QLatin1Char('&'));
}

} // namespace

RepairLogTree::RepairLogTree(QTreeView& view) : QObject(&view), view_(view), model_(new QStandardItemModel(this)) {
    model_->setColumnCount(1);
    view_.setModel(model_);
    view_.setHeaderHidden(true);
    view_.setSelectionMode(QAbstractItemView::SingleSelection);
    view_.setSelectionBehavior(QAbstractItemView::SelectRows);
    view_.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_.setUniformRowHeights(true);
    view_.setContextMenuPolicy(Qt::DefaultContextMenu);
    // The keys, the menu and the double click are the tree's: the view's own handling would
    // pass Enter on to the window's default button.
    view_.installEventFilter(this);
    // Mouse events arrive at the viewport and keys at the view itself, so both need the filter.
    view_.viewport()->installEventFilter(this);
    Clear();
}

RepairLogTree::~RepairLogTree() = default;

void RepairLogTree::Clear() {
    // With the root hidden, the view's root index points at the row about to be removed, so it is
    // reset first.
    view_.setRootIndex(QModelIndex());
    model_->removeRows(0, model_->rowCount());
    // removeRows deleted the items, so these pointers must go before anything looks a node up.
    nodes_.clear();
    keys_.clear();
    auto* root = new QStandardItem;
    root->setData(0, NodeRole);
    root->setEditable(false);
    QList<QStandardItem*> row{root};
    for (int c = 1; c < model_->columnCount(); ++c)
        row << new QStandardItem;
    model_->appendRow(row);
    nodes_.push_back(root);
    // The root's key stays null until SetRoot gives it one, and Find passes over null keys.
    keys_.emplace_back();
    // A hidden root stays hidden across a Clear: the flag is kept and applied to the new item.
    ApplyRoot();
}

void RepairLogTree::SetRoot(const QIcon& image, const kit::Value& key, const QString& text) {
    QStandardItem* root = nodes_.front();
    root->setIcon(image);
    root->setText(text);
    keys_.front() = key;
}

int RepairLogTree::Add(int parent, const QIcon& image, const kit::Value& key, const QString& text) {
    QStandardItem* above = Node(parent);
    if (!above)
        return -1;
    // The id is taken before the item is stored, so it equals the item's index in both vectors:
    // after a Clear the first node added gets 1, the next 2. Both vectors must grow together.
    const int id = GetNodeCount();
    auto* item = new QStandardItem(image, text);
    item->setData(id, NodeRole);
    item->setEditable(false);
    QList<QStandardItem*> row{item};
    for (int c = 1; c < model_->columnCount(); ++c) {
        row << new QStandardItem;
        row.back()->setEditable(false);
    }
    above->appendRow(row);
    nodes_.push_back(item);
    keys_.push_back(key);
    return id;
}

// Set the columns before adding nodes: Add makes cells only for the columns there are at that
// moment, and SetText passes over a missing cell. With three titles, column 0 takes the spare
// width and columns 1 and 2 fit their contents; an empty list still leaves one column.
void RepairLogTree::SetColumns(const QStringList& titles) {
    model_->setColumnCount(std::max<int>(1, static_cast<int>(titles.size())));
    model_->setHorizontalHeaderLabels(titles);
    QHeaderView& header = *view_.header();
    header.setStretchLastSection(false);
    header.setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < titles.size(); ++c)
        header.setSectionResizeMode(c, QHeaderView::ResizeToContents);
}

void RepairLogTree::SetText(int id, int column, const QString& text) {
    QStandardItem* item = Node(id);
    if (!item || column < 0 || column >= model_->columnCount())
        return;
    if (column == 0) {
        item->setText(text);
        return;
    }
    // Cells beyond column 0 are not in nodes_, so they are reached through the parent. A top-level
    // item's parent() is null, so the root's cells are found under the model's invisible root.
    QStandardItem* parent = item->parent() ? item->parent() : model_->invisibleRootItem();
    if (QStandardItem* cell = parent->child(item->row(), column))
        cell->setText(text);
}

void RepairLogTree::SetAccessibleText(int id, const QString& text) {
    if (QStandardItem* item = Node(id))
        item->setData(text, Qt::AccessibleTextRole);
}

void RepairLogTree::NoRoot(bool hide) {
    noRoot_ = hide;
    ApplyRoot();
}

void RepairLogTree::ApplyRoot() {
    // Hiding the root shows its children as the top level of the view.
    view_.setRootIndex(noRoot_ ? nodes_.front()->index() : QModelIndex());
}

void RepairLogTree::OpenDeep(int id) {
    if (!IsNode(id))
        return;
    if (id == 0) {
        view_.expandAll();
        return;
    }
    view_.expandRecursively(Node(id)->index());
}

int RepairLogTree::IdOf(const QStandardItem* item) const {
    return item ? item->data(NodeRole).toInt() : -1;
}

int RepairLogTree::GetCursor() const {
    const QModelIndex current = view_.currentIndex();
    if (!current.isValid())
        return -1;
    return IdOf(model_->itemFromIndex(current.siblingAtColumn(0)));
}

void RepairLogTree::SetCursor(int id) {
    if (QStandardItem* item = Node(id))
        view_.setCurrentIndex(item->index());
}

void RepairLogTree::KillCursor() {
    // Qt keeps the current index and the selection apart, so each is cleared.
    view_.setCurrentIndex(QModelIndex());
    view_.clearSelection();
}

kit::Value RepairLogTree::Get(int id) const {
    return IsNode(id) ? keys_[static_cast<size_t>(id)] : kit::Value();
}

QString RepairLogTree::GetText(int id, int column) const {
    const QStandardItem* item = Node(id);
    return item ? item->index().siblingAtColumn(column).data().toString() : QString();
}

QIcon RepairLogTree::GetImage(int id) const {
    const QStandardItem* item = Node(id);
    return item ? item->icon() : QIcon();
}

// A child of the root gives 0 even while the root is hidden; the root itself and unknown ids give
// -1.
int RepairLogTree::GetParent(int id) const {
    return IsNode(id) && id != 0 ? IdOf(Node(id)->parent()) : -1;
}

// Searches in the order the nodes were added, so the first of several equal keys wins. A null key
// finds nothing.
int RepairLogTree::Find(const kit::Value& key) const {
    for (size_t i = 0; i < keys_.size(); ++i)
        if (!keys_[i].IsNull() && keys_[i] == key)
            return static_cast<int>(i);
    return -1;
}

int RepairLogTree::GetChildCount(int id) const {
    const QStandardItem* item = Node(id);
    return item ? item->rowCount() : 0;
}

int RepairLogTree::GetChild(int id, int i) const {
    const QStandardItem* item = Node(id);
    return item && i >= 0 && i < item->rowCount() ? IdOf(item->child(i)) : -1;
}

bool RepairLogTree::IsOpen(int id) const {
    const QStandardItem* item = Node(id);
    return item && view_.isExpanded(item->index());
}

QModelIndex RepairLogTree::IndexOf(int id) const {
    const QStandardItem* item = Node(id);
    return item ? item->index() : QModelIndex();
}

// ---- the menu

void RepairLogTree::SetMenuActions(const QList<QAction*>& actions) {
    actions_ = actions;
}

bool RepairLogTree::ChooseMenuItem(const QString& text) {
    emit menuAboutToShow();
    for (QAction* a : actions_)
        if (Plain(a->text()) == Plain(text)) {
            // The first item with this text decides: when it is greyed, no later one is tried.
            if (!a->isEnabled())
                return false;
            a->trigger();
            return true;
        }
    return false;
}

QStringList RepairLogTree::MenuItems() {
    emit menuAboutToShow();
    QStringList out;
    for (const QAction* a : actions_)
        out << (a->isEnabled() ? QString() : QStringLiteral("[x] ")) + Plain(a->text());
    return out;
}

void RepairLogTree::ShowMenu(const QPoint& globalPos, bool fromKeyboard) {
    emit menuAboutToShow();
    // Tested after the signal, since a listener may have just set the actions.
    if (actions_.isEmpty())
        return;
    // The menu only borrows the actions; they outlive it.
    QMenu menu(&view_);
    menu.addActions(actions_);
    QPoint at = globalPos;
    if (fromKeyboard) {
        // From the keyboard the menu opens beside the current node, not where the mouse happens to be.
        const QRect r = view_.visualRect(view_.currentIndex());
        // Without a visible current node the menu opens at the viewport's top left corner.
        at = view_.viewport()->mapToGlobal(r.isValid() ? r.bottomLeft() : QPoint(0, 0));
        for (QAction* a : actions_)
            if (a->isEnabled()) {
                menu.setActiveAction(a);
                break;
            }
    }
    // The chosen item runs through its triggered signal, once the menu has gone.
    menu.exec(at);
}

bool RepairLogTree::KeyPressed(const QKeyEvent& event) {
    // Enter on the numeric keypad carries the keypad modifier, which would otherwise fail the
    // comparison with no modifier.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)) {
        if (view_.currentIndex().isValid())
            emit nodeOpened();
        // Enter is consumed even with no current node, so it does not reach the window's default
        // button.
        return true;
    }
    if (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
        ShowMenu(QPoint(), true);
        return true;
    }
    const QKeySequence key(event.keyCombination());
    emit menuAboutToShow();
    for (QAction* a : actions_)
        if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut().matches(key) == QKeySequence::ExactMatch) {
            // Returns straight after the trigger, since its handler may replace the list being
            // walked.
            a->trigger();
            return true;
        }
    return false;
}

bool RepairLogTree::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // A key of the menu is the tree's while it has the focus, before any of the window's.
        auto& key = static_cast<QKeyEvent&>(*event);
        const QKeySequence pressed(key.keyCombination());
        for (const QAction* a : actions_)
            if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut().matches(pressed) == QKeySequence::ExactMatch) {
                // Accepting the override makes Qt send the key on as an ordinary KeyPress instead
                // of a window shortcut; KeyPressed then runs the action.
                event->accept();
                return true;
            }
        break;
    }
    case QEvent::KeyPress:
        if (watched == &view_ && KeyPressed(static_cast<QKeyEvent&>(*event)))
            return true;
        break;
    case QEvent::ContextMenu: {
        auto& menu = static_cast<QContextMenuEvent&>(*event);
        // Any reason other than the mouse counts as the keyboard and places the menu by the
        // current node.
        ShowMenu(menu.globalPos(), menu.reason() != QContextMenuEvent::Mouse);
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == view_.viewport()) {
            auto& mouse = static_cast<QMouseEvent&>(*event);
            if (mouse.button() != Qt::LeftButton)
                break;
            const QModelIndex at = view_.indexAt(mouse.position().toPoint());
            if (at.isValid()) {
                view_.setCurrentIndex(at.siblingAtColumn(0));
                emit nodeOpened();
            }
            // A left double click on empty space is consumed too, so the view's own expanding and
            // collapsing does not run.
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

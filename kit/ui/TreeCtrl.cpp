/*
 * Keeps a tree whose nodes callers address by number instead of by item pointer. A node's number
 * is its index in both nodes_ (the items, owned by the tree) and keys_, and the item carries the
 * same number in its data, so lookups go either way; the two vectors must grow and be cleared
 * together. Clear() makes node 0, which gives Add() its first parent. Enter, double clicks and
 * menu input go to the WhenLeftDouble and WhenBar callbacks, which can find their node through
 * GetCursor().
 */
#include "kit/ui/TreeCtrl.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace kit {

namespace {
constexpr int NodeRole = Qt::UserRole + 1;
}

TreeCtrl::TreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // Creates node 0: SetRoot() and ApplyRoot() use nodes_.front(), which an empty vector does not
    // have.
    Clear();
}

TreeCtrl::~TreeCtrl() = default;

void TreeCtrl::Clear() {
    // The view may be rooted at node 0, so it is reset before clear() deletes that item;
    // ApplyRoot() below hides the new root again if noRoot_ is set.
    setRootIndex(QModelIndex());
    clear();
    nodes_.clear();
    keys_.clear();
    auto* root = new QTreeWidgetItem(this);
    root->setData(0, NodeRole, 0);
    nodes_.push_back(root);
    keys_.emplace_back();
    ApplyRoot();
}

void TreeCtrl::SetRoot(const QIcon& image, const Value& key, const QString& text) {
    QTreeWidgetItem* root = nodes_.front();
    root->setIcon(0, image);
    root->setText(0, text);
    keys_.front() = key;
}

int TreeCtrl::Add(int parent, const QIcon& image, const Value& key, const QString& text) {
    if (!IsNode(parent))
        return -1;
    // Taken before the push_back calls, the count is the index the node will get: 1 when only the
    // root exists, then 2.
    const int id = GetNodeCount();
    auto* item = new QTreeWidgetItem;
    item->setIcon(0, image);
    item->setText(0, text);
    item->setData(0, NodeRole, id);
    nodes_[parent]->addChild(item);
    nodes_.push_back(item);
    keys_.push_back(key);
    return id;
}

void TreeCtrl::SetColumns(const QStringList& titles) {
    setColumnCount(std::max<int>(1, titles.size()));
    setHeaderLabels(titles);
    // Column 0 takes the width the others leave; a stretched last section would not keep to its
    // contents.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < titles.size(); ++c)
        header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
}

void TreeCtrl::SetText(int id, int column, const QString& text) {
    if (IsNode(id))
        nodes_[id]->setText(column, text);
}

void TreeCtrl::SetAccessibleText(int id, const QString& text) {
    if (IsNode(id))
        nodes_[id]->setData(0, Qt::AccessibleTextRole, text);
}

void TreeCtrl::NoRoot(bool hide) {
    noRoot_ = hide;
    ApplyRoot();
}

void TreeCtrl::ApplyRoot() {
    // Hiding the root shows its children as the top level of the view.
    setRootIndex(noRoot_ ? indexFromItem(nodes_.front()) : QModelIndex());
}

void TreeCtrl::OpenDeep(int id) {
    if (!IsNode(id))
        return;
    if (id == 0) {
        expandAll();
        return;
    }
    std::vector<QTreeWidgetItem*> stack{nodes_[id]};
    while (!stack.empty()) {
        QTreeWidgetItem* item = stack.back();
        stack.pop_back();
        item->setExpanded(true);
        for (int i = 0; i < item->childCount(); ++i)
            stack.push_back(item->child(i));
    }
}

// The -1 for null is what GetCursor() gives without a current node, and GetChild() for an index
// with no child.
int TreeCtrl::IdOf(const QTreeWidgetItem* item) const {
    return item ? item->data(0, NodeRole).toInt() : -1;
}

int TreeCtrl::GetCursor() const {
    return IdOf(currentItem());
}

void TreeCtrl::SetCursor(int id) {
    if (IsNode(id))
        setCurrentItem(nodes_[id]);
}

void TreeCtrl::KillCursor() {
    setCurrentItem(nullptr);
    clearSelection();
}

Value TreeCtrl::Get(int id) const {
    return IsNode(id) ? keys_[id] : Value();
}

QString TreeCtrl::GetText(int id) const {
    return IsNode(id) ? nodes_[id]->text(0) : QString();
}

QIcon TreeCtrl::GetImage(int id) const {
    return IsNode(id) ? nodes_[id]->icon(0) : QIcon();
}

int TreeCtrl::GetParent(int id) const {
    return IsNode(id) && id != 0 ? IdOf(nodes_[id]->parent()) : -1;
}

// Scans in number order, so the lowest number wins among duplicates: with keys null, 5, 7, 5,
// Find(5) gives 1. Nodes with a null key are passed over.
int TreeCtrl::Find(const Value& key) const {
    for (size_t i = 0; i < keys_.size(); ++i)
        if (!keys_[i].IsNull() && keys_[i] == key)
            return static_cast<int>(i);
    return -1;
}

int TreeCtrl::GetChildCount(int id) const {
    return IsNode(id) ? nodes_[id]->childCount() : 0;
}

int TreeCtrl::GetChild(int id, int i) const {
    return IsNode(id) ? IdOf(nodes_[id]->child(i)) : -1;
}

bool TreeCtrl::IsOpen(int id) const {
    return IsNode(id) && nodes_[id]->isExpanded();
}

bool TreeCtrl::ChooseMenuItem(const QString& text) {
    return WhenBar && kit::ChooseMenuItem(WhenBar, {text});
}

QStringList TreeCtrl::MenuItems() const {
    return WhenBar ? kit::MenuItems(WhenBar) : QStringList();
}

void TreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
    if (!WhenBar)
        return;
    QPoint at = event->globalPos();
    const bool fromKeyboard = event->reason() != QContextMenuEvent::Mouse;
    if (fromKeyboard) {
        // From the keyboard the menu opens beside the current node, not where the mouse happens to be.
        const QRect r = visualItemRect(currentItem());
        // With no current node the rectangle is invalid, and the menu opens at the viewport's top
        // left corner.
        at = viewport()->mapToGlobal(r.isValid() ? r.bottomLeft() : QPoint(0, 0));
    }
    ExecuteContextMenu(WhenBar, at, fromKeyboard);
    event->accept();
}

void TreeCtrl::keyPressEvent(QKeyEvent* event) {
    // Enter on the number pad carries KeypadModifier, which must not count as a modifier here.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && WhenLeftDouble) {
        if (currentItem())
            WhenLeftDouble();
        // Accepted even without a current node, so that Enter does not go on to the parent window.
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F10 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
        // Shift+F10 opens the context menu, as the Menu key does.
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QPoint(), event->modifiers());
        contextMenuEvent(&menu);
        return;
    }
    // Menu shortcuts are tried before the tree's own keys, so they win over navigation.
    if (WhenBar && ChooseMenuKey(WhenBar, QKeySequence(event->keyCombination()))) {
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void TreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!WhenLeftDouble || event->button() != Qt::LeftButton) {
        QTreeWidget::mouseDoubleClickEvent(event);
        return;
    }
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (!item)
        return;
    // WhenLeftDouble takes no argument, so the clicked node must be current before the call. The
    // base class is not called, which keeps the double click from also expanding or collapsing the
    // node.
    setCurrentItem(item);
    WhenLeftDouble();
}

} // namespace kit

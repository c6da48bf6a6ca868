/*
 * Keeps one list of actions that the popup menu, the grid's shortcuts and direct calls all run
 * through the same trigger. Add() registers an action with both grid and menu, and Update() works
 * out which are enabled from the cursor and each item's own rule. The calls that choose or list
 * items run Update() first, so they act on the current state.
 */
#include "kit/ui/ArrayMenu.h"

#include "kit/ui/ArrayCtrl.h"
#include "kit/ui/Bar.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

namespace kit {

ArrayMenu::ArrayMenu(ArrayCtrl& grid) : grid_(grid), menu_(new QMenu(&grid)) {
    connect(menu_, &QMenu::aboutToShow, this, &ArrayMenu::Update);
}

ArrayMenu::~ArrayMenu() = default; // the actions and the menu are the grid's children

QList<QKeySequence> ArrayMenu::KeysOf(RowAction kind) {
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

QAction& ArrayMenu::Add(RowAction kind, const QString& text, std::function<void()> run,
                        std::function<bool()> allowed) {
    auto* action = new QAction(text, &grid_);
    action->setShortcuts(KeysOf(kind));
    // Answers only while the grid itself has the focus, so keys typed in an editor inside it do
    // not run row actions.
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    connect(action, &QAction::triggered, this, [run = std::move(run)] {
        if (run)
            run();
    });
    grid_.addAction(action);
    menu_->addAction(action);
    items_.push_back(Item{action, kind, std::move(allowed)});
    Update();
    return *action;
}

void ArrayMenu::Clear() {
    // Deleting an action also takes it out of the grid and the menu, so only the list is left to
    // empty.
    for (const Item& item : items_)
        delete item.action;
    items_.clear();
}

void ArrayMenu::Update() {
    const bool row = grid_.IsCursor();
    for (const Item& item : items_) {
        const bool needsRow = item.kind == RowAction::Edit || item.kind == RowAction::Remove;
        // The row test comes first: without a cursor an Edit or Remove item is greyed and its rule
        // is not called, while the rules of other kinds can run with no current row.
        item.action->setEnabled((row || !needsRow) && (!item.allowed || item.allowed()));
    }
}

bool ArrayMenu::Choose(const QString& text) {
    Update();
    for (const Item& item : items_) {
        if (item.action->text() != text)
            continue;
        if (!item.action->isEnabled())
            return false;
        item.action->trigger();
        return true;
    }
    return false;
}

QStringList ArrayMenu::Items() {
    Update();
    QStringList out;
    // Walks the menu rather than items_, so separators put straight into the menu are listed in
    // their place.
    for (QAction* a : menu_->actions()) {
        if (a->isSeparator())
            out << QStringLiteral("-");
        else
            out << (a->isEnabled() ? QString() : QStringLiteral("[x] ")) + a->text();
    }
    return out;
}

void ArrayMenu::Popup(const QPoint& globalPos, bool fromKeyboard) {
    if (items_.empty())
        return;
    menu_->popup(globalPos);
    if (fromKeyboard)
        HighlightFirstItem(*menu_);
}

bool ArrayMenu::RunEdit() {
    Update();
    for (const Item& item : items_)
        if (item.kind == RowAction::Edit && item.action->isEnabled()) {
            item.action->trigger();
            return true;
        }
    return false;
}

// Ignores greying, unlike RunKey(), so a caller can tell a greyed item's key from one that no item
// has.
bool ArrayMenu::IsItemKey(const QKeySequence& key) const {
    return std::any_of(items_.begin(), items_.end(),
                       [&](const Item& item) { return item.action->shortcuts().contains(key); });
}

bool ArrayMenu::RunKey(const QKeySequence& key) {
    Update();
    // Greyed items are passed over, so when two items share a key the first enabled one runs.
    for (const Item& item : items_)
        if (item.action->isEnabled() && item.action->shortcuts().contains(key)) {
            item.action->trigger();
            return true;
        }
    return false;
}

} // namespace kit

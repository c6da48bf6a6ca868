#pragma once

#include "kit/sql/Value.h"

#include <QIcon>
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <vector>

class QAction;
class QKeyEvent;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

// A board's repair log as a tree in a QTreeView of the form: nodes with an image, a key, a caption
// and a date. Nodes are numbered in the order they are added after Clear(): the root is node 0,
// which always exists, then 1, 2, 3 ... (the log stores an action's parent by that number).
// The root may be hidden (NoRoot), its children then showing as the top level.
//
// The tree's menu is a list of actions: shown on a right click or the keyboard's menu key
// (Shift+F10 too), each answering its shortcut while the tree has the focus. Enter and a double
// click on a node open it.
class RepairLogTree : public QObject {
    Q_OBJECT
public:
    explicit RepairLogTree(QTreeView& view);
    ~RepairLogTree() override;

    QTreeView& View() const { return view_; }
    QStandardItemModel& Model() const { return *model_; }

    // Removes every node but the root, which becomes blank; numbering restarts at 1.
    void Clear();
    void SetRoot(const QIcon& image, const kit::Value& key, const QString& text);
    // Appends a node as the last child of `parent` and returns its number; -1 (nothing added)
    // when `parent` is no node.
    int Add(int parent, const QIcon& image, const kit::Value& key, const QString& text);
    // The titles of the caption's column and of the columns beside it, then a node's text in one.
    void SetColumns(const QStringList& titles);
    void SetText(int id, int column, const QString& text);
    // What a screen reader reads for node `id` instead of its caption.
    void SetAccessibleText(int id, const QString& text);
    void NoRoot(bool hide = true);
    bool IsNoRoot() const { return noRoot_; }
    // Expands `id` and every node below it, at every depth.
    void OpenDeep(int id = 0);

    int GetNodeCount() const { return static_cast<int>(nodes_.size()); }
    bool IsNode(int id) const { return id >= 0 && id < GetNodeCount(); }
    // The current node's number, or -1 when there is none.
    int GetCursor() const;
    void SetCursor(int id);
    void KillCursor();

    // Of node `id`; a number that is no node gives null, an empty text, -1 or an empty icon.
    kit::Value Get(int id) const;
    QString GetText(int id, int column = 0) const;
    QIcon GetImage(int id) const;
    int GetParent(int id) const;           // -1 for the root
    int Find(const kit::Value& key) const; // the first node with `key`, -1 when none
    int GetChildCount(int id) const;
    int GetChild(int id, int i) const;
    bool IsOpen(int id) const;
    // Where node `id` is in the model (its caption's column); invalid when it is no node.
    QModelIndex IndexOf(int id) const;

    // The menu's items, in their order; the tree does not own them.
    void SetMenuActions(const QList<QAction*>& actions);
    // Chooses an item as the menu would offer it now; false when it is not there or greyed.
    bool ChooseMenuItem(const QString& text);
    // The items as the menu would show them now, a greyed one as "[x] text".
    QStringList MenuItems();
    // Opens the menu at `globalPos`; from the keyboard beside the current node, its first
    // enabled item highlighted.
    void ShowMenu(const QPoint& globalPos, bool fromKeyboard);

signals:
    // Before the menu shows or one of its keys is answered: the items are enabled then.
    void menuAboutToShow();
    // Enter or a double click on a node.
    void nodeOpened();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int IdOf(const QStandardItem* item) const;
    QStandardItem* Node(int id) const { return IsNode(id) ? nodes_[static_cast<size_t>(id)] : nullptr; }
    void ApplyRoot();
    bool KeyPressed(const QKeyEvent& event);

    QTreeView& view_;
    QStandardItemModel* model_;
    std::vector<QStandardItem*> nodes_; // each node's item of the captions' column
    std::vector<kit::Value> keys_;
    QList<QAction*> actions_;
    bool noRoot_ = false;
};

#pragma once

#include "kit/sql/Value.h"
#include "kit/ui/Bar.h"

#include <QIcon>
#include <QTreeWidget>
#include <functional>
#include <vector>

namespace kit {

// A tree of nodes, each with an image, a key and a caption. Nodes are numbered in the order they
// are added after Clear(): the root is node 0, which always exists, then 1, 2, 3 ...
// The root may be hidden (NoRoot), in which case its children show as the top level.
class TreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeCtrl(QWidget* parent = nullptr);
    ~TreeCtrl() override;

    // Removes every node but the root, which becomes blank; numbering restarts at 1.
    void Clear();
    void SetRoot(const QIcon& image, const Value& key, const QString& text);
    // Appends a node as the last child of `parent` and returns its number; -1 (nothing added)
    // when `parent` is no node.
    int Add(int parent, const QIcon& image, const Value& key, const QString& text);
    // More columns beside the captions: their titles (the first names the captions' column),
    // then each node's text in them.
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

    // Of node `id`; a number that is no node gives null, 0, -1 or an empty icon.
    Value Get(int id) const;
    QString GetText(int id) const;
    QIcon GetImage(int id) const;
    int GetParent(int id) const;      // -1 for the root
    int Find(const Value& key) const; // the first node with `key`, -1 when none
    int GetChildCount(int id) const;
    int GetChild(int id, int i) const;
    bool IsOpen(int id) const;

    // The context menu, built each time it opens (right click or the keyboard's menu key). A key
    // pressed in the tree runs the enabled item that carries it as its shortcut.
    MenuBuilder WhenBar;
    // Double click or Enter on a node.
    std::function<void()> WhenLeftDouble;
    // Chooses an item of the context menu as the right click would build it.
    bool ChooseMenuItem(const QString& text);
    QStringList MenuItems() const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int IdOf(const QTreeWidgetItem* item) const;
    void ApplyRoot();

    std::vector<QTreeWidgetItem*> nodes_;
    std::vector<Value> keys_;
    bool noRoot_ = false;
};

} // namespace kit

#pragma once

#include "kit/ui/RowAction.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

class QAction;
class QKeySequence;
class QMenu;
class QPoint;

namespace kit {

class ArrayCtrl;

// A grid's context menu. Its items are QActions on the grid, so they answer their keys (as widget
// shortcuts) while the grid has the focus, and the open menu shows those keys beside them. The
// items are made once; only their greying follows the state of the moment.
class ArrayMenu : public QObject {
    Q_OBJECT
public:
    explicit ArrayMenu(ArrayCtrl& grid);
    ~ArrayMenu() override;

    // `allowed`, when given, greys the item while it says no (on top of the row that an Edit or
    // Remove item needs).
    QAction& Add(RowAction kind, const QString& text, std::function<void()> run,
                 std::function<bool()> allowed = {});
    void Clear();
    bool IsEmpty() const { return items_.empty(); }
    void Update(); // greys and ungreys every item

    // Runs an item as a click in the open menu does; false when it is not there or greyed.
    bool Choose(const QString& text);
    // The items as shown: "-" for a separator, "[x] text" for a greyed item.
    QStringList Items();
    // From the keyboard, with the first enabled item highlighted.
    void Popup(const QPoint& globalPos, bool fromKeyboard = false);
    QMenu& Menu() const { return *menu_; }

    // The double click: the Edit item, when there is one and it is not greyed.
    bool RunEdit();
    // A key that reached the grid itself (no shortcut took it): the item that has it, if not greyed.
    bool RunKey(const QKeySequence& key);
    bool IsItemKey(const QKeySequence& key) const;

private:
    struct Item {
        QAction* action;
        RowAction kind;
        std::function<bool()> allowed;
    };
    static QList<QKeySequence> KeysOf(RowAction kind);

    ArrayCtrl& grid_;
    QMenu* menu_; // child widget of the grid
    std::vector<Item> items_;
};

} // namespace kit

#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <functional>

class QMenu;
class QMenuBar;
class QPoint;
class QWidget;

namespace kit {

class Bar;
using MenuBuilder = std::function<void(Bar&)>;

// What a menu builder fills: a menu bar, a menu or a submenu. Builders run each time the menu
// opens, so a menu always shows the state of the moment.
class Bar {
public:
    explicit Bar(QMenu& menu) : menu_(&menu) {}
    explicit Bar(QMenuBar& bar) : bar_(&bar) {}

    Bar& Add(const QString& text, std::function<void()> action) { return Add(true, text, std::move(action)); }
    Bar& Add(bool enabled, const QString& text, std::function<void()> action, const QKeySequence& key = {});
    // Shows a check mark on the item added last, ticked or not.
    Bar& Check(bool checked);
    void Sub(const QString& text, MenuBuilder builder);
    void Separator();

private:
    QMenu* menu_ = nullptr;
    QMenuBar* bar_ = nullptr;
};

// Fills `bar`; each submenu is rebuilt whenever it opens.
void SetMenuBar(QMenuBar& bar, const MenuBuilder& builder);
// Shows the menu at `globalPos` and runs the chosen item once the menu has closed. Opened from the
// keyboard, its first item is highlighted (see HighlightFirstItem).
void ExecuteContextMenu(const MenuBuilder& builder, const QPoint& globalPos, bool fromKeyboard = false);
// Highlights the first enabled item of an open menu, as the menu bar does for Alt+letter: a menu
// opened from the keyboard then runs it on the first Enter (with nothing highlighted, the first
// Enter would only highlight it).
void HighlightFirstItem(QMenu& menu);

// The menu as the user would see it, built by the same builder: one text per item as shown (an
// access mark "&" dropped), "-" for a separator, "[x] text" for a disabled item, "text >" for a
// submenu.
QStringList MenuItems(const MenuBuilder& builder, const QStringList& path = {});
// Chooses the item at `path` (submenu texts, then the item) as a click would; false when the
// item is not there or disabled.
bool ChooseMenuItem(const MenuBuilder& builder, const QStringList& path);
// Runs the enabled item of `builder`'s top level that carries `key` as its shortcut; false when
// there is none. For views whose context menu answers keys.
bool ChooseMenuKey(const MenuBuilder& builder, const QKeySequence& key);

} // namespace kit

/*
 * Walks the actions of a menu bar or menu by their texts, to list a level or trigger one item.
 * Both public functions use Descend() to reach the level they need. The menus are read without
 * being opened, so handlers of their aboutToShow signal don't run.
 */
#include "tests/support/MenuPath.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {

QString Plain(QString text) {
    return text.remove(QLatin1Char('&'));
}

// Both texts lose their "&", so a path may be written with or without it: "File" finds "&File".
QAction* Find(const QList<QAction*>& actions, const QString& text) {
    for (QAction* a : actions)
        if (!a->isSeparator() && Plain(a->text()) == Plain(text))
            return a;
    return nullptr;
}

// The actions shown at `path` below `menus`; false when a submenu on the way is missing.
bool Descend(const QWidget& menus, const QStringList& path, QList<QAction*>& out) {
    // An empty path stops here, at the top level. Otherwise each step replaces the list by the
    // submenu's; the action itself belongs to the menus and outlives the list.
    out = menus.actions();
    for (const QString& step : path) {
        QAction* a = Find(out, step);
        if (!a || !a->menu())
            return false;
        out = a->menu()->actions();
    }
    return true;
}

} // namespace

QStringList MenuItems(const QWidget& menus, const QStringList& path) {
    QList<QAction*> actions;
    QStringList items;
    // An empty result can mean either a missing submenu or an empty one.
    if (!Descend(menus, path, actions))
        return items;
    for (const QAction* a : actions) {
        if (a->isSeparator())
            items << QStringLiteral("-");
        else if (a->menu())
            items << Plain(a->text()) + QStringLiteral(" >");
        else
            items << (a->isEnabled() ? QString() : QStringLiteral("[x] ")) + Plain(a->text());
    }
    return items;
}

bool ChooseMenuItem(QWidget& menus, const QStringList& path) {
    QList<QAction*> actions;
    // All but the last text are submenus: for File, Export, CSV it goes down to Export and then
    // looks for CSV.
    if (path.isEmpty() || !Descend(menus, path.mid(0, path.size() - 1), actions))
        return false;
    QAction* item = Find(actions, path.back());
    if (!item || item->menu() || !item->isEnabled())
        return false;
    item->trigger();
    return true;
}

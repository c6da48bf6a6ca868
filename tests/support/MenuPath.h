#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The items of a real menu bar or menu (QMenuBar, QMenu) as the user sees them: one text per
// item with its access mark "&" dropped, "-" for a separator, "[x] text" for a disabled item,
// "text >" for a submenu; at `path`, the submenus' texts from `menus` down.
QStringList MenuItems(const QWidget& menus, const QStringList& path = {});
// Triggers the item at `path` (submenu texts, then the item) as a click would; false when it is
// not there or disabled.
bool ChooseMenuItem(QWidget& menus, const QStringList& path);

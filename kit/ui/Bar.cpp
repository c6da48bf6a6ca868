/*
 * Fills Qt menus and menu bars from builder functions, and lets a caller list or choose the same
 * items without showing a menu. Bar passes each call on to the QMenu or QMenuBar it wraps, and a
 * submenu keeps its builder and runs it on opening. A shown menu runs the chosen item through its
 * triggered signal and a zero timer. The listing and choosing functions instead fill a local menu
 * that is not shown, walk it by text or shortcut, and call the item's function directly.
 */
#include "kit/ui/Bar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace kit {

namespace {

class BarAction : public QAction {
public:
    BarAction(const QString& text, QObject* parent, std::function<void()> fn)
        : QAction(text, parent), run(std::move(fn)) {}
    // Kept beside the triggered signal so that ChooseMenuItem and ChooseMenuKey can call it
    // directly, without the timer.
    std::function<void()> run;
};

class SubMenu : public QMenu {
public:
    SubMenu(const QString& title, QWidget* parent, MenuBuilder fn)
        : QMenu(title, parent), build(std::move(fn)) {
        connect(this, &QMenu::aboutToShow, this, &SubMenu::Rebuild);
    }
    void Rebuild() {
        // Without this, each opening would add the builder's items below those of the last one.
        clear();
        Bar bar(*this);
        if (build)
            build(bar);
    }
    MenuBuilder build;
};

// The text as shown: an access mark "&" goes, a doubled "&&" shows one "&".
QString Plain(const QString& text) {
    // "Save && &Close" becomes "Save & Close": at a mark the loop steps over it and copies the
    // character behind it. A lone "&" at the very end stays.
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

QAction* Find(QMenu& menu, const QString& text) {
    // Both texts go through Plain(), so a path may carry access marks or not, but a literal "&" in
    // it must be doubled. The first of several equal texts wins.
    for (QAction* a : menu.actions())
        if (!a->isSeparator() && Plain(a->text()) == Plain(text))
            return a;
    return nullptr;
}

// Walks `path` down from a detached menu built by `builder`; returns the menu holding the last step.
QMenu* Descend(QMenu& root, const QStringList& path, int depth) {
    QMenu* menu = &root;
    for (int i = 0; i < depth; ++i) {
        QAction* a = Find(*menu, path[i]);
        auto* sub = a ? dynamic_cast<SubMenu*>(a->menu()) : nullptr;
        if (!sub || !a->isEnabled())
            return nullptr;
        // The menu is not shown, so aboutToShow does not fire; without this call the submenu would
        // be empty.
        sub->Rebuild();
        menu = sub;
    }
    return menu;
}

} // namespace

Bar& Bar::Add(bool enabled, const QString& text, std::function<void()> action, const QKeySequence& key) {
    QObject* owner = menu_ ? static_cast<QObject*>(menu_) : static_cast<QObject*>(bar_);
    auto* a = new BarAction(text, owner, std::move(action));
    a->setEnabled(enabled);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        // The key acts only while a widget holding the action has the focus. A view that wants to
        // answer it elsewhere asks ChooseMenuKey.
        a->setShortcutContext(Qt::WidgetShortcut);
    }
    // From a live menu, run the item after the menu has gone, so that a window it opens is not
    // nested inside the menu's own loop.
    QObject::connect(a, &QAction::triggered, a, [fn = a->run] {
        // The timer gets its own copy of the function, which still works when the action has been
        // deleted along with a local menu.
        if (fn)
            QTimer::singleShot(0, fn);
    });
    if (menu_)
        menu_->addAction(a);
    else
        bar_->addAction(a);
    return *this;
}

Bar& Bar::Check(bool checked) {
    // Takes whatever was added last, a separator or submenu included, so Check() must directly
    // follow its Add().
    const QList<QAction*> actions = menu_ ? menu_->actions() : bar_->actions();
    if (!actions.isEmpty()) {
        actions.last()->setCheckable(true);
        actions.last()->setChecked(checked);
    }
    return *this;
}

void Bar::Sub(const QString& text, MenuBuilder builder) {
    QWidget* parent = menu_ ? static_cast<QWidget*>(menu_) : static_cast<QWidget*>(bar_);
    auto* sub = new SubMenu(text, parent, std::move(builder));
    if (menu_)
        menu_->addMenu(sub);
    else
        bar_->addMenu(sub);
}

void Bar::Separator() {
    if (menu_)
        menu_->addSeparator();
    else
        bar_->addSeparator();
}

void SetMenuBar(QMenuBar& bar, const MenuBuilder& builder) {
    bar.clear();
    Bar b(bar);
    builder(b);
}

void HighlightFirstItem(QMenu& menu) {
    for (QAction* a : menu.actions())
        if (!a->isSeparator() && a->isVisible() && a->isEnabled()) {
            menu.setActiveAction(a);
            return;
        }
}

void ExecuteContextMenu(const MenuBuilder& builder, const QPoint& globalPos, bool fromKeyboard) {
    QMenu menu;
    Bar bar(menu);
    builder(bar);
    if (menu.isEmpty())
        return;
    if (fromKeyboard)
        QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu] { HighlightFirstItem(menu); });
    // The chosen item runs through its triggered signal, once the menu has gone; running it here
    // as well would run it twice.
    menu.exec(globalPos);
}

QStringList MenuItems(const MenuBuilder& builder, const QStringList& path) {
    QMenu root;
    Bar bar(root);
    builder(bar);
    // Here every step names a submenu, so the depth is the whole path; the element appended lies
    // beyond it and is not looked up.
    QMenu* menu = path.isEmpty() ? &root : Descend(root, path + QStringList{QString()}, path.size());
    QStringList out;
    if (!menu)
        return out;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            out << QStringLiteral("-");
        else if (a->menu())
            out << Plain(a->text()) + QStringLiteral(" >");
        else
            out << (a->isEnabled() ? QString() : QStringLiteral("[x] ")) + Plain(a->text());
    }
    return out;
}

bool ChooseMenuItem(const MenuBuilder& builder, const QStringList& path) {
    if (path.isEmpty())
        return false;
    QMenu root;
    Bar bar(root);
    builder(bar);
    QMenu* menu = Descend(root, path, path.size() - 1);
    QAction* a = menu ? Find(*menu, path.back()) : nullptr;
    // A submenu's entry is a plain QAction, so a path that ends on a submenu fails here.
    auto* item = dynamic_cast<BarAction*>(a);
    if (!item || !item->isEnabled() || !item->run)
        return false;
    auto fn = item->run;
    fn();
    return true;
}

bool ChooseMenuKey(const MenuBuilder& builder, const QKeySequence& key) {
    QMenu root;
    Bar bar(root);
    builder(bar);
    for (QAction* a : root.actions()) {
        auto* item = dynamic_cast<BarAction*>(a);
        // A disabled item with the same key does not end the search; a later enabled one can still
        // answer.
        if (item && item->shortcut() == key && item->isEnabled() && item->run) {
            auto fn = item->run;
            fn();
            return true;
        }
    }
    return false;
}

} // namespace kit

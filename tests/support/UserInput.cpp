/*
 * Gives widgets the events that a user's typing, clicking and menu choices cause, or calls with
 * the same effect. MenuChooser watches the whole application through an event filter from its
 * construction to its destruction, so it must exist before the first menu shows. It posts a key as
 * each menu shows, and Finish() runs the event loop that delivers what is still waiting.
 */
#include "tests/support/UserInput.h"

#include "kit/ui/DropList.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

void TypeInto(QLineEdit& edit, const QString& text) {
    edit.selectAll();
    if (text.size() > 100) {
        // insert() replaces the selection made above; this path skips the final check of the text.
        edit.insert(text);
        return;
    }
    if (text.isEmpty())
        edit.del();
    // UCS-4 keeps a character outside the basic plane whole: an emoji of two QChars goes out as
    // one key event.
    for (char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, one);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, one);
        QApplication::sendEvent(&edit, &press);
        QApplication::sendEvent(&edit, &release);
    }
    EXPECT_EQ(edit.text(), text);
}

void ChooseEntry(QComboBox& list, const QString& text) {
    const int index = list.findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    list.setCurrentIndex(index);
    // setCurrentIndex() doesn't emit activated(), which Qt keeps for the user's own choices, so
    // slots connected to it need this.
    emit list.activated(index);
}

void ClickHeader(QHeaderView& header, int section) {
    // The middle of the section: one that starts at 100 and is 80 wide is clicked at x = 140.
    const QPoint at(header.sectionViewportPosition(section) + header.sectionSize(section) / 2,
                    header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

MenuChooser::MenuChooser(const QStringList& path) : path_(path) {
    qApp->installEventFilter(this);
}

MenuChooser::~MenuChooser() {
    qApp->removeEventFilter(this);
}

bool MenuChooser::eventFilter(QObject* watched, QEvent* event) {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || event->type() != QEvent::Show || failed_ || step_ >= path_.size())
        return false;
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && QString(a->text()).remove(QLatin1Char('&')) == path_[step_])
            item = a;
    if (!item || !item->isEnabled()) {
        ADD_FAILURE() << "the menu shows no enabled " << path_[step_].toStdString();
        failed_ = true;
        // Escape closes the menu, so that an exec() waiting on it can return.
        QCoreApplication::postEvent(menu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        return false;
    }
    // Counted before the key is posted, so the submenu which that key opens is matched against the
    // next title.
    ++step_;
    // The keys go through the menu's own event loop (or the application's, for a menu bar's),
    // once the menu is on screen.
    menu->setActiveAction(item);
    const int key = item->menu() ? Qt::Key_Right : Qt::Key_Return;
    QCoreApplication::postEvent(menu, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    return false;
}

bool MenuChooser::Finish() {
    // What the chosen item does waits for the menu to close; a few rounds of the application's
    // events deliver the keys, open the submenus and run it.
    for (int round = 0; round < 2 * path_.size() + 4; ++round)
        QCoreApplication::processEvents();
    return !failed_ && step_ == path_.size();
}

void ClickMenuBar(QMenuBar& bar, const QString& title) {
    for (QAction* a : bar.actions())
        if (QString(a->text()).remove(QLatin1Char('&')) == title) {
            QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.actionGeometry(a).center());
            return;
        }
    ADD_FAILURE() << "no menu " << title.toStdString() << " in the menu bar";
}

void RightClick(QAbstractScrollArea& view, const QPoint& pos) {
    QWidget* viewport = view.viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    QApplication::sendEvent(viewport, &event);
}

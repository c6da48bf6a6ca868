#include "boards/RepairLogTree.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// root
//  1 a
//  |  3 c
//  |     4 d
//  2 b
struct Tree {
    QTreeView view;
    RepairLogTree& tree = *new RepairLogTree(view);
    Tree() {
        tree.SetRoot(QIcon(), 0, "root");
        tree.Add(0, QIcon(), 10, "a");
        tree.Add(0, QIcon(), 20, "b");
        tree.Add(1, QIcon(), 30, "c");
        tree.Add(3, QIcon(), 40, "d");
        view.resize(300, 300);
    }
};

} // namespace

TEST(RepairLogTree, NumbersNodesInTheOrderTheyAreAddedAfterAClear) {
    Tree t;
    EXPECT_EQ(t.tree.GetNodeCount(), 5);
    EXPECT_EQ(t.tree.Get(3), kit::Value(30));
    EXPECT_EQ(t.tree.GetText(4), "d");
    EXPECT_EQ(t.tree.GetParent(4), 3);
    EXPECT_EQ(t.tree.GetParent(0), -1);
    EXPECT_EQ(t.tree.GetChildCount(0), 2);
    EXPECT_EQ(t.tree.GetChild(0, 1), 2);
    EXPECT_EQ(t.tree.GetChildCount(2), 0);
    EXPECT_EQ(t.tree.Add(99, QIcon(), 1, "lost"), -1);
    EXPECT_EQ(t.tree.Add(-1, QIcon(), 1, "lost"), -1);
    EXPECT_EQ(t.tree.GetNodeCount(), 5);
    EXPECT_TRUE(t.tree.Get(7).IsNull());

    t.tree.Clear();
    EXPECT_EQ(t.tree.GetNodeCount(), 1);
    EXPECT_EQ(t.tree.GetText(0), "");
    EXPECT_EQ(t.tree.Add(0, QIcon(), 5, "again"), 1);
    EXPECT_EQ(t.tree.GetCursor(), -1);
}

TEST(RepairLogTree, OpenDeepExpandsEveryLevelAndNoRootShowsTheChildrenAtTheTop) {
    Tree t;
    EXPECT_FALSE(t.tree.IsOpen(3));
    t.tree.OpenDeep();
    for (int id : {0, 1, 3})
        EXPECT_TRUE(t.tree.IsOpen(id)) << id;

    QAbstractItemModel* model = t.view.model();
    EXPECT_EQ(model, &t.tree.Model());
    EXPECT_EQ(model->rowCount(t.view.rootIndex()), 1); // the root itself
    t.tree.NoRoot();
    EXPECT_EQ(model->rowCount(t.view.rootIndex()), 2); // a and b
    t.tree.Clear();                                    // the setting outlives a clear
    EXPECT_TRUE(t.tree.IsNoRoot());
    EXPECT_EQ(model->rowCount(t.view.rootIndex()), 0);
    t.tree.NoRoot(false);
    EXPECT_EQ(model->rowCount(t.view.rootIndex()), 1);
}

TEST(RepairLogTree, CursorAndContextMenu) {
    Tree t;
    t.tree.OpenDeep();
    QStringList chosen, opened;
    QAction always("Always"), onNode("On a node");
    onNode.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    QObject::connect(&always, &QAction::triggered, [&] { chosen << "Always"; });
    QObject::connect(&onNode, &QAction::triggered, [&] { chosen << "On a node"; });
    t.tree.SetMenuActions({&always, &onNode});
    // The items are enabled for the current node each time the menu is asked for.
    QObject::connect(&t.tree, &RepairLogTree::menuAboutToShow, [&] { onNode.setEnabled(t.tree.GetCursor() > 0); });
    QObject::connect(&t.tree, &RepairLogTree::nodeOpened, [&] { opened << t.tree.GetText(t.tree.GetCursor()); });
    EXPECT_EQ(t.tree.MenuItems(), (QStringList{"Always", "[x] On a node"}));
    EXPECT_FALSE(t.tree.ChooseMenuItem("On a node"));
    t.tree.SetCursor(3);
    EXPECT_EQ(t.tree.GetCursor(), 3);
    EXPECT_TRUE(t.tree.ChooseMenuItem("On a node"));
    EXPECT_EQ(chosen, QStringList{"On a node"});

    // A right click moves the cursor to the node under the mouse, as the menu expects.
    t.view.show();
    const QRect r = t.view.visualRect(t.tree.Model().item(0)->child(1)->index());
    ASSERT_TRUE(r.isValid());
    QTest::mousePress(t.view.viewport(), Qt::RightButton, {}, r.center());
    QTest::mouseRelease(t.view.viewport(), Qt::RightButton, {}, r.center());
    EXPECT_EQ(t.tree.GetCursor(), 2);

    // An item's key answers in the tree, once enabled for the node; Enter and a double click
    // open the node and go no further (the window's default button stays unpressed).
    QTest::keyClick(&t.view, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(chosen, (QStringList{"On a node", "On a node"}));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&t.view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    const QRect d = t.view.visualRect(t.tree.Model().item(0)->child(0)->index());
    QTest::mouseDClick(t.view.viewport(), Qt::LeftButton, {}, d.center());
    EXPECT_EQ(opened, (QStringList{"b", "a"}));
    EXPECT_EQ(t.tree.GetCursor(), 1);

    t.tree.KillCursor();
    EXPECT_EQ(t.tree.GetCursor(), -1);
    QTest::keyClick(&t.view, Qt::Key_L, Qt::ControlModifier); // greyed: nothing runs
    EXPECT_EQ(chosen.size(), 2);
}

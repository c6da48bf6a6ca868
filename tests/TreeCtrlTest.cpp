/*
 * Checks a tree control whose nodes are known by integer ids, on a five-node tree that each test
 * builds afresh. Add hands out the ids in call order, so the order of the calls in the constructor
 * fixes the numbers the tests use. From there they follow the ids through adding and clearing, the
 * open state, the hidden root, the cursor and the context menu.
 */
#include "kit/ui/TreeCtrl.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// root
//  1 a
//  |  3 c
//  |     4 d
//  2 b
struct Tree {
    kit::TreeCtrl tree;
    // The root is 0, then a is 1, b is 2, c is 3 and d is 4; the values 10 to 40 are data, not
    // ids.
    Tree() {
        tree.SetRoot(QIcon(), 0, "root");
        tree.Add(0, QIcon(), 10, "a");
        tree.Add(0, QIcon(), 20, "b");
        tree.Add(1, QIcon(), 30, "c");
        tree.Add(3, QIcon(), 40, "d");
        tree.resize(300, 300);
    }
};

} // namespace

TEST(TreeCtrl, NumbersNodesInTheOrderTheyAreAddedAfterAClear) {
    Tree t;
    EXPECT_EQ(t.tree.GetNodeCount(), 5);
    EXPECT_EQ(t.tree.Get(3), kit::Value(30));
    EXPECT_EQ(t.tree.GetText(4), "d");
    EXPECT_EQ(t.tree.GetParent(4), 3);
    EXPECT_EQ(t.tree.GetParent(0), -1);
    EXPECT_EQ(t.tree.GetChildCount(0), 2);
    EXPECT_EQ(t.tree.GetChild(0, 1), 2);
    EXPECT_EQ(t.tree.GetChildCount(2), 0);
    // A parent id that does not exist yields -1 and adds nothing, so the count stays 5.
    EXPECT_EQ(t.tree.Add(99, QIcon(), 1, "lost"), -1);
    EXPECT_EQ(t.tree.Add(-1, QIcon(), 1, "lost"), -1);
    EXPECT_EQ(t.tree.GetNodeCount(), 5);
    EXPECT_TRUE(t.tree.Get(7).IsNull());

    // Clear leaves a blank root, so the count is 1 and the next node gets id 1 again.
    t.tree.Clear();
    EXPECT_EQ(t.tree.GetNodeCount(), 1);
    EXPECT_EQ(t.tree.GetText(0), "");
    EXPECT_EQ(t.tree.Add(0, QIcon(), 5, "again"), 1);
    EXPECT_EQ(t.tree.GetCursor(), -1);
}

TEST(TreeCtrl, OpenDeepExpandsEveryLevelAndNoRootShowsTheChildrenAtTheTop) {
    Tree t;
    EXPECT_FALSE(t.tree.IsOpen(3));
    t.tree.OpenDeep();
    for (int id : {0, 1, 3})
        EXPECT_TRUE(t.tree.IsOpen(id)) << id;

    QAbstractItemModel* model = t.tree.model();
    EXPECT_EQ(model->rowCount(t.tree.rootIndex()), 1); // the root itself
    t.tree.NoRoot();
    EXPECT_EQ(model->rowCount(t.tree.rootIndex()), 2); // a and b
    t.tree.Clear();                                    // the setting outlives a clear
    EXPECT_TRUE(t.tree.IsNoRoot());
    EXPECT_EQ(model->rowCount(t.tree.rootIndex()), 0);
    t.tree.NoRoot(false);
    EXPECT_EQ(model->rowCount(t.tree.rootIndex()), 1);
}

TEST(TreeCtrl, CursorAndContextMenu) {
    Tree t;
    t.tree.OpenDeep();
    QStringList chosen;
    t.tree.WhenBar = [&](kit::Bar& bar) {
        const int c = t.tree.GetCursor();
        bar.Add(true, "Always", [&] { chosen << "Always"; });
        bar.Add(c > 0, "On a node", [&] { chosen << "On a node"; });
    };
    // With no cursor c is -1, so the second item is disabled, which "[x]" marks, and choosing it
    // fails.
    EXPECT_EQ(t.tree.MenuItems(), (QStringList{"Always", "[x] On a node"}));
    EXPECT_FALSE(t.tree.ChooseMenuItem("On a node"));
    t.tree.SetCursor(3);
    EXPECT_EQ(t.tree.GetCursor(), 3);
    EXPECT_TRUE(t.tree.ChooseMenuItem("On a node"));
    EXPECT_EQ(chosen, QStringList{"On a node"});

    // A right click moves the cursor to the node under the mouse, as the menu expects.
    t.tree.show();
    // The root's second child is b, id 2; the cursor stood on 3, so only the click can have moved
    // it.
    const QRect r = t.tree.visualItemRect(t.tree.topLevelItem(0)->child(1));
    ASSERT_TRUE(r.isValid());
    QTest::mousePress(t.tree.viewport(), Qt::RightButton, {}, r.center());
    QTest::mouseRelease(t.tree.viewport(), Qt::RightButton, {}, r.center());
    EXPECT_EQ(t.tree.GetCursor(), 2);
    t.tree.KillCursor();
    EXPECT_EQ(t.tree.GetCursor(), -1);
}

#include "kit/ui/DropList.h"
#include "tests/support/TestDb.h"

// Entries added one by one or all at once behave the same: the value is the chosen key, a key set
// before its entry arrives shows once it does, and a key with no entry stays the value.
TEST(DropListTest, ValueSurvivesHowEverTheEntriesArrive) {
    for (bool bulk : {false, true}) {
        kit::DropList list;
        list.SetData(kit::Value(3));
        const std::vector<std::pair<kit::Value, kit::Value>> entries = {
            {kit::Value(1), kit::Value("Sega")},
            {kit::Value(3), kit::Value(kit::AttrText{"Dead", 16777215, 0})},
            {kit::Value(7), kit::Value("Konami")}};
        if (bulk)
            list.AddList(entries);
        else
            for (const auto& [k, t] : entries)
                list.Add(k, t);
        EXPECT_EQ(list.currentText(), "Dead") << bulk;
        EXPECT_EQ(list.itemData(1, Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 0)) << bulk;
        EXPECT_EQ(list.GetData().ToInt(), 3);
        list.SetData(kit::Value(42)); // a key that names no entry
        EXPECT_EQ(list.currentIndex(), -1);
        EXPECT_EQ(list.GetData().ToInt(), 42);
        list.SetData(kit::Value());
        EXPECT_TRUE(list.GetData().IsNull());
    }
}

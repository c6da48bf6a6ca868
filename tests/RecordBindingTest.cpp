#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/sql/SqlCtrls.h"
#include "kit/ui/EditInt.h"
#include "kit/ui/LineEdit.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const kit::SqlId T("T");
const kit::SqlId ID("ID");
const kit::SqlId NOTE("NOTE");
const kit::SqlId COUNT("COUNT");

// A table of our own with a text and an integer column, bound to a text editor and an integer field.
class RecordBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(db.Open(dir.filePath("binding.db")));
        ASSERT_TRUE(
            db.Execute("create table T(ID integer primary key, NOTE text, COUNT integer, OTHER text)"));
        binding.Add(NOTE, note);
        binding.Add(COUNT, count);
    }

    std::vector<kit::Value> Row(int64_t id) {
        kit::Sql sql(db);
        EXPECT_TRUE(sql.Execute("select NOTE, COUNT, OTHER from T where ID = ?", {id}));
        EXPECT_TRUE(sql.Fetch());
        return sql.GetRow();
    }

    QTemporaryDir dir;
    kit::Session db;
    kit::LineEdit note;
    kit::EditInt count;
    kit::SqlCtrls binding;
};

TEST_F(RecordBindingTest, InsertWritesEveryBoundColumnInOrderAndEmptyAsNull) {
    const auto st = binding.InsertStatement(T);
    EXPECT_EQ(st.text, "insert into T(NOTE,COUNT) values(?,?)");

    const QString tricky = QString::fromUtf8("it's \"quoted\"; -- %_ \n\tשלום 🎉");
    note.SetData(tricky);
    count.SetData(7);
    kit::Sql sql(db);
    ASSERT_TRUE(sql.Execute(binding.InsertStatement(T)));
    EXPECT_EQ(Row(db.GetInsertedId()), (std::vector<kit::Value>{tricky, 7, {}}));

    note.SetData({});
    count.SetData({});
    ASSERT_TRUE(sql.Execute(binding.InsertStatement(T)));
    EXPECT_EQ(Row(db.GetInsertedId()), (std::vector<kit::Value>{{}, {}, {}}));
}

TEST_F(RecordBindingTest, LoadTellsWhetherTheRowWasFound) {
    ASSERT_TRUE(db.Execute("insert into T(ID, NOTE, COUNT) values(5, 'five', NULL)"));
    note.SetData("before");
    count.SetData(1);

    EXPECT_FALSE(binding.Load(db, T, ID, 6));
    EXPECT_EQ(note.GetData(), kit::Value("before")); // nothing changed
    EXPECT_EQ(count.GetData(), kit::Value(1));

    EXPECT_TRUE(binding.Load(db, T, ID, 5));
    EXPECT_EQ(note.GetData(), kit::Value("five"));
    EXPECT_TRUE(count.GetData().IsNull()); // a NULL empties the control
}

TEST_F(RecordBindingTest, UpdateSetsEveryBoundColumnChangedOrNotOfTheKeyedRowOnly) {
    ASSERT_TRUE(db.Execute("insert into T(ID, NOTE, COUNT, OTHER) values(1, 'one', 1, 'kept')"));
    ASSERT_TRUE(db.Execute("insert into T(ID, NOTE, COUNT, OTHER) values(2, 'two', 2, 'kept')"));
    ASSERT_TRUE(binding.Load(db, T, ID, 1));
    note.SetData({});
    // Changed behind the editor's back: the unchanged count is written all the same.
    ASSERT_TRUE(db.Execute("update T set COUNT = 99 where ID = 1"));

    const auto st = binding.UpdateStatement(T, ID, 1);
    EXPECT_EQ(st.text, "update T set NOTE = ?, COUNT = ? where ID = ?");
    kit::Sql sql(db);
    ASSERT_TRUE(sql.Execute(st));
    EXPECT_EQ(Row(1), (std::vector<kit::Value>{{}, 1, "kept"}));
    EXPECT_EQ(Row(2), (std::vector<kit::Value>{"two", 2, "kept"}));
}

} // namespace

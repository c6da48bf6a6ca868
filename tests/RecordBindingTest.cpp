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

// A table of our own with a text and an integer column, bound to a text editor and an integer field,
// and a column bound to nothing. WRITTEN counts, per column, the updates that named it.
class RecordBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(db.Open(dir.filePath("binding.db")));
        ASSERT_TRUE(db.Execute("create table T(ID integer primary key, NOTE text, COUNT integer, OTHER text "
                               "default 'unbound')"));
        ASSERT_TRUE(db.Execute("create table WRITTEN(NAME text)"));
        for (const char* column : {"NOTE", "COUNT", "OTHER"})
            ASSERT_TRUE(db.Execute(QStringLiteral("create trigger WROTE_%1 after update of %1 on T begin "
                                                  "insert into WRITTEN values('%1'); end")
                                       .arg(QLatin1String(column))));
        binding.Add(NOTE, note);
        binding.Add(COUNT, count);
    }

    // The columns the updates so far named, each once per update, in order; then forgotten.
    QStringList Written() {
        QStringList out;
        kit::Sql sql(db);
        EXPECT_TRUE(sql.Execute("select NAME from WRITTEN order by rowid"));
        while (sql.Fetch())
            out << sql[0].ToText();
        EXPECT_TRUE(db.Execute("delete from WRITTEN"));
        return out;
    }

    kit::Value Scalar(const QString& select) {
        kit::Sql sql(db);
        EXPECT_TRUE(sql.Execute(select));
        return sql.Fetch() ? sql[0] : kit::Value();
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

// Each bound control's value goes to its own column, an empty one as NULL; a column bound to
// nothing keeps its default. Both as the statement and through the checked insert.
TEST_F(RecordBindingTest, InsertWritesEveryBoundColumnToItsOwnAndEmptyAsNull) {
    const QString tricky = QString::fromUtf8("it's \"quoted\"; -- %_ \n\tשלום 🎉");
    note.SetData(tricky);
    count.SetData(7);
    kit::Sql sql(db);
    ASSERT_TRUE(sql.Execute(binding.InsertStatement(T)));
    EXPECT_EQ(Row(db.GetInsertedId()), (std::vector<kit::Value>{tricky, 7, "unbound"}));

    note.SetData({});
    count.SetData({});
    ASSERT_TRUE(sql.Execute(binding.InsertStatement(T)));
    EXPECT_EQ(Row(db.GetInsertedId()), (std::vector<kit::Value>{{}, {}, "unbound"}));

    note.SetData("checked");
    count.SetData(-3);
    ASSERT_EQ(binding.Insert(db, T), kit::WriteOutcome::Done);
    EXPECT_EQ(Row(db.GetInsertedId()), (std::vector<kit::Value>{"checked", -3, "unbound"}));
    EXPECT_EQ(Scalar("select count(*) from T"), kit::Value(3));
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

TEST_F(RecordBindingTest, UpdateWritesOnlyTheChangedColumnsOfTheKeyedRow) {
    ASSERT_TRUE(db.Execute("insert into T(ID, NOTE, COUNT, OTHER) values(1, 'one', 1, 'kept')"));
    ASSERT_TRUE(db.Execute("insert into T(ID, NOTE, COUNT, OTHER) values(2, 'two', 2, 'kept')"));
    ASSERT_TRUE(binding.Load(db, T, ID, 1));
    EXPECT_FALSE(binding.IsChanged());
    EXPECT_EQ(binding.Update(db, T, ID, 1), kit::WriteOutcome::Done);
    EXPECT_EQ(Written(), QStringList()); // nothing changed: nothing written
    note.SetData({});
    // Changed behind the editor's back: the count the user did not touch keeps that value.
    ASSERT_TRUE(db.Execute("update T set COUNT = 99 where ID = 1"));
    Written();

    EXPECT_EQ(binding.Update(db, T, ID, 1), kit::WriteOutcome::Done);
    EXPECT_EQ(Written(), QStringList{"NOTE"});
    EXPECT_EQ(Row(1), (std::vector<kit::Value>{{}, 99, "kept"}));
    EXPECT_EQ(Row(2), (std::vector<kit::Value>{"two", 2, "kept"}));

    // The statement alone does the same: it names the changed column of the keyed row only.
    note.SetData("by statement");
    kit::Sql sql(db);
    ASSERT_TRUE(sql.Execute(binding.UpdateStatement(T, ID, 1)));
    EXPECT_EQ(db.GetChanges(), 1);
    EXPECT_EQ(Written(), QStringList{"NOTE"});
    EXPECT_EQ(Row(1), (std::vector<kit::Value>{"by statement", 99, "kept"}));
    EXPECT_EQ(Row(2), (std::vector<kit::Value>{"two", 2, "kept"}));
}

// The outcomes a window acts on: another writer's change to a column the user changed too, a
// row removed meanwhile, and a write a trigger silently ignored.
TEST_F(RecordBindingTest, UpdateSeesChangesRemovalsAndIgnoredWrites) {
    ASSERT_TRUE(db.Execute("insert into T(ID, NOTE, COUNT) values(1, 'one', 1)"));
    kit::Session other;
    ASSERT_TRUE(other.Open(dir.filePath("binding.db")));
    ASSERT_TRUE(binding.Load(db, T, ID, 1));
    note.SetData("mine");
    // The other writer stores a value that reads the same here but differs in its bytes.
    ASSERT_TRUE(other.Execute("update T set NOTE = cast('one' as blob) where ID = 1"));
    EXPECT_EQ(binding.Update(db, T, ID, 1), kit::WriteOutcome::Changed);
    EXPECT_EQ(Row(1)[0], kit::Value("one"));
    binding.OverwriteStored();
    EXPECT_EQ(binding.Update(db, T, ID, 1), kit::WriteOutcome::Done);
    EXPECT_EQ(Row(1)[0], kit::Value("mine"));
    // Written once, the next change is checked against what this window wrote.
    note.SetData("again");
    EXPECT_EQ(binding.Update(db, T, ID, 1), kit::WriteOutcome::Done);

    ASSERT_TRUE(db.Execute("create trigger deaf before update on T begin select raise(ignore); end"));
    note.SetData("unheard");
    EXPECT_EQ(binding.Update(db, T, ID, 1), kit::WriteOutcome::Failed);
    EXPECT_TRUE(db.GetLastError().contains("ignored")) << db.GetLastError().toStdString();
    EXPECT_EQ(Row(1)[0], kit::Value("again"));

    ASSERT_TRUE(other.Execute("delete from T"));
    EXPECT_EQ(binding.Update(db, T, ID, 1), kit::WriteOutcome::Removed);
    EXPECT_FALSE(db.InTransaction());
}

} // namespace

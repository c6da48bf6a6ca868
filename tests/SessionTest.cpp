#include "kit/sql/Session.h"
#include "db/Tables.h"
#include "kit/sql/Sql.h"
#include "kit/sql/SqlBuild.h"
#include "kit/sql/Statement.h"
#include "tests/support/TestDb.h"

#include <QElapsedTimer>
#include <set>
#include <sqlite3.h>
#include <thread>

class SessionTest : public TestDb {
protected:
    void SetUp() override {
        TestDb::SetUp();
        OpenDatabase(false);
    }
};

TEST_F(SessionTest, NullIsNullBothWays) {
    EXPECT_TRUE(kit::Value("").IsNull());
    EXPECT_TRUE(kit::Value(QString()).IsNull());
    EXPECT_TRUE(kit::Value(QDate()).IsNull());
    ASSERT_TRUE(Exec("insert into ORIGIN(NAME, ORIGIN, COMMENTARY) values(?, ?, ?)",
                     {kit::Value(""), kit::Value(), kit::Value("x")}));
    EXPECT_EQ(Scalar("select count(*) from ORIGIN where NAME is null and ORIGIN is null").ToInt(), 1);
    EXPECT_TRUE(Scalar("select NAME from ORIGIN").IsNull());
}

TEST_F(SessionTest, TextsTravelExactlyAsBoundParameters) {
    const QString nul = QStringLiteral("before") + QChar(0) + QStringLiteral("after");
    const std::vector<QString> texts = {
        "it's",
        "\"quoted\"",
        "100% _x_",
        "a\\b",
        "'); drop table PCB; --",
        nul,
        QString::fromUtf8("\xF0\x9F\x91\xBE \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"),
        QString(1 << 20, QChar('z'))};
    for (const QString& t : texts) {
        ASSERT_TRUE(Exec("delete from LOCATION"));
        kit::Sql sql(session);
        ASSERT_TRUE(sql.Execute(kit::InsertInto(LOCATION, {LABEL}, {kit::Value(t)})));
        EXPECT_EQ(Scalar("select LABEL from LOCATION").ToText(), t) << t.left(40).toStdString();
        EXPECT_EQ(Scalar("select count(*) from LOCATION where LABEL = ?", {kit::Value(t)}).ToInt(), 1);
    }
    EXPECT_EQ(Scalar("select count(*) from sqlite_master where name = 'PCB'").ToInt(), 1);
    EXPECT_EQ(kit::SqlQuote("Doesn't"), "'Doesn''t'");
    EXPECT_EQ(kit::SqlFormat("select count(*) from PCB_ACTION where PCB_ID =%i", {42}),
              "select count(*) from PCB_ACTION where PCB_ID =42");
}

// Bytes come back as stored from a column declared "blob"; elsewhere a blob reads as it always
// did, as text, so that what another program stored in a text column is shown and kept.
TEST_F(SessionTest, BlobsTravelByteForByte) {
    const QByteArray bytes("\xFF\xD8\x00\x01'\x00--", 8);
    ASSERT_TRUE(Exec("create table B (ID integer primary key, DATA blob, NOTE text)"));
    ASSERT_TRUE(
        Exec("insert into B(DATA, NOTE) values(?, ?)", {kit::Value(bytes), kit::Value(QByteArray("odd"))}));
    ASSERT_TRUE(Exec("insert into B(DATA) values(" + kit::SqlLiteral(kit::Value(bytes)) + ")"));
    ASSERT_TRUE(Exec("insert into B(DATA) values(?)", {kit::Value(QByteArray())}));
    const auto rows = Rows("select DATA, typeof(DATA), NOTE, typeof(NOTE) from B order by ID");
    ASSERT_EQ(rows.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rows[i][0].GetKind(), kit::Value::Kind::Blob);
        EXPECT_TRUE(rows[i][0].ToBytes() == bytes) << i;
        EXPECT_EQ(rows[i][1], kit::Value("blob"));
    }
    EXPECT_EQ(rows[0][2], kit::Value("odd"));
    EXPECT_EQ(rows[0][3], kit::Value("blob"));
    EXPECT_TRUE(rows[2][0].IsNull()); // an empty blob is null, like an empty text
}

TEST_F(SessionTest, ErrorIsKeptUntilClearedWithItsStatement) {
    kit::Sql sql(session);
    EXPECT_FALSE(sql.Execute("select * from NO_SUCH_TABLE"));
    EXPECT_TRUE(session.WasError());
    EXPECT_TRUE(session.GetLastError().contains("NO_SUCH_TABLE"));
    EXPECT_EQ(session.GetErrorStatement(), "select * from NO_SUCH_TABLE");
    EXPECT_TRUE(sql.Execute("select 1"));
    EXPECT_TRUE(session.WasError()); // a later success does not hide it
    session.ClearError();
    EXPECT_FALSE(session.WasError());
}

TEST_F(SessionTest, InsertedIdAndTransactionGuard) {
    ASSERT_TRUE(Exec("insert into MAKER(ID, MAKER_NAME) values(7, 'Taito')"));
    ASSERT_TRUE(Exec("insert into MAKER(MAKER_NAME) values('Irem')"));
    EXPECT_EQ(session.GetInsertedId(), 8);
    {
        kit::Transaction t(session);
        ASSERT_TRUE(t.IsOpen());
        ASSERT_TRUE(Exec("delete from MAKER"));
    } // not committed: rolled back
    EXPECT_EQ(Scalar("select count(*) from MAKER").ToInt(), 2);
    {
        kit::Transaction t(session);
        ASSERT_TRUE(Exec("delete from MAKER where ID = 7"));
        EXPECT_TRUE(t.Commit());
    }
    EXPECT_EQ(Scalar("select count(*) from MAKER").ToInt(), 1);
}

TEST_F(SessionTest, LockedFileWaitsForTheBusyTimeoutThenFails) {
    kit::Session other;
    ASSERT_TRUE(other.Open(Path()));
    ASSERT_TRUE(other.Begin());
    ASSERT_TRUE(Exec(other, "insert into MAKER(MAKER_NAME) values('holder')"));
    session.SetBusyTimeout(300);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(Exec("insert into MAKER(MAKER_NAME) values('waiting')"));
    EXPECT_GE(clock.elapsed(), 250); // it waited instead of failing at once
    EXPECT_TRUE(session.GetLastError().contains("locked"));
    ASSERT_TRUE(other.Commit());
    session.ClearError();
    EXPECT_TRUE(Exec("insert into MAKER(MAKER_NAME) values('waiting')"));
    EXPECT_EQ(Scalar("select count(*) from MAKER").ToInt(), 2);
}

TEST_F(SessionTest, ReadOnlyFileReadsButDoesNotWrite) {
    ASSERT_TRUE(Exec("insert into MAKER(MAKER_NAME) values('Sega')"));
    ReopenReadOnly();
    EXPECT_TRUE(session.IsReadOnly());
    EXPECT_EQ(Scalar("select MAKER_NAME from MAKER").ToText(), "Sega");
    EXPECT_FALSE(Exec("insert into MAKER(MAKER_NAME) values('Namco')"));
    EXPECT_TRUE(session.GetLastError().contains("readonly"));
}

// A received file's schema is not trusted, and no statement can rewrite the schema by hand.
TEST_F(SessionTest, ConnectionsDistrustTheFilesSchemaAndRefuseToCorruptIt) {
    kit::Session reader;
    ASSERT_TRUE(reader.OpenReadOnly(Path()));
    for (kit::Session* s : {&session, &reader}) {
        kit::Sql sql(*s);
        ASSERT_TRUE(sql.Execute("pragma trusted_schema") && sql.Fetch());
        EXPECT_EQ(sql[0].ToInt(), 0);
    }
    kit::Sql sql(session);
    sql.Execute("pragma writable_schema = 1");
    EXPECT_FALSE(sql.Execute("update sqlite_master set sql = 'create table PCB(X)' where name = 'PCB'"));
    EXPECT_EQ(Scalar("pragma integrity_check").ToText(), "ok");
}

// A damaged page met half-way through a result ends the rows as the end would: the cursor tells
// the two apart, and the session keeps SQLite's extended code with the message.
TEST_F(SessionTest, AStepThatFailsMidResultIsAnErrorNotTheEnd) {
    ASSERT_TRUE(session.Begin());
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(Exec("insert into PCB(TAG) values(?)", {QString(200, QChar('a' + i % 26))}));
    ASSERT_TRUE(session.Commit());
    kit::Sql whole(session);
    // Every column: an index holding the IDs alone would be read instead of the table.
    ASSERT_TRUE(whole.Execute("select * from PCB"));
    while (whole.Fetch()) {
    }
    EXPECT_FALSE(whole.WasError());
    EXPECT_EQ(session.GetLastErrorCode(), 0);

    DamageMiddlePage("PCB");
    kit::Sql sql(session);
    ASSERT_TRUE(sql.Execute("select * from PCB")) << "the first page is whole";
    int rows = 0;
    while (sql.Fetch())
        ++rows;
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, 400);
    EXPECT_TRUE(sql.WasError());
    EXPECT_EQ(session.GetLastErrorCode() & 0xff, SQLITE_CORRUPT);
    EXPECT_EQ(session.GetLastError(), "database disk image is malformed");
    EXPECT_EQ(session.GetErrorStatement(), "select * from PCB");

    // A fresh cursor's success clears its own failure, not the session's kept error.
    EXPECT_TRUE(sql.Execute("select 1") && sql.Fetch());
    EXPECT_FALSE(sql.WasError());
    EXPECT_TRUE(session.WasError());
    session.ClearError();
    EXPECT_EQ(session.GetLastErrorCode(), 0);
    EXPECT_FALSE(sql.Execute("insert into NOWHERE values(1)"));
    EXPECT_EQ(session.GetLastErrorCode(), SQLITE_ERROR);
}

// A session never opened, or closed, fails every statement and says why.
TEST_F(SessionTest, AClosedSessionFailsEveryStatementWithItsReason) {
    kit::Session never;
    for (kit::Session* s : {&never, &session}) {
        s->Close();
        kit::Sql sql(*s);
        EXPECT_FALSE(sql.Execute("select 1"));
        EXPECT_TRUE(sql.WasError());
        EXPECT_FALSE(sql.Fetch());
        EXPECT_EQ(s->GetLastError(), "database is not open");
        EXPECT_EQ(s->GetLastErrorCode(), SQLITE_MISUSE);
        kit::Statement st(*s, "select 1");
        EXPECT_FALSE(st.IsValid());
        EXPECT_EQ(st.Next(), kit::Statement::Step::Failed);
        EXPECT_FALSE(s->Execute("create table T(N)"));
    }
}

// The window's thread, the search's readers and the start's checks open sessions at the same time:
// every opening still gets a serial of its own, so that what one connection read is never taken for
// what another would read.
TEST_F(SessionTest, EveryOpeningHasItsOwnSerialWhateverThreadOpensIt) {
    constexpr int Threads = 8, Openings = 40;
    std::vector<std::vector<uint64_t>> serials(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            kit::Session s;
            for (int i = 0; i < Openings; ++i)
                if (s.Open(QStringLiteral(":memory:")))
                    serials[t].push_back(s.OpenSerial());
        });
    for (std::thread& t : threads)
        t.join();
    std::set<uint64_t> distinct;
    for (const auto& one : serials) {
        EXPECT_EQ(one.size(), size_t(Openings));
        distinct.insert(one.begin(), one.end());
    }
    EXPECT_EQ(distinct.size(), size_t(Threads * Openings));
    EXPECT_EQ(distinct.count(session.OpenSerial()), 0u);
}

// A statement is prepared once and reused; the reuse must never mix up two cursors of the same
// text, survive a reopening, nor lose SQLite's own code when a reused statement fails.
TEST_F(SessionTest, PreparedStatementsAreReusedSafely) {
    ASSERT_TRUE(Exec("create table T (ID integer primary key, N integer unique)"));
    ASSERT_TRUE(Exec("insert into T(N) values (1), (2), (3)"));
    const QString select = "select N from T where N >= ? order by N";
    kit::Sql outer(session);
    ASSERT_TRUE(outer.Execute(select, {1}));
    QStringList pairs;
    while (outer.Fetch()) {
        kit::Sql inner(session); // the same text while the first is still reading
        ASSERT_TRUE(inner.Execute(select, {outer[0]}));
        while (inner.Fetch())
            pairs << outer[0].ToText() + inner[0].ToText();
    }
    EXPECT_EQ(pairs, (QStringList{"11", "12", "13", "22", "23", "33"}));

    kit::Statement insert(session, "insert into T(N) values(?)");
    for (int n = 10; n < 1010; ++n) {
        ASSERT_TRUE(insert.BindInt64(1, n));
        ASSERT_TRUE(insert.Run());
    }
    ASSERT_TRUE(insert.BindInt64(1, 10));
    EXPECT_FALSE(insert.Run());
    EXPECT_EQ(session.GetLastErrorCode(), SQLITE_CONSTRAINT_UNIQUE);
    EXPECT_EQ(session.GetErrorStatement(), "insert into T(N) values(?)");
    session.ClearError();

    session.Close();
    ASSERT_TRUE(session.Open(Path()));
    kit::Sql again(session);
    ASSERT_TRUE(again.Execute("select count(*) from T where N >= ?", {1}));
    ASSERT_TRUE(again.Fetch());
    EXPECT_EQ(again[0], kit::Value(1003));
    // A statement kept across the reopening is of the old connection: it fails, never crashes.
    EXPECT_FALSE(insert.Run());
    EXPECT_EQ(session.GetLastErrorCode(), SQLITE_MISUSE);
}

/*
 * Checks what UpgradeSchema and InsertDefaultValues do to SQLite files that are new, partly built,
 * up to date, short of room or not databases. Most tests open the fixture's file with
 * OpenDatabase, change it, open it again or call the function once more, and compare the result
 * through SQLite's own catalogue. OpenDatabase(true) leaves the default rows in the tables, while
 * OpenDatabase(false) gives the tables alone. The same file is kept between two openings in a
 * test, so a second opening plays the part of the next program start. Where raw bytes are
 * compared, the session is closed first.
 */
#include "db/Schema.h"
#include "app/DUVO.h"
#include "db/DefaultValues.h"
#include "db/Records.h"
#include "kit/sql/Sql.h"
#include "kit/sql/SqlSchema.h"
#include "tests/support/TestDb.h"

#include <QFile>

using Table = std::vector<std::vector<kit::Value>>;

class SchemaTest : public TestDb {
protected:
    // Gives one "name type" text per column, in the table's own order. A column declared without a
    // type keeps the separating space, as in "OLD_VALUE ". The table name is pasted into the
    // statement, so it must not contain a quote.
    QStringList Columns(const QString& table) {
        QStringList out;
        for (const auto& r :
             Rows(QStringLiteral("select name, type from pragma_table_info('%1')").arg(table)))
            out << r[0].ToText() + QLatin1Char(' ') +
                       r[1].ToText().toLower(); // the pragma capitalises known types
        return out;
    }
    // Lists objects by rowid of sqlite_master, which in a newly made file is the order of
    // creation, so the expected lists fix that order too. Names beginning with "sqlite_" belong to
    // SQLite itself and are left out.
    QStringList Names(const char* type) {
        QStringList out;
        for (const auto& r :
             Rows(QStringLiteral("select name from sqlite_master where type = ? and name not like "
                                 "'sqlite_%' order by rowid"),
                  {kit::Value(type)}))
            out << r[0].ToText();
        return out;
    }
    // Joins the type, name and SQL text of every schema object, so two equal dumps mean that
    // nothing was added, dropped or declared differently. Row contents are not part of it.
    QString SchemaDump() {
        QStringList out;
        for (const auto& r : Rows("select type, name, sql from sqlite_master order by name"))
            out << r[0].ToText() + r[1].ToText() + r[2].ToText();
        return out.join('\n');
    }
};

// The upgrade is one transaction: a file that runs out of room half-way keeps none of it (and the
// next start, with room again, makes all of it); a file that is up to date is not written at all.
TEST_F(SchemaTest, AnUpgradeIsWholeOrNotAtAll) {
    kit::Session fresh;
    ASSERT_TRUE(fresh.Open(dir.filePath("full.db")));
    ASSERT_TRUE(fresh.Execute("create table NOTES (ID integer primary key, TEXT text)"));
    // Each table and each index takes at least one page of its own, so the 11 tables and 19
    // indexes cannot fit in 6 pages and the upgrade fails on the way.
    ASSERT_TRUE(fresh.Execute("pragma max_page_count = 6"));
    // UpgradeSchema returns the error as text; an empty text means success.
    EXPECT_FALSE(UpgradeSchema(fresh).isEmpty());
    kit::Sql tables(fresh);
    // The names of all remaining objects come back in one row. A table left over from the failed
    // upgrade would show up beside NOTES.
    ASSERT_TRUE(tables.Execute("select group_concat(name) from sqlite_master"));
    ASSERT_TRUE(tables.Fetch());
    EXPECT_EQ(tables[0].ToText(), "NOTES");
    // The limit belongs to the connection, so it is raised on the same session before the second
    // attempt.
    ASSERT_TRUE(fresh.Execute("pragma max_page_count = 100000"));
    EXPECT_EQ(UpgradeSchema(fresh), "");
    fresh.Close();

    OpenDatabase(true);
    // The bytes are read with no connection open, before and after the upgrade, so both readings
    // see the file as a finished session leaves it.
    session.Close();
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    ASSERT_TRUE(session.Open(Path()));
    EXPECT_EQ(UpgradeSchema(session), "");
    session.Close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(SchemaTest, NewFileGetsExactlyTheElevenTablesAndTheirIndexes) {
    OpenDatabase(false);
    EXPECT_EQ(Names("table"), (QStringList{"MAKER", "GAME", "PCB_TYPE", "PCB_STATE", "PCB_FAULT", "PCB",
                                           "PCB_ACTION", "LOCATION", "ORIGIN", "PCB_PICTURE", "CHANGE_LOG"}));
    // The values typeless, so that each keeps the type it was stored with.
    EXPECT_EQ(Columns("CHANGE_LOG"),
              (QStringList{"ID integer", "CHANGED datetime", "ACTION_ID integer", "TABLE_NAME text",
                           "ROW_ID integer", "COLUMN_NAME text", "OLD_VALUE ", "NEW_VALUE "}));
    EXPECT_EQ(Columns("PCB_PICTURE"),
              (QStringList{"ID integer", "PCB_ID integer", "PCB_ACTION_ID integer", "ADDED datetime",
                           "CAPTION text", "IMAGE blob", "THUMB blob", "WIDTH integer", "HEIGHT integer"}));
    EXPECT_EQ(Columns("PCB"),
              (QStringList{"ID integer", "GAME_ID integer", "PCB_TYPE_ID integer", "PCB_STATE_ID integer",
                           "PCB_FAULT_OPTION text", "TAG text", "LOCATION_ID integer", "ORIGIN_ID integer",
                           "LAST_TEST_DATE date"}));
    EXPECT_EQ(Columns("PCB_ACTION"),
              (QStringList{"ID integer", "PCB_ID integer", "PARENT_ID integer", "ACTION_DATE datetime",
                           "COMMENTARY text", "FINISHED text", "ACTION_TYPE integer"}));
    EXPECT_EQ(Columns("PCB_STATE"),
              (QStringList{"ID integer", "LABEL text", "INK integer", "PAPER integer"}));
    EXPECT_EQ(Columns("ORIGIN"), (QStringList{"ID integer", "NAME text", "ORIGIN text", "COMMENTARY text"}));
    EXPECT_EQ(Columns("GAME"), (QStringList{"ID integer", "MAKER_ID integer", "GAME_NAME text"}));
    // Also in creation order: an index declared at another place fails this comparison even if the
    // set of names is the same.
    EXPECT_EQ(
        Names("index"),
        (QStringList{"IDX_MAKER$MAKER_NAME", "IDX_GAME$GAME_NAME", "IDX_PCB_TYPE$LABEL",
                     "IDX_PCB_STATE$LABEL", "IDX_PCB_FAULT$LABEL", "IDX_PCB$TAG", "IDX_PCB$LAST_TEST_DATE",
                     "IDX_PCB_ACTION$ACTION_DATE", "IDX_PCB_ACTION$COMMENTARY", "IDX_PCB_ACTION$ACTION_TYPE",
                     "IDX_LOCATION$LABEL", "IDX_ORIGIN$NAME", "IDX_ORIGIN$ORIGIN", "IDX_ORIGIN$COMMENTARY",
                     "IDX_PCB_PICTURE$PCB_ID", "IDX_CHANGE_LOG$ACTION_ID", "IDX_CHANGE_LOG$TABLE_NAME",
                     "IDX_PCB_ACTION$PCB_ID", "IDX_PCB_ACTION$OPEN"}));
    EXPECT_EQ(Scalar("select count(*) from pragma_table_info('PCB') where pk = 1 and name = 'ID'").ToInt(),
              1);
    // Nothing that a program reading the tables would have to know of.
    EXPECT_EQ(Scalar("select count(*) from sqlite_master where type not in ('table', 'index')").ToInt(), 0);
}

TEST_F(SchemaTest, SecondStartChangesNothing) {
    OpenDatabase(true);
    // A row of the user's own, to show that the second opening neither empties the tables nor
    // starts a new file.
    ASSERT_TRUE(Exec("insert into MAKER(MAKER_NAME) values('Sega')"));
    const QString before = SchemaDump();
    OpenDatabase(true);
    EXPECT_EQ(SchemaDump(), before);
    // Still 8 and not 16: the default rows are not added a second time.
    EXPECT_EQ(Scalar("select count(*) from PCB_STATE").ToInt(), 8);
    EXPECT_EQ(Scalar("select count(*) from MAKER").ToInt(), 1);
    EXPECT_FALSE(session.WasError());
}

TEST_F(SchemaTest, PartialFileGainsExactlyWhatIsMissing) {
    {
        // The block ends the old session before the fixture opens the same file.
        kit::Session old;
        ASSERT_TRUE(old.Open(Path()));
        // Three of the nine declared columns are present, and EXTRA is one that the schema does
        // not know. The upgrade has to add the other six and leave EXTRA with its contents.
        ASSERT_TRUE(
            Exec(old, "create table PCB (ID integer primary key, GAME_ID integer, TAG text, EXTRA text)"));
        ASSERT_TRUE(Exec(old, "insert into PCB(ID, GAME_ID, TAG, EXTRA) values(7, 3, 'it''s mine', 'kept')"));
        ASSERT_TRUE(Exec(old, "create table MAKER (ID integer primary key, MAKER_NAME varchar(20))"));
        ASSERT_TRUE(Exec(old, "insert into MAKER values(1, 'Konami')"));
    }
    OpenDatabase(false);
    // Added columns go to the end, after EXTRA, so their positions differ from those in a new
    // file. Statements on such a file have to name their columns instead of counting on the order.
    EXPECT_EQ(Columns("PCB"),
              (QStringList{"ID integer", "GAME_ID integer", "TAG text", "EXTRA text", "PCB_TYPE_ID integer",
                           "PCB_STATE_ID integer", "PCB_FAULT_OPTION text", "LOCATION_ID integer",
                           "ORIGIN_ID integer", "LAST_TEST_DATE date"}));
    // A column that exists keeps the type it was declared with; the upgrade does not rebuild the
    // table.
    EXPECT_EQ(Columns("MAKER"), (QStringList{"ID integer", "MAKER_NAME varchar(20)"}));
    const Table pcb = Rows("select ID, GAME_ID, TAG, EXTRA, LAST_TEST_DATE from PCB");
    ASSERT_EQ(pcb.size(), 1u);
    EXPECT_EQ(pcb[0][0].ToInt(), 7);
    EXPECT_EQ(pcb[0][2].ToText(), "it's mine");
    EXPECT_EQ(pcb[0][3].ToText(), "kept");
    // Rows older than an added column read null in it.
    EXPECT_TRUE(pcb[0][4].IsNull());
    EXPECT_EQ(Scalar("select MAKER_NAME from MAKER where ID = 1").ToText(), "Konami");
    // This index is on a column that the old table lacked, so columns have to be added before
    // indexes are made.
    EXPECT_EQ(Scalar("select count(*) from sqlite_master where name = 'IDX_PCB$LAST_TEST_DATE'").ToInt(), 1);
    // Two tables were there already and nine were created.
    EXPECT_EQ(Scalar("select count(*) from sqlite_master where type = 'table'").ToInt(), 11);
}

// A file made before the log had its own index gains it at the next start, and a board's log is
// then read through it instead of a scan of every entry.
TEST_F(SchemaTest, OlderFileGainsTheLogIndex) {
    OpenDatabase(false);
    // Dropping the index from a new file gives the state of an older one.
    ASSERT_TRUE(Exec("drop index IDX_PCB_ACTION$PCB_ID"));
    ASSERT_TRUE(Exec("insert into PCB_ACTION(PCB_ID, COMMENTARY) values(3, 'kept')"));
    OpenDatabase(false);
    // On the log's board column alone, and not unique: a board has many entries.
    EXPECT_EQ(Rows("select tbl_name from sqlite_master where name = 'IDX_PCB_ACTION$PCB_ID'"),
              Table{{"PCB_ACTION"}});
    EXPECT_EQ(Rows("select name from pragma_index_info('IDX_PCB_ACTION$PCB_ID')"), Table{{"PCB_ID"}});
    // With a unique index this second entry for board 3 would be refused.
    ASSERT_TRUE(Exec("insert into PCB_ACTION(PCB_ID, COMMENTARY) values(3, 'second')"));
    EXPECT_EQ(Rows("select COMMENTARY from PCB_ACTION where PCB_ID = 3 order by ID"),
              (Table{{"kept"}, {"second"}}));
    // The last column of a query plan row holds the readable description, which names the index in
    // use. at(0) throws if there is no plan row, instead of reading past the end.
    const QString plan = Rows("explain query plan select ID, PARENT_ID from PCB_ACTION where PCB_ID = 3")
                             .at(0)
                             .back()
                             .ToText();
    EXPECT_TRUE(plan.contains("IDX_PCB_ACTION$PCB_ID")) << plan.toStdString();
    EXPECT_EQ(Scalar("select count(*) from sqlite_master where type in ('trigger', 'view')").ToInt(), 0);
}

TEST_F(SchemaTest, DatesReadBackByDeclaredTypeAndKeysCountOn) {
    OpenDatabase(false);
    ASSERT_TRUE(Exec("insert into PCB(ID, LAST_TEST_DATE) values(7, ?)", {kit::Value(QDate(2011, 3, 5))}));
    ASSERT_TRUE(Exec("insert into PCB(LAST_TEST_DATE) values(NULL)"));
    ASSERT_TRUE(Exec("insert into PCB_ACTION(ACTION_DATE) values(?)",
                     {kit::Value(QDateTime(QDate(2011, 3, 5), QTime(23, 59, 58)))}));
    // SQLite has no storage class for dates, so the Date kind can come only from the column's
    // declared type.
    EXPECT_EQ(Scalar("select LAST_TEST_DATE from PCB where ID = 7").GetKind(), kit::Value::Kind::Date);
    EXPECT_EQ(Scalar("select LAST_TEST_DATE from PCB where ID = 7").ToDate(), QDate(2011, 3, 5));
    EXPECT_EQ(Scalar("select LAST_TEST_DATE from PCB where ID = 7").ToText(), "2011-03-05");
    // The second row gave no ID, and SQLite takes the largest one plus one: 7 + 1 = 8.
    EXPECT_EQ(Scalar("select max(ID) from PCB").ToInt(), 8);
    EXPECT_EQ(Scalar("select ACTION_DATE from PCB_ACTION").ToDateTime(),
              QDateTime(QDate(2011, 3, 5), QTime(23, 59, 58)));
    EXPECT_EQ(Scalar("select ID from PCB_ACTION").ToInt(), 1);
}

TEST_F(SchemaTest, DefaultRowsWithTheirIdsAndColours) {
    OpenDatabase(true);
    const Table types = Rows("select ID, LABEL from PCB_TYPE order by ID");
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[0][1].ToText(), "Original");
    EXPECT_EQ(types[2][1].ToText(), "Conversion");
    const Table states = Rows("select ID, LABEL, INK, PAPER from PCB_STATE order by ID");
    // Listed in ID order, so the entry at index i belongs to ID i + 1: "Dead" at index 5 is ID 6.
    // Moving an entry changes the ID it is compared with.
    const std::vector<std::tuple<const char*, int, int>> expected = {
        {"Fully working", 16777215, 32768}, {"Working with things to be done", 0, 65280},
        {"Incomplete", 16777215, 16711808}, {"Work in progress", 0, 65535},
        {"Difficulties", 16777215, 128},    {"Dead", 16777215, 0},
        {"For parts", 0, 16711935},         {"Untested", 0, 12632256}};
    // Stops the test on a wrong count, since the loop below indexes both lists by the same i.
    ASSERT_EQ(states.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(states[i][0].ToInt(), int(i) + 1);
        EXPECT_EQ(states[i][1].ToText(), std::get<0>(expected[i]));
        EXPECT_EQ(states[i][2].ToInt(), std::get<1>(expected[i]));
        EXPECT_EQ(states[i][3].ToInt(), std::get<2>(expected[i]));
    }
    EXPECT_EQ(Scalar("select LABEL from PCB_FAULT where ID = 5").ToText(), "Doesn't boot");
    // Each item is the ID directly followed by its label, so one comparison covers all six rows.
    EXPECT_EQ(Scalar("select group_concat(ID || LABEL, ',') from PCB_FAULT").ToText(),
              "1Other,2Controls,3Graphics,4Logical,5Doesn't boot,6Sound");
}

TEST_F(SchemaTest, DefaultsFillOnlyEmptyTables) {
    OpenDatabase(false);
    // One row is enough to count as filled: PCB_STATE then gets none of its eight defaults, while
    // the empty PCB_TYPE gets its three.
    ASSERT_TRUE(Exec("insert into PCB_STATE(LABEL, INK, PAPER) values('Mine', -1, -1)"));
    ASSERT_TRUE(Exec("insert into PCB_FAULT(LABEL) values('Gone')"));
    InsertDefaultValues(session);
    EXPECT_EQ(Scalar("select count(*) from PCB_STATE").ToInt(), 1);
    EXPECT_EQ(Scalar("select count(*) from PCB_TYPE").ToInt(), 3);
    ASSERT_TRUE(Exec("delete from PCB_FAULT"));
    // The first call fills the emptied table and the second finds six rows and adds nothing.
    // Emptying a table therefore brings its defaults back at the next call.
    InsertDefaultValues(session);
    InsertDefaultValues(session);
    EXPECT_EQ(Scalar("select count(*) from PCB_FAULT").ToInt(), 6);
    EXPECT_EQ(Scalar("select min(ID) || '-' || max(ID) from PCB_FAULT").ToText(), "1-6");
}

TEST_F(SchemaTest, RecordInsertStoresEveryFieldWithItsQuotesAndNulls) {
    OpenDatabase(false);
    S_PCB_FAULT fault;
    // Holds both kinds of quotes, a semicolon and SQL's comment mark, each of which would break or
    // cut short a statement that pasted the text in unquoted.
    fault.LABEL_ = kit::Value("Doesn't boot; \"really\" -- not");
    ASSERT_TRUE(session.Execute(kit::InsertStatement(fault)));
    EXPECT_EQ(Rows("select LABEL from PCB_FAULT"), Table{{"Doesn't boot; \"really\" -- not"}});
    S_PCB_STATE state;
    // Only INK is set. Zero has to be stored as the number 0, while the fields left unset become
    // null.
    state.INK_ = kit::Value(0);
    ASSERT_TRUE(session.Execute(kit::InsertStatement(state)));
    EXPECT_EQ(Rows("select typeof(LABEL), INK, typeof(PAPER) from PCB_STATE"), (Table{{"null", 0, "null"}}));
}

// A file that is not a database, or a damaged one, is never written to.
TEST_F(SchemaTest, ForeignAndDamagedFilesStayByteForByte) {
    QByteArray sample;
    {
        // Builds a real database to cut in half later. Its 300 rows of 200 characters spread over
        // many pages, so half of the file lacks pages that its header counts.
        kit::Session good;
        const QString p = dir.filePath("good.db");
        ASSERT_TRUE(good.Open(p));
        kit::SqlSchema schema;
        DeclareTables(schema);
        kit::RunScript(good, schema.Upgrade());
        for (int i = 0; i < 300; ++i)
            Exec(good, "insert into PCB_ACTION(COMMENTARY) values(?)",
                 {kit::Value(QString(200, QChar('x' + i % 3)))});
        // Closed before reading, so that the sample is a complete file.
        good.Close();
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        sample = f.readAll();
    }
    // The bytes come from a formula, so each run tests the same content: index 0 gives 13, index 1
    // gives 7932 % 251 = 151. They do not begin with SQLite's file header.
    QByteArray random(9000, 0);
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 251);
    // The first two cases fail at the header. The truncated one starts with a valid header, so its
    // damage lies further in.
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"text", QByteArray("Just some notes, not a database.\n")},
        {"random", random},
        {"truncated", sample.left(sample.size() / 2)},
    };
    for (const auto& [name, bytes] : cases) {
        const QString p = dir.filePath(QString::fromLatin1(name) + ".db");
        {
            QFile f(p);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        {
            kit::Session s;
            // Opening succeeds even for plain text, because SQLite does not read the header until
            // the first statement needs it.
            ASSERT_TRUE(s.Open(p)) << name;
            // The results are ignored on purpose: the test is about the bytes left on disk,
            // whatever the two calls report.
            UpgradeSchema(s);
            InsertDefaultValues(s);
        }
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == bytes) << name << " was changed";
    }
}

/*
 * Gives each test its own database file in a temporary folder. Tests change it through `session`,
 * while Rows() and Scalar() open a connection of their own for each call and so see only what was
 * committed. SetUp() sets the date formats but opens nothing, so OpenDatabase() has to come before
 * the helpers.
 */
#include "tests/support/TestDb.h"

#include "db/DefaultValues.h"
#include "db/Schema.h"
#include "kit/sql/Sql.h"
#include "kit/sql/Dates.h"

#include <QFile>

void TestDb::SetUp() {
    ASSERT_TRUE(dir.isValid());
    kit::SetDateFormat(QStringLiteral("%3:02d/%2:02d/%1:4d"));
    kit::SetDateScan(QStringLiteral("dmy"));
}

void TestDb::TearDown() {
    session.Close();
}

void TestDb::OpenDatabase(bool withDefaults) {
    ASSERT_TRUE(session.Open(Path()));
    UpgradeSchema(session);
    if (withDefaults)
        InsertDefaultValues(session);
    // Errors left by the upgrade or the default rows are dropped here, so they aren't taken for
    // the test's own.
    session.ClearError();
}

bool TestDb::Exec(kit::Session& s, const QString& sql, const std::vector<kit::Value>& params) {
    kit::Sql cursor(s);
    return cursor.Execute(sql, params);
}

std::vector<std::vector<kit::Value>> TestDb::Rows(const QString& sql, const std::vector<kit::Value>& params) {
    kit::Session reader;
    EXPECT_TRUE(reader.Open(Path()));
    kit::Sql cursor(reader);
    EXPECT_TRUE(cursor.Execute(sql, params)) << reader.GetLastError().toStdString();
    std::vector<std::vector<kit::Value>> rows;
    while (cursor.Fetch())
        rows.push_back(cursor.GetRow());
    return rows;
}

kit::Value TestDb::Scalar(const QString& sql, const std::vector<kit::Value>& params) {
    const auto rows = Rows(sql, params);
    return rows.empty() || rows.front().empty() ? kit::Value() : rows.front().front();
}

void TestDb::ReopenReadOnly() {
    session.Close();
    ASSERT_TRUE(session.OpenReadOnly(Path()));
}

void TestDb::DamageMiddlePage(const QString& name) {
    const auto pages =
        Rows("select pageno from dbstat where name = ? and pagetype = 'leaf' order by pageno", {name});
    ASSERT_GT(pages.size(), 2u) << name.toStdString() << " is too small to damage in the middle";
    // With five leaf pages the index is 5 / 2 = 2, the third page.
    const int64_t page = pages[pages.size() / 2][0].ToInt64();
    const int64_t size = Scalar("pragma page_size").ToInt64();
    session.Close();
    QFile f(Path());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // SQLite numbers pages from 1: page 6 of 4096 bytes starts at 5 * 4096 = 20480.
    ASSERT_TRUE(f.seek((page - 1) * size));
    ASSERT_EQ(f.write(QByteArray(static_cast<int>(size), '\0')), size);
    f.close();
    ASSERT_TRUE(session.Open(Path()));
}

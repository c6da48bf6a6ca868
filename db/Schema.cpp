#include "db/Schema.h"

#include "db/Tables.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/sql/SqlSchema.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <vector>

namespace {

struct ColumnDecl {
    const char* type;
    const kit::SqlId& name;
    bool indexed;
    const char* alsoIndexed = nullptr; // further columns of the column's index
};

void DeclareTable(kit::SqlSchema& schema, const kit::SqlId& table,
                  std::initializer_list<ColumnDecl> columns) {
    schema.Table(table);
    schema.Column(QStringLiteral("integer"), ID);
    schema.InlineAttribute(QStringLiteral("primary key"));
    for (const ColumnDecl& c : columns) {
        schema.Column(QString::fromLatin1(c.type), c.name);
        if (c.indexed) {
            const QString further =
                c.alsoIndexed ? QStringLiteral(", ") + QLatin1String(c.alsoIndexed) : QString();
            schema.Attribute(QStringLiteral("create index IDX_@x on @t(@c%1);").arg(further),
                             QStringLiteral("drop index IDX_@x;"));
        }
    }
    schema.EndTable();
}

// The nine tables every collection has.
void DeclareCollection(kit::SqlSchema& schema) {
    DeclareTable(schema, MAKER, {{"text", MAKER_NAME, true}});
    DeclareTable(schema, GAME, {{"integer", MAKER_ID, false}, {"text", GAME_NAME, true}});
    DeclareTable(schema, PCB_TYPE, {{"text", LABEL, true}});
    DeclareTable(schema, PCB_STATE,
                 {{"text", LABEL, true}, {"integer", INK, false}, {"integer", PAPER, false}});
    DeclareTable(schema, PCB_FAULT, {{"text", LABEL, true}});
    DeclareTable(schema, PCB,
                 {{"integer", GAME_ID, false},
                  {"integer", PCB_TYPE_ID, false},
                  {"integer", PCB_STATE_ID, false},
                  {"text", PCB_FAULT_OPTION, false},
                  {"text", TAG, true},
                  {"integer", LOCATION_ID, false},
                  {"integer", ORIGIN_ID, false},
                  {"date", LAST_TEST_DATE, true}});
    DeclareTable(schema, PCB_ACTION,
                 {{"integer", PCB_ID, false},
                  {"integer", PARENT_ID, false},
                  {"datetime", ACTION_DATE, true},
                  {"text", COMMENTARY, true},
                  {"text", FINISHED, false},
                  {"integer", ACTION_TYPE, true}});
    DeclareTable(schema, LOCATION, {{"text", LABEL, true}});
    DeclareTable(schema, ORIGIN, {{"text", NAME, true}, {"text", ORIGIN, true}, {"text", COMMENTARY, true}});
}

} // namespace

void DeclareTables(kit::SqlSchema& schema) {
    DeclareCollection(schema);
    // The editors show a board's thumbnails without reading its pictures: SQLite reaches a column
    // stored after a large one only by walking that one's pages, so the index carries everything
    // the picture strip shows.
    DeclareTable(schema, PCB_PICTURE,
                 {{"integer", PCB_ID, true, "PCB_ACTION_ID, ID, WIDTH, HEIGHT, CAPTION, THUMB"},
                  {"integer", PCB_ACTION_ID, false},
                  {"datetime", ADDED, false},
                  {"text", CAPTION, false},
                  {"blob", IMAGE, false},
                  {"blob", THUMB, false},
                  {"integer", WIDTH, false},
                  {"integer", HEIGHT, false}});
}

QStringList AddedIndexes() {
    return {QStringLiteral("create index IDX_PCB_ACTION$PCB_ID on PCB_ACTION(PCB_ID);")};
}

namespace {
// "create index NAME on TABLE(...)": NAME and TABLE.
std::pair<QString, QString> IndexAndTable(const QString& statement) {
    const QStringList words = statement.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return {words.value(2), words.value(4).section(QLatin1Char('('), 0, 0)};
}
} // namespace

QStringList MissingAddedIndexes(kit::Session& session) {
    QStringList missing;
    for (const QString& statement : AddedIndexes()) {
        kit::Sql sql(session);
        if (!sql.Execute(QStringLiteral("select count(*) from sqlite_master where type = 'index' and "
                                        "name = ? collate nocase"),
                         {kit::Value(IndexAndTable(statement).first)}) ||
            !sql.Fetch()) {
            session.ClearError();
            return {};
        }
        if (sql[0].ToInt64() == 0)
            missing << statement;
    }
    return missing;
}

QStringList AddQuickIndexes(kit::Session& session) {
    QStringList later;
    for (const QString& statement : MissingAddedIndexes(session)) {
        // The highest ID tells the size of the table without reading it.
        kit::Sql sql(session);
        const bool small =
            sql.Execute(QStringLiteral("select max(ID) from %1").arg(IndexAndTable(statement).second)) &&
            sql.Fetch() && sql[0].ToInt64() < 100000;
        if (!small || !session.Execute(statement))
            later << statement;
    }
    session.ClearError();
    return later;
}

bool BuildAddedIndexes(kit::Session& session, const QStringList& indexes,
                       const std::function<bool(int done, int total)>& progress) {
    // The share of each index is its table's rows; SQLite takes about nine steps a row to read a
    // table into an index, then sorts without steps: the bar waits at the end of each.
    std::vector<int64_t> rows;
    int64_t total = 0;
    for (const QString& statement : indexes) {
        kit::Sql sql(session);
        const bool counted =
            sql.Execute(QStringLiteral("select count(*) from %1").arg(IndexAndTable(statement).second)) &&
            sql.Fetch();
        rows.push_back(counted ? std::max<int64_t>(1, sql[0].ToInt64()) : 1);
        total += rows.back();
    }
    constexpr int kSteps = 10000;
    constexpr int64_t kStepsPerRow = 9;
    const int scale = 1000;
    int64_t before = 0, steps = 0;
    bool built = true;
    for (size_t i = 0; i < static_cast<size_t>(indexes.size()) && built; ++i) {
        steps = 0;
        session.SetProgressHandler(kSteps, [&] {
            steps += kSteps;
            const int64_t done = before + std::min(rows[i] - 1, steps / kStepsPerRow);
            return progress(static_cast<int>(done * scale / total), scale);
        });
        session.ClearError();
        built = session.Execute(indexes[static_cast<int>(i)]);
        session.SetProgressHandler(0, {});
        before += rows[i];
        progress(static_cast<int>(before * scale / total), scale);
    }
    return built;
}

namespace {

// Upper-cased names from a select of one text column; nothing when the select fails.
std::optional<QSet<QString>> Names(kit::Session& session, const QString& select) {
    kit::Sql sql(session);
    if (!sql.Execute(select))
        return std::nullopt;
    QSet<QString> names;
    while (sql.Fetch())
        names.insert(sql[0].ToText().toUpper());
    if (session.WasError())
        return std::nullopt;
    return names;
}

std::optional<kit::SqlSchema::Present> ReadPresent(kit::Session& session) {
    kit::SqlSchema::Present present;
    const auto tables = Names(session, QStringLiteral("select name from sqlite_master where type = 'table'"));
    const auto indexes =
        Names(session, QStringLiteral("select name from sqlite_master where type = 'index'"));
    if (!tables || !indexes)
        return std::nullopt;
    present.tables = *tables;
    present.indexes = *indexes;
    for (const QString& table : *tables) {
        const auto columns = Names(
            session, QStringLiteral("select name from pragma_table_info(%1)").arg(kit::SqlQuote(table)));
        if (!columns)
            return std::nullopt;
        present.columns.insert(table, *columns);
    }
    return present;
}

} // namespace

QString UpgradeSchema(kit::Session& session, AddedIndexesWhen when) {
    kit::SqlSchema schema;
    DeclareTables(schema);
    // Only what the file lacks is made, all in one transaction: a file that is up to date is not
    // written at all, and a kill in the middle leaves the file as it was.
    const std::optional<kit::SqlSchema::Present> present = ReadPresent(session);
    session.ClearError();
    const kit::SqlSchema::Present* has = present ? &*present : nullptr;
    QStringList failures = kit::RunScriptAtomically(session, schema.Upgrade(has) + schema.Attributes(has));
    // An index of its own for speed only: a file that cannot take it (read-only, say) is still up
    // to date, so its failure is not one to tell.
    if (when == AddedIndexesWhen::Now) {
        QStringList added;
        for (const QString& statement : AddedIndexes())
            if (!has || !has->indexes.contains(kit::CreatedIndex(statement)))
                added << statement;
        kit::RunScriptAtomically(session, added);
    }
    session.ClearError();
    const std::optional<QStringList> missing = MissingSchema(session);
    session.ClearError();
    if (!missing || missing->isEmpty())
        return {};
    return QStringLiteral("%1 (%2 missing)")
        .arg(failures.isEmpty() ? QStringLiteral("unknown error") : failures.first(),
             missing->join(QStringLiteral(", ")));
}

std::optional<QStringList> MissingSchema(kit::Session& session) {
    kit::SqlSchema schema;
    DeclareTables(schema);
    const auto tables = Names(session, QStringLiteral("select name from sqlite_master where type = 'table'"));
    const auto indexes =
        Names(session, QStringLiteral("select name from sqlite_master where type = 'index'"));
    if (!tables || !indexes)
        return std::nullopt;
    QStringList missing;
    for (const auto& [table, columns] : schema.Tables()) {
        if (!tables->contains(table.toUpper())) {
            missing << table;
            continue;
        }
        const auto present = Names(
            session, QStringLiteral("select name from pragma_table_info(%1)").arg(kit::SqlQuote(table)));
        if (!present)
            return std::nullopt;
        for (const QString& c : columns)
            if (!present->contains(c.toUpper()))
                missing << table + QLatin1Char('.') + c;
    }
    static const QRegularExpression createIndex(QStringLiteral("^create index (\\S+) on"),
                                                QRegularExpression::CaseInsensitiveOption);
    for (const QString& statement : schema.Attributes()) {
        const QRegularExpressionMatch m = createIndex.match(statement);
        if (m.hasMatch() && !indexes->contains(m.captured(1).toUpper()))
            missing << m.captured(1);
    }
    return missing;
}

QStringList DuvoTables() {
    // A collection from before pictures is a collection all the same: the upgrade adds them.
    kit::SqlSchema schema;
    DeclareCollection(schema);
    QStringList names;
    for (const auto& table : schema.Tables())
        names << table.first;
    return names;
}

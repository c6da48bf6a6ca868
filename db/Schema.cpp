#include "db/Schema.h"

#include "db/Tables.h"
#include "kit/sql/Session.h"
#include "kit/sql/SqlSchema.h"

namespace {

struct ColumnDecl {
    const char* type;
    const kit::SqlId& name;
    bool indexed;
};

void DeclareTable(kit::SqlSchema& schema, const kit::SqlId& table,
                  std::initializer_list<ColumnDecl> columns) {
    schema.Table(table);
    schema.Column(QStringLiteral("integer"), ID);
    schema.InlineAttribute(QStringLiteral("primary key"));
    for (const ColumnDecl& c : columns) {
        schema.Column(QString::fromLatin1(c.type), c.name);
        if (c.indexed)
            schema.Attribute(QStringLiteral("create index IDX_@x on @t(@c);"),
                             QStringLiteral("drop index IDX_@x;"));
    }
    schema.EndTable();
}

} // namespace

void DeclareTables(kit::SqlSchema& schema) {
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

QStringList AddedIndexes() {
    return {QStringLiteral("create index IDX_PCB_ACTION$PCB_ID on PCB_ACTION(PCB_ID);")};
}

void UpgradeSchema(kit::Session& session) {
    kit::SqlSchema schema;
    DeclareTables(schema);
    kit::RunScript(session, schema.Upgrade());
    kit::RunScript(session, schema.Attributes());
    kit::RunScript(session, AddedIndexes());
    session.ClearError();
}

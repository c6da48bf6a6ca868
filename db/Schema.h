#pragma once

namespace kit {
class SqlSchema;
class Session;
} // namespace kit

// The tables of DUVO.db, in the order they are created, with their indexed columns: the nine of
// the collection, then the board and entry pictures.
void DeclareTables(kit::SqlSchema& schema);
// Brings any file up to the schema: the upgrade script, then the attributes script, each
// statement on its own, failures skipped; the last error is cleared afterwards.
void UpgradeSchema(kit::Session& session);

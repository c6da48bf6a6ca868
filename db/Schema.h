#pragma once

#include <QStringList>

namespace kit {
class SqlSchema;
class Session;
} // namespace kit

// The nine tables of DUVO.db, in the order they are created, with their indexed columns.
void DeclareTables(kit::SqlSchema& schema);
// Indexes beyond those of the nine tables' columns, run after the attributes script: a board's
// repair log is read by its PCB_ID, which would otherwise scan the whole log table. Only
// indexes: the file stays readable by any program that reads the nine tables.
QStringList AddedIndexes();
// Brings any file up to the schema: the upgrade script, the attributes script, then the added indexes, each
// statement on its own, failures skipped; the last error is cleared afterwards.
void UpgradeSchema(kit::Session& session);

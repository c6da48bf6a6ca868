#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kit {
class SqlSchema;
class Session;
} // namespace kit

// The tables of DUVO.db, in the order they are created, with their indexed columns: the nine of
// the collection, then the board and entry pictures.
void DeclareTables(kit::SqlSchema& schema);
// Brings any file up to the schema: the upgrade script, then the attributes script, each
// statement on its own, failures skipped; the last error is cleared afterwards. A statement fails
// at every start on a file that is up to date; what counts is whether something is still missing
// afterwards: then the result says what and why, otherwise it is empty.
QString UpgradeSchema(kit::Session& session);
// Indexes beyond those of the nine tables' columns, run after the attributes script: a board's
// repair log is read by its PCB_ID, which would otherwise scan the whole log table, and its open
// actions are found apart from the finished ones. Only
// indexes: the file stays readable by any program that reads the nine tables.
QStringList AddedIndexes();
// The tables ("PCB"), columns ("PCB.LAST_TEST_DATE") and indexes ("IDX_PCB$TAG") that the upgrade
// would add; nothing when the file's schema can't be read at all.
std::optional<QStringList> MissingSchema(kit::Session& session);
// The names of DUVO's nine tables, in order.
QStringList DuvoTables();

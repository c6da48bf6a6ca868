#pragma once

#include <QString>
#include <QStringList>
#include <functional>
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
// With AddedIndexesLater the indexes of AddedIndexes() are left for BuildAddedIndexes().
enum class AddedIndexesWhen { Now, Later };
QString UpgradeSchema(kit::Session& session, AddedIndexesWhen when = AddedIndexesWhen::Now);
// Indexes beyond those of the nine tables' columns, run after the attributes script: a board's
// repair log is read by its PCB_ID, which would otherwise scan the whole log table. Only
// indexes: the file stays readable by any program that reads the nine tables.
QStringList AddedIndexes();
// Those of AddedIndexes() that the file lacks; none when its schema can't be read.
QStringList MissingAddedIndexes(kit::Session& session);
// Builds those of MissingAddedIndexes() that take no time (the tables are small) and gives the
// others, to be built once the program is up.
QStringList AddQuickIndexes(kit::Session& session);
// Builds `indexes` (of MissingAddedIndexes()) one by one, telling `progress` (done, total) as it
// goes; false from `progress` stops, and the index being built is not kept. False when one could not
// be built (stopped, locked, read-only): the next start tries again.
bool BuildAddedIndexes(kit::Session& session, const QStringList& indexes,
                       const std::function<bool(int done, int total)>& progress);
// The tables ("PCB"), columns ("PCB.LAST_TEST_DATE") and indexes ("IDX_PCB$TAG") that the upgrade
// would add; nothing when the file's schema can't be read at all.
std::optional<QStringList> MissingSchema(kit::Session& session);
// The names of DUVO's nine tables, in order.
QStringList DuvoTables();

#pragma once

#include <QString>
#include <cstdint>
#include <QStringList>
#include <vector>

class QTableView;
namespace kit {
class Session;
}

// Writes rows as a CSV file (UTF-8 with a byte-order mark, CR LF), replacing the file only once
// the whole of it is written. False with the reason in `error` when it could not be.
bool WriteCsvFile(const QString& path, const std::vector<QStringList>& rows, QString& error);

// "Export…" of a list: the rows and columns the grid shows, in the order shown (dates as
// YYYY-MM-DD), to a file the user chooses; a message then says how many boards went where.
void ExportShownList(const QTableView& view);

// Every board of `session` with every column the PCB list can show, in the list's maker and game
// order: the titles, then one row per board. Dates as YYYY-MM-DD. False when the boards could not
// all be read (the session holds why).
bool AllBoardsTable(kit::Session& session, std::vector<QStringList>& rows);
// The same written to `path` as it is read, never all of it in memory; the file is replaced only
// once every board is in it, and `boards` (when given) says how many it holds. ReadFailed: the
// session holds why; FileFailed: `error` does.
enum class AllBoardsWrite { Done, ReadFailed, FileFailed };
AllBoardsWrite WriteAllBoards(kit::Session& session, const QString& path, QString& error,
                              int64_t* boards = nullptr);
// File, "Export boards as CSV…" of the collection `session`.
void ExportAllBoards(kit::Session& session);

#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QTableView;

// Writes rows as a CSV file (UTF-8 with a byte-order mark, CR LF), replacing the file only once
// the whole of it is written. False with the reason in `error` when it could not be.
bool WriteCsvFile(const QString& path, const std::vector<QStringList>& rows, QString& error);

// "Export…" of a list: the rows and columns the grid shows, in the order shown, to a file the
// user chooses.
void ExportShownList(const QTableView& view);

// Every board with every column the PCB list can show, in the list's maker and game order: the
// titles, then one row per board. Dates as DD/MM/YYYY. False when the boards could not all be
// read (the session holds why).
bool AllBoardsTable(std::vector<QStringList>& rows);
// The same written to `path` as it is read, never all of it in memory; the file is replaced only
// once every board is in it. ReadFailed: the session holds why; FileFailed: `error` does.
enum class AllBoardsWrite { Done, ReadFailed, FileFailed };
AllBoardsWrite WriteAllBoards(const QString& path, QString& error);
// File, "Export boards as CSV…".
void ExportAllBoards();

#pragma once

#include "kit/sql/Value.h"

#include <QString>
#include <QStringList>
#include <vector>

class PcbRows;

// The columns the PCB list can show: the four it always has, then the optional ones offered by
// the header's menu. Each knows its title, its cell value for a board and how it sorts.
namespace PcbColumns {

enum Kind {
    Game,
    Type,
    Tag,
    Location,
    State,
    Maker,
    TestedLast,
    Faults,
    Origin,
    LogEntries,
    LastEntry,
    KindCount
};
enum class SortAs { Text, Date, Number };

QString Title(Kind kind); // as shown, translated
SortAs SortBy(Kind kind);
inline bool IsOptional(Kind kind) {
    return kind >= State;
}
// The optional kinds in menu order.
std::vector<Kind> Optional();
// The stable name DUVO.ini keeps for a column, and back (an earlier file's title is read too).
QString Id(Kind kind);
Kind FromId(const QString& id, bool* ok);
// Whether the column needs the boards' log counts and dates.
inline bool NeedsLogSummary(Kind kind) {
    return kind == LogEntries || kind == LastEntry;
}

// A board's cell: its value (dates as dates, counts as numbers) and the text the list shows.
kit::Value Cell(const PcbRows& rows, int board, Kind kind);
QString Text(const PcbRows& rows, int board, Kind kind);

// Where the list remembers its columns: DUVO.ini beside the collection file.
struct Choice {
    std::vector<Kind> shown; // optional columns, in the order they were added
    QString widths;          // every visible column's width, in order
};
Choice Read(const QString& iniPath);
void Write(const QString& iniPath, const Choice& choice);

} // namespace PcbColumns

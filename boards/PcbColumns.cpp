/*
 * Turns a column kind of the board list into its title, its stored id, its sort type and what a
 * given board shows in it. Cell and Text handle the game, date and count columns themselves and
 * leave the plain text ones to Plain, so both give the same string there. Read and Write keep the
 * chosen optional columns and their widths in an ini file, with Id and FromId translating between
 * kinds and stored names.
 */
#include "boards/PcbColumns.h"

#include "boards/PcbRows.h"

#include "kit/sql/Dates.h"

#include <QCoreApplication>
#include <QSettings>

namespace PcbColumns {

namespace {
// Indexed by Kind, so the order must follow the enum. QT_TRANSLATE_NOOP only marks the texts for
// translation; the lookup happens in Title, at each call, in the same "PcbColumns" context.
const char* const kTitles[KindCount] = {
    QT_TRANSLATE_NOOP("PcbColumns", "Game"),        QT_TRANSLATE_NOOP("PcbColumns", "Type"),
    QT_TRANSLATE_NOOP("PcbColumns", "Tag"),         QT_TRANSLATE_NOOP("PcbColumns", "Location"),
    QT_TRANSLATE_NOOP("PcbColumns", "State"),       QT_TRANSLATE_NOOP("PcbColumns", "Maker"),
    QT_TRANSLATE_NOOP("PcbColumns", "Tested last"), QT_TRANSLATE_NOOP("PcbColumns", "Faults"),
    QT_TRANSLATE_NOOP("PcbColumns", "Origin"),      QT_TRANSLATE_NOOP("PcbColumns", "Log entries"),
    QT_TRANSLATE_NOOP("PcbColumns", "Last entry")};
// What DUVO.ini stores for each column: never its title, which a translation changes.
const char* const kIds[KindCount] = {"game",       "type",   "tag",    "location",   "state",    "maker",
                                     "testedLast", "faults", "origin", "logEntries", "lastEntry"};
const QString kColumnsKey = QStringLiteral("PcbsList/Columns");
const QString kWidthsKey = QStringLiteral("PcbsList/ColumnWidths");
} // namespace

QString Title(Kind kind) {
    return QCoreApplication::translate("PcbColumns", kTitles[kind]);
}

SortAs SortBy(Kind kind) {
    switch (kind) {
    case TestedLast:
    case LastEntry:
        return SortAs::Date;
    case LogEntries:
        return SortAs::Number;
    default:
        return SortAs::Text;
    }
}

// Must hold the kinds from State on, since IsOptional decides by that position in the enum.
std::vector<Kind> Optional() {
    return {State, Maker, TestedLast, Faults, Origin, LogEntries, LastEntry};
}

QString Id(Kind kind) {
    return QString::fromLatin1(kIds[kind]);
}

Kind FromId(const QString& id, bool* ok) {
    // A DUVO.ini written by an earlier DUVO names the columns by their English titles.
    for (int k = 0; k < KindCount; ++k)
        if (id == QLatin1String(kIds[k]) || id == QLatin1String(kTitles[k])) {
            *ok = true;
            return static_cast<Kind>(k);
        }
    *ok = false;
    // Game is only a filler here: it is also a real result, so callers must look at ok first.
    return Game;
}

namespace {
// The columns that show a text as it is, the same in the cell and in its text.
QString Plain(const PcbRows& rows, int board, Kind kind) {
    switch (kind) {
    case Type:
        return rows.TypeLabel(board);
    case Tag:
        return rows.At(board).tag;
    case Location:
        return rows.LocationLabel(board);
    case State:
        return rows.StateLabel(board);
    case Maker:
        return rows.MakerName(board);
    case Faults:
        return rows.FaultLabels(board);
    case Origin:
        return rows.OriginPlace(board);
    default:
        return {};
    }
}
} // namespace

// A date that is not valid becomes a default-constructed Value, where Text gives an empty string.
kit::Value Cell(const PcbRows& rows, int board, Kind kind) {
    switch (kind) {
    case Game:
        return rows.GameCell(board);
    case TestedLast:
        return rows.At(board).tested.isValid() ? kit::Value(rows.At(board).tested) : kit::Value();
    case LogEntries:
        return rows.LogCount(board);
    case LastEntry:
        return rows.LastEntry(board).isValid() ? kit::Value(rows.LastEntry(board)) : kit::Value();
    default:
        return Plain(rows, board, kind);
    }
}

QString Text(const PcbRows& rows, int board, Kind kind) {
    switch (kind) {
    case Game:
        return rows.GameCell(board).text;
    case TestedLast:
        return rows.At(board).tested.isValid() ? kit::FormatDate(rows.At(board).tested) : QString();
    case LogEntries:
        return QString::number(rows.LogCount(board));
    case LastEntry:
        return rows.LastEntry(board).isValid() ? kit::FormatDate(rows.LastEntry(board)) : QString();
    default:
        return Plain(rows, board, kind);
    }
}

// Stored names that match no column are skipped, and the order of the rest is kept. For example
// "state", "game", "Maker", "state" gives State, Maker: game is not optional and the second state
// is a duplicate. An empty path gives a default Choice.
Choice Read(const QString& iniPath) {
    Choice c;
    if (iniPath.isEmpty())
        return c;
    QSettings ini(iniPath, QSettings::IniFormat);
    for (const QString& id : ini.value(kColumnsKey).toStringList()) {
        bool ok = false;
        const Kind k = FromId(id, &ok);
        // A hand-edited file may name a column twice or one that is always there.
        if (ok && IsOptional(k) && std::find(c.shown.begin(), c.shown.end(), k) == c.shown.end())
            c.shown.push_back(k);
    }
    c.widths = ini.value(kWidthsKey).toString();
    return c;
}

// With an empty path nothing is stored. Otherwise just these two keys are replaced, and QSettings
// writes pending changes out at the latest when ini is destroyed.
void Write(const QString& iniPath, const Choice& choice) {
    if (iniPath.isEmpty())
        return;
    QSettings ini(iniPath, QSettings::IniFormat);
    QStringList ids;
    for (Kind k : choice.shown)
        ids << Id(k);
    ini.setValue(kColumnsKey, ids);
    ini.setValue(kWidthsKey, choice.widths);
}

} // namespace PcbColumns

#pragma once

#include "kit/sql/Value.h"
#include "reports/CsvReader.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace kit {
class Session;
}

// Boards read from a collector's spreadsheet: which column holds which field, each row as it will
// be stored (or why it cannot be), the makers, games, locations and origins to create, and the
// store itself, all in one transaction.
//
// Names are matched ignoring case and surrounding spaces. The game cell holds "Maker - Game" as
// the PCB list shows it; with a maker column mapped too it holds the game alone (a leading
// "Maker - " of that maker is dropped, as DUVO's own export writes both). A type or a state must
// exist already; makers, games, locations and origins are created when missing. A row is kept
// whenever its game can be read: a cell that can't (a date, an unknown type or state) is left
// empty and the row is listed with why. A "First analysis" column becomes each board's first
// entry of its repair log, dated at the import.
class BoardImport {
public:
    enum Field { Game, Maker, Type, State, Tag, Location, Origin, TestedLast, FirstAnalysis, FieldCount };
    static QString FieldName(Field field);

    struct Board {
        int row = 0; // in the file, as the spreadsheet numbers it
        QString maker, game;
        int64_t gameId = 0;                       // 0: none, or to be created when `game` is set
        kit::Value type, state, location, origin; // ids, or null
        QString typeLabel, stateLabel, locationLabel, originLabel;
        int ink = -1, paper = -1; // the state's colours
        QString tag;
        QDate tested;
        QString analysis; // the first analysis to log; "" for none
    };
    struct Problem {
        int row;
        QString why;
        bool refused = true; // false: the board is imported, the cells named left empty
    };

    explicit BoardImport(CsvTable table);

    int ColumnCount() const { return columnCount_; }
    QString ColumnTitle(int column) const; // "B: Location", or "B" without a header row
    bool HasHeader() const { return header_; }
    void SetHeader(bool header);
    int ColumnOf(Field field) const { return columns_[field]; } // -1 when not mapped
    void SetColumn(Field field, int column);
    // Maps each field to the column whose title names it.
    void GuessColumns();

    // Reads the reference lists of `session` and sorts every row into a board to store or a
    // problem; false when the lists could not be read (the session holds why), and then nothing
    // is to store.
    bool Resolve(kit::Session& session);
    const std::vector<Board>& Boards() const { return boards_; }
    const std::vector<Problem>& Problems() const { return problems_; }
    int RefusedCount() const;
    // "2 makers, 5 games and 1 location": what storing would create; "" when nothing.
    QString ToCreate() const;

    // Stores every board in one transaction of `session`, the one resolved on; `progress` is told
    // how many are stored and may stop the whole import by returning false. False when nothing
    // was stored (stopped, or a statement failed: the session holds why).
    bool Store(kit::Session& session, const std::function<bool(int done, int total)>& progress);

    // Reads a date as a spreadsheet writes it: DD/MM/YYYY (or with "." or "-", one-digit day and
    // month allowed; MM/DD/YYYY when `monthFirst`; a two-digit year 00-29 as 2000-2029, 30-99
    // as 1930-1999), or YYYY-MM-DD; a time after it is ignored.
    static bool ReadDate(const QString& text, QDate& out, bool monthFirst = false);
    // Whether the dates are read month first. Guessed from the file when the columns are guessed
    // or the date's column is chosen (month first, as a US spreadsheet writes them, when some date
    // has a second number above 12 and none a first one); the user may choose otherwise.
    bool MonthFirst() const { return monthFirst_; }
    void SetMonthFirst(bool monthFirst) { monthFirst_ = monthFirst; }
    void GuessDateOrder();
    // The rows of data: the records without the header row.
    int DataRowCount() const;

private:
    QString Cell(const QStringList& record, Field field) const;
    // False when the row is refused (`why` says why); true when it is kept, with `why` naming
    // the cells left empty, if any.
    bool ResolveRow(const QStringList& record, Board& board, QString& why) const;
    bool ResolveGame(const QStringList& record, Board& board, QString& why) const;
    static QString Key(const QString& name);

    CsvTable table_;
    int columnCount_ = 0;
    bool header_ = true;
    bool monthFirst_ = false;
    std::array<int, FieldCount> columns_;
    std::vector<Board> boards_;
    std::vector<Problem> problems_;

    struct Named {
        int64_t id;
        QString label;
        int ink = -1, paper = -1;
    };
    std::map<QString, int64_t> makers_;
    std::map<std::pair<int64_t, QString>, int64_t> games_;                    // (maker, game key)
    std::map<QString, std::vector<std::pair<int64_t, QString>>> gamesByName_; // game key -> (id, maker)
    std::map<QString, Named> types_, states_, locations_, origins_;
};

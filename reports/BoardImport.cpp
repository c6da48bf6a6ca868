/*
 * Turns the records of a parsed CSV table into boards and inserts them in the database, in stages
 * that depend on their order. The columns are mapped first, from their titles or one by one;
 * Resolve then loads the reference lists and makes of a data row a board, a problem or both; Store
 * last inserts the boards. Between the last two, a label with a null id, or a game with the id 0,
 * means a reference row still to be created. Changing the header, a column or the date order
 * afterwards leaves the boards as they were until Resolve runs again.
 */
#include "reports/BoardImport.h"

#include "db/StateColors.h"
#include "db/Tables.h"
#include "kit/sql/ChangeLog.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/sql/StoredRow.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <set>

namespace {

QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// "A", "B", ... "Z", "AA": the spreadsheet's name of a column.
QString ColumnLetters(int column) {
    QString out;
    // The letters count from 1 with no zero digit, hence the n - 1 in both places. Column 26
    // starts as n = 27: 26 % 26 gives "A", then n = 26 / 26 = 1 gives another, so "AA".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        out.prepend(QChar('A' + (n - 1) % 26));
    return out;
}

QString Plural(int n, const char* one, const char* many) {
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

} // namespace

QString BoardImport::FieldName(Field field) {
    // Indexed by the enum's value, so the order here has to follow that of Field.
    static const char* const names[FieldCount] = {"Game",     "Maker",  "Type",        "State",         "Tag",
                                                  "Location", "Origin", "Tested last", "First analysis"};
    return QLatin1String(names[field]);
}

// Records may differ in length; the widest one sets how many columns can be chosen, and an empty
// table has none.
BoardImport::BoardImport(CsvTable table) : table_(std::move(table)) {
    columns_.fill(-1);
    for (const QStringList& r : table_.records)
        columnCount_ = std::max(columnCount_, static_cast<int>(r.size()));
}

// The form under which names are compared, for database rows and cells alike; a map filled or
// searched without it would miss matches. Normalizing makes an accented letter equal to the same
// letter written with a combining mark, but unlike the titles in GuessColumns, "é" and "e" stay
// different names.
QString BoardImport::Key(const QString& name) {
    return name.trimmed().normalized(QString::NormalizationForm_C).toCaseFolded();
}

QString BoardImport::ColumnTitle(int column) const {
    QString title = ColumnLetters(column);
    // The first record can be shorter than the widest one, so a column may lie beyond its end;
    // that column, like one with a blank title, shows its letters alone.
    if (header_ && !table_.records.empty() && column < table_.records.front().size() &&
        !table_.records.front()[column].trimmed().isEmpty())
        title += QStringLiteral(": ") + table_.records.front()[column].trimmed();
    return title;
}

void BoardImport::SetHeader(bool header) {
    header_ = header;
}

// A column outside the table unmaps the field. Choosing the date's column guesses the date order
// anew, which replaces an order set before through SetMonthFirst.
void BoardImport::SetColumn(Field field, int column) {
    columns_[field] = column >= 0 && column < columnCount_ ? column : -1;
    if (field == TestedLast)
        GuessDateOrder();
}

int BoardImport::DataRowCount() const {
    const int records = static_cast<int>(table_.records.size());
    // An empty table has no header record to take off, so the count stays at 0 and not -1.
    return header_ && records > 0 ? records - 1 : records;
}

int BoardImport::RefusedCount() const {
    // Problems also list boards that are imported with some cells left empty; those are not
    // counted here.
    return static_cast<int>(
        std::count_if(problems_.begin(), problems_.end(), [](const Problem& p) { return p.refused; }));
}

void BoardImport::GuessColumns() {
    // Titles as collectors write them, compared without accents or case.
    static const std::vector<std::pair<Field, QStringList>> names = {
        {Game, {"game", "games", "title", "game name", "maker - game"}},
        {Maker, {"maker", "manufacturer", "company", "brand"}},
        {Type, {"type", "pcb type", "kind"}},
        {State, {"state", "status", "condition", "working state", "pcb state"}},
        {Tag, {"tag", "tags"}},
        {Location, {"location", "storage", "stored", "where"}},
        {Origin, {"origin", "source", "bought from", "seller"}},
        {TestedLast, {"tested last", "last test", "last tested", "last test date", "tested", "date tested"}},
        {FirstAnalysis,
         {"first analysis", "analysis", "notes", "note", "comment", "comments", "remarks", "fault notes"}},
    };
    columns_.fill(-1);
    bool any = false;
    if (!table_.records.empty()) {
        const QStringList& titles = table_.records.front();
        for (int c = 0; c < titles.size(); ++c) {
            // Decomposing splits an accented letter into its base and a combining mark, and the
            // next step drops the marks: "Été" becomes "Ete", then "ete".
            QString plain = titles[c].trimmed().normalized(QString::NormalizationForm_D);
            plain.remove(QRegularExpression(QStringLiteral("\\p{Mn}")));
            plain = plain.toCaseFolded();
            for (const auto& [field, words] : names)
                if (columns_[field] < 0 && words.contains(plain)) {
                    // The first matching column keeps the field: with "Notes" in column 2 and
                    // "Comments" in column 5, FirstAnalysis is read from column 2.
                    columns_[field] = c;
                    any = true;
                }
        }
    }
    // When no title is recognized the first record counts as data, and the fields wait for
    // SetColumn.
    header_ = any;
    // Comes last because it reads both the header flag and the date's column, settled just above.
    GuessDateOrder();
}

// An unmapped field, a record too short to reach the column and a blank cell all give an empty
// string, so callers need only one test.
QString BoardImport::Cell(const QStringList& record, Field field) const {
    const int c = columns_[field];
    return c >= 0 && c < record.size() ? record[c].trimmed() : QString();
}

// False leaves `out` untouched when neither pattern matches, but sets it to an invalid date when
// the numbers make no real day, such as 31/02/2024. The caller has to reset it in that case.
bool BoardImport::ReadDate(const QString& text, QDate& out, bool monthFirst) {
    // The \2 asks for the same separator twice: "3/4/2024" matches, "3/4-2024" does not.
    static const QRegularExpression dayFirst(
        QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{4}|\\d{2})(?:[ T].*)?$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T].*)?$"));
    QRegularExpressionMatch m = iso.match(text);
    if (m.hasMatch())
        out = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    else if ((m = dayFirst.match(text)).hasMatch()) {
        int year = m.captured(4).toInt();
        // As spreadsheet programs read a year of two digits.
        if (m.captured(4).size() == 2)
            year += year < 30 ? 2000 : 1900;
        // "03/04/2024" is March 4 when the month comes first, and April 3 otherwise.
        out = monthFirst ? QDate(year, m.captured(1).toInt(), m.captured(3).toInt())
                         : QDate(year, m.captured(3).toInt(), m.captured(1).toInt());
    } else
        return false;
    return out.isValid();
}

void BoardImport::GuessDateOrder() {
    // Looser than ReadDate, since only the first two numbers count here. A date starting with a
    // four-digit year does not match and has no say in the order.
    static const QRegularExpression numbers(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-]\\d{2}"));
    bool dayAbove12 = false, monthAbove12 = false;
    for (size_t i = header_ ? 1 : 0; i < table_.records.size(); ++i) {
        const QRegularExpressionMatch m = numbers.match(Cell(table_.records[i], TestedLast));
        if (!m.hasMatch())
            continue;
        dayAbove12 |= m.captured(1).toInt() > 12;
        monthAbove12 |= m.captured(2).toInt() > 12;
    }
    // One "04/25/2024" is enough for month first, unless another row has something like
    // "25/04/2024"; with both, or with neither, the day comes first. In a mixed file the rows that
    // don't fit the chosen order get their date left empty.
    monthFirst_ = monthAbove12 && !dayAbove12;
}

bool BoardImport::Resolve(kit::Session& session) {
    makers_.clear();
    games_.clear();
    gamesByName_.clear();
    types_.clear();
    states_.clear();
    locations_.clear();
    origins_.clear();
    kit::Sql sql(session);
    // The first of two rows with one name is the one matched, as a user picking from a list would.
    sql.Execute(QStringLiteral("select ID, MAKER_NAME from MAKER order by ID"));
    // emplace leaves an existing key alone, so together with the "order by ID" the lowest id wins
    // for a repeated name.
    while (sql.Fetch())
        makers_.emplace(Key(sql[1].ToText()), sql[0].ToInt64());
    // Noted before the same object runs its next statement, so that a failed read of the makers
    // still counts at the end.
    const bool makersRead = !sql.WasError();
    sql.Execute(QStringLiteral("select GAME.ID, MAKER_ID, GAME_NAME, MAKER_NAME from GAME join MAKER on "
                               "MAKER.ID = GAME.MAKER_ID order by GAME.ID"));
    while (sql.Fetch()) {
        // Games are listed twice: by maker and name for a row that gives both, and by name alone
        // for a row that gives no maker. The second list keeps all the matches, to tell when a
        // name is ambiguous.
        games_.emplace(std::make_pair(sql[1].ToInt64(), Key(sql[2].ToText())), sql[0].ToInt64());
        gamesByName_[Key(sql[2].ToText())].emplace_back(sql[0].ToInt64(), sql[3].ToText());
    }
    bool read = makersRead && !sql.WasError();
    auto readNamed = [&sql, &read](const QString& statement, std::map<QString, Named>& into) {
        // Serves lists of two columns and of four; only the states select colours, and the others
        // get -1.
        sql.Execute(statement);
        while (sql.Fetch())
            into.emplace(Key(sql[1].ToText()), Named{sql[0].ToInt64(), sql[1].ToText(),
                                                     sql.GetColumns() > 3 ? StateColor(sql[2]) : -1,
                                                     sql.GetColumns() > 3 ? StateColor(sql[3]) : -1});
        read &= !sql.WasError();
    };
    readNamed(QStringLiteral("select ID, LABEL from PCB_TYPE order by ID"), types_);
    readNamed(QStringLiteral("select ID, LABEL, INK, PAPER from PCB_STATE order by ID"), states_);
    readNamed(QStringLiteral("select ID, LABEL from LOCATION order by ID"), locations_);
    // An origin is chosen by its place, as the board editor lists it, or else by its name.
    readNamed(QStringLiteral("select ID, ORIGIN from ORIGIN order by ID"), origins_);
    {
        // Names go through a map of their own and are added after the places. As emplace does not
        // overwrite, an origin's place wins over another origin's equal name.
        std::map<QString, Named> byName;
        readNamed(QStringLiteral("select ID, NAME from ORIGIN order by ID"), byName);
        for (auto& [key, named] : byName)
            origins_.emplace(key, named);
    }

    // Emptied before the check on the reads, so that a failure leaves no boards of an earlier run
    // for Store to insert.
    boards_.clear();
    problems_.clear();
    if (!read)
        return false;
    for (size_t i = header_ ? 1 : 0; i < table_.records.size(); ++i) {
        Board board;
        // The row number comes from the reader and not from the index, and the reader's own
        // problems are looked up by that number.
        board.row = table_.numbers[i];
        QString why;
        bool kept = false;
        // Zero means that no quote was left open. Otherwise the row where it opens and those after
        // it are refused.
        if (table_.unclosedQuote != 0 && board.row >= table_.unclosedQuote)
            why = QStringLiteral("a quoted field is never closed");
        else if (const auto problem = table_.problems.find(board.row); problem != table_.problems.end())
            why = problem->second;
        else
            kept = ResolveRow(table_.records[i], board, why);
        // A kept row with a reason goes into both lists: its board is imported and the problem
        // tells which cells were left empty.
        if (!why.isEmpty())
            problems_.push_back({board.row, why, !kept});
        if (kept)
            boards_.push_back(std::move(board));
    }
    return true;
}

// Settles the maker, the game and, if the game exists, its id. With both cells empty the row is
// accepted as a board without a game; a false return has set `why`.
bool BoardImport::ResolveGame(const QStringList& record, Board& board, QString& why) const {
    QString game = Cell(record, Game);
    QString maker = Cell(record, Maker);
    if (game.isEmpty()) {
        if (!maker.isEmpty())
            why = QStringLiteral("a maker without a game");
        return why.isEmpty();
    }
    const QString dash = QStringLiteral(" - ");
    if (!maker.isEmpty()) {
        // With the maker "Acme", the cell "ACME - Blaster" gives the game "Blaster", while
        // "Blaster" alone stays as it is.
        if (Key(game).startsWith(Key(maker) + dash))
            game = game.mid(game.indexOf(dash) + dash.size()).trimmed();
    } else {
        // "Maker - Game": the first split whose left part is a known maker, else the first " - ".
        for (qsizetype at = game.indexOf(dash); at >= 0; at = game.indexOf(dash, at + 1))
            if (makers_.count(Key(game.left(at)))) {
                // For "A - B - C" with only "A - B" known as a maker, the split at "A" fails and
                // the next one succeeds, leaving the game "C". With neither known, the maker
                // becomes "A" and the game "B - C".
                maker = game.left(at).trimmed();
                break;
            }
        if (maker.isEmpty() && game.contains(dash))
            maker = game.left(game.indexOf(dash)).trimmed();
        if (!maker.isEmpty())
            game = game.mid(maker.size() + dash.size()).trimmed();
        else {
            // A name without a maker can only point to an existing game, since a new one could not
            // be created without knowing whose it is.
            const auto found = gamesByName_.find(Key(game));
            if (found == gamesByName_.end()) {
                why = QStringLiteral("no maker for the game ") + Quoted(game);
                return false;
            }
            if (found->second.size() > 1) {
                why = QStringLiteral("more than one maker has the game ") + Quoted(game);
                return false;
            }
            board.gameId = found->second.front().first;
            maker = found->second.front().second;
        }
    }
    board.maker = maker;
    board.game = game;
    // An id still 0 after this search, with a game name set, tells ToCreate and Store to create
    // the game, and its maker too if that is unknown.
    if (board.gameId == 0) {
        const auto m = makers_.find(Key(maker));
        if (m != makers_.end()) {
            const auto g = games_.find({m->second, Key(game)});
            if (g != games_.end())
                board.gameId = g->second;
        }
    }
    return true;
}

bool BoardImport::ResolveRow(const QStringList& record, Board& board, QString& why) const {
    bool any = false;
    for (int f = 0; f < FieldCount; ++f)
        any |= !Cell(record, static_cast<Field>(f)).isEmpty();
    // Tested before ResolveGame, which accepts an empty game and maker and would let a blank line
    // through as a board.
    if (!any) {
        why = QStringLiteral("nothing in the chosen columns"); // not a board, a stray line
        return false;
    }
    // Without its game a row is no board to keep; any other cell is left empty when unreadable.
    if (!ResolveGame(record, board, why))
        return false;
    QStringList empty;
    auto lookUp = [&](Field field, const std::map<QString, Named>& list, kit::Value& id, QString& label,
                      const char* unknown) {
        const QString text = Cell(record, field);
        if (text.isEmpty())
            return;
        const auto found = list.find(Key(text));
        if (found != list.end()) {
            id = found->second.id;
            label = found->second.label;
            // The list's address tells that a state is being looked up, the only field whose
            // colours the board carries.
            if (&list == &states_) {
                board.ink = found->second.ink;
                board.paper = found->second.paper;
            }
        } else if (unknown) {
            // The label stays empty along with the id, so an unknown type or state is reported and
            // not taken for one to create.
            empty << QLatin1String(unknown) + text;
        } else {
            // The id stays null beside a filled label, which is what ToCreate and Store look for.
            label = text; // made when the boards are stored
        }
    };
    lookUp(Type, types_, board.type, board.typeLabel, "type left empty: ");
    lookUp(State, states_, board.state, board.stateLabel, "state left empty: ");
    lookUp(Location, locations_, board.location, board.locationLabel, nullptr);
    lookUp(Origin, origins_, board.origin, board.originLabel, nullptr);
    board.tag = Cell(record, Tag);
    const QString date = Cell(record, TestedLast);
    if (!date.isEmpty() && !ReadDate(date, board.tested, monthFirst_)) {
        board.tested = QDate();
        empty << QStringLiteral("date left empty: ") + date;
    }
    board.analysis = Cell(record, FirstAnalysis);
    // Several cells are named in one reason, as in "type left empty: X; date left empty:
    // 31/02/2024".
    why = empty.join(QStringLiteral("; "));
    return true;
}

QString BoardImport::ToCreate() const {
    // Sets of keys, so a new location named "Shelf" in one row and "shelf " in another counts
    // once, as Store will insert it once.
    std::set<QString> makers, games, locations, origins;
    for (const Board& b : boards_) {
        if (!b.game.isEmpty() && b.gameId == 0) {
            if (!makers_.count(Key(b.maker)))
                makers.insert(Key(b.maker));
            // The line break keeps the two names apart: without it maker "ab" with game "c" would
            // equal maker "a" with game "bc".
            games.insert(Key(b.maker) + QLatin1Char('\n') + Key(b.game));
        }
        if (b.location.IsNull() && !b.locationLabel.isEmpty())
            locations.insert(Key(b.locationLabel));
        if (b.origin.IsNull() && !b.originLabel.isEmpty())
            origins.insert(Key(b.originLabel));
    }
    QStringList parts;
    if (!makers.empty())
        parts << Plural(static_cast<int>(makers.size()), "maker", "makers");
    if (!games.empty())
        parts << Plural(static_cast<int>(games.size()), "game", "games");
    if (!locations.empty())
        parts << Plural(static_cast<int>(locations.size()), "location", "locations");
    if (!origins.empty())
        parts << Plural(static_cast<int>(origins.size()), "origin", "origins");
    if (parts.size() > 1)
        return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
               parts.last();
    // With no parts at all, value(0) gives an empty string where first() would need an element.
    return parts.value(0);
}

bool BoardImport::Store(kit::Session& db, const std::function<bool(int done, int total)>& progress) {
    db.ClearError();
    const kit::ChangeAction action(db); // the whole import is one thing the user did
    kit::Transaction transaction(db, kit::Transaction::Lock::Immediate);
    if (!transaction.IsOpen())
        return false;
    // Copies, so that ids of rows inserted by an import that then fails or is stopped do not stay
    // in the lists made by Resolve.
    std::map<QString, int64_t> makers = makers_;
    std::map<std::pair<int64_t, QString>, int64_t> games = games_;
    // These start empty because a board whose location or origin exists already carries its id;
    // only those created during this run are gathered.
    std::map<QString, int64_t> locations, origins;
    // The id of a row found in `ids`, or of a new row inserted for it.
    auto idOf = [&](std::map<QString, int64_t>& ids, const QString& key, const kit::RowWrite& insert,
                    int64_t& id) {
        const auto found = ids.find(key);
        if (found != ids.end()) {
            id = found->second;
            return true;
        }
        if (kit::Write(db, insert) != kit::WriteOutcome::Done)
            return false;
        // Remembered under the key for the boards that follow. The id has to be read right after
        // its insert, before another one replaces it.
        id = ids[key] = db.GetInsertedId();
        return true;
    };
    // Every first analysis is dated at the import, to the second, as the entry editor dates one.
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    const int total = static_cast<int>(boards_.size());
    for (int i = 0; i < total; ++i) {
        const Board& b = boards_[i];
        // A board without a game is stored with a null game, not with the id 0.
        kit::Value game = b.gameId ? kit::Value(b.gameId) : kit::Value();
        if (!b.game.isEmpty() && b.gameId == 0) {
            int64_t makerId = 0;
            // If two rows give the new maker as "Acme" and "ACME", the first inserts it with its
            // own spelling and the second finds the same id.
            if (!idOf(makers, Key(b.maker), kit::RowWrite::Insert(MAKER, {MAKER_NAME}, {b.maker}), makerId))
                return false;
            const auto key = std::make_pair(makerId, Key(b.game));
            auto found = games.find(key);
            if (found == games.end()) {
                if (kit::Write(db, kit::RowWrite::Insert(GAME, {MAKER_ID, GAME_NAME}, {makerId, b.game})) !=
                    kit::WriteOutcome::Done)
                    return false;
                found = games.emplace(key, db.GetInsertedId()).first;
            }
            game = found->second;
        }
        kit::Value location = b.location, origin = b.origin;
        int64_t id = 0;
        if (location.IsNull() && !b.locationLabel.isEmpty()) {
            if (!idOf(locations, Key(b.locationLabel), kit::RowWrite::Insert(LOCATION, {LABEL}, {b.locationLabel}),
                      id))
                return false;
            location = id;
        }
        if (origin.IsNull() && !b.originLabel.isEmpty()) {
            if (!idOf(origins, Key(b.originLabel), kit::RowWrite::Insert(ORIGIN, {ORIGIN}, {b.originLabel}), id))
                return false;
            origin = id;
        }
        if (kit::Write(db, kit::RowWrite::Insert(
                               PCB, {GAME_ID, PCB_TYPE_ID, PCB_STATE_ID, TAG, LOCATION_ID, ORIGIN_ID, LAST_TEST_DATE},
                               {game, b.type, b.state, b.tag, location, origin,
                                b.tested.isValid() ? kit::Value(b.tested) : kit::Value()})) != kit::WriteOutcome::Done)
            return false;
        // Taken before the log entry is inserted, as that entry needs the board's id and its
        // insert would change the last one.
        const int64_t board = db.GetInsertedId();
        if (!b.analysis.isEmpty() &&
            kit::Write(db, kit::RowWrite::Insert(
                               PCB_ACTION, {PCB_ID, PARENT_ID, ACTION_DATE, COMMENTARY, FINISHED, ACTION_TYPE},
                               {board, 0, now, b.analysis, 0, 0})) != kit::WriteOutcome::Done)
            return false;
        // For 250 boards, progress is told 100, 200 and 250. A false answer stops the import even
        // at the last call, since the commit comes after the loop; with no boards it is not
        // called.
        if (progress && (i % 100 == 99 || i + 1 == total) && !progress(i + 1, total))
            return false;
    }
    return transaction.Commit();
}

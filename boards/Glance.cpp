/*
 * Reads what the main window shows of the collection and shapes it for display. The bench query
 * feeds BenchRows one board at a time, which packs the texts into one shared buffer and stores
 * each game and state once, its rows holding only offsets, lengths and indexes. The other reads
 * fill plain structures or return a single value. Names and dates pass through the same few
 * helpers, so the lists word them alike.
 */
#include "boards/Glance.h"

#include "db/StateColors.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/sql/Dates.h"

namespace Glance {

namespace {

// The open actions as the repair log draws them: an entry under another entry (an action) whose
// FINISHED is 0. The same terms as the index on them, so that SQLite reads that index alone.
const char* const OpenActions = "PARENT_ID <> 0 and FINISHED = '0'";

Colours ColoursOf(const kit::Value& ink, const kit::Value& paper) {
    return {StateColor(ink), StateColor(paper)};
}

} // namespace

// The dash needs both names: an empty maker with "Pong" gives "Pong", not " - Pong", and two empty
// names give "".
QString GameText(const QString& maker, const QString& game) {
    if (maker.isEmpty() || game.isEmpty())
        return maker + game;
    return maker + QStringLiteral(" - ") + game;
}

// A time of exactly 00:00:00 counts as no time, so such a value is shown as a date alone even when
// `withTime` is set.
QString ShownDate(const kit::Value& stored, bool withTime) {
    QDate date;
    QTime time;
    if (!kit::ReadStoredDateTime(stored, date, time))
        return stored.ToText();
    return withTime && time.isValid() && time != QTime(0, 0) ? kit::FormatDateTime(QDateTime(date, time))
                                                              : kit::FormatDate(date);
}

QString OneLine(const QString& text) {
    constexpr int Longest = 200;
    // Cutting before simplified() keeps the work small however long the comment is. The one
    // character beyond the limit tells a long text from one that just fits: 200 letters stay as
    // they are, 201 become 200 and an ellipsis.
    QString line = text.left(Longest + 1).simplified();
    if (line.size() > Longest)
        line = line.left(Longest) + QChar(0x2026);
    return line;
}

QString BenchRows::Text(uint64_t from, uint32_t size) const {
    return text_.mid(static_cast<qsizetype>(from), static_cast<qsizetype>(size));
}

QString BenchRows::Tag(int row) const {
    const Row& r = rows_[row];
    return Text(r.start, r.tag);
}

QString BenchRows::Since(int row) const {
    const Row& r = rows_[row];
    return Text(r.start + r.tag, r.since);
}

// A row's three texts lie end to end. With start 10, a tag of 4 and a date of 10 characters, the
// date begins at 14 and the comment at 24.
QString BenchRows::Comment(int row) const {
    const Row& r = rows_[row];
    return Text(r.start + r.tag + r.since, r.comment);
}

// Walks all rows until the id turns up, as no index by id is kept; the cost grows with the bench.
int BenchRows::Find(int64_t id) const {
    for (int r = 0; r < Size(); ++r)
        if (rows_[r].id == id)
            return r;
    return -1;
}

void BenchRows::Add(const BenchBoard& board) {
    Row row{};
    row.id = board.id;
    row.action = board.action;
    // Must be taken before the texts are appended below, and they must go in as tag, date,
    // comment: the accessors work out each position from this start and the lengths before it.
    row.start = static_cast<uint64_t>(text_.size());
    const auto game = gameIndex_.constFind(board.game);
    if (game != gameIndex_.cend()) {
        row.game = *game;
    } else {
        row.game = static_cast<uint32_t>(games_.size());
        games_.push_back(board.game);
        gameIndex_.insert(board.game, row.game);
    }
    // The colours belong to the key, so two states with the same label but different colours keep
    // separate entries.
    const auto key = std::make_tuple(board.state, board.colours.ink, board.colours.paper);
    const auto state = stateIndex_.find(key);
    if (state != stateIndex_.end()) {
        row.state = state->second;
    } else {
        row.state = static_cast<uint32_t>(states_.size());
        states_.push_back({board.state, board.colours});
        stateIndex_.emplace(key, row.state);
    }
    const QString since = ShownDate(board.actionDate);
    const QString comment = OneLine(board.comment);
    row.tag = static_cast<uint32_t>(board.tag.size());
    row.since = static_cast<uint32_t>(since.size());
    row.comment = static_cast<uint32_t>(comment.size());
    // False for a cut comment and also for one whose white space was folded: "a", a line break and
    // "b" is shown as "a b", which differs from what is stored.
    row.whole = comment == board.comment;
    text_ += board.tag;
    text_ += since;
    text_ += comment;
    rows_.push_back(row);
}

void BenchRows::Clear() {
    *this = BenchRows();
}

void BenchRows::Squeeze() {
    rows_.shrink_to_fit();
    text_.squeeze();
}

// A board is shown with its newest open action but sorted by its newest log entry of any kind: one
// with an open action from March and a finished entry from May shows March and sorts as May.
// Actions whose board is gone drop out, while boards without a game or state stay, with empty
// texts. When the read fails, `out` keeps the rows fetched until then.
bool ReadBench(kit::Session& db, BenchRows& out) {
    out.Clear();
    kit::Sql sql(db);
    // SQLite takes the bare columns of a max() group from the row holding the maximum: the
    // comment and the action are those of the newest open action.
    sql.Execute(QStringLiteral(
                    "select PCB.ID, MAKER.MAKER_NAME, GAME.GAME_NAME, PCB.TAG, PCB_STATE.LABEL, PCB_STATE.INK, "
                    "PCB_STATE.PAPER, OPEN.WHEN_, OPEN.COMMENTARY, OPEN.ACTION, "
                    "(select max(ACTION_DATE) from PCB_ACTION as LOG where LOG.PCB_ID = OPEN.PCB_ID) as LATEST "
                    "from (select PCB_ID, max(ACTION_DATE) as WHEN_, COMMENTARY, ID as ACTION from PCB_ACTION "
                    "where %1 group by PCB_ID) as OPEN "
                    "join PCB on PCB.ID = OPEN.PCB_ID "
                    "left join GAME on GAME.ID = PCB.GAME_ID left join MAKER on MAKER.ID = GAME.MAKER_ID "
                    "left join PCB_STATE on PCB_STATE.ID = PCB.PCB_STATE_ID "
                    "order by LATEST desc, PCB.ID desc")
                    .arg(QLatin1String(OpenActions)));
    // One object serves every row, so each pass must set all its fields, or a value of the board
    // before would carry over.
    BenchBoard b;
    while (sql.Fetch()) {
        b.id = sql[0].ToInt64();
        b.game = GameText(sql[1].ToText(), sql[2].ToText());
        b.tag = sql[3].ToText();
        b.state = sql[4].ToText();
        b.colours = ColoursOf(sql[5], sql[6]);
        b.actionDate = sql[7];
        b.comment = sql[8].ToText();
        b.action = sql[9].ToInt64();
        out.Add(b);
    }
    out.Squeeze();
    return !sql.WasError();
}

// A failed read also gives "", just as an entry without a comment does.
QString ActionComment(kit::Session& db, int64_t action) {
    kit::Sql sql(db);
    if (!sql.Execute(QStringLiteral("select COMMENTARY from PCB_ACTION where ID = ?"), {action}) || !sql.Fetch())
        return {};
    return sql[0].ToText();
}

// The test dates need only `count` rows because a board has just one; log entries and pictures can
// repeat a board, hence their larger limit. Entries of boards no longer in PCB are dropped before
// the final limit, so they take no place from existing boards. A board with a log entry on the 3rd
// and a picture on the 5th counts as changed on the 5th.
bool ReadRecentlyChanged(kit::Session& db, int count, std::vector<ChangedBoard>& out) {
    out.clear();
    kit::Sql sql(db);
    // Each source walks its date index from the newest end; the boards come out of the union.
    sql.Execute(QStringLiteral(
                    "select PCB.ID, MAKER.MAKER_NAME, GAME.GAME_NAME, PCB.TAG, C.CHANGED from "
                    "(select BOARD, max(D) as CHANGED from ("
                    "select * from (select PCB_ID as BOARD, ACTION_DATE as D from PCB_ACTION "
                    "where ACTION_DATE is not null order by ACTION_DATE desc limit 1000) "
                    "union all select * from (select ID, LAST_TEST_DATE from PCB "
                    "where LAST_TEST_DATE is not null order by LAST_TEST_DATE desc limit %1) "
                    "union all select * from (select PCB_ID, ADDED from PCB_PICTURE "
                    "where ADDED is not null order by ADDED desc limit 1000)) "
                    "where BOARD in (select ID from PCB) group by BOARD order by CHANGED desc limit %1) as C "
                    "join PCB on PCB.ID = C.BOARD "
                    "left join GAME on GAME.ID = PCB.GAME_ID left join MAKER on MAKER.ID = GAME.MAKER_ID "
                    "order by C.CHANGED desc, PCB.ID desc")
                    .arg(count));
    while (sql.Fetch())
        out.push_back({sql[0].ToInt64(), GameText(sql[1].ToText(), sql[2].ToText()), sql[3].ToText(), sql[4]});
    return !sql.WasError();
}

// The sum adds 1 for each board whose test date is null or blank. Groups that find no row in
// PCB_STATE sort last: 3 boards without a state and 2 with a deleted one arrive as two rows and
// end as one StateCount of 5 with id 0.
bool ReadCounts(kit::Session& db, Counts& out) {
    out = Counts();
    kit::Sql sql(db);
    // Counted over the boards alone, then named: the join is made for a few groups, not every board.
    sql.Execute(QStringLiteral(
        "select PCB_STATE.ID, PCB_STATE.LABEL, PCB_STATE.INK, PCB_STATE.PAPER, C.N, C.UNTESTED from "
        "(select PCB_STATE_ID as STATE, count(*) as N, "
        "sum(LAST_TEST_DATE is null or trim(LAST_TEST_DATE) = '') as UNTESTED from PCB group by PCB_STATE_ID) as C "
        "left join PCB_STATE on PCB_STATE.ID = C.STATE order by PCB_STATE.ID is null, PCB_STATE.ID"));
    while (sql.Fetch()) {
        const int64_t boards = sql[4].ToInt64();
        out.boards += boards;
        out.neverTested += sql[5].ToInt64();
        // Boards without a state and boards whose state is gone are one group, the last.
        if (sql[0].IsNull() && !out.states.empty() && out.states.back().stateId == 0) {
            out.states.back().boards += boards;
            continue;
        }
        StateCount s;
        s.stateId = sql[0].ToInt64();
        s.label = sql[1].ToText();
        s.colours = ColoursOf(sql[2], sql[3]);
        s.boards = boards;
        out.states.push_back(std::move(s));
    }
    return !sql.WasError();
}

bool HasBoards(kit::Session& db) {
    kit::Sql sql(db);
    return !sql.Execute(QStringLiteral("select exists (select 1 from PCB)")) || !sql.Fetch() || sql[0].ToInt64() != 0;
}

// Two rows are enough to tell a unique tag from a shared one: a second row makes the answer 0. An
// empty tag is answered without a query, since it names no board.
int64_t BoardWithTag(kit::Session& db, const QString& tag) {
    if (tag.isEmpty())
        return 0;
    kit::Sql sql(db);
    if (!sql.Execute(QStringLiteral("select ID from PCB where TAG = ? limit 2"), {tag}) || !sql.Fetch())
        return 0;
    const int64_t id = sql[0].ToInt64();
    return sql.Fetch() ? 0 : id;
}

} // namespace Glance

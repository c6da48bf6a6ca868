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

QString GameText(const QString& maker, const QString& game) {
    if (maker.isEmpty() || game.isEmpty())
        return maker + game;
    return maker + QStringLiteral(" - ") + game;
}

QString ShownDate(const kit::Value& stored, bool withTime) {
    QDate date;
    QTime time;
    if (!kit::ReadStoredDateTime(stored, date, time))
        return stored.ToText();
    return withTime && time.isValid() && time != QTime(0, 0) ? kit::FormatDateTime(QDateTime(date, time))
                                                              : kit::FormatDate(date);
}

bool ReadBench(kit::Session& db, std::vector<BenchBoard>& out) {
    out.clear();
    kit::Sql sql(db);
    // SQLite takes the bare columns of a max() group from the row holding the maximum: the
    // comment is that of the newest open action.
    sql.Execute(QStringLiteral(
                    "select PCB.ID, MAKER.MAKER_NAME, GAME.GAME_NAME, PCB.TAG, PCB_STATE.LABEL, PCB_STATE.INK, "
                    "PCB_STATE.PAPER, OPEN.WHEN_, OPEN.COMMENTARY, "
                    "(select max(ACTION_DATE) from PCB_ACTION as LOG where LOG.PCB_ID = OPEN.PCB_ID) as LATEST "
                    "from (select PCB_ID, max(ACTION_DATE) as WHEN_, COMMENTARY from PCB_ACTION where %1 "
                    "group by PCB_ID) as OPEN "
                    "join PCB on PCB.ID = OPEN.PCB_ID "
                    "left join GAME on GAME.ID = PCB.GAME_ID left join MAKER on MAKER.ID = GAME.MAKER_ID "
                    "left join PCB_STATE on PCB_STATE.ID = PCB.PCB_STATE_ID "
                    "order by LATEST desc, PCB.ID desc")
                    .arg(QLatin1String(OpenActions)));
    while (sql.Fetch()) {
        BenchBoard b;
        b.id = sql[0].ToInt64();
        b.game = GameText(sql[1].ToText(), sql[2].ToText());
        b.tag = sql[3].ToText();
        b.state = sql[4].ToText();
        b.colours = ColoursOf(sql[5], sql[6]);
        b.actionDate = sql[7];
        b.comment = sql[8].ToText();
        b.latest = sql[9];
        out.push_back(std::move(b));
    }
    return !sql.WasError();
}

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
